// The board's life, game flow, modes, button handlers, rewarded ads and popups.

#include "board/tile_manager.h"

#include <any>

#include "board/map_loader.h"
#include "board/tile_combine_table.h"
#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "services/e_ads_ready_state.h"
#include "services/e_ads_result.h"
#include "services/event_tracking_manager.h"
#include "shell/game_manager.h"
#include "shell/message.h"
#include "shell/notification.h"
#include "shell/notification_center.h"
#include "shell/object_pool.h"
#include "ui/localization.h"

namespace quillmap {

// The two arrays run in parallel: the value at an index is the folded form of the key at the same
// index.
TileManager::TileManager() {
  combineKey = TileCombineTable::Keys();
  combineValue = TileCombineTable::Values();
}

TileManager::~TileManager() = default;

void TileManager::Awake() {
  combineDict.clear();
  for (std::size_t i = 0; i < combineKey.size(); ++i) combineDict.emplace(combineKey[i], combineValue[i]);
  // The index is the pattern itself, e * 16 + c, so e = 3 with c = 2 sits at 50. Having the names
  // ready spares building a string for a known pattern.
  for (std::size_t i = 0; i < combineValue.size(); ++i) outlineSpriteByPattern_[i] = "grid_" + combineValue[i];
}

void TileManager::OnEnable() { SubscribeWatchFinished(true); }

// Both subscriptions end here, though OnEnable takes up only the first: the other is taken up by
// RequestRewardAd, and a load may still be pending when the board is disabled.
void TileManager::OnDisable() {
  SubscribeWatchFinished(false);
  SubscribeRequestFinished(false);
}

void TileManager::Start() {
  if (gameBgPanel) gameBgPanel->SetAlpha(0);
  // A bus that joined the scene after this board was enabled is taken up here, or a watched
  // video would never pay out.
  SubscribeWatchFinished(true);
}

// Without a game manager the board counts as not being played: Update then handles no input and
// finished ads are ignored.
bool TileManager::InBoardMode() const {
  const GameManager* game = GameManager::Instance();
  return game != nullptr && game->isGameMode;
}

bool TileManager::IsReplaying() const {
  const ReplayManager* replay = ReplayManager::Instance();
  return replay != nullptr && replay->IsReplaying;
}

void TileManager::Update() {
  if (!InBoardMode()) {
    // Still needed outside board mode: WaitsForTapToContinue is false there, so this call takes
    // away a cue left from the game.
    UpdateTapToContinueCue();
    return;
  }
  // frameNo advances before the input is handled, so a tap in this frame already sees the new
  // number. It stands still before the first touch, while the player's time is stopped and while
  // an undo is on offer.
  if (firstTouch && !PlayerTimeStopped() && tileMode != ETileMode::UndoChance) ++frameNo;
  HandleInput();
  // Runs after the input, so that a tap that changes the mode also changes the cue in the same
  // frame.
  UpdateTapToContinueCue();
}

bool TileManager::PopupOpen() const {
  if (!popupParent) return false;
  for (const engine::GameObject* child : popupParent->children()) {
    // The cue is a child of popupParent too. If it counted as a popup, it would end the very wait
    // it stands for, and be destroyed and made again in turn. A popup already marked for
    // destruction no longer counts as open.
    if (child != tapToContinueCue_.get() && child->activeSelf() && !child->isPendingDestroy()) return true;
  }
  return false;
}

bool TileManager::WaitsForTapToContinue() const {
  if (!InBoardMode() || IsReplaying() || tileDict.empty()) return false;
  // Two states wait for a tap: the undo offer, and a game that ended without success. A won game
  // does not.
  const bool waiting = tileMode == ETileMode::UndoChance || (tileMode == ETileMode::GameOver && !isSuccess);
  return waiting && !PopupOpen() && !AdCoversBoard();
}

// Made when the board starts waiting and destroyed when it stops, so that its breathing never
// runs behind a popup or after the game went on.
void TileManager::UpdateTapToContinueCue() {
  const bool wanted = WaitsForTapToContinue();
  if (wanted && !tapToContinueCue_) {
    // If the template is missing, the cue stays null and this is tried again on each update;
    // AddPopup logs the error only the first time.
    tapToContinueCue_ = AddPopup(tapToContinueCueTemplate);
  } else if (!wanted && tapToContinueCue_) {
    Destroy(tapToContinueCue_.get());
    tapToContinueCue_ = nullptr;
  }
}

void TileManager::UpdateGameMode() {
  ClearUndoPositionEffect();
  if (gameBgPanel) gameBgPanel->SetAlpha(InBoardMode() ? 1.0f : 0.0f);
}

// ---- Flow ----

std::optional<RawMapData> TileManager::LoadRawMapData(const std::string& fileName) {
  // The qualified name is needed: a plain LoadRawMapData would find this member first and call
  // itself without end.
  return ::quillmap::LoadRawMapData(fileName);
}

void TileManager::SetFlagButtonSprite(const std::string& spriteName) {
  if (flagModeButtonSprite) flagModeButtonSprite->SetSpriteName(spriteName);
}

void TileManager::ShowPlayButtons(bool shown) {
  if (optionButtonObject) optionButtonObject->SetActive(shown);
  if (flagButtonObject) flagButtonObject->SetActive(shown);
}

// Brings the values of a single game back to their start, for a new game, a reset and an exit
// alike. Cells and mines are left to the callers, and the retry count is kept on purpose of the
// count itself: it has to add up over several restarts.
void TileManager::Init() {
  isSuccess = false;
  tileMode = ETileMode::Normal;
  SetFlagButtonSprite(SPRITE_FLAG_OFF);
  timer = 0;
  if (timerLabel) timerLabel->SetText(CLOCK_ZERO);
  if (nationNameLabel) nationNameLabel->SetText(ui::Localization::Get(NationKey()));
  showRewardAdCount = 0;
  if (hintButtonObject) hintButtonObject->SetActive(true);
  game_paused = false;
  if (ReplayManager* replay = ReplayManager::Instance()) replay->Init();
  frameNo = 0;
  playerClicks = 0;
  engine()->time().SetTimeScale(1);
  ShowPlayButtons(true);
}

// The map is not const because TileCount stores its result in it. The sides are tested first, so
// that a map without them is turned down before its cells are counted.
bool TileManager::IsPlayableMap(RawMapData& map, const std::string& nationName) {
  if (map.rows <= 0 || map.cols <= 0 || map.TileCount() <= 0) {
    engine::Log::Error("TileManager: the map of {} holds no cells", nationName);
    return false;
  }
  // Both limits apply: a map of 257 x 10 has just 2570 positions, yet its side is too long.
  if (!map.FitsBoardLimits()) {
    engine::Log::Error("TileManager: the map of {} is {} x {}; a board may be at most {} a side and {} positions",
                       nationName, map.cols, map.rows, RawMapData::MAX_SIDE, RawMapData::MAX_CELLS);
    return false;
  }
  return true;
}

// A board without a readable map would be empty or half built: the player goes back to the
// world map with a short notice instead.
void TileManager::RefuseStart(const std::string& nationName) {
  engine::Log::Error("TileManager: cannot start {}: its map is missing or unreadable", nationName);
  // The board is emptied before the switch to the world map, so nothing half built stays behind.
  // The switch is made only from board mode; a start refused on the world map just adds the
  // notice.
  ExitGame();
  if (GameManager* game = GameManager::Instance()) {
    if (game->isGameMode) game->GoWorldMap();
  }
  engine::GameObject* notice = AddPopup(boardNoticePopupTemplate);
  if (notice != nullptr) notice->SendMessage("SetMessage", BoardNoticeData{MAP_MISSING_KEY});
}

void TileManager::StartGame(Nation* nationObject, const NationInfoData& nationInfo) {
  std::optional<RawMapData> loaded = LoadRawMapData(nationInfo.name);
  if (!loaded) {
    // The nation is stored even though the start fails, because RefuseStart runs Init, which looks
    // up the name label's text by the nation's key.
    nation = nationObject;
    nationInfoData = nationInfo;
    RefuseStart(nationInfo.name);
    return;
  }
  StartGame(nationObject, nationInfo, std::move(*loaded));
}

// The map is taken by value and moved into rawMapData only once it has passed the check, so a
// refused map never replaces the stored one.
void TileManager::StartGame(Nation* nationObject, const NationInfoData& nationInfo, RawMapData map) {
  nation = nationObject;
  nationInfoData = nationInfo;
  if (!IsPlayableMap(map, nationInfo.name)) {
    RefuseStart(nationInfo.name);
    return;
  }
  rawMapData = std::move(map);
  // The grade of the nation's table row overrides the one in the map file. It must be in place
  // before the mines are made, since grade 0 uses the map's fixed mines instead of a scaled count.
  rawMapData.difficulty = nationInfo.grade;

  Init();
  // Cells come before mines, which need cells to lie on, and the mine count is shown after both.
  CreateTiles();
  CreateMines();
  UpdateMineCountUI();

  FitCamera();
  RecordPrevTileState();
  ClearUndoPositionEffect();
  StartRevealAnimation();
  MoveAndUpdateScrollBoundary(engine::Vector3::zero);
  InitMinimap();
  UpdateMinimapRange();
  SetLongClickBar(0, false);
  // Tracked at the end, so that a refused start, which returned earlier, is not reported as a
  // game.
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
    tracking->EventGameStart(NationKey());
  }
}

