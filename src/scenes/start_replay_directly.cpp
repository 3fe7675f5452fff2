/*
 * Waits, frame by frame, until a board is ready and then hands the recorded text to the replay
 * screen. Update returns early while the board starter is not done, while tileDict is empty or
 * while the reveal runs; after that it calls Play, where an empty answer means accepted and any
 * other text becomes the refusal. Either outcome is remembered, so the text is not handed over
 * twice.
 */
#include "scenes/start_replay_directly.h"

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "replay/replay_screen.h"
#include "scenes/start_board_directly.h"

namespace scenes {

void StartReplayDirectly::Update() {
  if (started_ || refused()) return;
  const StartBoardDirectly* boardStarter = scene()->FindObjectOfType<StartBoardDirectly>(true);
  quillmap::TileManager* board = quillmap::TileManager::Instance();
  // A scene without a board starter counts as asked, so a board opened some other way can be used.
  const bool boardAsked = boardStarter == nullptr || boardStarter->done();
  if (board == nullptr || !boardAsked) return;
  // With the limit at 3, the third update that finds no tiles refuses the replay.
  if (board->tileDict.empty()) {
    // The board starts on the frame it is asked to; give it a few before calling it missing.
    if (++framesWaited_ >= kFramesToWaitForBoard) Refuse("the board of " + nationKey + " did not start");
    return;
  }
  if (board->IsRevealRunning()) return;

  quillmap::ReplayScreen* screen = quillmap::ReplayScreen::Instance();
  if (screen == nullptr) {
    Refuse("the scene has no replay screen");
    return;
  }
  quillmap::NationReplayData recording;
  recording._nation = nationKey;
  recording._rawReplayData = replayText;
  const std::string why = screen->Play(recording);
  if (!why.empty()) {
    Refuse(why);
    return;
  }
  started_ = true;
  if (quitWhenDone) {
    // The screen keeps this callback, so it holds a Ref and does nothing if the component is gone
    // by then.
    screen->onPlayedOut = [self = engine::Ref<StartReplayDirectly>(this)] {
      if (self) self->Finish();
    };
  }
}

void StartReplayDirectly::Refuse(const std::string& why) {
  // refused() tests this text, so why must not be empty, or Update would carry on.
  refusal_ = why;
  engine::Log::Error("StartReplayDirectly: the replay {} is refused: {}", sourceName, why);
  Finish();
}

void StartReplayDirectly::Finish() {
  SetEnabled(false);
  if (quitWhenDone) engine()->RequestQuit();
}

StartReplayDirectly* AddStartReplayDirectly(engine::Scene& scene, const std::string& nationKey,
                                            const std::string& replayText, const std::string& sourceName,
                                            bool quitWhenDone) {
  auto* starter = scene.CreateGameObject("StartReplayDirectly")->AddComponent<StartReplayDirectly>();
  starter->nationKey = nationKey;
  starter->replayText = replayText;
  starter->sourceName = sourceName;
  starter->quitWhenDone = quitWhenDone;
  return starter;
}

const StartReplayDirectly* FindStartReplayDirectly(engine::Scene& scene) {
  return scene.FindObjectOfType<StartReplayDirectly>(true);
}

}  // namespace scenes
