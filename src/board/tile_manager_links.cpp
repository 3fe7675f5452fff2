// The board's calls into the services around it (sound, ads, the loading overlay, the camera
// zoom, vibration), each skipped when the scene lacks the service.

#include "animation/camera_effect_controller.h"
#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "services/ads_manager.h"
#include "services/e_game_scene_sound.h"
#include "services/game_scene_sound.h"
#include "screens/loading_ui_pannel.h"

namespace quillmap {

namespace {

// Sound, ads and the loading overlay are looked up again on every call and no pointer to them is
// kept. Without the service a command does nothing and a question gets a neutral answer: not
// ready, no restarts, board not covered. The view and zoom calls use the camera effect controller
// first and fall back on the plain camera or the screen.
EGameSceneSound ToGameSceneSound(TileManager::BoardSound sound) {
  switch (sound) {
    case TileManager::BoardSound::ButtonClick: return EGameSceneSound::ButtonClick;
    case TileManager::BoardSound::BlockClick: return EGameSceneSound::BlockClick;
    case TileManager::BoardSound::Flag: return EGameSceneSound::Flag;
    case TileManager::BoardSound::Explosion: return EGameSceneSound::Explosion;
  }
  // Reached only by a value outside the cases above. With no default in the switch, a compiler
  // that checks enum switches can point out a new sound left unmapped.
  return EGameSceneSound::ButtonClick;
}

}  // namespace

void TileManager::PlaySound(BoardSound sound) {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(ToGameSceneSound(sound));
}

bool TileManager::AdIsReady(const std::string& zone) {
  AdsManager* ads = AdsManager::Instance();
  return ads != nullptr && ads->IsReady(zone);
}

void TileManager::AdShow(const std::string& zone) {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds(zone);
}

void TileManager::AdLoad(const std::string& zone) {
  if (AdsManager* ads = AdsManager::Instance()) ads->LoadAd(zone);
}

// Only read: a scene without an ad front has had no restarts counted.
int TileManager::AdRetryCount() const {
  const AdsManager* ads = scene() != nullptr ? scene()->FindObjectOfType<AdsManager>(true) : nullptr;
  return ads != nullptr ? ads->interstialAdShowCount : 0;
}

bool TileManager::AdCoversBoard() const {
  const AdsManager* ads = AdsManager::Existing();
  return ads != nullptr && ads->isAdOnScreen();
}

void TileManager::SetAdRetryCount(int count) {
  if (AdsManager* ads = AdsManager::Instance()) ads->interstialAdShowCount = count;
}

void TileManager::ShowLoadingOverlay(bool shown) {
  LoadingUIPannel* loading = LoadingUIPannel::Instance();
  if (loading == nullptr) return;
  if (shown) {
    loading->Show();
  } else {
    loading->Hide();
  }
}

// The controller's width counts only once it is above 0. Until then the width follows from the
// fallback height: an aspect of 0.5 gives half of kUnitsPerSize. The screen's aspect stands in
// when there is no main camera.
float TileManager::ViewWidth() const {
  if (cameraEffectController && cameraEffectController->width > 0) return cameraEffectController->width;
  const engine::Camera* camera = MainCamera();
  const float aspect = camera != nullptr ? camera->aspect() : engine()->screen().aspect();
  return aspect * engine::Camera::kUnitsPerSize;
}

float TileManager::ViewHeight() const {
  if (cameraEffectController && cameraEffectController->height > 0) return cameraEffectController->height;
  return engine::Camera::kUnitsPerSize;
}

// Without the controller the size is set at once and seconds has no effect.
void TileManager::ZoomCameraTo(float size, float seconds) {
  if (cameraEffectController) {
    cameraEffectController->ZoomOutTarget(size, seconds);
    return;
  }
  SetCameraSize(size);
}

}  // namespace quillmap
