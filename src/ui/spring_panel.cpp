/*
 * Eases a panel towards its target and snaps it there once it is near. Begin reuses the single
 * spring on the object and enables it; Update then moves the panel every frame, disables itself on
 * arrival and runs the callback. A scroll view does the moving when there is one, otherwise the
 * transform and the panel's clip offset are changed together.
 */
#include "ui/spring_panel.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"

namespace ui {
namespace {
constexpr float kArrivalDistance = 0.5f;
}  // namespace

SpringPanel* SpringPanel::Begin(engine::GameObject* panelObject, const engine::Vector3& position,
                                float springStrength) {
  if (panelObject == nullptr) return nullptr;
  auto* spring = panelObject->GetOrAddComponent<SpringPanel>();
  spring->target = position;
  spring->strength = springStrength;
  // Retargeting drops the earlier callback without calling it, so set onFinished after Begin
  // returns.
  spring->onFinished = nullptr;
  spring->SetEnabled(true);
  return spring;
}

void SpringPanel::Update() {
  float dt = engine()->time().unscaledDeltaTime();
  engine::Vector3 before = transform()->localPosition();
  // Exponential decay makes the pace independent of frame rate: strength 10 over 0.1 seconds
  // covers about 63% of the way, in one step or in several.
  engine::Vector3 after =
      engine::Vector3::LerpUnclamped(before, target, 1.0f - std::exp(-strength * dt));
  bool arrived = (after - target).Length() < kArrivalDistance;
  if (arrived) after = target;
  engine::Vector3 offset = after - before;
  if (auto* scrollView = GetComponent<UIScrollView>()) {
    scrollView->MoveRelative(offset);
    // Land on the very spot asked for, not on a sum of rounded steps.
    if (arrived) transform()->SetLocalPosition(target);
  } else {
    // The clip offset below moves by the opposite amount, which keeps the visible window still
    // while the content slides.
    transform()->SetLocalPosition(after);
    if (auto* panel = GetComponent<UIPanel>())
      panel->SetClipOffset(panel->clipOffset() - engine::Vector2{offset.x, offset.y});
  }
  if (!arrived) return;
  SetEnabled(false);
  if (onFinished) {
    // The callback is moved out, and the spring already disabled, before the call, so it may start
    // a new spring on this panel.
    auto finished = std::move(onFinished);
    onFinished = nullptr;
    finished();
  }
}

}  // namespace ui