void TileManager::FitCamera() {
  SetCameraSize(GetFitCameraSize());
  SetPanelLocalPosition(engine::Vector3::zero);
}

// Starts the same map over without loading it or building its cells again. A null list means newly
// made mines; a given list puts the mines back exactly where it says.
void TileManager::ResetBoard(const std::vector<engine::Vector2>* recordedMines) {
  Init();
  rules.ResetCells();
  // Cleared because SuccessPopup reads this flag to choose between the two clear records; left
  // set, it would measure an ordinary board against the logic one.
  logicBoardInPlay = false;
  if (recordedMines != nullptr) {
    rules.PlaceMinesAt(*recordedMines);
  } else {
    CreateMines();
  }
  UpdateMineCountUI();
  RecordPrevTileState();
  ClearUndoPositionEffect();
  // The cells and mines are final by now, so both meshes can be drawn from them.
  CreateMeshTile();
  CreateMinimapMeshTile();
  FitCamera();
  MoveAndUpdateScrollBoundary(engine::Vector3::zero);
}

void TileManager::ReStartGame(bool fromReplay) {
  ResetBoard(nullptr);

  // The first three restarts after a reset are free; later ones play the retry video when
  // one is ready (and ask for one when not, leaving the count so the next restart tries).
  const int restarts = AdRetryCount();
  // Counts 0, 1 and 2 pass freely and are stored as 1, 2 and 3; a count of 3 reaches the video.
  // On_AdsManager_Ads_WatchFinished sets it back to 0.
  if (restarts > 2) {
    if (AdIsReady(ZONE_RETRY_VIDEO)) {
      AdShow(ZONE_RETRY_VIDEO);
    } else {
      AdLoad(ZONE_RETRY_VIDEO);
    }
  } else {
    SetAdRetryCount(restarts + 1);
  }

  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
    // The flag only chooses which event is tracked; the board is reset the same way in both cases.
    if (fromReplay) {
      tracking->EventChallenge(NationKey());
    } else {
      tracking->EventRetry(NationKey());
    }
  }
  UpdateMinimapRange();
}

