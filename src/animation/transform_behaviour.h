#pragma once
// The tween component. Any scene object gets one on demand (GetTransformBehaviour); a caller
// fills a TransformData record and plays one of the thirteen operations with it:
//
//   auto* tb = TransformBehaviour::GetTransformBehaviour(popup);
//   tb->PlayAnimation(tb->scaleFunc,
//                     std::make_shared<TransformData<float>>(0.8f, 1.0f, 0.2f, TransformMethod::EaseOutBack));
//
// Tweens are routines of the component that plays them: they advance once per frame in the
// order they were started and stop where they are when the object is deactivated or destroyed.
// Nothing merges or replaces tweens; two on one property both run and the later-started one
// shows. There is no completion callback: a caller that must act afterwards waits the
// duration itself.

#include <memory>

#include "animation/transform_data.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/vector3.h"

namespace animation {

class TransformBehaviour : public engine::Component {
 public:
  using Vector3Record = TransformData<engine::Vector3>::Pointer;
  using FloatRecord = TransformData<float>::Pointer;
  using PivotRecord = TransformData<engine::Vector3, float>::Pointer;

  // An operation handle names a kind of tween, not a component: a handle taken from one
  // component and played on another runs on the other one (and runs its override, if any).
  using Vector3Operation = engine::Routine (TransformBehaviour::*)(Vector3Record);
  using FloatOperation = engine::Routine (TransformBehaviour::*)(FloatRecord);
  using PivotOperation = engine::Routine (TransformBehaviour::*)(PivotRecord);

  Vector3Operation moveLocalFunc = nullptr;
  Vector3Operation moveLocalRelativeFunc = nullptr;
  Vector3Operation moveLocalFuncWithCurveAnimation = nullptr;
  Vector3Operation moveWorldFunc = nullptr;
  Vector3Operation moveWorldRelativeFunc = nullptr;
  Vector3Operation moveWorldFuncLegacy = nullptr;
  Vector3Operation moveWorldFuncWithCurveAnimation = nullptr;
  FloatOperation scaleFunc = nullptr;
  Vector3Operation scaleVector3Func = nullptr;
  FloatOperation localRotateFunc = nullptr;
  PivotOperation rotateAroundFunc = nullptr;
  Vector3Operation lookForwardFunc = nullptr;
  FloatOperation alphaFunc = nullptr;

  float tbTimeScale = 1;
  // Cancels the global time scale for this component's tweens, so they keep real time while
  // the game is slowed down or sped up.
  bool ignoreTimeScale = false;

  TransformBehaviour();

  // The object's tween component, added first when it has none; null for a null object.
  static TransformBehaviour* GetTransformBehaviour(engine::GameObject* object);
  static void PlayScaleAnimation(engine::GameObject* object, FloatRecord data);

  // Starts the named tween on this component. Refused without a word when the handle is empty,
  // this object's own active flag is off or the component is destroyed; a failure to start is
  // logged as a warning and the caller carries on.
  void PlayAnimation(Vector3Operation operation, Vector3Record data);
  void PlayAnimation(FloatOperation operation, FloatRecord data);
  void PlayAnimation(PivotOperation operation, PivotRecord data);

  // The factor applied to every frame step: tbTimeScale, over the global time scale when that
  // is to be ignored.
  float TimeScale() const;
  void SetTimeScale(float scale) { tbTimeScale = scale; }

 protected:
  // Derived components (the nation info panel) may replace the move, rotate and look tweens.
  virtual engine::Routine MoveLocal(Vector3Record data);
  virtual engine::Routine MoveLocalRelative(Vector3Record data);
  virtual engine::Routine MoveWorldRelative(Vector3Record data);
  virtual engine::Routine MoveLocalWithCurveAnimation(Vector3Record data);
  virtual engine::Routine MoveWorld(Vector3Record data);
  virtual engine::Routine MoveWorldLegacy(Vector3Record data);
  virtual engine::Routine MoveWorldWithCurveAnimation(Vector3Record data);
  virtual engine::Routine RotateAround(PivotRecord data);
  virtual engine::Routine LocalRotate(FloatRecord data);
  virtual engine::Routine LookForward(Vector3Record data);

  engine::Routine Scale(FloatRecord data);
  engine::Routine ScaleVector3(Vector3Record data);
  engine::Routine Alpha(FloatRecord data);

  // The elapsed tween time of this frame: the engine's (scaled) frame time times TimeScale.
  float FrameStep() const;
  engine::GameObject* ResolveTarget(const engine::Ref<engine::GameObject>& target);

 private:
  template <typename Operation, typename Record>
  void Play(Operation operation, Record data, const char* kind);

  // The frame arithmetic every plain tween shares: write the start (when asked), step the
  // accumulated time and write apply(transform, Lerp(start, target, e)) every frame, then the end.
  template <typename T, typename Apply>
  engine::Routine Tween(std::shared_ptr<TransformData<T>> data, const char* kind, bool writeStart,
                        Apply apply);
  template <bool kWriteStart, typename T, typename Apply>
  engine::Routine Stepping(std::shared_ptr<TransformData<T>> data, Apply apply);

  engine::Routine CurvedMove(Vector3Record data, const char* kind, bool world);
};

}  // namespace animation
