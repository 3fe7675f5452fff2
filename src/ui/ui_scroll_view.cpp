/*
 * Turns presses and drags into movement of the panel, then carries that movement on after release.
 * Press arms the view and clears old motion; Drag converts pixels to the parent's units, moves the
 * content at once and blends its speed into mMomentum; LateUpdate spends that momentum frame by
 * frame once the finger is up. RestrictWithinBounds corrects the position, either by a direct move
 * or by handing a target to SpringPanel. Drag does nothing without a preceding Press(true), and
 * mMoving remembers that onStoppedMoving is still owed.
 */
#include "ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "ui/spring_panel.h"
#include "ui/ui_panel.h"
#include "ui/ui_widget.h"

namespace ui {
namespace {
// Below this speed (units per second) a glide is over.
constexpr float kStopSpeed = 1.0f;
}  // namespace

UIPanel* UIScrollView::panel() const {
  return GetComponent<UIPanel>();
}

// The result stays empty when there is no panel or nothing to measure, and callers must test that
// before using min and max. A boundsWidget is measured even while inactive, unlike the panel's own
// widgets.
UIBounds UIScrollView::bounds() const {
  UIBounds result;
  UIPanel* owner = panel();
  if (owner == nullptr) return result;
  engine::Matrix4x4 worldToPanel = transform()->localToWorldMatrix().Inverse();
  std::vector<UIWidget*> measured;
  if (UIWidget* only = boundsWidget.get()) {
    measured.push_back(only);
  } else {
    for (UIWidget* widget : owner->widgets()) {
      if (widget->isActiveAndEnabled()) measured.push_back(widget);
    }
  }
  for (UIWidget* widget : measured) {
    engine::Matrix4x4 toPanel = worldToPanel * widget->transform()->localToWorldMatrix();
    Vector4 c = widget->localCorners();
    // All four corners are needed because a rotated widget can have its extremes at any of them.
    for (engine::Vector3 corner : {engine::Vector3{c.x, c.y, 0}, engine::Vector3{c.z, c.w, 0},
                                   engine::Vector3{c.x, c.w, 0}, engine::Vector3{c.z, c.y, 0}}) {
      engine::Vector3 p = toPanel.MultiplyPoint(corner);
      if (result.empty) {
        result.min = result.max = p;
        result.empty = false;
      } else {
        result.min = engine::Vector3::Min(result.min, p);
        result.max = engine::Vector3::Max(result.max, p);
      }
    }
  }
  return result;
}

void UIScrollView::MoveRelative(const engine::Vector3& relative) {
  transform()->SetLocalPosition(transform()->localPosition() + relative);
  if (UIPanel* owner = panel()) {
    owner->SetClipOffset(owner->clipOffset() - engine::Vector2{relative.x, relative.y});
  }
}

void UIScrollView::MoveAbsolute(const engine::Vector3& absolute) {
  engine::Transform* parent = transform()->parent();
  // Without a parent, local and world units are the same, so the vector passes unchanged.
  MoveRelative(parent != nullptr ? parent->InverseTransformVector(absolute) : absolute);
}

engine::Vector3 UIScrollView::ConstrainToMovement(engine::Vector3 offset) const {
  if (!canMoveHorizontally()) offset.x = 0;
  if (!canMoveVertically()) offset.y = 0;
  offset.z = 0;
  return offset;
}

namespace {

// One axis of a view that must rest inside the content: the content's shift.
float ConstrainAxis(float contentMin, float contentMax, float viewMin, float viewMax, bool centreSmall,
                    bool keepHigh) {
  const float contentSize = contentMax - contentMin;
  const float viewSize = viewMax - viewMin;
  // With content 0..40 in a view 0..100, centring shifts it by 50 - 20 = 30, keepHigh by 100 - 40
  // = 60, and the low edge by 0.
  if (contentSize <= viewSize) {
    if (centreSmall) return (viewMin + viewMax) * 0.5f - (contentMin + contentMax) * 0.5f;
    return keepHigh ? viewMax - contentMax : viewMin - contentMin;
  }
  // Content longer than the view can leave a gap on one side at most, so the order of these tests
  // is free. Content 20..300 in a view 0..100 shifts by -20; content -300..80 shifts by +20;
  // content -50..300 covers the view and stays.
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMax < viewMax) return viewMax - contentMax;
  return 0.0f;
}

}  // namespace

