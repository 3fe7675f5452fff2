#pragma once
// Shorthands the effects use to fire one tween on an object's own tween component.

#include <initializer_list>
#include <memory>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/vector3.h"

namespace animation::effect_tweens {

// An object's children are switched on after its own components hear of the enabling, so an
// effect that tweens its children starts once they are on: at once when they already are,
// else in this frame's LateUpdate (before anything is drawn).
inline bool ReadyToTween(std::initializer_list<const engine::GameObject*> objects) {
  for (const engine::GameObject* object : objects) {
    if (object != nullptr && !object->activeInHierarchy()) return false;
  }
  return true;
}

template <typename Widget>
const engine::GameObject* ObjectOf(const engine::Ref<Widget>& widget) {
  const Widget* target = widget.get();
  return target != nullptr ? target->gameObject() : nullptr;
}

inline void Move(engine::GameObject* object, const engine::Vector3& from, const engine::Vector3& to,
                 float time, CurveRef curve) {
  TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(object);
  if (tb == nullptr) return;
  tb->PlayAnimation(tb->moveLocalFunc,
                    std::make_shared<TransformData<engine::Vector3>>(from, to, time, std::move(curve)));
}

inline void Move(engine::GameObject* object, const engine::Vector3& from, const engine::Vector3& to,
                 float time, TransformMethod method) {
  TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(object);
  if (tb == nullptr) return;
  tb->PlayAnimation(tb->moveLocalFunc,
                    std::make_shared<TransformData<engine::Vector3>>(from, to, time, method));
}

inline void Scale(engine::GameObject* object, float from, float to, float time, TransformMethod method) {
  TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(object);
  if (tb == nullptr) return;
  tb->PlayAnimation(tb->scaleFunc, std::make_shared<TransformData<float>>(from, to, time, method));
}

inline void Rotate(engine::GameObject* object, float from, float to, float time, TransformMethod method) {
  TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(object);
  if (tb == nullptr) return;
  tb->PlayAnimation(tb->localRotateFunc, std::make_shared<TransformData<float>>(from, to, time, method));
}

inline void Alpha(engine::GameObject* object, float from, float to, float time, TransformMethod method) {
  TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(object);
  if (tb == nullptr) return;
  tb->PlayAnimation(tb->alphaFunc, std::make_shared<TransformData<float>>(from, to, time, method));
}

}  // namespace animation::effect_tweens
