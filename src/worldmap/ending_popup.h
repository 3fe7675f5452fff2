#pragma once
// The ending scene of a completed level: the map keeper's picture, the newspaper that flips
// in with the news, then the keeper's own words, one tap per step. A tap made while a step
// still animates is remembered and moves on as soon as the step is done. The last tap closes
// it and the world map goes on to the unlock popup or, after the last level, the credits.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace animation {
class TransformBehaviour;
}

namespace quillmap {

class EndingPopup : public engine::Component {
 public:
  static constexpr float SCALE_TIME = 0.15f;
  static constexpr double LAST_WAIT = 1.0;

  // Scene data.
  engine::Ref<engine::GameObject> mNextButton;
  engine::Ref<engine::GameObject> mCancelButton;
  engine::Ref<ui::UISprite> newsSprite;
  engine::Ref<ui::UISprite> bossSprite;
  engine::Ref<ui::UISprite> newsBackSprite;
  engine::Ref<ui::UISprite> bossBackSprite;
  engine::Ref<ui::UILabel> newsLabel;
  engine::Ref<ui::UILabel> bossLabel;
  // Taken from the sprites when not set.
  engine::Ref<animation::TransformBehaviour> newsTB;
  engine::Ref<animation::TransformBehaviour> bossTB;
  engine::Ref<animation::TransformBehaviour> newsBackTB;
  engine::Ref<animation::TransformBehaviour> bossBackTB;
  std::string endingSpriteName = "ending_news{0}";
  std::string bossSpriteName = "ending_{0}";
  std::string newsStr = "ending_scene_news_0{0}";
  std::string bossStr = "ending_scene_ryu_0{0}";

  int lv = 0;
  bool bNext = false;

  void InitPopup(int clearLv);
  void OnNextButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;

 private:
  engine::Routine EndingRoutine();
  void TakeTweens();
  void Show(const engine::Ref<ui::UISprite>& sprite, bool shown);
  void Close();
};

}  // namespace quillmap
