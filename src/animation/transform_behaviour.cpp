#include "animation/transform_behaviour.h"

#include <algorithm>
#include <exception>
#include <string>

#include "animation/transform_component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/ui_widget.h"

namespace animation {

namespace {

using engine::Vector3;
using Vector3Data = TransformData<Vector3>;

// The global time scale may be set to zero to freeze the game; real-time tweens must not
// divide by it.
constexpr float kMinGlobalTimeScale = 0.000001f;

// Factors outside 0..1 (EaseOutBack, EaseOutElastic) must overshoot, so nothing clamps here.
float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) {
  return Vector3::LerpUnclamped(a, b, t);
}

// A routine that ends before its first wait, so that nothing is left running.
engine::Routine Finished() { co_return; }

void LogMissingRecord(const char* kind) {
  engine::Log::Warning(std::string("TransformBehaviour: ") + kind + " was played without a record");
}

// A tween played without a record: it fails when it starts, like any other tween would.
engine::Routine MissingRecord(const char* kind) {
  LogMissingRecord(kind);
  co_return;
}

}  // namespace

TransformBehaviour::TransformBehaviour()
    : moveLocalFunc(&TransformBehaviour::MoveLocal),
      moveLocalRelativeFunc(&TransformBehaviour::MoveLocalRelative),
      moveLocalFuncWithCurveAnimation(&TransformBehaviour::MoveLocalWithCurveAnimation),
      moveWorldFunc(&TransformBehaviour::MoveWorld),
      moveWorldRelativeFunc(&TransformBehaviour::MoveWorldRelative),
      moveWorldFuncLegacy(&TransformBehaviour::MoveWorldLegacy),
      moveWorldFuncWithCurveAnimation(&TransformBehaviour::MoveWorldWithCurveAnimation),
      scaleFunc(&TransformBehaviour::Scale),
      scaleVector3Func(&TransformBehaviour::ScaleVector3),
      localRotateFunc(&TransformBehaviour::LocalRotate),
      rotateAroundFunc(&TransformBehaviour::RotateAround),
      lookForwardFunc(&TransformBehaviour::LookForward),
      alphaFunc(&TransformBehaviour::Alpha) {}

TransformBehaviour* TransformBehaviour::GetTransformBehaviour(engine::GameObject* object) {
  if (!object) return nullptr;
  return GetOrAddComponent<TransformBehaviour>(object);
}

void TransformBehaviour::PlayScaleAnimation(engine::GameObject* object, FloatRecord data) {
  TransformBehaviour* behaviour = GetTransformBehaviour(object);
  if (!behaviour) return;
  behaviour->PlayAnimation(behaviour->scaleFunc, std::move(data));
}

void TransformBehaviour::PlayAnimation(Vector3Operation operation, Vector3Record data) {
  Play(operation, std::move(data), "a move, scale or look tween");
}

void TransformBehaviour::PlayAnimation(FloatOperation operation, FloatRecord data) {
  Play(operation, std::move(data), "a scale, rotate or alpha tween");
}

void TransformBehaviour::PlayAnimation(PivotOperation operation, PivotRecord data) {
  Play(operation, std::move(data), "a rotate-around tween");
}

template <typename Operation, typename Record>
void TransformBehaviour::Play(Operation operation, Record data, const char* kind) {
  if (!operation || IsDestroyed()) return;
  engine::GameObject* object = gameObject();
  if (!object || !object->activeSelf()) return;
  if (!data) {
    LogMissingRecord(kind);
    return;
  }
  try {
    StartRoutine((this->*operation)(std::move(data)));
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("TransformBehaviour: could not start ") + kind + ": " +
                         error.what());
  }
}

float TransformBehaviour::TimeScale() const {
  if (!ignoreTimeScale) return tbTimeScale;
  const float globalScale = engine() ? engine()->time().timeScale() : 1.0f;
  return tbTimeScale / std::max(kMinGlobalTimeScale, globalScale);
}

float TransformBehaviour::FrameStep() const {
  if (!engine()) return 0;
  return engine()->time().deltaTime() * TimeScale();
}

