/*
 * Runs a share popup from the camera button to OK. The camera button starts CaptureRoutine, which
 * spreads hiding the popup, taking the picture and bringing the popup back over several frames,
 * then switches to share mode and starts LoadingRoutine to poll for the file.
 * lastScreenShotFileName ties the steps together: capture sets it, loading and sharing read it,
 * and OK deletes the file it names. Derived popups supply the texts and are told when the picture
 * is taken and when the popup closes.
 */
#include "screens/share_popup_flow.h"

#include <any>
#include <filesystem>
#include <memory>
#include <system_error>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "screens/native_share_manager.h"
#include "services/event_tracking_manager.h"
#include "services/game_scene_sound.h"
#include "storage/utility.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"

namespace quillmap {

namespace {

// Far above the screen: the popup's body is out of the picture.
const engine::Vector3 kOutOfView{0, 10000, 0};

void PlaySound(EGameSceneSound sound) {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(sound);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// The handlers are published under string keys that the compiler does not tie to the method names,
// so renaming a method leaves its key as it was.
void SharePopupFlow::Awake() {
  Expose("OnCameraButtonClicked", [this](const std::any&) { OnCameraButtonClicked(); });
  Expose("OnSoicalShareButtonClicked", [this](const std::any&) { OnSoicalShareButtonClicked(); });
  Expose("OnReloadButtonClicked", [this](const std::any&) { OnReloadButtonClicked(); });
  Expose("OnOkButtonClicked", [this](const std::any&) { OnOkButtonClicked(); });
  ChangeShareMode(false);
}

// Multiplies before dividing so that whole-number division rounds only once: 1920x1080 gives 1920
// * 600 / 1080 = 1066, where dividing first would give 600. A height of zero or less yields 0
// instead of a division by zero.
int SharePopupFlow::ShownWidth(int width, int height) {
  if (height <= 0) return 0;
  return width * IMAGE_HEIGHT / height;
}

void SharePopupFlow::ChangeShareMode(bool showShareButton) {
  SetShown(buttonShare, showShareButton);
  SetShown(captureImageObject, showShareButton);
  SetShown(buttonCameara, !showShareButton);
  SetShown(topUIObject, !showShareButton);
}

void SharePopupFlow::OnCameraButtonClicked() {
  PlaySound(EGameSceneSound::CameraShutter);
  StartRoutine("CaptureRoutine", CaptureRoutine());
}

engine::Routine SharePopupFlow::CaptureRoutine() {
  co_await engine::EndOfFrame{};
  // The position is read before the move, since the popup is put back from this value alone.
  const engine::Vector3 home = popupObject ? popupObject->transform()->localPosition() : engine::Vector3::zero;
  if (popupObject) popupObject->transform()->SetLocalPosition(kOutOfView);
  // One whole frame has to be drawn with the popup away, or the picture would still show it.
  co_await engine::EndOfFrame{};
  if (NativeShareManager* share = NativeShareManager::Instance()) {
    lastScreenShotFileName = share->MakeScreenshot();
  } else {
    engine::Log::Error("{}: no NativeShareManager in the scene to take the picture", LogName());
  }
  // The flash starts only after the screenshot call, and a missing manager does not end the
  // routine, so the popup still returns to view.
  PlayFlash();
  co_await engine::EndOfFrame{};
  if (popupObject) popupObject->transform()->SetLocalPosition(home);
  ChangeShareMode(true);
  OnPictureTaken();
  StartRoutine("LoadingRoutine", LoadingRoutine());
}

// A white flash that fades in real time whatever the game's speed.
void SharePopupFlow::PlayFlash() {
  if (!whiteSprite) return;
  auto* tween = animation::TransformBehaviour::GetTransformBehaviour(whiteSprite->gameObject());
  tween->ignoreTimeScale = true;
  tween->PlayAnimation(tween->alphaFunc, std::make_shared<animation::TransformData<float>>(
                                             1.0f, 0.0f, FLASH_SECONDS, animation::TransformMethod::Linear));
}

void SharePopupFlow::OnReloadButtonClicked() { StartRoutine("LoadingRoutine", LoadingRoutine()); }

// The file is written after the frame is drawn and may not decode at once: poll until it does.
engine::Routine SharePopupFlow::LoadingRoutine() {
  while (true) {
    std::shared_ptr<engine::Texture2D> picture = Utility::LoadTexture(lastScreenShotFileName);
    co_await engine::Seconds{LOAD_POLL_SECONDS};
    // A null picture or one with equal sides counts as not ready, and the loop tries again. The
    // test comes after the wait, so even a file that loads at once is shown 0.2 seconds later.
    if (picture && picture->width() != picture->height()) {
      const int width = ShownWidth(picture->width(), picture->height());
      if (captureImageTexture) {
        captureImageTexture->SetMainTexture(picture);
        captureImageTexture->SetDimensions(width, IMAGE_HEIGHT);
      }
      // The padding is added once to each dimension: a 1066x600 picture gets a 1086x620 frame.
      if (imageFrame) imageFrame->SetDimensions(width + FRAME_PADDING, IMAGE_HEIGHT + FRAME_PADDING);
      co_return;
    }
  }
}

void SharePopupFlow::OnSoicalShareButtonClicked() {
  if (lastScreenShotFileName.empty()) {
    // Nothing was photographed yet: a share would wait for a file that never comes.
    engine::Log::Warning("{}: share pressed before a picture was taken", LogName());
    return;
  }
  if (NativeShareManager* share = NativeShareManager::Instance()) {
    share->ShareScreenshotShare(lastScreenShotFileName, NativeShareManager::ShareText());
  } else {
    engine::Log::Error("{}: no NativeShareManager in the scene to share with", LogName());
  }
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) tracking->EventShare(SharePosition());
}

void SharePopupFlow::OnOkButtonClicked() {
  PlaySound(EGameSceneSound::ButtonClick);
  // The calls after Destroy still use this object, OnClosed through its virtual table and
  // DeletePicture through the file name, so they rely on the component outliving this method.
  Destroy(gameObject());
  OnClosed();
  DeletePicture();
}

void SharePopupFlow::DeletePicture() const {
  if (lastScreenShotFileName.empty()) return;
  // The error_code overloads keep file system errors from throwing while the popup closes. A file
  // that is already gone is passed over silently; only a failed removal is logged.
  std::error_code code;
  if (!std::filesystem::exists(lastScreenShotFileName, code)) return;
  std::filesystem::remove(lastScreenShotFileName, code);
  if (code) engine::Log::Warning("{}: could not delete {}: {}", LogName(), lastScreenShotFileName, code.message());
}

}  // namespace quillmap
