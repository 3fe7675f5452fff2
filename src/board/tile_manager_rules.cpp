// The board's moves as the screen plays them: each asks the rules (BoardRules) and turns what
// happened into sounds, effects, replay records and redraws; the win's saved times; the clock.

#include <algorithm>
#include <cmath>

#include "board/logic_board_layout.h"
#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "replay/replay_manager.h"
#include "services/event_tracking_manager.h"
#include "shell/game_manager.h"
#include "storage/option_manager.h"
#include "worldmap/clear_nation_data.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {

namespace {

// Turns a tap into a call on the rules and shows what came of it. CheckClickedTile chooses between
// opening, flagging and a hint by the cell's state and tileMode; PlayOpening and PlaceOpenEffects
// then present the result, and GameSuccess or ShowFinalLoss ends the game. tileMode is the shared
// state: it also holds the clock during an undo offer and stops it at the end. Whenever the mines
// change, the replay recorder gets the new list, so a recording matches the board really played.
// Both endings take the game's figures before they record the result, which is built from them.
constexpr const char* kTimerRoutine = "TimerRoutine";

}  // namespace

// The returned function holds this, so it must not be called after the manager is gone. The upper
// bound is exclusive: (0, 3) asks for 0, 1 or 2.
DrawNumber TileManager::EngineDraw() {
  return [this](int min, int maxExclusive) { return engine()->random().Range(min, maxExclusive); };
}

void TileManager::CreateTiles() {
  rules.Build(rawMapData.rawTileData, rawMapData.cols, rawMapData.rows);
  RebuildOutlinePlan();
  ForgetKeyCursor();
}

void TileManager::CreateMines() {
  const int wanted = rawMapData.GetMineCount();
  // Difficulty 0 means the map brings its own mines in the raw tile data, so the wanted count is
  // not used for it.
  if (rawMapData.difficulty == 0) {
    rules.PlaceFixedMines(rawMapData.rawTileData);
  } else {
    const int placed = rules.PlaceRandomMines(wanted, EngineDraw());
    if (placed < wanted) {
      engine::Log::Warning("TileManager: {} mines do not fit {} cells; placing {}", wanted,
                           tileDict.Count(), placed);
    }
  }
  // Sent after the placing, so the recording holds the mines really laid: if 40 are wanted and 35
  // fit, it gets 35.
  if (ReplayManager* replay = ReplayManager::Instance()) replay->SetMineList(mineList);
}

// Each recorded action is also one player click in the statistics, including an undo and the extra
// island starts of a logic board. A replay adds neither records nor clicks.
void TileManager::RecordAction(const engine::Vector2& coords, ReplayDataActionType action) {
  if (IsReplaying()) return;
  CountPlayerClick();
  if (ReplayManager* replay = ReplayManager::Instance()) replay->Add(frameNo, timer, coords, action);
}

