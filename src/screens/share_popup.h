#pragma once
// The world map's share popup: the camera button takes a picture of the map with the popup
// moved out of view and flashes the screen white; the picture is then shown in a frame, and
// the share button hands it with the hashtag text to the share sheet. The world map is told
// when the picture is taken (it stops taking input and blurs) and when OK closes the popup,
// which also deletes the picture.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
class UITexture;
class UIWidget;
}  // namespace ui

namespace quillmap {

class SharePopup : public engine::Component {
 public:
  static constexpr int IMAGE_HEIGHT = 600;
  static constexpr int FRAME_PADDING = 20;
  static constexpr double LOAD_POLL_SECONDS = 0.2;
  static constexpr float FLASH_SECONDS = 0.5f;
  inline static const std::string SHARE_POSITION = "worldmap";

  std::string lastScreenShotFileName;

  // Scene data.
  engine::Ref<engine::GameObject> popupObject;
  engine::Ref<engine::GameObject> buttonShare;
  engine::Ref<engine::GameObject> buttonCameara;
  engine::Ref<engine::GameObject> captureImageObject;
  engine::Ref<engine::GameObject> topUIObject;
  // The full-screen white of the flash.
  engine::Ref<ui::UIWidget> whiteSprite;
  engine::Ref<ui::UITexture> captureImageTexture;
  engine::Ref<ui::UISprite> imageFrame;

  void ChangeShareMode(bool showShareButton);
  void OnCameraButtonClicked();
  void OnSoicalShareButtonClicked();
  void OnReloadButtonClicked();
  void OnOkButtonClicked();

  void Awake() override;

 private:
  engine::Routine CaptureRoutine();
  engine::Routine LoadingRoutine();
  void PlayFlash();
  void DeletePicture() const;
};

}  // namespace quillmap