void TileManager::ExitGame() {
  Init();
  rules.Clear();
  outlinePlan_.clear();
  // The reveal is stopped before the meshes are cleared, so that it doesn't run on over an emptied
  // board.
  StopRoutine("RevealRoutine");
  ClearAllMeshes();
  StopTimer();
  if (cMesh) {
    if (auto* collider = cMesh->GetComponent<engine::BoxCollider>()) {
      // With no size the collider catches no taps meant for a board that is gone. The next game
      // has to give it a size again.
      collider->size = engine::Vector3::zero;
      if (auto* widget = cMesh->GetComponent<ui::UIWidget>()) widget->SetDimensions(0, 0);
    }
  }
}

// ---- Buttons ----

void TileManager::OnFlagButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  if (tileMode == ETileMode::Normal) {
    tileMode = ETileMode::Flag;
    SetFlagButtonSprite(SPRITE_FLAG_ON);
  } else if (tileMode == ETileMode::Flag) {
    tileMode = ETileMode::Normal;
    SetFlagButtonSprite(SPRITE_FLAG_OFF);
  }
  // A cell's sprite name depends on the tile mode, so the mesh is rebuilt after a switch. In modes
  // other than Normal and Flag the button leaves the mode as it is.
  CreateMeshTile();
}

bool TileManager::HintUsable() const {
  return !tileDict.empty() && (tileMode == ETileMode::Normal || tileMode == ETileMode::Flag);
}

