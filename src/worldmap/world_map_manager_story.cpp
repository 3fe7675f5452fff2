// The world map's show: the intro in which the map rises under the logo, and the moment a
// newly cleared nation takes its colour, followed by the level's ending or a review request.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "animation/camera_effect_controller.h"
#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "shell/game_manager.h"
#include "storage/now_play_data_manager.h"
#include "storage/option_manager.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_widget.h"
#include "worldmap/continent_object.h"
#include "worldmap/nation.h"
#include "worldmap/story_popup_templates.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

namespace {

constexpr const char* kIntroRoutine = "IntroRoutine";
constexpr const char* kEndIntroRoutine = "EndIntroRoutine";
constexpr const char* kClearNationRoutine = "ClearNationRoutine";

// The map rises from this height to rest; the logo is pushed up once the map passes the
// turning height, at the map's own speed.
constexpr float kMapStartHeight = -5000;
constexpr float kIntroSeconds = 3;
constexpr float kTurningHeight = -3000;
constexpr float kLogoShowSeconds = 4;
constexpr float kBackFadeSeconds = 0.5f;
constexpr float kInputAfterIntroSeconds = 0.5f;

constexpr float kBeforeColourSeconds = 0.5f;
constexpr float kAfterColourSeconds = 0.2f;
constexpr int kReviewEveryClears = 3;

void SetActive(const engine::Ref<ui::UIWidget>& widget, bool active) {
  if (widget) widget->gameObject()->SetActive(active);
}

void SetLocalPosition(const engine::Ref<engine::GameObject>& object, const engine::Vector3& at) {
  if (object) object->transform()->SetLocalPosition(at);
}

void MoveLocal(engine::GameObject* object, const engine::Vector3& from, const engine::Vector3& to, float seconds) {
  if (object == nullptr) return;
  animation::TransformBehaviour* tween = animation::TransformBehaviour::GetTransformBehaviour(object);
  tween->PlayAnimation(tween->moveLocalFunc,
                       std::make_shared<animation::TransformData<engine::Vector3>>(from, to, seconds));
}

void Fade(engine::GameObject* object, float from, float to, float seconds) {
  if (object == nullptr) return;
  animation::TransformBehaviour* tween = animation::TransformBehaviour::GetTransformBehaviour(object);
  tween->PlayAnimation(tween->alphaFunc, std::make_shared<animation::TransformData<float>>(from, to, seconds));
}

void SwitchMusic(bool on) {
  if (GameManager* game = GameManager::Instance()) game->OnOffBGM(on);
}

}  // namespace

// ---- The intro ----

void WorldMapManager::SetLogoAlpha(float alpha) {
  if (!logoObject) return;
  if (auto* picture = logoObject->GetComponent<ui::UIWidget>()) picture->SetAlpha(alpha);
}

void WorldMapManager::IntroAnimation() {
  SwitchMusic(false);
  bPlayAni = true;
  // A previous intro's last half second must not hand the input back during this one.
  StopRoutine(kEndIntroRoutine);
  SetScrollViewEnabled(false);
  // The letter opens as the intro ends: its atlas decodes meanwhile, on a thread.
  if (UserDataManager* progress = UserDataManager::Instance(); progress != nullptr && !progress->IsViewLetter()) {
    PrefetchIntroLetterAtlas();
  }

  SetCameraSize(WidestCameraSize());

  if (scrollView) scrollView->MoveRelative(ClipOffset());
  SetLocalPosition(worldMapParent, {0, kMapStartHeight, 0});
  SetLocalPosition(logoObject, engine::Vector3::zero);
  SetLogoAlpha(1);
  for (const engine::Ref<ContinentObject>& continent : continentList) {
    if (continent) continent->ResetBeforeAnimation();
  }
  StartRoutine(kIntroRoutine, IntroRoutine());
}