engine::Vector3 UIScrollView::ConstrainView(const engine::Vector2& viewCentre, const engine::Vector2& viewSize) const {
  UIBounds content = bounds();
  if (content.empty) return engine::Vector3::zero;
  const UIPanel* owner = panel();
  const engine::Vector2 softness = owner != nullptr ? owner->clipSoftness : engine::Vector2{};
  // The soft border is taken off both sides, so content rests clear of the fade: a 200 wide view
  // with softness 10 has a half width of 90. The clamp keeps a large softness from turning the
  // view inside out.
  const float halfWidth = std::max(viewSize.x * 0.5f - softness.x, 0.0f);
  const float halfHeight = std::max(viewSize.y * 0.5f - softness.y, 0.0f);
  engine::Vector3 constraint{
      ConstrainAxis(content.min.x, content.max.x, viewCentre.x - halfWidth, viewCentre.x + halfWidth,
                    centreSmallContent, false),
      ConstrainAxis(content.min.y, content.max.y, viewCentre.y - halfHeight, viewCentre.y + halfHeight,
                    centreSmallContent, true),
      0};
  return ConstrainToMovement(constraint);
}

bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
  UIPanel* owner = panel();
  UIBounds content = bounds();
  if (owner == nullptr || content.empty) return false;
  const Vector4 edges = owner->GetViewEdges();
  engine::Vector3 constraint = ConstrainView({(edges.x + edges.z) * 0.5f, (edges.y + edges.w) * 0.5f},
                                             {edges.z - edges.x, edges.w - edges.y});
  if (!horizontal || !canMoveHorizontally()) constraint.x = 0;
  if (!vertical || !canMoveVertically()) constraint.y = 0;
  // Shifts of up to 0.1 units (0.01 squared) count as already inside, so rounding does not keep
  // restarting the correction.
  if (constraint.sqrMagnitude() <= 0.01f) return false;
  if (instant || dragEffect != DragEffect::MomentumAndSpring) {
    MoveRelative(constraint);
    mMomentum = engine::Vector3::zero;
    DisableSpring();
  } else {
    // The target is an absolute local position, worked out from where the panel is now. Momentum
    // is left alone on this path; LateUpdate clears it when it gets true back.
    SpringPanel::Begin(gameObject(), transform()->localPosition() + constraint, springStrength);
  }
  return true;
}

void UIScrollView::DisableSpring() {
  // The spring is disabled rather than removed, and LateUpdate reads its enabled state to tell
  // whether the content is still on its way.
  if (auto* spring = GetComponent<SpringPanel>()) spring->SetEnabled(false);
}

void UIScrollView::StopMoving() {
  mMomentum = engine::Vector3::zero;
  DisableSpring();
}

void UIScrollView::Press(bool pressed) {
  if (!isActiveAndEnabled()) return;
  if (pressed) {
    mPressed = true;
    mDragStarted = false;
    mMomentum = engine::Vector3::zero;
    DisableSpring();
    return;
  }
  // A release without an accepted press is ignored, for example after OnDisable has cleared
  // mPressed.
  if (!mPressed) return;
  mPressed = false;
  UIPanel* owner = panel();
  if (restrictWithinPanel && owner != nullptr && owner->clipping() != UIPanel::Clipping::None) {
    RestrictWithinBounds(dragEffect == DragEffect::None);
  }
  if (dragEffect == DragEffect::None) mMomentum = engine::Vector3::zero;
  if (mDragStarted) {
    mDragStarted = false;
    // Only a release faster than kStopSpeed counts as a glide that must later report
    // onStoppedMoving. Both flags are settled before the event, so handlers already see
    // isDragging() as false.
    mMoving = mMomentum.sqrMagnitude() > kStopSpeed * kStopSpeed;
    onDragFinished.Invoke();
  }
}

void UIScrollView::DragStarted() {
  // Both the event system and the first Drag may call this; the mDragStarted test keeps
  // onDragStarted to one per press.
  if (!isActiveAndEnabled() || !mPressed || mDragStarted) return;
  mDragStarted = true;
  onDragStarted.Invoke();
}

engine::Camera* UIScrollView::EventCamera() const {
  if (UICamera* eventCamera = UICamera::current.get();
      eventCamera != nullptr && eventCamera->cachedCamera() != nullptr) {
    return eventCamera->cachedCamera();
  }
  int layerBit = 1 << gameObject()->layer();
  // Outside an event the first camera that draws this object's layer sets the pixel scale; with
  // none, Drag takes one pixel as one unit.
  for (engine::Camera* camera : engine::Camera::allCameras(*scene())) {
    if ((camera->cullingMask & layerBit) != 0) return camera;
  }
  return nullptr;
}

