// The world map's start-up, progress and levels, option menu, popups, share modes and blur.
// Touch handling and camera moves are in world_map_manager_input.cpp, the intro and the
// first-clear show in world_map_manager_story.cpp.

#include "worldmap/world_map_manager.h"

#include <fmt/format.h>

#include <any>
#include <memory>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/blur_effect.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "services/game_scene_sound.h"
#include "shell/e_level.h"
#include "shell/game_manager.h"
#include "storage/option_manager.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"
#include "worldmap/continent_object.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {

namespace {

// Routines are started under these names, and PlayBlurEffect stops the blur by the same name it
// was started with, so both calls must keep using one constant.
constexpr const char* kStartGameRoutine = "StartGameRoutine";
constexpr const char* kRestoreRoutine = "RestoreRoutine";
constexpr const char* kBlurRoutine = "BlurRoutine";
constexpr const char* kGameSceneName = "Game_World";
// The first slot takes the cleared count and the second the length of nationList: 3 of 40 gives "3
// / [FFF441]40[-]". The square brackets mean nothing to fmt and reach the label as they are.
constexpr const char* kProgressFormat = "{0} / [FFF441]{1}[-]";

constexpr float kMapFadeSeconds = 0.3f;
// StartGameRoutine fades down to this alpha and RestoreRoutine fades up from it, so sharing the
// value keeps the map from jumping in brightness on the way back.
constexpr float kMapFadedAlpha = 0.2f;
constexpr float kBlurSeconds = 0.3f;
constexpr float kBlurMaxSize = 4.0f;
constexpr int kBlurIterations = 3;
constexpr int kWindowedWidth = 1280;
constexpr int kWindowedHeight = 800;

// An empty reference is passed over, which lets callers switch scene objects that may not be set
// without checking each one.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Reads the object's own flag, not whether its parents are active; an empty reference counts as
// hidden.
bool IsShown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeSelf();
}

}  // namespace

// ---- Lifecycle ----

void WorldMapManager::Awake() {
  // The progress hands its saved level to a world map it finds at load; one made later asks.
  if (const UserDataManager* progress = UserDataManager::Instance()) progress->HandCurrentLevelTo(*this);
}

// The order matters: nations are collected before UpdateGameProgress, which compares the cleared
// count with the length of nationList, and the intro comes last, once lists, blur and labels are
// ready.
void WorldMapManager::Start() {
  selectedNation = nullptr;
  SetActive(shareButton, true);
  SetActive(zoomUIObject_M, false);
  SetActive(zoomUIObject_G, false);

  prevCameraSize = CameraSize();
  // Read before the first UpdateScrollRect call, so it holds the clip height the panel had on
  // entering Start.
  if (ui::UIPanel* panel = scrollviewPanel.get()) orignalScrollviewHeight = panel->baseClipRegion().height;
  UpdateScrollRect();

  if (ui::UIScrollView* view = scrollView.get()) {
    // The callbacks capture this, so their ids are kept for OnDestroy to remove them before the
    // manager goes away.
    dragStartedListener_ = view->onDragStarted.Add([this] { OnDragStarted(); });
    dragFinishedListener_ = view->onDragFinished.Add([this] { OnDragFinished(); });
    // Remembered apart from the public scrollView field, so that the ids are later given back to
    // the very view that issued them, even if the field has changed.
    subscribedScrollView_ = view;
    UpdateScrollRect();
    view->RestrictWithinBounds(true);
    // Dragged and lifted, the map stays where the finger left it; it rests centred where it
    // is smaller than the view.
    view->centreSmallContent = true;
    view->stillFingerStopsGlide = true;
  }

  ShowOptionMenu(false);
  worldmapMode = EWorldMapMode::NationSelectMode;
  SetActive(nationSelectUIObject, true);
  SetActive(gameReadyUIObject, true);
  SetActive(logoObject, false);

  CollectNations();
  CollectContinents();
  if (MainCamera() != nullptr) blurEffect = MainCamera()->GetComponent<engine::BlurEffect>();
  if (blurEffect) blurEffect->SetEnabled(false);

  ResetOption();
  UpdateGameProgress();

  GameManager* game = GameManager::Instance();
  // The flag is used up here: the intro plays for the first map that finds it set, and a later
  // Start skips it unless something sets it again.
  if (game != nullptr && game->isAfterLauchGame) {
    IntroAnimation();
    game->isAfterLauchGame = false;
  }
}

