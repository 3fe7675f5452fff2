// Undo of the move that hit a mine, and the hint.

#include <algorithm>
#include <exception>

#include "animation/hint_before_effect.h"
#include "animation/hint_effect.h"
#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "services/event_tracking_manager.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "ui/localization.h"

namespace quillmap {

namespace {

constexpr const char* kHintDesc = "Hint_UI_Desc";
constexpr const char* kHintDescChosen = "Hint_UI_Desc2";

// A null object is ignored, so callers can pass what TakeEffect returned without checking it. An
// object already listed is not entered twice, so a clearing loop meets it once.
void AddUnique(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* object) {
  if (object == nullptr) return;
  const bool listed = std::any_of(list.begin(), list.end(),
                                  [object](const auto& entry) { return entry.get() == object; });
  if (!listed) list.emplace_back(object);
}

}  // namespace

void TileManager::RecordPrevTileState() { rules.TakeSnapshot(); }

void TileManager::Undo() {
  const bool kept = rules.HasSnapshot();
  rules.RestoreSnapshot();
  if (!kept) return;
  // The wrong-flag marks of the loss are flags again.
  UpdateMineCountUI();
}

void TileManager::OnExcuteUndo() {
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
    tracking->EventRewardAd(NationKey());
  }
  if (!IsReplaying()) {
    // The frame and timer move on before the action is recorded. In a replay all three steps are
    // skipped, so playing back records no new undo here.
    ++frameNo;
    timer += UNDO_TIME_STEP;
    RecordAction(gameOverClickedCoord, ReplayDataActionType::Undo);
  }
  Undo();
  // The undo itself is done; a failure to mark its place must not keep the game stuck in
  // the undo offer.
  try {
    CreateUndoPositionEffect(gameOverClickedCoord);
    // Taken after Undo, so the snapshot describes the restored board and a later Undo returns to
    // it.
    RecordPrevTileState();
  } catch (const std::exception& error) {
    engine::Log::Warning("TileManager: after the undo: {}", error.what());
  }
  RedrawBoardAndMinimap();
  tileMode = ETileMode::Normal;
}

void TileManager::OnExcuteDirectUndo() {
  if (!IsReplaying()) {
    ++frameNo;
    timer += UNDO_TIME_STEP;
    RecordAction(gameOverClickedCoord, ReplayDataActionType::Undo);
  }
  Undo();
  CreateUndoPositionEffect(gameOverClickedCoord);
  RecordPrevTileState();
  RedrawBoardAndMinimap();
  tileMode = ETileMode::Normal;
}

void TileManager::CreateUndoPositionEffect(const engine::Vector2& coords) {
  engine::GameObject* marker =
      TakeEffect(undoPositionEffectTemplate, effectPanel.get(), ConvertCoordsToPoint(coords));
  AddUnique(undoPositionEffectList, marker);
}

void TileManager::ClearUndoPositionEffect() {
  for (const engine::Ref<engine::GameObject>& marker : undoPositionEffectList) {
    if (marker) ObjectPool::Destroy(marker.get());
  }
  undoPositionEffectList.clear();
}

void TileManager::ShowHintControls(bool hintShown) {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) return;
  game->GameUIActive(!hintShown);
  game->HintUIActive(hintShown);
}

// The banner's label follows a localisation key (the scene gives it one), and a key wins over
// a text set on it: the banner is switched by key, which also follows a language change.
void TileManager::ShowHintBanner(const char* key) {
  if (hintDescLabel) hintDescLabel->SetLocalizationKey(key);
}

void TileManager::OnHintUI() {
  if (tileMode != ETileMode::Normal && tileMode != ETileMode::Flag && tileMode != ETileMode::HintMode) {
    // A hint paid for while the game cannot use it: nothing is taken, the button stays.
    engine::Log::Warning("TileManager: a hint in mode {} is not used", ModeName(tileMode));
    return;
  }
  if (hintButtonObject) hintButtonObject->SetActive(false);
  if (tileMode == ETileMode::Normal || tileMode == ETileMode::Flag) {
    ShowHintBanner(kHintDesc);
    ShowHintControls(true);
    tileMode = ETileMode::HintMode;
    // Flag mode ends with the hint; the flag button shows Normal when it comes back.
    SetFlagButtonSprite(SPRITE_FLAG_OFF);
    if (!firstTouch) {
      StartTimer();
      rules.EndFirstOpeningProtection();
    }
  } else if (tileMode == ETileMode::HintMode) {
    ShowHintControls(false);
    tileMode = ETileMode::Normal;
  }
  CreateMeshTile();
}

void TileManager::StartHintAnimation(const engine::Vector2& coords) {
  // Unnamed on purpose: a tap on another cell during the spin starts a second one.
  StartRoutine(HintRoutine(coords));
}

engine::Routine TileManager::HintRoutine(engine::Vector2 coords) {
  ShowHintBanner(kHintDescChosen);
  co_await engine::NextFrame{};

  const engine::Vector3 point = ConvertCoordsToPoint(coords);
  if (engine::GameObject* spin = TakeEffect(hintSpinEffectTemplate, effectPanel.get(), point)) {
    if (auto* spinner = spin->GetComponent<animation::HintBeforeEffect>()) {
      spinner->DoSpine();
    } else {
      engine::Log::Warning("TileManager: the hint spin template has no HintBeforeEffect");
    }
  }
  co_await engine::Seconds{HINT_SPIN_SECONDS};

  const std::optional<bool> isMine = rules.HintAt(coords);
  if (!isMine) co_return;  // the board went away during the spin
  engine::GameObject* result = TakeEffect(hintEffectTemplate, effectPanel.get(), point, false);
  if (result == nullptr) co_return;
  auto* hint = result->GetComponent<animation::HintEffect>();
  if (hint == nullptr) {
    ObjectPool::Destroy(result);
    co_return;
  }
  hint->SetHintImage(*isMine);
  result->SetActive(true);
  AddUnique(hintEffectObjectList, result);
}

}  // namespace quillmap
