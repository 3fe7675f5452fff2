#pragma once
// The replay screen's speed and exit controls. The speed button steps the game's time scale
// through 1X, 2X and 4X (playback plays that many recorded frames a frame); the exit button
// ends the replay and goes back to the world map.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class ReplayControllerUI : public engine::Component {
 public:
  inline static const std::string SPRITE_PLAY_1X = "bt_play_1x";
  inline static const std::string SPRITE_PLAY_2X = "bt_play_2x";

  // Scene data.
  engine::Ref<ui::UILabel> lableSpeed;
  engine::Ref<ui::UISprite> spriteSpeed;

  void Awake() override;

  // Shows the current speed: "1X", "2X" or "4X", and the sprite of 1X or of the faster ones.
  void UpdateUI();
  void OnPlaySpeedButtonClicked();
  void OnExitButtonClicked();

  // The speed after `scale`: 1 to 2, 2 to 4, 4 to 1; any other scale stays.
  static float NextTimeScale(float scale);
  static std::string SpeedText(float scale);
};

}  // namespace quillmap
