#pragma once
// Recycles scene objects cloned from templates (effects, popups, rows), keyed by the
// template's name: a pooled object carries that name as its own, and going back to the pool
// means going inactive at the back of its name's queue. Queues live for the whole run; an idle
// object destroyed by other means (with its scene, say) is skipped on the next take.

#include <deque>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/quaternion.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/vector3.h"
#include "shell/singleton.h"

namespace quillmap {

class ObjectPool {
 public:
  static engine::GameObject* Instantiate(const engine::Template& templ,
                                         const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
  // At (0, 0, 0), unrotated.
  static engine::GameObject* Instantiate(const engine::Template& templ);
  // The template an object was made from stands in for it (a scene-filled reference to one).
  static engine::GameObject* Instantiate(const engine::GameObject* original,
                                         const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
  static engine::GameObject* Instantiate(const engine::GameObject* original);

  // The T of a pooled object, looked up once per object. nullptr (and an error) when the
  // object has none; the object stays in use either way.
  template <typename T>
  static T* Instantiate(const engine::Template& templ) {
    return CachedComponent<T>(Instantiate(templ));
  }
  template <typename T>
  static T* Instantiate(const engine::GameObject* original) {
    return CachedComponent<T>(Instantiate(original));
  }

  // Back to its queue; an object whose name has no queue is really destroyed.
  static void Destroy(engine::GameObject* pooled);
  static void AddToPool(const std::string& key, const std::vector<engine::GameObject*>& list);
  // Destroys every idle object and forgets every queue.
  static void Clear();

  // Idle objects waiting under a name (destroyed ones included until the next take).
  static std::size_t IdleCount(const std::string& key);

 private:
  using Queue = std::deque<engine::Ref<engine::GameObject>>;
  using ComponentCache = std::map<std::type_index, engine::Ref<engine::Component>>;

  static std::map<std::string, Queue>& pools();
  static std::map<std::int64_t, ComponentCache>& componentDict();

  static engine::GameObject* Take(const std::string& key, engine::Scene& scene,
                                  const engine::Template& templ);

  template <typename T>
  static T* CachedComponent(engine::GameObject* object) {
    if (object == nullptr) return nullptr;
    ComponentCache& cache = componentDict()[object->instanceId()];
    const std::type_index type(typeid(T));
    auto cached = cache.find(type);
    if (cached == cache.end()) {
      cached = cache.emplace(type, engine::Ref<engine::Component>(object->GetComponent<T>())).first;
    }
    T* component = static_cast<T*>(cached->second.get());
    if (component == nullptr) {
      engine::Log::Error("is not contain Componet : " + ShortTypeName<T>());
    }
    return component;
  }
};

}  // namespace quillmap