void WorldMapManager::OnDestroy() {
  // Empty when Start found no scroll view or the view has already been destroyed; either way there
  // is nothing to unsubscribe from.
  ui::UIScrollView* view = subscribedScrollView_.get();
  if (view == nullptr) return;
  view->onDragStarted.Remove(dragStartedListener_);
  view->onDragFinished.Remove(dragFinishedListener_);
}

// Rebuilds the list from scratch. Without a game manager no table row can be found, so every
// nation is left off, the count is 0 and UpdateGameProgress unlocks nothing.
void WorldMapManager::CollectNations() {
  nationList.clear();
  if (!worldMapParent) {
    engine::Log::Error("WorldMapManager: no world map parent; the map has no nations");
    return;
  }
  const GameManager* game = GameManager::Instance();
  // The result tells whether the object carries a Nation, not whether it was added: one without a
  // table row still returns true, so the loop below does not go on to search its children.
  const auto take = [&](engine::GameObject* object) {
    Nation* nation = object->GetComponent<Nation>();
    if (nation == nullptr) return false;
    // Without a table row a nation can be neither shown in the panel nor played, and counting
    // it would keep its level from ever being complete.
    if (game == nullptr || game->GetNationInfoData(object->name()) == nullptr) {
      engine::Log::Warning("WorldMapManager: {} is not in the nation table; left off the map's list",
                           object->name());
      return true;
    }
    nationList.emplace_back(nation);
    return true;
  };
  // Nations are looked for at two depths only, directly under the parent or one group below it;
  // anything nested deeper is not collected.
  for (engine::GameObject* child : worldMapParent->children()) {
    if (take(child)) continue;
    for (engine::GameObject* grandChild : child->children()) take(grandChild);
  }
}

void WorldMapManager::CollectContinents() {
  continentList.clear();
  if (!continentParent) return;
  for (engine::GameObject* child : continentParent->children()) {
    if (ContinentObject* continent = child->GetComponent<ContinentObject>()) continentList.emplace_back(continent);
  }
}

// ---- Level and progress ----

void WorldMapManager::SetCurrentLevel(int level) {
  // Valid levels run from 0 to LAST_LEVEL inclusive; any other value is logged and the current
  // level stays as it was.
  if (level < 0 || level > LAST_LEVEL) {
    engine::Log::Error("WorldMapManager: there is no level {}", level);
    return;
  }
  currentLevel = level;
}

void WorldMapManager::UpdateGameProgress() {
  UserDataManager* progress = UserDataManager::Instance();
  const int cleared = progress != nullptr ? progress->GetClearNationCount() : 0;
  const int nations = static_cast<int>(nationList.size());
  // A map without nations is not a completed level.
  if (progress != nullptr && nations > 0 && cleared >= nations &&
      !progress->IsUnlockLevel(currentLevel + 1)) {
    // With 40 of 40 nations cleared at level 0 and level 1 still locked, level 1 is unlocked and
    // the ending is marked as due. Once level 1 counts as unlocked, further calls skip this
    // branch, so replaying a nation does not mark the ending again.
    progress->UnLockNextLevel(currentLevel + 1);
    bViewEnding = true;
  }
  if (progressLabel) progressLabel->SetText(fmt::format(kProgressFormat, cleared, nations));
}

// The level is set first because saving, counting and the nations' refresh all follow the current
// level. The continents are reset before the intro so that it starts from their initial state.
void WorldMapManager::ChangeLevel(int selectLevel) {
  SetCurrentLevel(selectLevel);
  if (const UserDataManager* progress = UserDataManager::Instance()) progress->SaveCurrentLevelData();
  UpdateGameProgress();
  for (const engine::Ref<Nation>& nation : nationList) {
    if (nation) nation->UpdateUI();
  }
  for (const engine::Ref<ContinentObject>& continent : continentList) {
    if (continent) continent->ResetBeforeAnimation();
  }
  IntroAnimation();
}

