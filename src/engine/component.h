#pragma once
// Component: the base of everything attached to a GameObject.
//
// Lifecycle, in this order (the engine's frame order is in engine.h):
//   Awake      once, when added to an object that is active in the hierarchy, or when its
//              object first becomes active in the hierarchy;
//   OnEnable   after Awake and whenever it becomes active-and-enabled again;
//   Start      once, before its first Update, at the Start phase of a frame. A component
//              added during Update, routines or LateUpdate gets Start (and its first Update)
//              in the next frame; one added during the Start phase is started in that same
//              phase and updated in that frame;
//   Update, LateUpdate   every frame while active-and-enabled and started;
//   OnDisable  whenever it stops being active-and-enabled (and before OnDestroy);
//   OnDestroy  once, at the end of the frame Destroy was asked in, only if Awake ran.
// A component asked to be destroyed gets no further callbacks but OnDisable/OnDestroy.
//
// Do set-up work in Awake, not in the constructor: gameObject() is not yet known there.

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;
struct RoutineEntry;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The base versions only note that a component has none of its own, so that the frame loop
  // stops calling it; an override must not call them.
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Scene* scene() const;
  Engine* engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The object is active in the hierarchy, the component is enabled and not being destroyed.
  inline bool isActiveAndEnabled() const;  // defined in game_object.h
  bool isStarted() const { return started_; }
  bool isAwake() const { return awoken_; }

  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  // Methods callable by name through GameObject::SendMessage.
  void Expose(const std::string& method, std::function<void(const std::any&)> handler);
  // True when a handler of that name exists (and was called).
  bool Invoke(const std::string& method, const std::any& arg = {});
  bool HasExposed(const std::string& method) const;

  // Routines. Starting on an object that is not active in the hierarchy is refused with a
  // warning (nothing runs) and returns an empty handle; so does a routine that ends before
  // its first wait.
  RoutineHandle StartRoutine(const std::string& name, Routine routine);
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const std::string& name);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& name) const;
  bool IsRoutineRunning(RoutineHandle handle) const;
  int runningRoutineCount() const { return static_cast<int>(routines_.size()); }

  // Shorthands for scene()->Destroy(...).
  void Destroy(GameObject* object) const;
  void Destroy(Component* component) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  bool freed_ = false;          // destroyed; memory goes at the end of the destroy phase
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  std::vector<std::pair<std::string, std::function<void(const std::any&)>>> exposed_;
  std::vector<RoutineEntry*> routines_;  // running routines owned by this component
};

}  // namespace engine

#include "engine/game_object.h"  // the member templates above are defined there
