#pragma once
// Scrolls the content of a clipping panel (on the same object) by dragging: the panel moves
// and its clip offset moves the other way, so the window stays put while the content slides
// under it. A released drag glides on and slows down; content dragged past its edges springs
// back inside.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
#include "ui/event_delegate.h"
#include "ui/ui_camera.h"

namespace engine {
class Camera;
}

namespace ui {

class UIPanel;
class UIWidget;

struct UIBounds {
  engine::Vector3 min;
  engine::Vector3 max;
  bool empty = true;
  engine::Vector3 size() const { return max - min; }
  engine::Vector3 center() const { return (min + max) * 0.5f; }
};

class UIScrollView : public engine::Component, public UIEventHandler {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };
  enum class DragEffect { None, Momentum, MomentumAndSpring };

  Movement movement = Movement::Horizontal;
  DragEffect dragEffect = DragEffect::MomentumAndSpring;
  // Keep the content within the panel's clip region once a drag ends.
  bool restrictWithinPanel = true;
  // How much of the finger's speed a released drag keeps (1 = all of it).
  float momentumAmount = 1;
  // How fast a glide slows down (per second; larger stops sooner).
  float dampening = 6;
  // Strength of the spring that brings dragged-out content back.
  float springStrength = 13;
  // When set, the content's bounds are this widget's rectangle alone (a map whose drifting
  // decorations must not widen how far it scrolls); otherwise every widget of the panel.
  engine::Ref<UIWidget> boundsWidget;
  // Content smaller than the view along an axis rests centred on it, rather than against its
  // left or top edge.
  bool centreSmallContent = false;
  // A finger that holds still for a frame before it lifts leaves the content where it is: the
  // map under the finger stays under it. Off, a held finger only slows the coming glide.
  bool stillFingerStopsGlide = false;

  UIEvent<> onDragStarted;
  UIEvent<> onDragFinished;
  // Raised each frame while a released drag glides.
  UIEvent<> onMomentumMove;
  UIEvent<> onStoppedMoving;

  UIPanel* panel() const;
  bool isDragging() const { return mPressed && mDragStarted; }
  // Speed of the glide, in the parent's units per second.
  engine::Vector3 currentMomentum() const { return mMomentum; }
  bool canMoveHorizontally() const { return movement != Movement::Vertical; }
  bool canMoveVertically() const { return movement != Movement::Horizontal; }

  // The content's bounds in the panel's local units.
  UIBounds bounds() const;

  // Moves the panel by relative (its parent's units) and the clip offset the other way.
  void MoveRelative(const engine::Vector3& relative);
  // The same for a movement given in world units.
  void MoveAbsolute(const engine::Vector3& absolute);
  // Brings the content back inside the view: at once, or with a spring. True when it was out.
  bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
  // Stops a glide and any spring.
  void DisableSpring();
  // Stops a glide and any spring, so that a move made from code is the only one.
  void StopMoving();
  // How far the content must move (the panel's units) for a view of viewSize centred at
  // viewCentre to rest inside it, by the rules of RestrictWithinBounds.
  engine::Vector3 ConstrainView(const engine::Vector2& viewCentre, const engine::Vector2& viewSize) const;

  // The event system drives these; a controller with its own input may call them too.
  void Press(bool pressed);
  void DragStarted();
  // delta in screen pixels.
  void Drag(const engine::Vector2& delta);

  // UIEventHandler
  bool receivesDrag() const override { return true; }
  void OnPress(bool isPressed) override { Press(isPressed); }
  void OnDragStart() override { DragStarted(); }
  void OnDrag(const engine::Vector2& delta) override { Drag(delta); }
  void OnDragEnd() override {}

  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Camera* EventCamera() const;
  engine::Vector3 ConstrainToMovement(engine::Vector3 offset) const;

  bool mPressed = false;
  bool mDragStarted = false;
  bool mMoving = false;
  engine::Vector3 mMomentum;
  float mLastDragTime = 0;
};

}  // namespace ui