// While the undo offer waits or after the game ended a hint has nothing to show: the button
// offers no video then (one watched would give nothing and take the button away).
void TileManager::OnHintButtonClicked() {
  if (!HintUsable()) {
    engine::Log::Info("TileManager: no hint in mode {}", ModeName(tileMode));
    return;
  }
  PlaySound(BoardSound::ButtonClick);
  AddPopup(hintChancePopupTemplate);
}

// Gives the effects back to the pool they came from instead of destroying them; entries whose
// object is already gone are skipped. The tile mode is untouched, so a caller that leaves hint
// mode must set it.
void TileManager::CloseHint() {
  for (auto effect = hintEffectObjectList.rbegin(); effect != hintEffectObjectList.rend(); ++effect) {
    if (*effect) ObjectPool::Destroy(effect->get());
  }
  hintEffectObjectList.clear();
  ShowHintControls(false);
}

// The game goes on in Normal mode even if the hint was asked for in Flag mode, hence the button
// sprite is set along with it.
void TileManager::OnHintExitButtonClicked() {
  CloseHint();
  tileMode = ETileMode::Normal;
  SetFlagButtonSprite(SPRITE_FLAG_OFF);
}

void TileManager::OnRestartButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  // While an undo is on offer, the restart button shows the offer again and leaves the board as it
  // is.
  if (tileMode == ETileMode::UndoChance) {
    ShowUndoOffer();
    return;
  }
  StopTimer();
  ReStartGame(false);
}

// Plays the same nation again with newly made mines, like a restart, but is tracked as a
// challenge.
void TileManager::OnChallengeButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  StopTimer();
  ReStartGame(true);
}

void TileManager::OnSuccessButtonClicked() { GameSuccess(); }

void TileManager::OnWorldMapButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  ExitGame();
  if (GameManager* game = GameManager::Instance()) {
    game->GoWorldMap();
  } else {
    engine::Log::Error("TileManager: no game manager to go back to the world map");
  }
}

void TileManager::OnCancelUndoChance() { GameOver(gameOverClickedCoord); }

void TileManager::OnOptionButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  // Stays set until OnResumeGame, or until Init clears it when the game is restarted or left from
  // the menu.
  game_paused = true;
  AddPopup(pauseMenuPopupTemplate);
}

void TileManager::OnResumeGame() { game_paused = false; }

// Sharing passes through ScreenShotMode and ShareMode and ends in GameOver. The calling popup is
// hidden, not destroyed, and remembered so that OnShareCompleteButtonClicked can show it again;
// null means there is none to hide.
void TileManager::OnShareButtonClicked(engine::GameObject* callerPopup) {
  if (callerPopup != nullptr) callerPopup->SetActive(false);
  callerPopupObject = callerPopup;
  PlaySound(BoardSound::ButtonClick);
  AddPopup(boardSharePopupTemplate);
  tileMode = ETileMode::ScreenShotMode;
  ShowPlayButtons(false);
}