void TileManager::CheckClickedTile(const engine::Vector2& coord) {
  // Cleared before the first return, so a tap that leads nowhere does not leave the events of an
  // earlier move behind.
  rules.ClearMoveEvents();
  const Tile* tile = tileDict.Find(coord);
  if (tile == nullptr) return;
  PlaySound(BoardSound::BlockClick);

  // Tested before the flag mode, so opening around a number works while flags are being set as
  // well.
  if (tile->State() == ETileState::Open) {
    if (tileMode == ETileMode::HintMode) return;
    RecordAction(coord, ReplayDataActionType::LClick);
    const BoardMoveEvents& events = rules.OpenAround(coord);
    // Opening around a number goes on to its effects even when it hit a mine on the way.
    if (events.outcome == BoardMoveEvents::Outcome::MineHit) PlayOpening(events);
    PlaceOpenEffects(events, coord);
    return;
  }
  if (tileMode == ETileMode::HintMode) {
    // The list fills only when a spin has ended, so this blocks taps while a result is showing,
    // not during the spin.
    if (!hintEffectObjectList.empty()) return;
    StartHintAnimation(coord);
    return;
  }
  if (tileMode == ETileMode::Flag) {
    RecordAction(coord, ReplayDataActionType::RClick);
    SetFlagTile(coord);
    return;
  }
  // Has to come before the opening: it may lay all the mines anew around this cell, which is
  // possible only while nothing has been opened. Later taps get an empty list.
  const std::vector<engine::Vector2> islandOpenings =
      rules.FirstOpeningDone() ? std::vector<engine::Vector2>{} : LayOutLogicBoardAt(coord);
  RecordAction(coord, ReplayDataActionType::LClick);
  const BoardMoveEvents& events = rules.Open(coord, EngineDraw());
  // An ignored opening ends here, before the starts of the other islands are opened.
  if (events.outcome == BoardMoveEvents::Outcome::Ignored) return;
  PlayOpening(events);
  if (events.outcome == BoardMoveEvents::Outcome::MineHit) return;
  PlaceOpenEffects(events, coord);
  // The other islands' starts open with the first tap; each is recorded as a tap of its own
  // so that a replay opens them in the same frame.
  for (const engine::Vector2& start : islandOpenings) {
    RecordAction(start, ReplayDataActionType::LClick);
    const BoardMoveEvents& opened = rules.Open(start, EngineDraw());
    if (opened.outcome == BoardMoveEvents::Outcome::Opened) PlaceOpenEffects(opened, start);
  }
}

// Returns the starts the caller still has to open besides the tapped cell. An empty result means
// either that the board stays as it was or that the layout needs no further start.
std::vector<engine::Vector2> TileManager::LayOutLogicBoardAt(const engine::Vector2& firstOpening) {
  // Fixed-mine maps keep their mines; a replay keeps the recorded ones.
  if (IsReplaying() || rawMapData.difficulty == 0 || !OptionManager::Instance().LogicBoard()) return {};
  LogicBoardRequest request;
  request.grid = rawMapData.rawTileData;
  request.cols = rawMapData.cols;
  request.rows = rawMapData.rows;
  request.mineCount = rules.MineCount();
  request.firstCell = firstOpening;
  // Joins two 30-bit draws into a 60-bit seed: draws of 1 and 5 give 1073741829. The cast comes
  // before the shift because a 32-bit int could not hold the result.
  request.seed = static_cast<std::uint64_t>(engine()->random().Range(0, 1 << 30)) << 30 |
                 static_cast<std::uint64_t>(engine()->random().Range(0, 1 << 30));
  request.budgetSeconds = logicBoardBudgetSeconds;
  request.now = [platform = &engine()->platform()] { return platform->NowSeconds(); };
  const LogicBoardLayout layout = LayOutLogicBoard(request);
  if (!layout.made) {
    engine::Log::Warning("TileManager: no logic board for {} in {:.3f} s ({}); a normal board is played",
                         NationKey(), layout.seconds, layout.whyNotMade);
    engine::GameObject* notice = AddPopup(boardNoticePopupTemplate);
    if (notice != nullptr) notice->SendMessage("SetMessage", BoardNoticeData{LOGIC_BOARD_FALLBACK_KEY});
    // The mines already on the board stay, and the tap goes on as a normal first opening.
    return {};
  }
  engine::Log::Info("TileManager: logic board for {} laid out in {:.3f} s ({} tries, {} perturbations)",
                    NationKey(), layout.seconds, layout.tries, layout.perturbations);
  rules.PlaceMinesAt(layout.mines);
  // Decides at the win which record the time goes to; see RecordClearTime.
  logicBoardInPlay = true;
  if (ReplayManager* replay = ReplayManager::Instance()) replay->SetMineList(mineList);
  // The first opening is the player's own tap, which the caller opens itself. A layout that was
  // made must therefore hold at least one opening.
  return {layout.openings.begin() + 1, layout.openings.end()};
}

