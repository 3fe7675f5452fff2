#include "screens/in_game_share_popup.h"

#include <any>
#include <filesystem>
#include <system_error>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/screen.h"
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

void InGameSharePopup::Awake() {
  Expose("OnCameraButtonClicked", [this](const std::any&) { OnCameraButtonClicked(); });
  Expose("OnSoicalShareButtonClicked", [this](const std::any&) { OnSoicalShareButtonClicked(); });
  Expose("OnReloadButtonClicked", [this](const std::any&) { OnReloadButtonClicked(); });
  Expose("OnOkButtonClicked", [this](const std::any&) { OnOkButtonClicked(); });
  ChangeShareMode(false);
  SizePlaceholder();
}

int InGameSharePopup::ShownWidth(int width, int height) {
  if (height <= 0) return 0;
  return width * IMAGE_HEIGHT / height;
}

// The placeholder has the screen's shape, as the picture will.
void InGameSharePopup::SizePlaceholder() {
  const engine::Screen& screen = engine()->screen();
  const int width = ShownWidth(screen.width(), screen.height());
  if (imageLoading) imageLoading->SetDimensions(width, IMAGE_HEIGHT);
  if (imageFrame) imageFrame->SetDimensions(width + FRAME_PADDING, IMAGE_HEIGHT + FRAME_PADDING);
}

void InGameSharePopup::ChangeShareMode(bool showShareButton) {
  SetShown(buttonShare, showShareButton);
  SetShown(captureImageObject, showShareButton);
  SetShown(buttonCameara, !showShareButton);
  SetShown(topUIObject, !showShareButton);
}

void InGameSharePopup::OnCameraButtonClicked() {
  PlaySound(EGameSceneSound::CameraShutter);
  StartRoutine("CaptureRoutine", CaptureRoutine());
}

engine::Routine InGameSharePopup::CaptureRoutine() {
  co_await engine::EndOfFrame{};
  const engine::Vector3 home = popupObject ? popupObject->transform()->localPosition() : engine::Vector3::zero;
  if (popupObject) popupObject->transform()->SetLocalPosition(kOutOfView);
  co_await engine::EndOfFrame{};
  if (NativeShareManager* share = NativeShareManager::Instance()) {
    lastScreenShotFileName = share->MakeScreenshot();
  } else {
    engine::Log::Error("InGameSharePopup: no NativeShareManager in the scene to take the picture");
  }
  PlayFlash();
  co_await engine::EndOfFrame{};
  if (popupObject) popupObject->transform()->SetLocalPosition(home);
  ChangeShareMode(true);
  if (TileManager* board = TileManager::Instance()) board->OnMakeScreenShotCompleteButtonClicked();
  StartRoutine("LoadingRoutine", LoadingRoutine());
}

// A white flash that fades in real time whatever the game's speed.
void InGameSharePopup::PlayFlash() {
  if (!whiteSprite) return;
  auto* tween = animation::TransformBehaviour::GetTransformBehaviour(whiteSprite->gameObject());
  tween->ignoreTimeScale = true;
  tween->PlayAnimation(tween->alphaFunc, std::make_shared<animation::TransformData<float>>(
                                             1.0f, 0.0f, FLASH_SECONDS, animation::TransformMethod::Linear));
}

void InGameSharePopup::OnReloadButtonClicked() { StartRoutine("LoadingRoutine", LoadingRoutine()); }

// The file is written after the frame is drawn and may not decode at once: poll until it does.
engine::Routine InGameSharePopup::LoadingRoutine() {
  while (true) {
    std::shared_ptr<engine::Texture2D> picture = Utility::LoadTexture(lastScreenShotFileName);
    co_await engine::Seconds{LOAD_POLL_SECONDS};
    if (picture && picture->width() != picture->height()) {
      const int width = ShownWidth(picture->width(), picture->height());
      if (captureImageTexture) {
        captureImageTexture->SetMainTexture(picture);
        captureImageTexture->SetDimensions(width, IMAGE_HEIGHT);
      }
      if (imageFrame) imageFrame->SetDimensions(width + FRAME_PADDING, IMAGE_HEIGHT + FRAME_PADDING);
      co_return;
    }
  }
}

void InGameSharePopup::OnSoicalShareButtonClicked() {
  if (lastScreenShotFileName.empty()) {
    // Nothing was photographed yet: a share would wait for a file that never comes.
    engine::Log::Warning("InGameSharePopup: share pressed before a picture was taken");
    return;
  }
  if (NativeShareManager* share = NativeShareManager::Instance()) {
    share->ShareScreenshotShare(lastScreenShotFileName, NativeShareManager::ShareText());
  } else {
    engine::Log::Error("InGameSharePopup: no NativeShareManager in the scene to share with");
  }
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) tracking->EventShare(SHARE_POSITION);
}

void InGameSharePopup::OnOkButtonClicked() {
  PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
  if (TileManager* board = TileManager::Instance()) board->OnShareCompleteButtonClicked();
  if (lastScreenShotFileName.empty()) return;
  std::error_code code;
  if (!std::filesystem::exists(lastScreenShotFileName, code)) return;
  std::filesystem::remove(lastScreenShotFileName, code);
  if (code) engine::Log::Warning("InGameSharePopup: could not delete {}: {}", lastScreenShotFileName, code.message());
}

}  // namespace quillmap