void TileManager::OnMakeScreenShotCompleteButtonClicked() { tileMode = ETileMode::ShareMode; }

void TileManager::OnShareCompleteButtonClicked() {
  // The mode becomes GameOver whatever it was before sharing, so sharing belongs to a finished
  // game.
  tileMode = ETileMode::GameOver;
  ShowPlayButtons(true);
  if (callerPopupObject.IsUsable()) callerPopupObject->SetActive(true);
}

void TileManager::ShowUndoOffer() {
  // showRewardAdCount rises with each undo video watched to its end and returns to 0 in Init, so
  // the limit holds for a single game.
  if (showRewardAdCount < LIMIT_REWARDAD) {
    AddPopup(undoChancePopupTemplate);
  } else {
    AddPopup(directUndoPopupTemplate);
  }
}

// ---- Popups ----

void TileManager::ReportMissingTemplate(const std::string& templateName) {
  // insert reports true only for a name not yet in the set, which limits the error to one per
  // template.
  if (reportedTemplates_.insert(templateName).second) {
    engine::Log::Error("TileManager: the scene has no template '{}'", templateName);
  }
}

// Returns null when the scene lacks the template, so a caller that goes on to use the popup has to
// test for it.
engine::GameObject* TileManager::AddPopup(const std::string& templateName) {
  const engine::Template* popup = scene()->GetTemplate(templateName);
  if (popup == nullptr) {
    ReportMissingTemplate(templateName);
    return nullptr;
  }
  return scene()->Instantiate(*popup, popupParent.get());
}

void TileManager::ShowSuccessPopup() {
  if (IsReplaying()) return;
  engine::GameObject* popup = AddPopup(successPopupTemplate);
  if (popup == nullptr) return;
  // The data points at the board's own rawMapData, which the next StartGame overwrites, so the
  // receiver must not rely on it beyond this game.
  popup->SendMessage("SetData", SuccessPopupData{nation, &rawMapData, timer});
  ShowGameFigures(popup);
}

void TileManager::ShowFailPopup() { ShowGameFigures(AddPopup(failPopupTemplate)); }

void TileManager::ShowNoAdsAlertPopup(const std::string& position) {
  AddPopup(noAdPopupTemplate);
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) tracking->EventAdNoFill(position);
}

engine::GameObject* TileManager::TakeEffect(const std::string& templateName,
                                            engine::GameObject* layer,
                                            const engine::Vector3& localPosition,
                                            bool activate) {
  // With activate false the object comes back placed but inactive, and the caller decides when it
  // plays. It belongs to the pool and is returned through ObjectPool::Destroy, as CloseHint does.
  const engine::Template* effect = scene()->GetTemplate(templateName);
  if (effect == nullptr) {
    ReportMissingTemplate(templateName);
    return nullptr;
  }
  engine::GameObject* object = ObjectPool::Instantiate(*effect);
  if (object == nullptr) return nullptr;
  // Set up while inactive, so that activating it plays it from the right place.
  object->SetActive(false);
  object->SetParent(layer, false);
  object->transform()->SetLocalScale(engine::Vector3::one);
  object->transform()->SetLocalPosition(localPosition);
  if (activate) object->SetActive(true);
  return object;
}

// ---- Ads ----

void TileManager::OnShowAdButtonClicked() {
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
    tracking->EventTryRewardAd(NationKey());
  }
  RequestRewardAd(ZONE_REWARD_VIDEO);
}

void TileManager::OnHintAdButtonClicked() {
  // Tested again because the game's mode may have changed since the hint popup was opened.
  if (!HintUsable()) return;
  RequestRewardAd(ZONE_HINT_VIDEO);
}

