#pragma once
// Plays a replay text on the board that `quillmap --play NationKey --replay FILE` opened: once
// the board is built and revealed, the text is handed to the replay screen. A text that does
// not read or fit is refused with the board's notice (and kept here for the exit message); a
// board that never starts refuses it too. quitWhenDone ends the run once the replay has
// played out or was refused (a headless check of a recording).

#include <string>

#include "engine/component.h"

namespace scenes {

class StartReplayDirectly : public engine::Component {
 public:
  static constexpr int kFramesToWaitForBoard = 3;

  std::string nationKey;
  std::string replayText;
  std::string sourceName;  // the file, for messages
  bool quitWhenDone = false;

  void Update() override;

  bool started() const { return started_; }
  bool refused() const { return !refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }

 private:
  void Refuse(const std::string& why);
  void Finish();

  bool started_ = false;
  int framesWaited_ = 0;
  std::string refusal_;
};

StartReplayDirectly* AddStartReplayDirectly(engine::Scene& scene, const std::string& nationKey,
                                            const std::string& replayText, const std::string& sourceName,
                                            bool quitWhenDone);

// The starter of the scene, if it has one.
const StartReplayDirectly* FindStartReplayDirectly(engine::Scene& scene);

}  // namespace scenes