void UIScrollView::Drag(const engine::Vector2& delta) {
  if (!isActiveAndEnabled() || !mPressed) return;
  if (!mDragStarted) DragStarted();
  engine::Camera* camera = EventCamera();
  float unitsPerPixel = camera != nullptr ? camera->unitsPerPixel() : 1.0f;
  engine::Vector3 world{delta.x * unitsPerPixel, delta.y * unitsPerPixel, 0};
  engine::Transform* parent = transform()->parent();
  engine::Vector3 offset =
      ConstrainToMovement(parent != nullptr ? parent->InverseTransformVector(world) : world);
  UIPanel* owner = panel();
  if (dragEffect == DragEffect::MomentumAndSpring && owner != nullptr &&
      owner->clipping() != UIPanel::Clipping::None) {
    // Past the edge the content follows the finger at half speed, like a rubber band.
    const Vector4 edges = owner->GetViewEdges();
    const engine::Vector3 outside = ConstrainView({(edges.x + edges.z) * 0.5f, (edges.y + edges.w) * 0.5f},
                                                  {edges.z - edges.x, edges.w - edges.y});
    if (outside.Length() > 1) offset = offset * 0.5f;
  }
  // The floor keeps a zero or tiny frame time from producing an infinite or huge speed.
  float dt = std::max(engine()->time().unscaledDeltaTime(), 1.0f / 240.0f);
  if (dragEffect != DragEffect::None) {
    // Each drag step pulls the speed 60% of the way to the newest one, which smooths jitter. With
    // momentumAmount 1, 10 units in 0.02 s is 500 per second: from rest the momentum becomes 300,
    // then 420 after a second equal step.
    mMomentum = engine::Vector3::Lerp(mMomentum, offset * (momentumAmount / dt), 0.6f);
  }
  // LateUpdate compares this with the current frame's time to see whether the finger moved in this
  // frame.
  mLastDragTime = engine()->time().unscaledTime();
  MoveRelative(offset);
  // The spring effect is left out here because it lets content be pulled past the edge until
  // release; the other effects snap back within the same step.
  if (restrictWithinPanel && owner != nullptr && owner->clipping() != UIPanel::Clipping::None &&
      dragEffect != DragEffect::MomentumAndSpring) {
    RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
  }
}

void UIScrollView::OnDisable() {
  // A drag cut off here raises no onDragFinished, and further Drag calls are ignored until a new
  // press.
  mPressed = false;
  mDragStarted = false;
  mMomentum = engine::Vector3::zero;
}

void UIScrollView::LateUpdate() {
  float dt = engine()->time().unscaledDeltaTime();
  if (dt <= 0) return;
  // The exponential makes the slowing independent of frame rate: at dampening 6, one step of 0.1 s
  // and two of 0.05 s both leave about 55% of the speed.
  float decay = std::exp(-dampening * dt);
  if (mPressed) {
    // A finger that holds still takes the speed out of the coming release.
    if (engine()->time().unscaledTime() != mLastDragTime) {
      mMomentum = stillFingerStopsGlide ? engine::Vector3::zero : mMomentum * decay;
    }
    return;
  }
  if (mMomentum.sqrMagnitude() > kStopSpeed * kStopSpeed) {
    mMoving = true;
    MoveRelative(ConstrainToMovement(mMomentum * dt));
    mMomentum = mMomentum * decay;
    UIPanel* owner = panel();
    if (restrictWithinPanel && owner != nullptr && owner->clipping() != UIPanel::Clipping::None &&
        RestrictWithinBounds(false, canMoveHorizontally(), canMoveVertically())) {
      // The glide ran into an edge: the spring brings the content back from here.
      mMomentum = engine::Vector3::zero;
    }
    onMomentumMove.Invoke();
    return;
  }
  mMomentum = engine::Vector3::zero;
  if (!mMoving) return;
  auto* spring = GetComponent<SpringPanel>();
  // While the spring is enabled mMoving stays set, so onStoppedMoving waits until the content has
  // been brought back.
  if (spring != nullptr && spring->enabled()) return;
  mMoving = false;
  onStoppedMoving.Invoke();
}

}  // namespace ui