engine::Routine WorldMapManager::IntroRoutine() {
  SetWorldMapUiAlpha(0);
  if (worldBackWidget) worldBackWidget->SetAlpha(1);
  SetActive(worldBackWidget, true);
  SetActive(worldmapWidget, false);

  // Only the first intro of the scene finds the logo hidden (the map's start hides it).
  if (logoObject && !logoObject->activeSelf()) {
    logoObject->SetActive(true);
    co_await engine::Seconds{kLogoShowSeconds};
  }
  for (const engine::Ref<ContinentObject>& continent : continentList) {
    if (continent) continent->FillColorWithoutAnimation();
  }

  MoveLocal(worldMapParent.get(), {0, kMapStartHeight, 0}, engine::Vector3::zero, kIntroSeconds);
  co_await engine::Seconds{kIntroSeconds * (kTurningHeight - kMapStartHeight) / -kMapStartHeight};

  const float logoSeconds = kIntroSeconds * kTurningHeight / kMapStartHeight;
  MoveLocal(logoObject.get(), engine::Vector3::zero, {0, -kTurningHeight, 0}, logoSeconds);
  co_await engine::Seconds{logoSeconds};

  SetActive(worldmapWidget, true);
  Fade(worldBackWidget ? worldBackWidget->gameObject() : nullptr, 1, 0, kBackFadeSeconds);
  co_await engine::Seconds{kBackFadeSeconds};

  SetActive(worldBackWidget, false);
  // Pushed up at the map's speed the logo is gone from a landscape view, but an upright one
  // is taller than its way out: it leaves the screen here in every shape of window.
  SetLogoAlpha(0);
  SwitchMusic(true);
  EndIntroAnimation();
}

void WorldMapManager::EndIntroAnimation() {
  SetWorldMapUiAlpha(1);
  if (UserDataManager* progress = UserDataManager::Instance(); progress != nullptr && !progress->IsViewLetter()) {
    progress->SaveLetterData();
    OpenPopup(WorldMapPopupTemplateNames::IntroLetter);
  }
  StartRoutine(kEndIntroRoutine, EndIntroRoutine());
}

engine::Routine WorldMapManager::EndIntroRoutine() {
  co_await engine::Seconds{kInputAfterIntroSeconds};
  SetScrollViewEnabled(true);
  bPlayAni = false;
  if (NowPlayDataManager* run = NowPlayDataManager::Instance(); run != nullptr && run->IsFirstOnGame) {
    run->IsFirstOnGame = false;
  }
}

// ---- A first clear ----

Nation* WorldMapManager::FindNation(const std::string& nationName) const {
  for (const engine::Ref<Nation>& nation : nationList) {
    if (nation && nation->NationName() == nationName) return nation.get();
  }
  return nullptr;
}

void WorldMapManager::ProcessClearNationAnimation() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr || game->clearNationNotApplyList.empty()) return;
  // Several first clears can wait here (the game was closed on the board after one): every
  // one of them takes its colour now, and the first the map knows is the one played.
  Nation* animated = nullptr;
  for (const std::string& nationName : game->clearNationNotApplyList) {
    Nation* nation = FindNation(nationName);
    if (nation == nullptr) {
      engine::Log::Warning("WorldMapManager: the cleared nation {} is not on the map", nationName);
      continue;
    }
    if (animated == nullptr) {
      animated = nation;
    } else {
      nation->UpdateUI();
    }
  }
  if (animated != nullptr) StartRoutine(kClearNationRoutine, ClearNationRoutine(animated));
  game->ResetClearNation();
}

engine::Routine WorldMapManager::ClearNationRoutine(engine::Ref<Nation> nation) {
  bPlayAni = true;
  co_await engine::Seconds{kBeforeColourSeconds};
  const UserDataManager* progress = UserDataManager::Instance();
  const int cleared = progress != nullptr ? progress->GetClearNationCount() : 0;
  if (nation) nation->UpdateUI();
  co_await engine::Seconds{kAfterColourSeconds};

  if (bViewEnding) {
    bViewEnding = false;
    OffWorldMapUiAndBlur();
    ShowEndingPopup();
  } else if (!OptionManager::Instance().Review() && cleared >= kReviewEveryClears &&
             cleared % kReviewEveryClears == 0) {
    ShowReviewWritePopup();
  }
  bPlayAni = false;
}

}  // namespace quillmap