engine::GameObject* TransformBehaviour::ResolveTarget(const engine::Ref<engine::GameObject>& target) {
  engine::GameObject* object = target.get();
  return object ? object : gameObject();
}

template <typename T, typename Apply>
engine::Routine TransformBehaviour::Tween(std::shared_ptr<TransformData<T>> data, const char* kind,
                                          bool writeStart, Apply apply) {
  if (!data) return MissingRecord(kind);
  if (writeStart) return Stepping<true>(std::move(data), std::move(apply));
  return Stepping<false>(std::move(data), std::move(apply));
}

// The frame loop proper. It keeps in its coroutine frame only what every frame needs; the
// name and the start flag are settled before it, so that thousands of running tweens each
// occupy as few cache lines as possible.
template <bool kWriteStart, typename T, typename Apply>
engine::Routine TransformBehaviour::Stepping(std::shared_ptr<TransformData<T>> data, Apply apply) {
  // Looked up once: each frame of each tween should touch little more than its record and
  // its transform.
  const engine::Ref<engine::GameObject> target = ResolveTarget(data->target);
  engine::Transform& transform = *target->transform();
  const engine::Time& clock = engine()->time();
  // Our own object cannot go away under us (its destruction stops this routine); another
  // object can, and is checked every frame.
  const bool animatesOwnObject = target.get() == gameObject();

  if constexpr (kWriteStart) apply(transform, data->startValue);
  float accumTime = 0;
  while (accumTime < data->time) {
    accumTime += clock.deltaTime() * TimeScale();
    apply(transform, Interpolate(data->startValue, data->targetValue, data->Evaludate(accumTime)));
    co_await engine::NextFrame{};
    if (!animatesOwnObject && !target) co_return;  // nothing left to write to
  }
  apply(transform, Interpolate(data->startValue, data->targetValue, data->Evaludate(data->time)));
}

engine::Routine TransformBehaviour::MoveLocal(Vector3Record data) {
  return Tween(std::move(data), "moveLocalFunc", true, [](engine::Transform& transform, const Vector3& value) {
    transform.SetLocalPosition(value);
  });
}

engine::Routine TransformBehaviour::MoveWorld(Vector3Record data) {
  return Tween(std::move(data), "moveWorldFunc", true, [](engine::Transform& transform, const Vector3& value) {
    transform.SetPosition(value);
  });
}

// The relative moves add their value to wherever the object is this frame, so they ride on
// top of another tween that sets the position (the curved path's sideways bump).
engine::Routine TransformBehaviour::MoveLocalRelative(Vector3Record data) {
  return Tween(std::move(data), "moveLocalRelativeFunc", false,
               [](engine::Transform& transform, const Vector3& value) {
                 transform.SetLocalPosition(transform.localPosition() + value);
               });
}

engine::Routine TransformBehaviour::MoveWorldRelative(Vector3Record data) {
  return Tween(std::move(data), "moveWorldRelativeFunc", false,
               [](engine::Transform& transform, const Vector3& value) {
                 transform.SetPosition(transform.position() + value);
               });
}

engine::Routine TransformBehaviour::Scale(FloatRecord data) {
  return Tween(std::move(data), "scaleFunc", true, [](engine::Transform& transform, float value) {
    transform.SetLocalScale(Vector3{value, value, value});
  });
}

engine::Routine TransformBehaviour::ScaleVector3(Vector3Record data) {
  return Tween(std::move(data), "scaleVector3Func", true, [](engine::Transform& transform, const Vector3& value) {
    transform.SetLocalScale(value);
  });
}

engine::Routine TransformBehaviour::LocalRotate(FloatRecord data) {
  return Tween(std::move(data), "localRotateFunc", true, [](engine::Transform& transform, float degrees) {
    transform.SetLocalEulerAngles(Vector3{0, 0, degrees});
  });
}

engine::Routine TransformBehaviour::LookForward(Vector3Record data) {
  return Tween(std::move(data), "lookForwardFunc", true, [](engine::Transform& transform, const Vector3& direction) {
    transform.SetForward(direction);
  });
}