// A loaded video plays at once. Otherwise one is loaded behind an overlay, and the result arrives
// through the message bus; without a bus no answer could come and the overlay would stay, so the
// alert is shown right away.
void TileManager::RequestRewardAd(const std::string& zone) {
  if (AdIsReady(zone)) {
    AdShow(zone);
    return;
  }
  if (!HasMessageBus()) {
    ShowNoAdsAlertPopup(zone);
    return;
  }
  // Subscribed before the load starts, so that an answer sent during the call itself is not
  // missed.
  SubscribeRequestFinished(true);
  ShowLoadingOverlay(true);
  AdLoad(zone);
}

namespace {

// any_cast matches exact types only, so two other forms are accepted: an int for an enum and a C
// string for a std::string. A missing key or another type gives none. An int is converted without
// a check that the enum has such a value.
template <typename T>
std::optional<T> ReadUserInfo(const Notification& notification, const std::string& key) {
  auto found = notification.userInfo.find(key);
  if (found == notification.userInfo.end()) return std::nullopt;
  if (const T* value = std::any_cast<T>(&found->second)) return *value;
  if constexpr (std::is_enum_v<T>) {
    if (const int* number = std::any_cast<int>(&found->second)) return static_cast<T>(*number);
  }
  if constexpr (std::is_same_v<T, std::string>) {
    if (const char* const* text = std::any_cast<const char*>(&found->second)) return std::string(*text);
  }
  return std::nullopt;
}

}  // namespace

void TileManager::On_AdsManager_Ads_RequestFinished(Notification& notification) {
  const std::optional<EAdsReadyState> state = ReadUserInfo<EAdsReadyState>(notification, "state");
  const std::string zone = ReadUserInfo<std::string>(notification, "zoneId").value_or("");
  ShowLoadingOverlay(false);
  // An answer for another zone, such as the retry video, returns before the end, so the
  // subscription stays for the rewarded request still pending.
  if (zone != ZONE_REWARD_VIDEO && zone != ZONE_HINT_VIDEO) return;
  if (state == EAdsReadyState::Ready) {
    // Readiness is asked again because the message only tells how things stood when it was sent.
    if (AdIsReady(zone)) {
      AdShow(zone);
    } else {
      ShowNoAdsAlertPopup(zone);
    }
  } else if (state == EAdsReadyState::NotReady) {
    ShowNoAdsAlertPopup(zone);
  }
  // One answer settles the request; the next one subscribes again.
  SubscribeRequestFinished(false);
}

void TileManager::On_AdsManager_Ads_WatchFinished(Notification& notification) {
  // A video that ends after the player left the board gives nothing, as there is no game to apply
  // it to.
  if (!InBoardMode()) return;
  const std::optional<EAdsResult> result = ReadUserInfo<EAdsResult>(notification, "result");
  const std::string zone = ReadUserInfo<std::string>(notification, "zoneId").value_or("");
  if (result == EAdsResult::Finished) {
    if (zone == ZONE_REWARD_VIDEO) {
      ++showRewardAdCount;
      OnExcuteUndo();
      return;
    }
    if (zone == ZONE_HINT_VIDEO) {
      OnHintUI();
      return;
    }
  }
  // Reached whatever the result was: a retry video that was broken off also starts a new round of
  // free restarts.
  if (zone == ZONE_RETRY_VIDEO) SetAdRetryCount(0);
}

bool TileManager::HasMessageBus() const { return NotificationCenter::Instance() != nullptr; }

void TileManager::SubscribeWatchFinished(bool subscribe) {
  NotificationCenter* bus = NotificationCenter::Instance();
  if (bus == nullptr) return;
  // The flag keeps OnEnable and Start, which both ask for this, from registering twice. Without a
  // bus it stays unchanged, so a later call can still subscribe.
  if (subscribe && !watchSubscribed_) {
    bus->AddObserver(this, &TileManager::On_AdsManager_Ads_WatchFinished,
                     Message::AdsManager_Ads_WatchFinished);
    watchSubscribed_ = true;
  } else if (!subscribe && watchSubscribed_) {
    bus->RemoveObserver(this, &TileManager::On_AdsManager_Ads_WatchFinished);
    watchSubscribed_ = false;
  }
}

