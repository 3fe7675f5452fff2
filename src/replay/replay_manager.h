#pragma once
// Records every board action of the game in play (with the frame and the clock it happened
// at) and the positions of the mines; writes the recording to the saved data as one text and
// reads a stored or handed-over text back into a frame-indexed table for playback.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/vector2.h"
#include "replay/nation_replay_data.h"
#include "replay/replay_data.h"
#include "shell/scene_singleton.h"

namespace quillmap {

class ReplayManager : public SceneSingleton<ReplayManager> {
 public:
  static constexpr double REPLAY_DELAY_SECOND = 3.0;

  const std::string replayDataJsonFilePath = "replay_json_file_name";
  std::vector<ReplayData> replayDataList;
  std::vector<std::string> replayMineList;  // "column:row"
  // Every loaded action by its frame; the actions of one frame in their recorded order.
  std::multimap<std::uint64_t, ReplayData> loadedReplayDataDic;
  std::vector<engine::Vector2> loadedReplayMineList;
  bool IsReplaying = false;
  std::uint64_t updateFrameNo = 0;
  double delayTimer = 0;
  NationReplayData currentNationReplayData;
  // Why the last Load or LoadFromData loaded nothing ("" after one that read).
  std::string loadError;

  // A new recording; the stored one is deleted.
  void Init();
  void Add(std::uint64_t frameNo, double timestamp, engine::Vector2 coords,
           ReplayDataActionType action);
  void SetMineList(const std::vector<engine::Vector2>& mineList);

  void Save() const;
  // False when nothing is stored or the text does not read; a text that does not read is
  // refused whole (logged), so playback never steps through half a recording.
  bool Load();
  bool LoadFromData(const NationReplayData& nationReplayData);
  std::optional<std::string> GetReplayData() const;

  // The text Save stores.
  std::string ToReplayText() const;

  // The most frames a second of the game clock can hold: the engine's shortest frame step is
  // a tenth of a millisecond.
  static constexpr double MAX_FRAMES_PER_SECOND = 10000;
  // The first loaded action whose frame lies beyond what its recorded clock could have
  // reached (playback would wait for it for ever), or nullptr when every frame is in reach.
  const ReplayData* FirstActionOutOfReach() const;

 private:
  bool LoadText(const std::optional<std::string>& text, const std::string& sourceName);
};

}  // namespace quillmap
