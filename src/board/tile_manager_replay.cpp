// Playing a recorded game back on the board: the board is reset with the recording's own
// mines, then each recorded action is carried out at the frame it was recorded at.

#include <fmt/format.h>

#include <vector>

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "replay/replay_manager.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "storage/utility.h"

namespace quillmap {

namespace {

// The recording keeps the clock to the millisecond, and 1.400 is a hair under 1.4 as a double:
// set a hair above it, the clock shows the thousandths that were recorded, not the one below.
constexpr double kRecordedClockNudge = 1e-7;

std::string CellText(const engine::Vector2& coords) {
  return fmt::format("{}:{}", static_cast<long long>(coords.x), static_cast<long long>(coords.y));
}

}  // namespace

void TileManager::SaveReplay() {
  if (IsReplaying()) return;
  if (ReplayManager* replay = ReplayManager::Instance()) replay->Save();
}

std::string TileManager::CheckReplayFitsBoard(const ReplayManager& replay) const {
  std::vector<bool> mined(static_cast<std::size_t>(tileDict.Count()), false);
  for (const engine::Vector2& mine : replay.loadedReplayMineList) {
    const int index = tileDict.IndexOf(mine);
    if (index < 0) return fmt::format("the mine at {} is not a cell of this board", CellText(mine));
    if (mined[static_cast<std::size_t>(index)]) return fmt::format("the mine at {} is listed twice", CellText(mine));
    mined[static_cast<std::size_t>(index)] = true;
  }
  for (const auto& [frame, action] : replay.loadedReplayDataDic) {
    if (!tileDict.ContainsKey(action._clickedCoords)) {
      return fmt::format("the action of frame {} is on {}, which is not a cell of this board", frame,
                         CellText(action._clickedCoords));
    }
  }
  return "";
}

void TileManager::RefuseReplay(const std::string& why) {
  engine::Log::Error("TileManager: the replay of {} cannot be played: {}", NationKey(), why);
  engine::GameObject* notice = AddPopup(boardNoticePopupTemplate);
  if (notice != nullptr) notice->SendMessage("SetMessage", BoardNoticeData{REPLAY_REFUSED_KEY});
}

std::string TileManager::StartReplay(const NationReplayData& recording) {
  ReplayManager* replay = ReplayManager::Instance();
  std::string why;
  if (replay == nullptr) {
    why = "the scene has no replay recorder";
  } else if (tileDict.empty()) {
    why = "no board is in play";
  } else if (!replay->LoadFromData(recording)) {
    why = replay->loadError;
  } else if (const ReplayData* far = replay->FirstActionOutOfReach()) {
    // Playback steps one recorded frame a frame: it would never get there.
    why = fmt::format("the action of frame {} lies beyond what its clock of {} s could reach",
                      far->_frameNo, ReplayData::ClockText(far->_timestamp));
  } else {
    why = CheckReplayFitsBoard(*replay);
  }
  if (!why.empty()) {
    RefuseReplay(why);
    return why;
  }

  // The board's reset starts a new recording, which deletes the stored one; it is the last
  // game's and stays stored for the player.
  const std::optional<std::string> stored = replay->GetReplayData();
  // Like a restart, but with the recording's mines and none of a restart's ads or tracking.
  StopTimer();
  StopRoutine("RevealRoutine");
  CloseHint();
  ResetBoard(&replay->loadedReplayMineList);
  UpdateMinimapRange();
  if (stored) Utility::saveValue(replay->replayDataJsonFilePath, *stored);
  replay->IsReplaying = true;
  // The replay screen has controls of its own.
  ShowPlayButtons(false);
  if (hintButtonObject) hintButtonObject->SetActive(false);
  engine::Log::Info("TileManager: replaying {} ({} mines, {} actions)", NationKey(), mineList.size(),
                    replay->loadedReplayDataDic.size());
  return "";
}

void TileManager::UpdateForReplay() {
  ReplayManager* replay = ReplayManager::Instance();
  if (replay == nullptr || !replay->IsReplaying) return;
  if (replay->delayTimer < ReplayManager::REPLAY_DELAY_SECOND) {
    replay->delayTimer += engine()->time().deltaTime();
    return;
  }
  const int steps = static_cast<int>(engine()->time().timeScale());
  for (int step = 0; step < steps; ++step) {
    // Nothing is recorded after a game's result, so nothing is played after it either.
    if (tileMode == ETileMode::GameOver) return;
    // Every action of the frame, in the order it was recorded (several flags set before the
    // first opening share frame 0 with it).
    auto [entry, end] = replay->loadedReplayDataDic.equal_range(replay->updateFrameNo);
    for (; entry != end && tileMode != ETileMode::GameOver; ++entry) PlayReplayAction(entry->second);
    ++replay->updateFrameNo;
  }
}

void TileManager::PlayReplayAction(const ReplayData& action) {
  const engine::Vector2& coords = action._clickedCoords;
  // The clock starts with the first opening, as it does when the player taps.
  const bool clockWaiting = !firstTouch;
  switch (action._action) {
    case ReplayDataActionType::Undo:
      OnExcuteDirectUndo();
      break;
    case ReplayDataActionType::RClick:
      RecordPrevTileState();
      ClearUndoPositionEffect();
      engine::Log::Info("[updateFrameNo : SetFlagTile] {}  {}", action._frameNo, CellText(coords));
      SetFlagTile(coords);
      break;
    case ReplayDataActionType::LClick:
      RecordPrevTileState();
      ClearUndoPositionEffect();
      engine::Log::Info("[updateFrameNo] CheckClickedTile{}  {}", action._frameNo, CellText(coords));
      if (ClockRanBeforeFirstOpening(action)) rules.EndFirstOpeningProtection();
      CheckClickedTile(coords);
      break;
  }
  if (clockWaiting && firstTouch) StartTimer();
  CreateMeshTile();
  CreateMinimapMeshTile();
  timer = action._timestamp + kRecordedClockNudge;
  CheckGameSuccess();
  timer = action._timestamp + kRecordedClockNudge;
}

// The first opening of a game is protected (a mine under it moves away) unless a hint had
// started the clock before it. The hint is not recorded, but its running clock is: the frame
// counter stands at 0 until the clock starts, so a first opening at a later frame came after
// a hint, and a mine under it was a loss in the game too.
bool TileManager::ClockRanBeforeFirstOpening(const ReplayData& action) const {
  return !firstTouch && action._action == ReplayDataActionType::LClick && action._frameNo > 0;
}

bool TileManager::ReplayPlayedOut() const {
  const ReplayManager* replay = ReplayManager::Instance();
  if (replay == nullptr || !replay->IsReplaying) return false;
  if (replay->delayTimer < ReplayManager::REPLAY_DELAY_SECOND) return false;
  if (tileMode == ETileMode::GameOver) return true;
  const auto& actions = replay->loadedReplayDataDic;
  return actions.empty() || replay->updateFrameNo > actions.rbegin()->first;
}

void TileManager::FinishPlayedOutReplay() {
  if (!IsReplaying()) return;
  if (tileMode == ETileMode::UndoChance) {
    OnCancelUndoChance();
    return;
  }
  // A won board flags its mines for the next redraw; the replay's last picture shows them.
  RedrawBoardAndMinimap();
}

}  // namespace quillmap
