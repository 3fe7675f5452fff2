/*
 * Counts down on one label with a named routine, which StartCounter launches and IsCounting asks
 * about by the same name. The label is shown and hidden through its alpha alone, so its object
 * stays active.
 */
#include "replay/replay_start_counter.h"

#include <fmt/format.h>

#include <memory>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/ui_label.h"

namespace quillmap {

namespace {
constexpr const char* kCountRoutine = "CountRoutine";
}  // namespace

void ReplayStartCounter::Awake() { Disappear(); }

void ReplayStartCounter::Disappear() {
  // Hides the label without stopping CountRoutine, so IsCounting can still be true after this.
  if (labelCount) labelCount->SetAlpha(0);
}

void ReplayStartCounter::StartCounter() {
  if (labelCount) labelCount->SetAlpha(1);
  StartRoutine(kCountRoutine, CountRoutine());
}

bool ReplayStartCounter::IsCounting() const { return IsRoutineRunning(kCountRoutine); }

engine::Routine ReplayStartCounter::CountRoutine() {
  // With startTimer at 3 the body runs for 3, 2 and 1 and the label goes after three waits; at
  // zero or below it goes at once.
  for (std::int32_t count = startTimer; count > 0; --count) {
    if (labelCount) {
      labelCount->SetText(fmt::format("{}", count));
      engine::GameObject* object = labelCount->gameObject();
      object->transform()->SetLocalScale({START_SCALE, START_SCALE, START_SCALE});
      animation::TransformBehaviour::PlayScaleAnimation(
          object, std::make_shared<animation::TransformData<float>>(START_SCALE, 1.0f, NUMBER_SECONDS,
                                                                    animation::TransformMethod::EaseIn));
    }
    engine::Seconds wait{NUMBER_SECONDS};
    co_await std::move(wait);
  }
  Disappear();
}

}  // namespace quillmap
