/*
 * Presents a won game: the clock labels, the new-best mark, repeated fireworks and the buttons
 * that lead away from the finished board. Awake publishes the handlers by name, and SetData then
 * fills the labels from the win's time and the record that BestRecord picks. Start launches the
 * firework loop, which has no end of its own and runs until OnDestroy stops it. The button
 * handlers close or hide the popup and pass control to the board or the replay screen.
 */
#include "board/success_popup.h"

#include <any>
#include <cmath>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "replay/replay_screen.h"
#include "services/game_scene_sound.h"
#include "shell/object_pool.h"
#include "ui/ui_label.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {

// The SetData message must carry exactly a SuccessPopupData: any_cast on a pointer yields null for
// any other type, and the labels then keep their text.
void SuccessPopup::Awake() {
  Expose("SetData", [this](const std::any& arg) {
    if (const auto* data = std::any_cast<SuccessPopupData>(&arg)) {
      SetData(data->nation, data->rawMapData, data->currentTime);
    } else {
      engine::Log::Warning("SuccessPopup: SetData without its data");
    }
  });
  Expose("OnWorldMapButtonClicked", [this](const std::any&) { OnWorldMapButtonClicked(); });
  Expose("OnRestartButtonClicked", [this](const std::any&) { OnRestartButtonClicked(); });
  Expose("OnReplayButtonClicked", [this](const std::any&) { OnReplayButtonClicked(); });
  Expose("OnLookAtBoardButtonClicked", [this](const std::any&) { OnLookAtBoardButtonClicked(); });
  Expose("Shake", [this](const std::any&) { Shake(); });
}

void SuccessPopup::SetData(Nation* nation, const RawMapData* /*rawMapData*/, double currentTime) {
  _nation = nation;
  // The popup is opened by the board for the nation it plays.
  if (const TileManager* board = TileManager::Instance()) nationKey = board->nationInfoData.name;
  if (labelCurrentTime) labelCurrentTime->SetText(TileManager::FormatClock(currentTime));
  // nationKey has to be set by now, since both the best time and isNewBest are looked up with it.
  // With an empty key the best time shown is the win's own and the new-best mark stays hidden.
  if (labelBestTime) labelBestTime->SetText(TileManager::FormatClock(BestTime(currentTime, nationKey)));
  isNewBest = IsNewBest(currentTime, nationKey);
  if (labelNewBest) labelNewBest->gameObject()->SetActive(isNewBest);
}

// A logic board's win is measured against the logic boards' record, kept apart from the other.
std::optional<ClearNationData> SuccessPopup::BestRecord(const UserDataManager& userData,
                                                        const std::string& nationKey) {
  const TileManager* board = TileManager::Instance();
  // The name must match as well, so that asking for another nation's key during a logic board
  // still reads that nation's ordinary record.
  const bool logicBoard = board != nullptr && board->logicBoardInPlay && board->nationInfoData.name == nationKey;
  return logicBoard ? userData.GetLogicClearNationData(nationKey) : userData.GetClearNationData(nationKey);
}

bool SuccessPopup::IsNewBest(double currentTime, const std::string& nationKey) {
  const UserDataManager* userData = UserDataManager::Instance();
  if (userData == nullptr || nationKey.empty()) return false;
  // front() is taken as the best time, so timeList has to be in ascending order. With 42.0 on
  // record, a win of 41.5 or 42.0 counts as new best and 42.1 does not. The tests for a missing or
  // empty record come first because front() needs an element.
  const std::optional<ClearNationData> record = BestRecord(*userData, nationKey);
  // Equal when the popup opens again over the won board: the record holds this win by then.
  return !record || record->timeList.empty() || currentTime <= record->timeList.front();
}

// The board shows the popup before it stores the new time, so the record does not hold it yet.
double SuccessPopup::BestTime(double currentTime, const std::string& nationKey) {
  const UserDataManager* userData = UserDataManager::Instance();
  if (userData == nullptr || nationKey.empty()) return currentTime;
  const std::optional<ClearNationData> record = BestRecord(*userData, nationKey);
  if (!record || record->timeList.empty()) return currentTime;
  // With 50 on record, a win of 61 shows 50 and a win of 42 shows 42.
  const double best = record->timeList.front();
  return best < currentTime ? best : currentTime;
}

void SuccessPopup::Start() {
  StartRoutine("FireworkRoutine", FireworkRoutine());
  if (homeButtonObject) homeButtonObject->SetActive(true);
  if (retryButtonObject) retryButtonObject->SetActive(true);
  if (replayButtonObject) replayButtonObject->SetActive(true);
}