// ---- Board and map ----

void WorldMapManager::UpdateGameMode() {
  const GameManager* game = GameManager::Instance();
  // The map scrolls whenever no board is being played; a missing game manager counts as no board.
  SetScrollViewEnabled(game == nullptr || !game->isGameMode);
  ResetOption();
}

void WorldMapManager::OnStartButtonClicked() {
  PlayClick();
  if (!selectedNation) {
    engine::Log::Info("Start Game -> selected nation is null");
    return;
  }
  engine::Log::Info("Start Game ->" + selectedNation->NationName());
  // The routine gets its own reference to the nation, so a change of selection during the fade
  // does not change which board opens.
  StartRoutine(kStartGameRoutine, StartGameRoutine(selectedNation));
}

engine::Routine WorldMapManager::StartGameRoutine(engine::Ref<Nation> nation) {
  FadeWorldMap(1, kMapFadedAlpha, kMapFadeSeconds);
  // Waits exactly as long as the fade, since FadeWorldMap only starts the tween and returns at
  // once.
  co_await engine::Seconds{kMapFadeSeconds};
  GameManager* game = GameManager::Instance();
  // Checked after the wait, because the nation or the manager may have been destroyed while the
  // routine was suspended.
  if (!nation || game == nullptr) {
    engine::Log::Error("WorldMapManager: the picked nation or the game manager is gone; no game");
    co_return;
  }
  const NationInfoData* row = game->GetNationInfoData(nation->NationName());
  if (row == nullptr) {
    engine::Log::Error("WorldMapManager: {} is not in the nation table; no game",
                       nation->NationName());
    // No board will cover the map, so the fade is undone and the player can go on picking.
    FadeWorldMap(kMapFadedAlpha, 1, kMapFadeSeconds);
    co_return;
  }
  // The row is copied: the board keeps it while the table may be reloaded.
  const NationInfoData info = *row;
  game->StartGame(nation.get(), info);
  if (nationInfoUI) nationInfoUI->CloseUI();
}

void WorldMapManager::RestoreWorldMap() {
  // Done first, so the label, the next level's unlocking and bViewEnding already reflect the
  // finished board when the map fades back in.
  UpdateGameProgress();
  // The board left the camera at its own zoom: the map comes back on the nation just
  // played, in the middle of the view, where the player sees it take its colour.
  if (selectedNation) FrameNationAtOnce(*selectedNation);
  StartRoutine(kRestoreRoutine, RestoreRoutine());
}

engine::Routine WorldMapManager::RestoreRoutine() {
  // The game manager shows the map's root only after asking for the restore, and a tween
  // cannot start on a hidden object: left as it was, the map would stay faded for good.
  while (worldMapParent && !worldMapParent->activeInHierarchy()) co_await engine::NextFrame{};
  FadeWorldMap(kMapFadedAlpha, 1, kMapFadeSeconds);
  co_await engine::Seconds{kMapFadeSeconds};
}

// Starts the alpha tween on the map's root without waiting for it; a routine that needs the end of
// the fade must wait the same number of seconds itself.
void WorldMapManager::FadeWorldMap(float from, float to, float seconds) {
  if (!worldMapParent) return;
  animation::TransformBehaviour* tween = animation::TransformBehaviour::GetTransformBehaviour(worldMapParent.get());
  tween->PlayAnimation(tween->alphaFunc, std::make_shared<animation::TransformData<float>>(from, to, seconds));
}

void WorldMapManager::SetScrollViewEnabled(bool enabled) {
  if (scrollView) scrollView->SetEnabled(enabled);
}

// ---- Option menu ----