engine::Routine TransformBehaviour::Alpha(FloatRecord data) {
  if (!data) return Tween(std::move(data), "alphaFunc", true, [](engine::Transform&, float) {});
  // Only UI widgets have an alpha; on anything else the fade has nothing to act on.
  const engine::Ref<ui::UIWidget> widget =
      ResolveTarget(data->target)->GetComponent<ui::UIWidget>();
  if (!widget) return Finished();
  return Tween(std::move(data), "alphaFunc", true, [widget](engine::Transform&, float alpha) {
    if (widget) widget->SetAlpha(alpha);
  });
}

engine::Routine TransformBehaviour::MoveLocalWithCurveAnimation(Vector3Record data) {
  return CurvedMove(std::move(data), "moveLocalFuncWithCurveAnimation", false);
}

engine::Routine TransformBehaviour::MoveWorldWithCurveAnimation(Vector3Record data) {
  return CurvedMove(std::move(data), "moveWorldFuncWithCurveAnimation", true);
}

// A straight eased move plus a sideways bump that rises and falls back to nothing, started in
// that order so that each frame the bump lands on top of the freshly set position: the object
// arcs to one side and still ends exactly on the target.
engine::Routine TransformBehaviour::CurvedMove(Vector3Record data, const char* kind, bool world) {
  if (!data) {
    LogMissingRecord(kind);
    co_return;
  }
  const Vector3 path = data->startValue - data->targetValue;
  Vector3 side = Vector3::Cross(path.Normalized(), Vector3{0, 0, 1}) * path.Length();
  engine::Random& random = engine()->random();
  if (random.Range(0, 2) == 0) side = -side;
  side = side * random.Range(0.1f, 0.5f);

  engine::GameObject* target = ResolveTarget(data->target);
  auto straight = std::make_shared<Vector3Data>(data->startValue, data->targetValue, data->time,
                                                target, TransformMethod::EaseIn);
  auto bump = std::make_shared<Vector3Data>(Vector3{0, 0, 0}, side, data->time, target,
                                            TransformMethod::Bounce);
  StartRoutine(world ? MoveWorld(std::move(straight)) : MoveLocal(std::move(straight)));
  // A zero-duration bump would finish on its full sideways offset (a zero duration ends on the
  // target value whatever the curve) and leave the object beside its target.
  if (data->time > 0)
    StartRoutine(world ? MoveWorldRelative(std::move(bump)) : MoveLocalRelative(std::move(bump)));

  float accumTime = 0;
  while (accumTime < data->time) {
    accumTime += FrameStep();
    co_await engine::NextFrame{};
  }
}

// Constant speed towards the target, ignoring the curve; the step that would reach or pass the
// target snaps onto it instead.
engine::Routine TransformBehaviour::MoveWorldLegacy(Vector3Record data) {
  if (!data) {
    LogMissingRecord("moveWorldFuncLegacy");
    co_return;
  }
  const engine::Ref<engine::GameObject> target = ResolveTarget(data->target);
  engine::Transform* transform = target->transform();
  const float total = Vector3::Distance(data->startValue, data->targetValue);
  float travelled = 0;
  transform->SetPosition(data->startValue);
  // A zero duration would make the step infinite (or NaN); it snaps at once like a zero path.
  while (data->time > 0) {
    const Vector3 direction = (data->targetValue - transform->position()).Normalized();
    const Vector3 step = direction * total * FrameStep() / data->time;
    travelled += step.Length();
    if (!(total > travelled)) break;
    transform->SetPosition(transform->position() + step);
    co_await engine::NextFrame{};
    if (!target) co_return;
  }
  transform->SetPosition(data->targetValue);
}

// Always turns this component's own object, about a world pivot and the world z axis, at
// value2 degrees per second of tween time; the total angle follows the frame timing.
engine::Routine TransformBehaviour::RotateAround(PivotRecord data) {
  if (!data) {
    LogMissingRecord("rotateAroundFunc");
    co_return;
  }
  float accumTime = 0;
  while (accumTime < data->time) {
    const float step = FrameStep();
    accumTime += step;
    transform()->RotateAround(data->value1, Vector3{0, 0, 1}, data->value2 * step);
    co_await engine::NextFrame{};
  }
}

}  // namespace animation
