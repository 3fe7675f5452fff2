#pragma once
// What both share popups do, the world map's and the board's: the camera button takes a
// picture of the screen with the popup moved out of view and flashes the screen white; the
// picture is then shown in a frame, and the share button hands it with the hashtag text to
// the share sheet. OK closes the popup and deletes the picture. Each popup says what it
// reports as its share position and tells its own scene when the picture is taken and when
// the popup closes.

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

class SharePopupFlow : public engine::Component {
 public:
  static constexpr int IMAGE_HEIGHT = 600;
  static constexpr int FRAME_PADDING = 20;
  static constexpr double LOAD_POLL_SECONDS = 0.2;
  static constexpr float FLASH_SECONDS = 0.5f;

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

  // The width of a picture shown IMAGE_HEIGHT high (whole units, rounded down).
  static int ShownWidth(int width, int height);

  void Awake() override;

 protected:
  // The popup's name in the log.
  virtual const char* LogName() const = 0;
  // Where the share happened, for the event tracking.
  virtual const std::string& SharePosition() const = 0;
  // The picture is taken and the popup is back in view.
  virtual void OnPictureTaken() = 0;
  // OK closed the popup (it is already being destroyed).
  virtual void OnClosed() = 0;

 private:
  engine::Routine CaptureRoutine();
  engine::Routine LoadingRoutine();
  void PlayFlash();
  void DeletePicture() const;
};

}  // namespace quillmap
