#pragma once
// Tells the player that a new level is open: the level's picture with its name in the
// level's colour and its description. Closing it marks the world map's level button.

#include <array>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class UnlockPopup : public engine::Component {
 public:
  static constexpr int PAPER_DEPTH = 15;
  static constexpr int TEXT_DEPTH = 18;

  // Scene data.
  engine::Ref<ui::UISprite> paper;
  engine::Ref<ui::UILabel> title;
  engine::Ref<ui::UILabel> desc;
  std::string spriteName = "ui_level_back_{0}";
  std::string titleStr = "LevelSelect_{0}";
  std::string descStr = "LevelSelect_Desc_{0}";
  std::array<engine::Color, 3> labelColors = {engine::Color::FromColor32({77, 89, 27, 255}),
                                              engine::Color::FromColor32({134, 89, 12, 255}),
                                              engine::Color::FromColor32({86, 74, 86, 255})};

  void InitPopup(int unlockLv);
  void OnCancelButtonClicked();
  void OnNewMark();

  void Awake() override;
};

}  // namespace quillmap
