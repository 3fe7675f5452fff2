/*
 * Makes a label swell and fade in a named routine, started on enable and ended when the label is
 * gone.
 */
#include "board/tap_to_continue_cue.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/ui_label.h"

namespace quillmap {

namespace {
constexpr const char* kBreatheRoutine = "Breathe";
}  // namespace

bool TapToContinueCue::IsBreathing() const { return IsRoutineRunning(kBreatheRoutine); }

void TapToContinueCue::OnEnable() { StartRoutine(kBreatheRoutine, Breathe()); }

engine::Routine TapToContinueCue::Breathe() {
  float elapsed = 0;
  while (label) {
    // 0 at the start of a breath, 1 in its middle.
    const float phase = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * elapsed / BREATH_SECONDS);
    // At 0.3 s the phase is 0.5, giving alpha 0.675 and scale 1.03.
    label->SetAlpha(LOWEST_ALPHA + (1 - LOWEST_ALPHA) * phase);
    const float scale = 1 + SCALE_SWING * phase;
    label->transform()->SetLocalScale({scale, scale, 1});
    co_await engine::NextFrame{};
    // Wrapping at one breath keeps elapsed small, so float precision doesn't fade during a long
    // wait.
    elapsed = std::fmod(elapsed + engine()->time().unscaledDeltaTime(), BREATH_SECONDS);
  }
}

}  // namespace quillmap
