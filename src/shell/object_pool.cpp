/*
 * Recycles game objects through queues of idle ones, keyed by name. A request takes an idle object
 * from the queue of its template's name or clones the template, and returning the object switches
 * it off and puts it back under the name it carries at that moment. An object must therefore keep
 * its name while in use, or it goes to another queue or is really destroyed. The queues are
 * static, shared by all callers, and hold references that can outlive their objects.
 */
#include "shell/object_pool.h"

#include "engine/engine_scoped.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/transform.h"
#include "shell/scene_singleton.h"

namespace quillmap {
namespace {

bool StillExists(const engine::Ref<engine::GameObject>& object) { return object.IsUsable(); }

bool Holds(const std::deque<engine::Ref<engine::GameObject>>& queue,
           const engine::GameObject* object) {
  return std::any_of(queue.begin(), queue.end(),
                     [&](const auto& idle) { return idle.get() == object; });
}

}  // namespace

// The idle objects and their cached components live in the running engine's scenes: a new
// engine starts with empty pools (the old objects went with their scenes).
std::map<std::string, ObjectPool::Queue>& ObjectPool::pools() {
  static std::map<std::string, Queue> byName;
  static const bool registered = [] {
    engine::EngineScoped::OnNewEngine([] {
      pools().clear();
      componentDict().clear();
    });
    return true;
  }();
  (void)registered;
  return byName;
}

std::map<std::int64_t, ObjectPool::ComponentCache>& ObjectPool::componentDict() {
  static std::map<std::int64_t, ComponentCache> byObject;
  pools();  // registers the reset of both
  return byObject;
}

// Oldest idle object first. Looking up the key also creates its queue, even when nothing is idle,
// and that entry is what later tells Destroy to keep the object.
engine::GameObject* ObjectPool::Take(const std::string& key, engine::Scene& scene,
                                     const engine::Template& templ) {
  Queue& queue = pools()[key];
  while (!queue.empty()) {
    engine::Ref<engine::GameObject> idle = queue.front();
    queue.pop_front();
    // An object can be destroyed while it waits here; its entry is already popped, so skipping it
    // also cleans the queue.
    if (!StillExists(idle)) continue;
    idle->SetActive(true);
    return idle.get();
  }
  engine::GameObject* clone = scene.Instantiate(templ);
  // Destroy looks the queue up by object name, so the clone must carry the key exactly.
  if (clone != nullptr) clone->SetName(key);
  return clone;
}

engine::GameObject* ObjectPool::Instantiate(const engine::Template& templ,
                                            const engine::Vector3& position,
                                            const engine::Quaternion& rotation) {
  engine::Scene* scene = CurrentScene();
  if (scene == nullptr) return nullptr;
  engine::GameObject* object = Take(templ.name, *scene, templ);
  if (object == nullptr) return nullptr;
  // A reused object is already active here and keeps its earlier position and rotation until these
  // two calls.
  object->transform()->SetPosition(position);
  object->transform()->SetRotation(rotation);
  return object;
}

engine::GameObject* ObjectPool::Instantiate(const engine::Template& templ) {
  return Instantiate(templ, engine::Vector3{0, 0, 0}, engine::Quaternion::identity);
}

engine::GameObject* ObjectPool::Instantiate(const engine::GameObject* original,
                                            const engine::Vector3& position,
                                            const engine::Quaternion& rotation) {
  if (original == nullptr) return nullptr;
  // The pool is chosen by the template's name, so an original that was renamed still shares its
  // template's queue.
  const engine::Template* templ = original->sourceTemplate();
  if (templ == nullptr) {
    engine::Log::Error("ObjectPool: '" + original->name() + "' was not made from a template");
    return nullptr;
  }
  return Instantiate(*templ, position, rotation);
}

engine::GameObject* ObjectPool::Instantiate(const engine::GameObject* original) {
  return Instantiate(original, engine::Vector3{0, 0, 0}, engine::Quaternion::identity);
}

void ObjectPool::Destroy(engine::GameObject* pooled) {
  if (pooled == nullptr) return;
  const auto found = pools().find(pooled->name());
  // No queue under this name means the object is not pooled, so it is destroyed for real.
  if (found == pools().end()) {
    if (pooled->scene() != nullptr) pooled->scene()->Destroy(pooled);
    return;
  }
  // A second return must not queue the object twice, or two later requests would both receive it.
  if (Holds(found->second, pooled)) return;
  pooled->SetActive(false);
  found->second.push_back(pooled);
}

// Objects are queued as they are, neither switched off nor renamed; one whose name differs from
// the key will not come back to this queue through Destroy.
void ObjectPool::AddToPool(const std::string& key, const std::vector<engine::GameObject*>& list) {
  const auto found = pools().find(key);
  if (found == pools().end()) {
    Queue& queue = pools()[key];
    for (engine::GameObject* object : list) {
      if (object != nullptr) queue.push_back(object);
    }
    return;
  }
  for (engine::GameObject* object : list) {
    if (object != nullptr && !Holds(found->second, object)) found->second.push_back(object);
  }
}

// Only idle objects are destroyed. One still in use stays alive, and returning it destroys it
// unless its name has gained a queue again.
void ObjectPool::Clear() {
  for (auto& [name, queue] : pools()) {
    for (const engine::Ref<engine::GameObject>& idle : queue) {
      if (StillExists(idle)) idle->scene()->Destroy(idle.get());
    }
  }
  pools().clear();
}

std::size_t ObjectPool::IdleCount(const std::string& key) {
  const auto found = pools().find(key);
  // Counts entries, including those whose object is gone: with three queued and one destroyed
  // elsewhere this still gives 3 until Take reaches the dead one.
  return found == pools().end() ? 0 : found->second.size();
}

}  // namespace quillmap
