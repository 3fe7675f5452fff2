#pragma once
// The replay screen's part of "Game_World": over the board, the speed button (bt_play_1x or
// bt_play_2x with its "1X", "2X" or "4X") in the bottom-right corner, the exit button in the
// bottom-left one, a "Replay" caption and the big countdown in the middle; the back key
// leaves the replay too. Built hidden; the replay screen shows it while a recording plays.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace ui {
class UIRoot;
}

namespace quillmap {
class ReplayScreen;
}

namespace scenes {

// Keeps the replay controls in the corners of the screen as the window changes shape.
class ReplayScreenLayout : public engine::Component {
 public:
  static constexpr float kMargin = 24;
  static constexpr float kButtonSize = 96;
  static constexpr float kSpeedLabelRoom = 34;

  engine::Ref<ui::UIRoot> uiRoot;
  engine::Ref<engine::GameObject> speedButton;
  engine::Ref<engine::GameObject> exitButton;
  engine::Ref<engine::GameObject> caption;

  void Start() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

 private:
  float placedWidth_ = -1;
  float placedHeight_ = -1;
};

// uiRootObject carries the scene's UIRoot; the controls go under it.
quillmap::ReplayScreen* BuildReplayScreen(engine::Scene& scene, engine::GameObject* uiRootObject);

}  // namespace scenes