void TileManager::SubscribeRequestFinished(bool subscribe) {
  NotificationCenter* bus = NotificationCenter::Instance();
  if (bus == nullptr) return;
  // Repeated requests while a load is pending keep the one registration, and unsubscribing when
  // none is held does nothing.
  if (subscribe && !requestSubscribed_) {
    bus->AddObserver(this, &TileManager::On_AdsManager_Ads_RequestFinished,
                     Message::AdsManager_Ads_RequestFinished);
    requestSubscribed_ = true;
  } else if (!subscribe && requestSubscribed_) {
    bus->RemoveObserver(this, &TileManager::On_AdsManager_Ads_RequestFinished);
    requestSubscribed_ = false;
  }
}

// ---- Support data ----

const char* TileManager::ModeName(ETileMode mode) {
  // Without a default case, compilers can warn when a new mode has no name here; the return below
  // covers values outside the enum.
  switch (mode) {
    case ETileMode::Normal: return "Normal";
    case ETileMode::Flag: return "Flag";
    case ETileMode::UndoChance: return "UndoChance";
    case ETileMode::GameOver: return "GameOver";
    case ETileMode::ScreenShotMode: return "ScreenShotMode";
    case ETileMode::ShareMode: return "ShareMode";
    case ETileMode::HintMode: return "HintMode";
  }
  return "Unknown";
}

const char* TileManager::StateName(ETileState state) {
  switch (state) {
    case ETileState::Lock: return "Lock";
    case ETileState::Open: return "Open";
    case ETileState::Flag: return "Flag";
    case ETileState::Question: return "Question";
    case ETileState::Mine: return "Mine";
    case ETileState::NotMine: return "NotMine";
    case ETileState::GameOverMine: return "GameOverMine";
  }
  return "Unknown";
}

// Takes a snapshot of the game as JSON without changing it. Cells appear in the order they were
// added, and their coordinates, whole numbers held as floats, are written as integers.
nlohmann::json TileManager::DumpState() const {
  nlohmann::json cells = nlohmann::json::array();
  for (const Tile& tile : tileDict) {
    cells.push_back({{"x", static_cast<int>(tile.Coords().x)},
                     {"y", static_cast<int>(tile.Coords().y)},
                     {"state", StateName(tile.State())},
                     {"mine", tile.IsMine()},
                     {"around", tile.AroundMineCount()}});
  }
  nlohmann::json mines = nlohmann::json::array();
  for (const engine::Vector2& mine : mineList) {
    // Two plain integers in braces become an array, so a mine reads as [x, y], while the cells
    // above become objects because each of their pairs starts with a string.
    mines.push_back({static_cast<int>(mine.x), static_cast<int>(mine.y)});
  }
  return {
      {"nation", nationInfoData.name},
      {"mode", ModeName(tileMode)},
      {"cols", max_col},
      {"rows", max_row},
      {"cells", std::move(cells)},
      {"mineList", std::move(mines)},
      {"timer", timer},
      {"clock", FormatClock(timer)},
      {"frameNo", frameNo},
      {"counters",
       {{"mineCount", mine_count},
        {"flags", FlagCount()},
        {"remainingMines", mine_count - FlagCount()},
        {"open", OpenCount()},
        {"lastOpenCoordsCount", openCoordsCount},
        {"showRewardAdCount", showRewardAdCount},
        {"retryCount", AdRetryCount()}}},
      {"firstTouch", firstTouch},
      {"isSuccess", isSuccess},
      {"paused", game_paused},
      {"tapToContinue", tapToContinueCue_.get() != nullptr},
  };
}

}  // namespace quillmap
