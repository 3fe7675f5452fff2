/*
 * Keeps two separate sets of data: the recording being made, which Add and SetMineList fill and
 * Save turns into one text, and the loaded recording, which LoadText fills from the save or from a
 * handed-over text. Init empties the first set and leaves the loaded tables alone.
 * FirstActionOutOfReach looks at the loaded set only, so it finds nothing until a load has
 * succeeded.
 */
#include "replay/replay_manager.h"

#include "engine/log.h"
#include "replay/replay_text.h"
#include "storage/utility.h"

namespace quillmap {

void ReplayManager::Init() {
  replayDataList.clear();
  replayMineList.clear();
  if (Utility::isValueStored(replayDataJsonFilePath))
    Utility::resetSavedData(replayDataJsonFilePath);
  updateFrameNo = 0;
  delayTimer = 0;
  IsReplaying = false;
}

void ReplayManager::Add(std::uint64_t frameNo, double timestamp, engine::Vector2 coords,
                        ReplayDataActionType action) {
  engine::Log::Info("frame:{} timer:{} corrds[{},{}] action:{}", frameNo, timestamp, coords.x,
                    coords.y, ReplayDataActionTypeName(action));
  replayDataList.emplace_back(frameNo, timestamp, coords, action);
}

void ReplayManager::SetMineList(const std::vector<engine::Vector2>& mineList) {
  replayMineList.clear();
  for (const engine::Vector2& mine : mineList) replayMineList.push_back(ReplayText::MineText(mine));
}

std::string ReplayManager::ToReplayText() const {
  return ReplayText::Write(replayMineList, replayDataList);
}

void ReplayManager::Save() const {
  Utility::saveValue(replayDataJsonFilePath, ToReplayText());
}

const ReplayData* ReplayManager::FirstActionOutOfReach() const {
  // The clock is written to the millisecond and an undo adds a frame with its millisecond;
  // the first frames of a game may carry a step before the clock shows it.
  constexpr double kClockSlackSeconds = 0.001;
  constexpr double kFrameSlack = 30;
  for (const auto& [frame, action] : loadedReplayDataDic) {
    // A clock of 1.933 s gives (1.933 + 0.001) * 10000 + 30, about 19370: frame 58 is in reach,
    // frame 20000 is not.
    const double reach = (action._timestamp + kClockSlackSeconds) * MAX_FRAMES_PER_SECOND + kFrameSlack;
    // The table is sorted by frame, so the lowest offending frame is found. The pointer leads into
    // the table and dies with the next load.
    if (static_cast<double>(frame) > reach) return &action;
  }
  return nullptr;
}

bool ReplayManager::Load() {
  return LoadText(GetReplayData(), replayDataJsonFilePath);
}

bool ReplayManager::LoadFromData(const NationReplayData& nationReplayData) {
  const bool loaded =
      LoadText(nationReplayData._rawReplayData, "the replay of " + nationReplayData._nation);
  currentNationReplayData = nationReplayData;
  return loaded;
}

std::optional<std::string> ReplayManager::GetReplayData() const {
  return Utility::loadString(replayDataJsonFilePath);
}

bool ReplayManager::LoadText(const std::optional<std::string>& text,
                             const std::string& sourceName) {
  // Cleared before anything can fail, so a failed load leaves empty tables and not the previous
  // recording.
  loadedReplayMineList.clear();
  loadedReplayDataDic.clear();
  loadError.clear();
  if (!text) {
    loadError = "there is no stored replay";
    return false;
  }
  std::optional<LoadedReplay> loaded = ReplayText::Read(*text, loadError);
  if (!loaded) {
    engine::Log::Error("ReplayManager: {} does not read: {}", sourceName, loadError);
    return false;
  }
  loadedReplayMineList = std::move(loaded->mines);
  loadedReplayDataDic = std::move(loaded->actionsByFrame);
  return true;
}

}  // namespace quillmap