void SuccessPopup::OnDestroy() { StopRoutine("FireworkRoutine"); }

// Each pass must suspend at the wait that ends it, or the endless loop would never give the frame
// back. The pause is drawn anew per firework, so they don't fall into a steady beat.
engine::Routine SuccessPopup::FireworkRoutine() {
  co_await engine::Seconds{FIRST_FIREWORK_DELAY};
  engine::Random& random = engine()->random();
  while (true) {
    const float delay = random.Range(MIN_FIREWORK_INTERVAL, MAX_FIREWORK_INTERVAL);
    // The index counts on the integer Range leaving out its upper bound: with three areas it has
    // to be 0, 1 or 2.
    const ui::Vector4& area = effectArea[static_cast<std::size_t>(random.Range(0, static_cast<int>(effectArea.size())))];
    // x and y of the area bound the horizontal place, z and w the vertical one. trunc cuts toward
    // zero, so -300.7 becomes -300.
    const float x = std::trunc(random.Range(area.x, area.y));
    const float y = std::trunc(random.Range(area.z, area.w));
    CreateFireworkEffect({x, y, 0});
    co_await engine::Seconds{delay};
  }
}

void SuccessPopup::CreateFireworkEffect(const engine::Vector3& targetPos) {
  const engine::Template* firework = scene()->GetTemplate(fireworkTemplate);
  if (firework == nullptr) {
    // Reported once per popup; the loop would otherwise repeat the error several times in a few
    // seconds.
    if (!reportedMissingFirework_) engine::Log::Error("SuccessPopup: the scene has no template '{}'", fireworkTemplate);
    reportedMissingFirework_ = true;
    return;
  }
  engine::GameObject* effect = ObjectPool::Instantiate(*firework);
  if (effect == nullptr) return;
  // A pooled object can carry the parent, scale and place of an earlier use, so these are set
  // again before it is activated. The position is local because effectArea is given in the popup's
  // units.
  effect->SetParent(gameObject(), false);
  effect->SetLayerRecursively(gameObject()->layer());
  effect->transform()->SetLocalScale({FIREWORK_SCALE, FIREWORK_SCALE, FIREWORK_SCALE});
  effect->transform()->SetLocalPosition(targetPos);
  effect->SetActive(true);
}

// The board's handler plays the click sound, so none is played here. After Destroy no member of
// the popup is used.
void SuccessPopup::OnWorldMapButtonClicked() {
  Destroy(gameObject());
  if (TileManager* board = TileManager::Instance()) board->OnWorldMapButtonClicked();
}

void SuccessPopup::OnRestartButtonClicked() {
  Destroy(gameObject());
  if (TileManager* board = TileManager::Instance()) board->OnRestartButtonClicked();
}

void SuccessPopup::OnReplayButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
  if (ReplayScreen* screen = ReplayScreen::Instance()) {
    screen->PlayLastGame();
  } else {
    engine::Log::Error("SuccessPopup: the scene has no replay screen");
  }
}

void SuccessPopup::Shake() { StartRoutine("Shake", ShakeFrame(popupObj, SHAKE_STRENGTH)); }

// frame is taken by value so that the coroutine holds its own reference across the waits. Strength
// 30 gives pulses of 30, 20 and 10, while SHAKE_STRENGTH gives a single one.
engine::Routine SuccessPopup::ShakeFrame(engine::Ref<engine::GameObject> frame, float strength) {
  auto* tween = animation::TransformBehaviour::GetTransformBehaviour(frame.get());
  if (tween == nullptr) co_return;
  // The shake keeps real time while the game is slowed down.
  tween->ignoreTimeScale = true;
  engine::Random& random = tween->engine()->random();
  while (strength > 0) {
    // Normalizing makes strength alone decide how far a pulse goes; the random numbers only choose
    // its direction in the plane.
    const engine::Vector3 direction = engine::Vector3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0}.Normalized();
    // The frame can be destroyed during a wait, so it is tested again before each pulse.
    if (frame) {
      tween->PlayAnimation(tween->moveLocalFunc,
                           std::make_shared<animation::TransformData<engine::Vector3>>(
                               engine::Vector3::zero, direction * strength, 0.1f, animation::TransformMethod::Bounce));
    }
    strength -= 10;
    co_await engine::Seconds{0.1};
  }
}

void SuccessPopup::OnLookAtBoardButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  if (TileManager* board = TileManager::Instance()) {
    // The board receives the popup itself, to bring it back later. Without a board nothing could
    // do that, so the popup is destroyed instead.
    board->LookAtFinishedBoard(gameObject());
  } else {
    Destroy(gameObject());
  }
}

}  // namespace quillmap