void TileManager::PlayOpening(const BoardMoveEvents& events) {
  if (events.mineMoved) {
    if (events.mineTakenAway) {
      engine::Log::Warning("TileManager: no free cell to move the first mine to; it is taken away");
    }
    // Needed whether the mine was moved or taken away, since the list sent when the mines were
    // laid no longer fits the board.
    if (ReplayManager* replay = ReplayManager::Instance()) replay->SetMineList(mineList);
  }
  if (events.outcome != BoardMoveEvents::Outcome::MineHit) return;
  StartShake(SHAKE_STRENGTH);
  if (events.loss == BoardMoveEvents::Loss::Final) {
    ShowFinalLoss();
  } else {
    ShowFirstStageLoss();
  }
}

void TileManager::PlaceOpenEffects(const BoardMoveEvents& events, const engine::Vector2& tapped) {
  engine::Log::Info("Open Tile count = {}", events.cascadeOpenedCount);
  if (events.cascadeOpenedCount > QUIET_SHAKE_OPEN_COUNT) StartQuietShake(SHAKE_STRENGTH);

  int placed = 0;
  for (const engine::Vector2& effectCoords : events.cascadeOpened) {
    // Only cells near the tap get an effect, so a large cascade does not start one for every cell
    // it opens.
    if (engine::Vector2::Distance(effectCoords, tapped) < OPEN_EFFECT_RADIUS) {
      CreateOpenTileEffect(effectCoords);
      ++placed;
    }
  }
  engine::Log::Info("Open Effect count = {}", placed);
}

void TileManager::SetFlagTile(const engine::Vector2& coord) {
  const Tile* tile = tileDict.Find(coord);
  if (tile == nullptr) return;
  // The old mark is cleared first, so CycleMark below starts from an unmarked cell instead of
  // stepping on from that mark. The hint ends here too.
  if (tileMode == ETileMode::HintMode && tile->IsMine()) {
    rules.ClearMark(coord);
    tileMode = ETileMode::Normal;
  }
  const MarkChange change = rules.CycleMark(coord);
  // A new flag gets its sound from CreateFlagEffect, other changes get the block click, and an
  // unchanged mark stays silent.
  if (change.to == ETileState::Flag && change.Changed()) {
    CreateFlagEffect(coord);
  } else if (change.Changed()) {
    PlaySound(BoardSound::BlockClick);
  }
  UpdateMineCountUI();
}

void TileManager::CreateOpenTileEffect(const engine::Vector2& coords) {
  TakeEffect(openTileEffectTemplate, effectPanel.get(), ConvertCoordsToPoint(coords));
}

void TileManager::CreateFlagEffect(const engine::Vector2& coords) {
  PlaySound(BoardSound::Flag);
  TakeEffect(flagEffectTemplate, effectPanel.get(), ConvertCoordsToPoint(coords));
}

void TileManager::UpdateMineCountUI() {
  if (!mineCountLabel) return;
  mineCountLabel->SetText(std::to_string(rules.RemainingMines()));
}

void TileManager::CheckGameSuccess() {
  if (rules.AllSafeCellsOpen()) GameSuccess();
}

void TileManager::GameSuccess() {
  isSuccess = true;
  tileMode = ETileMode::GameOver;
  rules.Win();
  UpdateMineCountUI();
  // Must come before RecordGameFinished, which records nothing when there are no figures.
  TakeGameFigures();
  ShowSuccessPopup();
  // A replayed win shows its popup but stores no replay, time or statistics.
  if (IsReplaying()) return;
  SaveReplay();
  RecordClearTime();
  RecordGameFinished(true);
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
    tracking->EventGameSuccess(NationKey());
  }
}

