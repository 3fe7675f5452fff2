/*
 * Turns mouse and touch input into events on the UI objects under the pointer. The first UICamera
 * to update in a frame runs one pass for the whole scene: cameras are sorted topmost first, each
 * pointer is raycast through them, and the nearest answer goes through Press, Move and Release.
 * Those three keep a press in its Pointer entry from start to end and call the UIEventHandler
 * components through Notify. Frame stamps in the shared EventState record that the pass has run
 * and whether the UI took the pointer, which isPointerConsumed reports to other code.
 */
#include "ui/ui_camera.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/engine_scoped.h"
#include "engine/physics.h"
#include "ui/ui_panel.h"
#include "ui/ui_widget.h"

namespace ui {

// Receives presses that hit no UI object; see Press and Release.
engine::Ref<engine::GameObject> UICamera::fallThrough;
std::int64_t UICamera::currentTouchID = -1;
engine::Vector2 UICamera::lastEventPosition;
// Set along with currentTouchID and lastEventPosition before a pointer's events go out, so
// handlers can read them. Null when the pointer is over nothing.
engine::Ref<UICamera> UICamera::current;

namespace {

// The mouse shares the pointer map with the fingers, under a key of its own.
constexpr std::int64_t kMouseId = -1;

// Pointer state lives for one scene of one engine; a new scene starts clean.
struct EventState {
  // The camera that handled the last frame: once it is gone (its scene ended) the state is
  // stale, whatever addresses a new engine or scene may reuse.
  engine::Ref<engine::Component> owner;
  std::int64_t processedFrame = -1;
  std::int64_t consumedFrame = -1;
  engine::Ref<engine::GameObject> hovered;
};

EventState& state() {
  static EventState instance;
  static const bool registered = [] {
    // fallThrough is a static member outside EventState, so it has to be reset separately.
    engine::EngineScoped::OnNewEngine([] {
      state() = EventState{};
      UICamera::fallThrough = nullptr;
    });
    return true;
  }();
  (void)registered;
  return instance;
}

// Keyed by kMouseId or a finger id. Map entries don't move when others come or go, so a Pointer
// reference stays good until its own entry is erased.
template <typename Pointer>
std::map<std::int64_t, Pointer>& pointers() {
  static std::map<std::int64_t, Pointer> instance;
  static const bool registered = [] {
    engine::EngineScoped::OnNewEngine([] { pointers<Pointer>().clear(); });
    return true;
  }();
  (void)registered;
  return instance;
}

// Depth of the widget drawn for a collider: its panel's depth, then its own.
std::pair<int, int> RaycastDepth(engine::GameObject* object) {
  auto* widget = object->GetComponentInParent<UIWidget>();
  // A collider without a widget ranks below everything that has one.
  if (widget == nullptr) return {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  UIPanel* panel = widget->panel();
  // Pairs compare panel first: panel 1 with widget 0 beats panel 0 with widget 50.
  return {panel != nullptr ? panel->depth() : 0, widget->depth()};
}

// Reaches the handlers on the object itself, not those on its parents. Callers may pass null, and
// an object that an earlier handler destroyed or switched off is skipped.
void Notify(engine::GameObject* object, const std::function<void(UIEventHandler&)>& send) {
  if (object == nullptr || object->IsDestroyed() || !object->activeInHierarchy()) return;
  for (engine::Component* component : object->components()) {
    auto* handler = dynamic_cast<UIEventHandler*>(component);
    if (handler != nullptr && component->isActiveAndEnabled()) send(*handler);
  }
}

// The nearest object that takes drags, starting with the given one, so a button inside a scroll
// view can hand its drags upward. Null gives null.
engine::GameObject* FindDragReceiver(engine::GameObject* object) {
  for (engine::GameObject* at = object; at != nullptr; at = at->parent()) {
    for (engine::Component* component : at->components()) {
      auto* handler = dynamic_cast<UIEventHandler*>(component);
      if (handler != nullptr && component->isActiveAndEnabled() && handler->receivesDrag())
        return at;
    }
  }
  return nullptr;
}

// Stamps the frame number rather than setting a flag, so the mark lapses by itself when the next
// frame begins.
void MarkConsumed(engine::GameObject* hit, bool consumes) {
  if (hit == nullptr || !consumes) return;
  if (engine::Engine* running = engine::Engine::Current())
    state().consumedFrame = running->time().frameCount();
}

}  // namespace

engine::Camera* UICamera::cachedCamera() const {
  if (mCamera.IsUsable()) return mCamera.get();
  mCamera = GetComponent<engine::Camera>();
  return mCamera.get();
}

void UICamera::OnEnable() {
  // SortedCameras finds its cameras through this list; OnDisable has to undo it.
  scene()->JoinEnabledList(this);
}

void UICamera::OnDisable() {
  scene()->LeaveEnabledList(this);
}

// Every camera it returns has a usable engine camera, which the comparison below and RaycastCamera
// rely on without testing again.
void UICamera::SortedCameras(const engine::Scene& scene, std::vector<UICamera*>& out) {
  out.clear();
  for (engine::Component* member : scene.enabledList<UICamera>()) {
    auto* camera = static_cast<UICamera*>(member);
    // A camera being destroyed leaves the list only at the end of the frame.
    if (camera->isActiveAndEnabled() && camera->cachedCamera() != nullptr) out.push_back(camera);
  }
  // The camera drawn last is on top, so it is asked first; equal depths in creation order.
  std::sort(out.begin(), out.end(), [](const UICamera* a, const UICamera* b) {
    float depthA = a->cachedCamera()->depth;
    float depthB = b->cachedCamera()->depth;
    if (depthA != depthB) return depthA > depthB;
    return a->instanceId() < b->instanceId();
  });
}

int UICamera::ReceiverMask() const {
  // -1 stands for "not set": the camera then receives events for the layers it draws.
  if (eventReceiverMask != -1) return eventReceiverMask;
  engine::Camera* camera = cachedCamera();
  return camera != nullptr ? camera->cullingMask : engine::LayerMask::Everything;
}

namespace {

engine::GameObject* RaycastCamera(const engine::Scene& scene, UICamera& uiCamera,
                                  const engine::Vector3& point) {
  engine::Camera* camera = uiCamera.cachedCamera();
  // A camera that covers part of the screen doesn't answer for points outside its rectangle.
  if (!camera->pixelRect().Contains({point.x, point.y})) return nullptr;
  engine::Ray ray = camera->ScreenPointToRay(point);
  auto hits =
      engine::Physics::RaycastAll(scene, ray, engine::Physics::kInfinity, uiCamera.ReceiverMask());
  engine::GameObject* best = nullptr;
  std::pair<int, int> bestDepth{};
  for (const engine::RaycastHit& hit : hits) {
    engine::GameObject* object = hit.gameObject();
    if (object == nullptr) continue;
    std::pair<int, int> depth = RaycastDepth(object);
    // Equal depths: the later hit (created later) is drawn later, so on top.
    if (best == nullptr || depth >= bestDepth) {
      best = object;
      bestDepth = depth;
    }
  }
  return best;
}

// Both members are set, or neither is.
struct HitResult {
  engine::GameObject* object = nullptr;
  UICamera* camera = nullptr;
};

HitResult RaycastAllCameras(const engine::Scene& scene, const engine::Vector3& point,
                            bool consumingOnly) {
  // Asked afresh for every point: an event handler may have switched a camera since.
  std::vector<UICamera*> cameras;
  UICamera::SortedCameras(scene, cameras);
  for (UICamera* camera : cameras) {
    if (consumingOnly && !camera->consumesPointer) continue;
    // The first camera with a hit ends the search, so widget depths are compared within one camera
    // and not across cameras.
    if (engine::GameObject* hit = RaycastCamera(scene, *camera, point)) return {hit, camera};
  }
  return {};
}

}  // namespace

engine::GameObject* UICamera::Raycast(const engine::Vector3& screenPoint, bool consumingOnly) {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return nullptr;
  return RaycastAllCameras(running->scene(), screenPoint, consumingOnly).object;
}

bool UICamera::IsOverUI(const engine::Vector3& screenPoint) {
  return Raycast(screenPoint, true) != nullptr;
}

// True only once this frame's pass has marked the pointer, so code that asks before the first
// UICamera has updated gets false. The owner test rejects marks left by a scene that has ended.
bool UICamera::isPointerConsumed() {
  engine::Engine* running = engine::Engine::Current();
  return running != nullptr && state().owner.get() != nullptr &&
         state().consumedFrame == running->time().frameCount();
}

engine::GameObject* UICamera::hoveredObject() {
  return state().hovered.get();
}

void UICamera::Update() {
  EventState& events = state();
  std::int64_t frame = engine()->time().frameCount();
  engine::Component* owner = events.owner.get();
  // Comes before the processedFrame test: the reset puts that back to -1, so a new scene gets its
  // pass even within the same frame.
  if (owner == nullptr || owner->scene() != scene()) {
    events = EventState{};
    events.owner = this;
    pointers<Pointer>().clear();
  }
  // One pass a frame serves every UI camera of the scene.
  if (events.processedFrame == frame) return;
  events.processedFrame = frame;
  ProcessFrame(*scene());
}

void UICamera::ProcessFrame(engine::Scene& scene) {
  std::vector<UICamera*> cameras;
  SortedCameras(scene, cameras);
  if (cameras.empty()) return;
  // The topmost camera's switches and thresholds apply to all pointers, whichever camera they hit.
  UICamera& settings = *cameras.front();
  engine::Input& input = scene.engine().input();
  // Pointers still marked as touches count too, so a finger that vanished without an end gets one
  // more ProcessTouches to be released and erased.
  bool touching =
      input.touchCount() > 0 || std::any_of(pointers<Pointer>().begin(), pointers<Pointer>().end(),
                                            [](const auto& entry) { return entry.second.touch; });
  // Touch wins: the mouse isn't processed in a frame that has touches.
  if (settings.useTouch && touching) {
    ProcessTouches(scene, settings);
  } else if (settings.useMouse) {
    ProcessMouse(scene, settings);
  }
}

void UICamera::ProcessMouse(engine::Scene& scene, UICamera& settings) {
  engine::Input& input = scene.engine().input();
  Pointer& mouse = pointers<Pointer>()[kMouseId];
  engine::Vector3 at = input.mousePosition();
  // No mouse was ever seen (a touch screen, or nobody moved it yet) and no button news: there
  // is no pointer over anything to hover or press, so no ray either.
  const bool buttonNews = mouse.isPressed || input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0);
  const bool looks = input.mousePresent() || buttonNews;
  HitResult hit = looks ? RaycastAllCameras(scene, at, false) : HitResult{};
  currentTouchID = kMouseId;
  lastEventPosition = {at.x, at.y};
  current = hit.camera;
  MarkConsumed(hit.object, hit.camera != nullptr && hit.camera->consumesPointer);
  if (!mouse.isPressed && mouse.hovered.get() != hit.object) {
    Notify(mouse.hovered.get(), [](UIEventHandler& h) { h.OnHover(false); });
    Notify(hit.object, [](UIEventHandler& h) { h.OnHover(true); });
  }
  mouse.hovered = hit.object;
  state().hovered = hit.object;
  mouse.touch = false;
  mouse.position = {at.x, at.y};
  // Press, Move and Release run in this order, so a button that goes down and up within one frame
  // still makes a click.
  if (input.GetMouseButtonDown(0))
    Press(mouse, hit.object, hit.camera != nullptr && hit.camera->consumesPointer);
  if (mouse.isPressed) {
    // A press held on a control keeps the pointer, even when it slides off the control.
    MarkConsumed(mouse.pressed.get(), mouse.pressConsumes);
    Move(mouse, {at.x, at.y}, settings.mouseDragThreshold);
  }
  if (input.GetMouseButtonUp(0) && mouse.isPressed)
    Release(mouse, hit.object, settings.mouseClickThreshold, false);
}

// Follows the same steps as the mouse for each finger, but sends no OnHover.
void UICamera::ProcessTouches(engine::Scene& scene, UICamera& settings) {
  engine::Input& input = scene.engine().input();
  auto& all = pointers<Pointer>();
  for (const engine::Touch& touch : input.touches()) {
    Pointer& pointer = all[touch.fingerId];
    engine::Vector3 at{touch.position.x, touch.position.y, 0};
    HitResult hit = RaycastAllCameras(scene, at, false);
    currentTouchID = touch.fingerId;
    lastEventPosition = touch.position;
    current = hit.camera;
    MarkConsumed(hit.object, hit.camera != nullptr && hit.camera->consumesPointer);
    pointer.touch = true;
    pointer.position = touch.position;
    pointer.hovered = hit.object;
    state().hovered = hit.object;
    // Only a finger's first contact starts a press; sliding onto a control later doesn't press it.
    if (touch.phase == engine::TouchPhase::Began) {
      Press(pointer, hit.object, hit.camera != nullptr && hit.camera->consumesPointer);
    }
    if (pointer.isPressed) {
      MarkConsumed(pointer.pressed.get(), pointer.pressConsumes);
      Move(pointer, touch.position, settings.touchDragThreshold);
    }
    bool ended =
        touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    if (ended && pointer.isPressed) {
      Release(pointer, hit.object, settings.touchClickThreshold,
              touch.phase == engine::TouchPhase::Canceled);
    }
    // Comes last because pointer refers into this map entry.
    if (ended) all.erase(touch.fingerId);
  }
  // Fingers that vanished without an end (a lost window) are let go quietly.
  for (auto it = all.begin(); it != all.end();) {
    bool present = it->first == kMouseId ||
                   std::any_of(input.touches().begin(), input.touches().end(),
                               [&](const engine::Touch& t) { return t.fingerId == it->first; });
    // Released as cancelled with no object under it: handlers get OnDragEnd and OnPress(false),
    // but no OnClick.
    if (!present && it->second.isPressed) Release(it->second, nullptr, 0, true);
    it = present ? std::next(it) : all.erase(it);
  }
}

void UICamera::Press(Pointer& pointer, engine::GameObject* hit, bool consumes) {
  engine::GameObject* target = hit != nullptr ? hit : fallThrough.get();
  pointer.isPressed = true;
  // A press that went to fallThrough doesn't count as taken by the UI.
  pointer.pressConsumes = hit != nullptr && consumes;
  pointer.pressed = target;
  pointer.pressPosition = pointer.position;
  pointer.lastDragPosition = pointer.position;
  pointer.dragStarted = false;
  // Chosen once, here, and kept for the whole press, wherever the pointer goes. It gets OnPress as
  // well when it isn't the target itself.
  engine::GameObject* receiver = FindDragReceiver(target);
  pointer.dragReceiver = receiver;
  Notify(target, [](UIEventHandler& h) { h.OnPress(true); });
  if (receiver != nullptr && receiver != target)
    Notify(receiver, [](UIEventHandler& h) { h.OnPress(true); });
}

void UICamera::Move(Pointer& pointer, const engine::Vector2& position, float dragThreshold) {
  engine::GameObject* receiver = pointer.dragReceiver.get();
  if (!pointer.dragStarted) {
    // Moving by exactly the threshold is not yet a drag.
    if ((position - pointer.pressPosition).Length() <= dragThreshold) return;
    pointer.dragStarted = true;
    Notify(receiver, [](UIEventHandler& h) { h.OnDragStart(); });
  }
  // lastDragPosition is still the press position when the drag starts, so the first delta holds
  // the whole way so far. With a threshold of 10, a press at x 100 that moves to 105 sends
  // nothing, and going on to 112 sends 12.
  engine::Vector2 delta = position - pointer.lastDragPosition;
  pointer.lastDragPosition = position;
  if (delta.x == 0 && delta.y == 0) return;
  Notify(receiver, [&](UIEventHandler& h) { h.OnDrag(delta); });
}

// Handlers hear OnDragEnd first, then OnPress(false), and OnClick last, if it is a click at all.
void UICamera::Release(Pointer& pointer, engine::GameObject* hit, float clickThreshold,
                       bool canceled) {
  engine::GameObject* pressed = pointer.pressed.get();
  engine::GameObject* receiver = pointer.dragReceiver.get();
  // Without a receiver nothing was dragged, so passing the drag threshold doesn't by itself rule
  // out a click.
  bool dragged = pointer.dragStarted && receiver != nullptr;
  if (pointer.dragStarted) Notify(receiver, [](UIEventHandler& h) { h.OnDragEnd(); });
  Notify(pressed, [](UIEventHandler& h) { h.OnPress(false); });
  if (receiver != nullptr && receiver != pressed)
    Notify(receiver, [](UIEventHandler& h) { h.OnPress(false); });
  // Letting go over nothing counts as being on fallThrough, so that object can be clicked like any
  // other.
  engine::GameObject* releasedOn = hit != nullptr ? hit : fallThrough.get();
  // Measures the straight line from press to release, not the path between: from (100, 100) to
  // (106, 108) is 10, which still passes a threshold of 10.
  bool stayed = (pointer.position - pointer.pressPosition).Length() <= clickThreshold;
  // A press that moved a scroll view, or slid off its object, is no click.
  if (!canceled && !dragged && stayed && pressed != nullptr && pressed == releasedOn) {
    Notify(pressed, [](UIEventHandler& h) { h.OnClick(); });
  }
  // Cleared after the events, so the next press starts from a clean entry; the mouse's entry is
  // reused rather than erased.
  pointer.isPressed = false;
  pointer.dragStarted = false;
  pointer.pressed = nullptr;
  pointer.dragReceiver = nullptr;
}

}  // namespace ui
