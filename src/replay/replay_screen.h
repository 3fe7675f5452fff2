#pragma once
// The replay screen: plays a recording back on the board with the speed and exit controls
// and the countdown over it, while the board's own controls are hidden. It steps the board's
// playback once a frame, and when the recording has played out it shows how the game ended
// and tells whoever asked (a headless check run quits then).
//
// A replay starts from the result popups (the game just played, as it was saved when it
// ended) or from `quillmap --replay FILE`. It ends with the exit button, which goes back to
// the world map; the board's reset then clears the replaying flag and the screen goes.

#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "replay/nation_replay_data.h"
#include "shell/scene_singleton.h"

namespace engine {
class GameObject;
}

namespace quillmap {

class ReplayControllerUI;
class ReplayStartCounter;

class ReplayScreen : public SceneSingleton<ReplayScreen> {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> replayUI;
  engine::Ref<ReplayControllerUI> controller;
  engine::Ref<ReplayStartCounter> counter;
  // Board controls that have no place in a replay (the board hides its play buttons itself).
  std::vector<engine::Ref<engine::GameObject>> hiddenBoardControls;

  // Called once, on the frame the replay has played out.
  std::function<void()> onPlayedOut;

  // The game just finished on the board; "" when it plays, else why it cannot.
  std::string PlayLastGame();
  // A recording of the nation on the board; "" when it plays, else why it was refused.
  std::string Play(const NationReplayData& recording);

  bool isShown() const { return shown_; }
  bool playedOut() const { return playedOut_; }

  void Awake() override;
  void Update() override;

 private:
  void Show(bool shown);

  bool shown_ = false;
  bool playedOut_ = false;
};

}  // namespace quillmap
