#pragma once
// The board's pause menu: resume, restart, back to the world map, and the sound, vibration
// and logic board switches, whose sprites show the saved options. The board sets its paused flag before it
// opens the menu; every way out but the world map clears it again.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UISprite;
}

namespace quillmap {

class OptionPopup : public engine::Component {
 public:
  inline static const std::string SPRITE_SOUND_ON = "bt_pause_soundon";
  inline static const std::string SPRITE_SOUND_OFF = "bt_pause_soundoff";
  inline static const std::string SPRITE_VIBRATE_ON = "bt_pause_viveon";
  inline static const std::string SPRITE_VIBRATE_OFF = "bt_pause_viveoff";

  // Scene data; each sprite sits in a row object that is its parent.
  engine::Ref<ui::UISprite> sfxSprite;
  engine::Ref<ui::UISprite> vibrateSprite;
  engine::Ref<ui::UISprite> fullscreenSprite;
  // The logic board switch (its row shows on the board) and the check it shows when on.
  engine::Ref<ui::UISprite> logicBoardSprite;
  engine::Ref<ui::UISprite> logicBoardCheck;
  // The world map's controller, told "OnFullScreenButtonClicked" by name (its row is hidden
  // on the board, so nothing calls it there today).
  engine::Ref<engine::GameObject> fullScreenHandler;

  void ResetOption();
  void OnCancelButtonClicked();
  void OnWorldMapButtonClicked();
  void OnRestartButtonClicked();
  void OnSfxButtonClicked();
  void OnVibrateButtonClicked();
  void OnFullScreenButtonClicked();
  // Takes effect at the next first opening: a board not yet opened is laid out with it.
  void OnLogicBoardButtonClicked();

  void Awake() override;
  void Start() override;

 private:
  static void PlayClick();
  static void ResumeBoard();
};

}  // namespace quillmap