void TileManager::RecordClearTime() {
  UserDataManager* userData = UserDataManager::Instance();
  if (userData == nullptr) {
    engine::Log::Error("TileManager: no player progress in the scene to keep the time of {}",
                       NationKey());
    return;
  }
  // Times on logic boards are kept apart and never enter the nation's normal time list.
  if (logicBoardInPlay) {
    userData->RecordLogicClearTime(NationKey(), timer);
    return;
  }
  std::optional<ClearNationData> record = userData->GetClearNationData(NationKey());
  std::string data;
  if (record) {
    record->timeList.push_back(timer);
    // Sorted upwards, so the trimming below drops the slowest times. With a limit of 3, a new 45
    // added to 40, 50, 60 leaves 40, 45, 50.
    std::sort(record->timeList.begin(), record->timeList.end());
    while (record->timeList.size() > static_cast<std::size_t>(ClearNationData::MAX_TIME_COUNT)) {
      record->timeList.pop_back();
    }
    data = record->ToDataString();
  } else {
    data = ClearNationData::FormatTime(timer);
  }
  userData->SetClearNationData(NationKey(), data);
  // Only the first normal clear adds the nation; later ones just change its times.
  if (!record) {
    if (GameManager* game = GameManager::Instance()) game->AddClearNation(NationKey());
  }
}

// The loss has two stages: the mine that was hit shows and the undo is offered; turned down
// (or the same board hit again while it waits), every mine shows and the game is over.
void TileManager::GameOver(const engine::Vector2& clickedCoord) {
  if (tileMode != ETileMode::UndoChance) {
    rules.LoseAt(clickedCoord);
    ShowFirstStageLoss();
    return;
  }
  rules.ConfirmLoss(clickedCoord);
  ShowFinalLoss();
}

// Nothing is saved or counted yet, because an undo can still take the loss back. The clock stands
// still while the offer is open.
void TileManager::ShowFirstStageLoss() {
  PlaySound(BoardSound::Explosion);
  tileMode = ETileMode::UndoChance;
  // The mode just set replaces flag mode, so the button must no longer show it as on.
  SetFlagButtonSprite(SPRITE_FLAG_OFF);
  UpdateMineCountUI();
}

void TileManager::ShowFinalLoss() {
  tileMode = ETileMode::GameOver;
  TakeGameFigures();
  if (!IsReplaying()) {
    SaveReplay();
    RecordGameFinished(false);
    if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
      tracking->EventGameOver(NationKey());
    }
  }
  UpdateMineCountUI();
  RedrawBoardAndMinimap();
  StartZoomOut(0);
}

std::string TileManager::FormatClock(double seconds) {
  // Written as a negation so that NaN becomes 0 along with negative values.
  if (!(seconds >= 0)) seconds = 0;
  const auto whole = static_cast<std::int64_t>(seconds);
  const std::int64_t minutes = whole / 60;
  const std::int64_t secs = whole % 60;
  // Cut off, not rounded: 75.25 s shows as 01:15:250. Minutes have no upper limit, so 6000 s shows
  // as 100:00:000.
  const auto thousandths = static_cast<std::int64_t>(std::fmod(seconds, 1.0) * 1000.0);
  return fmt::format("{:02}:{:02}:{:03}", minutes, secs, thousandths);
}

engine::Routine TileManager::TimerRoutine() {
  timer = 0;
  if (timerLabel) timerLabel->SetText(CLOCK_ZERO);
  while (true) {
    if (tileMode == ETileMode::GameOver) {
      // The time may have been set from elsewhere since the last frame, as a replay does with its
      // recorded clock, so the label is written once more.
      if (timerLabel) timerLabel->SetText(FormatClock(timer));
      co_return;
    }
    // The routine keeps running through a pause, an ad or the undo offer, but that time is not
    // added.
    if (!PlayerTimeStopped() && tileMode != ETileMode::UndoChance) {
      timer += engine()->time().deltaTime();
      if (timerLabel) timerLabel->SetText(FormatClock(timer));
    }
    co_await engine::NextFrame{};
  }
}

bool TileManager::PlayerTimeStopped() const { return game_paused || AdCoversBoard(); }

// The name is what lets StopTimer and IsTimerRunning find the routine again.
void TileManager::StartTimer() { StartRoutine(kTimerRoutine, TimerRoutine()); }

void TileManager::StopTimer() { StopRoutine(kTimerRoutine); }

bool TileManager::IsTimerRunning() const { return IsRoutineRunning(kTimerRoutine); }

}  // namespace quillmap
