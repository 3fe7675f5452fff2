#pragma once
// TransformComponent: a marker some scene objects carry; it has no state and does nothing.
// GetOrAddComponent: the T component of an object, added when it has none.

#include "engine/component.h"
#include "engine/game_object.h"

namespace animation {

class TransformComponent : public engine::Component {};

template <typename T>
T* GetOrAddComponent(engine::GameObject* object) {
  if (!object) return nullptr;
  if (T* existing = object->GetComponent<T>()) return existing;
  return object->AddComponent<T>();
}

template <typename T>
T* GetOrAddComponent(const engine::Component* component) {
  return component ? GetOrAddComponent<T>(component->gameObject()) : nullptr;
}

}  // namespace animation
