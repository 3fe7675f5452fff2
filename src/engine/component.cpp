/*
 * Implements what components share: reaching their object, scene and engine, switching on and off,
 * handlers called by name, and routines. Most of it goes through gameObject_, and while that is
 * null the accessors return null and routine calls do nothing. Lifecycle callbacks and named
 * handlers run inside GuardedCall, so an exception from them is logged and does not reach the
 * caller.
 */
#include "engine/component.h"

#include <algorithm>

#include "engine/callback_guard.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"

namespace engine {

Component::~Component() {
  if (!routines_.empty() && gameObject_) gameObject_->scene()->engine().routines().StopAll(*this);
  // A routine still running its step ends when the step returns; it must not look back at us.
  for (RoutineEntry* entry : routines_) entry->owner = nullptr;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }
Engine* Component::engine() const { return gameObject_ ? &gameObject_->scene()->engine() : nullptr; }

const std::string& Component::name() const {
  // Static because a reference is returned, which must stay valid after the call.
  static const std::string kNoName;
  return gameObject_ ? gameObject_->name() : kNoName;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag changes even when the checks below hold the callbacks back, as for an object that is
  // inactive or a component that is not awake yet.
  enabled_ = enabled;
  if (enabled) GameObject::NoteActivation();
  if (!gameObject_ || !awoken_ || isPendingDestroy() || gameObject_->isPendingDestroy()) return;
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the call, so that a SetEnabled(false) made inside OnEnable finds it and runs the
    // matching OnDisable.
    enabledCalled_ = true;
    GuardedCall("OnEnable", name(), [this] { OnEnable(); });
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    GuardedCall("OnDisable", name(), [this] { OnDisable(); });
  }
}

void Component::Expose(const std::string& method, std::function<void(const std::any&)> handler) {
  // A second handler under the same name replaces the first, so a name is listed once.
  for (auto& entry : exposed_) {
    if (entry.first == method) {
      entry.second = std::move(handler);
      return;
    }
  }
  exposed_.emplace_back(method, std::move(handler));
}

bool Component::HasExposed(const std::string& method) const {
  return std::any_of(exposed_.begin(), exposed_.end(), [&](const auto& e) { return e.first == method; });
}

bool Component::Invoke(const std::string& method, const std::any& arg) {
  for (auto& entry : exposed_) {
    // An entry with an empty handler is passed over, although HasExposed still reports its name.
    if (entry.first != method || !entry.second) continue;
    // A copy: the handler may replace itself.
    auto handler = entry.second;
    GuardedCall(method.c_str(), name(), [&] { handler(arg); });
    // True even when the handler threw, since the guard has already logged that.
    return true;
  }
  return false;
}

RoutineHandle Component::StartRoutine(const std::string& routineName, Routine routine) {
  // Must come before engine(), which is null without an object and is dereferenced on the next
  // line.
  if (!gameObject_) return {};
  return engine()->routines().Start(*this, routineName, std::move(routine));
}

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

void Component::StopRoutine(const std::string& routineName) {
  // Routines started without a name share the empty one, so it is not accepted here; stop those by
  // handle or with StopAllRoutines.
  if (gameObject_ && !routineName.empty()) engine()->routines().Stop(*this, routineName);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (gameObject_ && handle) engine()->routines().Stop(*this, handle);
}

void Component::StopAllRoutines() {
  if (gameObject_) engine()->routines().StopAll(*this);
}

bool Component::IsRoutineRunning(const std::string& routineName) const {
  return gameObject_ && engine()->routines().IsRunning(*this, routineName);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return gameObject_ && engine()->routines().IsRunning(*this, handle);
}

void Component::Destroy(GameObject* object) const {
  if (scene()) scene()->Destroy(object);
}

void Component::Destroy(Component* component) const {
  if (scene()) scene()->Destroy(component);
}

}  // namespace engine
