#pragma once
// One stored replay through the replay manager's load from the saved data (and from a handed
// over recording). A replay that reads must write and read back as the same replay.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fuzz_check.h"
#include "memory_store_file_system.h"
#include "replay/replay_manager.h"
#include "replay/replay_text.h"
#include "storage/utility.h"

namespace quillmap::fuzz {

// Cells are held in floats; beyond 2^24 a column no longer comes back as it was written, and no
// board is anywhere near that wide.
inline bool AllCellsExact(const ReplayManager& manager) {
  constexpr float kExact = 16777216.0f;
  auto exact = [&](engine::Vector2 cell) {
    return cell.x >= -kExact && cell.x <= kExact && cell.y >= -kExact && cell.y <= kExact;
  };
  for (const engine::Vector2& mine : manager.loadedReplayMineList) {
    if (!exact(mine)) return false;
  }
  for (const auto& [frame, action] : manager.loadedReplayDataDic) {
    if (!exact(action._clickedCoords)) return false;
  }
  return true;
}

inline int ReplayTextEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  MemoryStore store;
  ReplayManager manager;
  store.Put(manager.replayDataJsonFilePath, data, size);
  const bool loaded = manager.Load();

  // The text as the store hands it over: UTF-8 only, an editor's byte-order mark dropped.
  const Utility::Bytes bytes(data, data + size);
  std::string text(bytes.begin(), bytes.end());
  if (text.starts_with(Utility::kByteOrderMark)) text.erase(0, Utility::kByteOrderMark.size());
  ReplayManager handedOver;
  const bool fromText = Utility::IsText(bytes) && handedOver.LoadFromData(NationReplayData{"Fuzz", text, "", ""});
  QUILLMAP_FUZZ_CHECK(fromText == loaded);
  if (!loaded || !AllCellsExact(manager)) return 0;

  std::vector<std::string> mines;
  for (const engine::Vector2& mine : manager.loadedReplayMineList) {
    mines.push_back(ReplayText::MineText(mine));
  }
  std::vector<ReplayData> actions;
  for (const auto& [frame, action] : manager.loadedReplayDataDic) actions.push_back(action);
  const std::string written = ReplayText::Write(mines, actions);
  std::string error;
  std::optional<LoadedReplay> back = ReplayText::Read(written, error);
  QUILLMAP_FUZZ_CHECK(back.has_value());
  QUILLMAP_FUZZ_CHECK(back->mines == manager.loadedReplayMineList);
  QUILLMAP_FUZZ_CHECK(back->actionsByFrame.size() == manager.loadedReplayDataDic.size());
  // Every action comes back, those of a frame in the order they were written.
  auto again = back->actionsByFrame.begin();
  for (const auto& [frame, action] : manager.loadedReplayDataDic) {
    QUILLMAP_FUZZ_CHECK(again->first == frame);
    QUILLMAP_FUZZ_CHECK(again->second.ToString() == action.ToString());
    ++again;
  }
  return 0;
}

}  // namespace quillmap::fuzz
