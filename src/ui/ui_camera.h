#pragma once
// The UI's event system. A UICamera sits beside a Camera; every frame it casts the pointer
// and each touch through that camera at the box colliders of the layers it listens to, and
// tells the components it hits (UIEventHandler) about hover, press, release, click and drag.
// The topmost widget wins a hit (panel depth, then widget depth), as it is drawn on top.
//
// The board and the world map ask IsOverUI / isPointerConsumed so that a touch on a control
// never reaches the world camera.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"
#include "engine/vector3.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace ui {

// Mixed into components that react to the pointer. Only enabled components hear events.
class UIEventHandler {
 public:
  virtual ~UIEventHandler() = default;
  virtual void OnHover(bool /*isOver*/) {}
  virtual void OnPress(bool /*isPressed*/) {}
  virtual void OnClick() {}
  // Drags go to the nearest object, from the one pressed upwards, whose handler takes drags
  // (a scroll view under its rows).
  virtual bool receivesDrag() const { return false; }
  virtual void OnDragStart() {}
  // delta in screen pixels since the last drag call (the first one: since the press).
  virtual void OnDrag(const engine::Vector2& /*delta*/) {}
  virtual void OnDragEnd() {}
};

class UICamera : public engine::Component {
 public:
  // Layers whose colliders this camera hits; -1 takes the camera's culling mask.
  int eventReceiverMask = -1;
  bool useMouse = true;
  bool useTouch = true;
  // Movement (pixels from the press) after which a press becomes a drag.
  float mouseDragThreshold = 4;
  float touchDragThreshold = 40;
  // Movement after which releasing no longer clicks.
  float mouseClickThreshold = 10;
  float touchClickThreshold = 40;
  // Hits of this camera mark the pointer as taken by the UI (a world camera that also uses
  // events for its own objects clears it).
  bool consumesPointer = true;

  // The Camera beside this one (looked up again only once the one found is gone).
  engine::Camera* cachedCamera() const;
  int ReceiverMask() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The active, enabled UI cameras of a scene that have a Camera beside them, topmost first
  // (the highest camera depth; equal depths in the order they were enabled).
  static void SortedCameras(const engine::Scene& scene, std::vector<UICamera*>& out);

  // The object under a screen point for the UI cameras of the current scene (topmost
  // first), or nullptr. Only cameras that consume the pointer count for IsOverUI.
  static engine::GameObject* Raycast(const engine::Vector3& screenPoint,
                                     bool consumingOnly = false);
  static bool IsOverUI(const engine::Vector3& screenPoint);
  // True when, this frame, the mouse or a touch is over (or pressed on) a UI collider.
  static bool isPointerConsumed();
  // Receives the events of pointers that hit nothing.
  static engine::Ref<engine::GameObject> fallThrough;
  // The object under the mouse (or the last touch) this frame.
  static engine::GameObject* hoveredObject();
  // The pointer being handled while an event is sent: -1 mouse, else the finger id.
  static std::int64_t currentTouchID;
  static engine::Vector2 lastEventPosition;
  // The UI camera that handled the last event (nullptr once it is gone).
  static engine::Ref<UICamera> current;

 private:
  struct Pointer {
    engine::Vector2 position;
    engine::Vector2 pressPosition;
    engine::Vector2 lastDragPosition;
    engine::Ref<engine::GameObject> hovered;
    engine::Ref<engine::GameObject> pressed;
    engine::Ref<engine::GameObject> dragReceiver;
    bool isPressed = false;
    // The press landed on a control of a camera that takes the pointer from the world.
    bool pressConsumes = false;
    bool dragStarted = false;
    bool touch = false;
  };

  static void ProcessFrame(engine::Scene& scene);
  static void ProcessMouse(engine::Scene& scene, UICamera& settings);
  static void ProcessTouches(engine::Scene& scene, UICamera& settings);
  static void Press(Pointer& pointer, engine::GameObject* hit, bool consumes);
  static void Move(Pointer& pointer, const engine::Vector2& position, float dragThreshold);
  static void Release(Pointer& pointer, engine::GameObject* hit, float clickThreshold,
                      bool canceled);

  mutable engine::Ref<engine::Camera> mCamera;
};

}  // namespace ui