void WorldMapManager::PlayClick() const {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

void WorldMapManager::ShowOptionMenu(bool show) {
  SetActive(sfxButton, show);
  SetActive(vibrateButton, show);
  SetActive(languageButton, show);
  SetActive(optionQuickMenuBg, show);
  // Kept hidden whether the menu opens or closes.
  SetActive(fullscreenButton, false);
}

void WorldMapManager::OnOptionButtonClicked() {
  PlayClick();
  // The menu has no flag of its own: its background is switched together with the buttons in
  // ShowOptionMenu, so the background's state tells whether the menu is open.
  ShowOptionMenu(!IsShown(optionQuickMenuBg));
}

// Sets both icons from the stored options, so it must run after each change to them; the two
// toggle handlers below end with it.
void WorldMapManager::ResetOption() {
  const OptionManager& options = OptionManager::Instance();
  if (vibrateSprite) vibrateSprite->SetSpriteName(options.Vibrate() ? "bt_main_viveon" : "bt_main_viveoff");
  if (sfxSprite) sfxSprite->SetSpriteName(options.SFX() ? "bt_main_soundon" : "bt_main_soundoff");
}

void WorldMapManager::OnSfxButtonClicked() {
  // The click is requested before the option flips, so it is played under the setting in force
  // when the button was pressed.
  PlayClick();
  OptionManager& options = OptionManager::Instance();
  options.SetSFX(!options.SFX());
  ResetOption();
}

void WorldMapManager::OnVibrateButtonClicked() {
  PlayClick();
  OptionManager& options = OptionManager::Instance();
  options.SetVibrate(!options.Vibrate());
  ResetOption();
}

void WorldMapManager::OnFullScreenButtonClicked() {
  engine::Screen& screen = engine()->screen();
  // Only the full-screen flag is toggled; the same 1280 by 800 size is requested in both
  // directions.
  screen.SetResolution(kWindowedWidth, kWindowedHeight, !screen.fullScreen());
}

// ---- Popups ----

engine::GameObject* WorldMapManager::OpenPopup(const std::string& templateName) {
  // A missing template is logged and gives nullptr, so a caller that uses the returned popup must
  // check it.
  const engine::Template* popup = scene()->GetTemplate(templateName);
  if (popup == nullptr) {
    engine::Log::Error("WorldMapManager: the scene has no template '{}'", templateName);
    return nullptr;
  }
  return scene()->Instantiate(*popup, popupParent.get());
}

void WorldMapManager::OpenPopupWithLevel(const std::string& templateName, int level) {
  engine::GameObject* popup = OpenPopup(templateName);
  if (popup == nullptr) return;
  // The level travels as a std::any holding an int, so the receiver has to cast it to exactly int.
  // A popup that does not take the message is logged but stays open.
  if (!popup->SendMessage("InitPopup", std::any(level))) {
    engine::Log::Error("WorldMapManager: the popup '{}' takes no InitPopup", templateName);
  }
}

void WorldMapManager::OnLanguageButtonClicked() {
  PlayClick();
  OpenPopup(WorldMapPopupTemplateNames::Language);
}

void WorldMapManager::OnHowToPlayButtonClicked() {
  PlayClick();
  OpenPopup(WorldMapPopupTemplateNames::HowToPlay);
}

void WorldMapManager::OnLevelSelectButtonClicked() {
  PlayClick();
  // Opening the level list counts as having seen the mark that OnNewMarkLevelSelectButton puts up.
  SetActive(newMarkObject, false);
  OpenPopupWithLevel(WorldMapPopupTemplateNames::LevelSelect, currentLevel);
}

void WorldMapManager::OnNewMarkLevelSelectButton() { SetActive(newMarkObject, true); }

void WorldMapManager::OnBackKeyButtonClicked() {
  PlayClick();
  // Back undoes one step at a time: an open info panel is closed first, and only a press without
  // one asks about leaving.
  if (nationInfoUI && nationInfoUI->IsShowUI()) {
    nationInfoUI->CloseUI();
    return;
  }
  OpenPopup(WorldMapPopupTemplateNames::Exit);
}

void WorldMapManager::ShowReviewWritePopup() { OpenPopup(WorldMapPopupTemplateNames::Review); }

void WorldMapManager::ShowEndingPopup() {
  engine::Log::Info("엔딩팝업");
  OpenPopupWithLevel(WorldMapPopupTemplateNames::Ending, currentLevel);
}

void WorldMapManager::ShowUnlockAnimation() {
  // Levels 0 and 1 announce the level after them, so level 1 opens the unlock popup with 2. From
  // level 2 on the credits are shown instead, over a blurred map with its UI faded out.
  if (currentLevel > 1) {
    OffWorldMapUiAndBlur();
    OpenPopup(WorldMapPopupTemplateNames::EndingCredit);
    return;
  }
  OpenPopupWithLevel(WorldMapPopupTemplateNames::Unlock, currentLevel + 1);
}

void WorldMapManager::OnExitNationModeButtonClicked() {
  PlayClick();
  engine()->LoadScene(kGameSceneName);
}

// ---- Share and screenshot ----

void WorldMapManager::OnShareButtonClicked() {
  PlayClick();
  OpenPopup(WorldMapPopupTemplateNames::Share);
  // Scrolling is left as it is here, so the player can still move the map to frame the picture
  // while the selection UI is out of the way.
  worldmapMode = EWorldMapMode::ScreenShotMode;
  SetActive(nationSelectUIObject, false);
  SetActive(gameReadyUIObject, false);
}

void WorldMapManager::OnMakeScreenShotCompleteButtonClicked() {
  worldmapMode = EWorldMapMode::ShareMode;
  // From here the picture is fixed, so the map must no longer move under the blur.
  SetScrollViewEnabled(false);
  PlayBlurEffect(true);
}

void WorldMapManager::OnShareCompleteButtonClicked() {
  worldmapMode = EWorldMapMode::NationSelectMode;
  SetActive(nationSelectUIObject, true);
  SetActive(gameReadyUIObject, true);
  PlayBlurEffect(false);
}

// ---- Blur and the map's controls ----

void WorldMapManager::PlayBlurEffect(bool enable) {
  // Without a blur effect the whole call does nothing, including the switching of the selection
  // UI; the share handlers therefore set that object themselves.
  if (!blurEffect) return;
  if (enable) {
    SetActive(nationSelectUIObject, false);
    StartRoutine(kBlurRoutine, BlurRoutine());
    return;
  }
  // The routine is stopped before the effect is disabled, so a blur still growing does not keep
  // changing the size afterwards.
  StopRoutine(kBlurRoutine);
  SetActive(nationSelectUIObject, true);
  blurEffect->SetEnabled(false);
}

// Grows the blur from 0 towards kBlurMaxSize in a straight line over kBlurSeconds, then ends with
// the effect still enabled; PlayBlurEffect(false) is what turns it off.
engine::Routine WorldMapManager::BlurRoutine() {
  const engine::Ref<engine::BlurEffect> blur = blurEffect;
  if (!blur) co_return;
  blur->blurSize = 0;
  blur->iterations = kBlurIterations;
  blur->SetEnabled(true);
  float elapsed = 0;
  // Halfway, at 0.15 of 0.3 seconds, the size is 4 * 0.5 = 2. The reference is tested again each
  // frame because the effect may be destroyed between frames.
  while (elapsed < kBlurSeconds) {
    // The size is set before the clock moves on, so the last one ends a little below the top.
    if (blur) blur->blurSize = kBlurMaxSize * std::min(elapsed / kBlurSeconds, 1.0f);
    elapsed += engine()->time().deltaTime();
    co_await engine::NextFrame{};
  }
}

// Undoes OffWorldMapUiAndBlur: the alpha hides the map's UI panel while leaving its object active,
// and the blur call also brings the selection UI back.
void WorldMapManager::OnWorldMapUiAndBlur() {
  SetWorldMapUiAlpha(1);
  PlayBlurEffect(false);
}

void WorldMapManager::OffWorldMapUiAndBlur() {
  SetWorldMapUiAlpha(0);
  PlayBlurEffect(true);
}

// A missing panel reads as 0, the same as a fully faded one.
float WorldMapManager::WorldMapUiAlpha() const { return worldMapUi ? worldMapUi->alpha() : 0.0f; }

void WorldMapManager::SetWorldMapUiAlpha(float alpha) {
  if (worldMapUi) worldMapUi->SetAlpha(alpha);
}

}  // namespace quillmap
