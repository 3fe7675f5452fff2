/*
 * Runs a replay through the board: Play has TileManager start it, Show swaps the board's controls
 * for the replay's, and Update steps the playback and watches for its end. Whether a replay is
 * under way is read from ReplayManager's IsReplaying on each frame, and once that is false Update
 * takes the screen down. PlayLastGame only builds a recording and hands it to Play.
 */
#include "replay/replay_screen.h"

#include "board/tile_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "replay/replay_controller_ui.h"
#include "replay/replay_manager.h"
#include "replay/replay_start_counter.h"

namespace quillmap {

namespace {

bool Replaying() {
  const ReplayManager* replay = ReplayManager::Instance();
  return replay != nullptr && replay->IsReplaying;
}

}  // namespace

void ReplayScreen::Awake() {
  if (replayUI) replayUI->SetActive(false);
}

std::string ReplayScreen::PlayLastGame() {
  const TileManager* board = TileManager::Instance();
  const ReplayManager* replay = ReplayManager::Instance();
  if (board == nullptr || replay == nullptr) {
    engine::Log::Error("ReplayScreen: the scene has no board or no replay recorder");
    return "the scene has no board or no replay recorder";
  }
  // The stored text is what the game's end saved; the recording in hand is the same game
  // should the save have failed.
  NationReplayData recording;
  recording._nation = board->nationInfoData.name;
  // The argument of value_or is worked out first, so the recording in hand is turned into text
  // even when a stored one exists.
  recording._rawReplayData = replay->GetReplayData().value_or(replay->ToReplayText());
  return Play(recording);
}

std::string ReplayScreen::Play(const NationReplayData& recording) {
  TileManager* board = TileManager::Instance();
  if (board == nullptr) {
    engine::Log::Error("ReplayScreen: the scene has no board to play the replay of {} on", recording._nation);
    return "the scene has no board";
  }
  std::string refused = board->StartReplay(recording);
  // A refusal returns before Show, so the board's controls stay visible.
  if (!refused.empty()) return refused;
  playedOut_ = false;
  Show(true);
  return "";
}

void ReplayScreen::Show(bool shown) {
  shown_ = shown;
  if (replayUI) replayUI->SetActive(shown);
  for (const engine::Ref<engine::GameObject>& control : hiddenBoardControls) {
    if (control) control->SetActive(!shown);
  }
  if (shown) {
    if (controller) controller->UpdateUI();
    if (counter) counter->StartCounter();
  } else if (counter) {
    counter->Disappear();
  }
}

void ReplayScreen::Update() {
  TileManager* board = TileManager::Instance();
  if (board == nullptr || !Replaying()) {
    if (shown_) Show(false);
    return;
  }
  board->UpdateForReplay();
  if (playedOut_ || !board->ReplayPlayedOut()) return;
  // Set before the ending runs, so the ending and the callback happen once although Update keeps
  // stepping the board while IsReplaying holds; Play clears it for the next replay.
  playedOut_ = true;
  board->FinishPlayedOutReplay();
  engine::Log::Info("ReplayScreen: the replay of {} has played out", board->nationInfoData.name);
  if (onPlayedOut) onPlayedOut();
}

}  // namespace quillmap
