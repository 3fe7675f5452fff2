#pragma once
// The parameter records of the tween engine. A caller fills a record (start, target, duration,
// object, easing) and hands it to TransformBehaviour::PlayAnimation; the running tween reads
// it again every frame, so records are shared (std::shared_ptr) and must not be changed while
// their tween runs.
//
//   TransformData<>                  the easing curves every record shares
//   TransformData<T>                 one value from startValue to targetValue
//   TransformData<T1, T2>            two values (the rotate-around tween: pivot, degrees/s)
//
// Bursts of tweens can take records from a per-type pool with Init() and give them back with
// Release(); records built with a constructor are simply freed when nobody holds them.
//
// Curves are shared too (CurveRef): a component that keeps its own easing holds it as a
// std::shared_ptr<KeyframeCurve> field, so a tween never outlives the curve it reads.

#include <algorithm>
#include <deque>
#include <memory>

#include "animation/keyframe_curve.h"
#include "animation/transform_method.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace animation {

using CurveRef = std::shared_ptr<const KeyframeCurve>;

template <typename... Values>
class TransformData;

// The seven easing curves, built once on first use and shared by every record.
template <>
class TransformData<> {
 public:
  static const CurveRef& linearCurve();
  static const CurveRef& easeInCurve();
  static const CurveRef& easeOutCurve();
  static const CurveRef& easeInOutCurve();
  static const CurveRef& bounceCurve();
  static const CurveRef& easeOutElasticCurve();
  static const CurveRef& easeOutBackCurve();

  // Points `curve` at the shared curve of `method`; a value outside the enumeration (a stray
  // number from the scene) leaves it as it was.
  static void SetCurveFromTransformMethod(CurveRef& curve, TransformMethod method);
};

// What both record kinds share: the pool they may come from and the handling of duration,
// object and easing. The fields themselves (time, curve, target, release) are declared by each
// record, after enable_shared_from_this and in the order a running tween reads them, so that
// what it reads every frame (time, curve, the two values) lies together.
template <typename Record>
class TransformRecord : public std::enable_shared_from_this<Record> {
 public:
  static constexpr int kPoolRefill = 511;

  // Spare pooled records, oldest first.
  static inline std::deque<std::shared_ptr<Record>> pool;

  // Hands a pooled record back. Records built with a constructor are not the pool's to keep.
  void Release() {
    Record& self = record();
    if (!self.release) return;
    self.time = 0;
    self.target = nullptr;
    self.curve = TransformData<>::linearCurve();
    std::shared_ptr<Record> owner = this->weak_from_this().lock();
    if (!owner) return;  // a pooled record copied onto the stack; nothing to queue
    if (std::find(pool.begin(), pool.end(), owner) != pool.end()) return;
    pool.push_back(std::move(owner));
  }

 protected:
  // The oldest spare record; an empty pool is refilled with 511 and a 512th is handed out.
  static std::shared_ptr<Record> TakeFromPool() {
    if (!pool.empty()) {
      std::shared_ptr<Record> record = std::move(pool.front());
      pool.pop_front();
      return record;
    }
    for (int i = 0; i < kPoolRefill; ++i) pool.push_back(std::make_shared<Record>(true));
    return std::make_shared<Record>(true);
  }

  void SetShared(float duration, engine::GameObject* targetObject, CurveRef easing) {
    Record& self = record();
    self.time = duration;
    self.target = targetObject;
    self.curve = std::move(easing);
  }

  static CurveRef CurveOf(TransformMethod method) {
    CurveRef easing = TransformData<>::linearCurve();
    TransformData<>::SetCurveFromTransformMethod(easing, method);
    return easing;
  }

  float CurveValue(float normalizedTime) const {
    const CurveRef& easing = record().curve;
    return (easing ? *easing : *TransformData<>::linearCurve()).Evaluate(normalizedTime);
  }

 private:
  Record& record() { return static_cast<Record&>(*this); }
  const Record& record() const { return static_cast<const Record&>(*this); }
};

template <typename T>
class TransformData<T> : public TransformRecord<TransformData<T>> {
  using Base = TransformRecord<TransformData<T>>;

 public:
  using Pointer = std::shared_ptr<TransformData>;

  float time = 0;
  CurveRef curve = TransformData<>::linearCurve();
  T startValue{};
  T targetValue{};
  engine::Ref<engine::GameObject> target;  // none: the object carrying the tween component
  bool release = false;  // true only for records made by the pool

  TransformData() = default;
  explicit TransformData(bool pooled) { this->release = pooled; }
  TransformData(const T& start, const T& goal, float duration)
      : TransformData(start, goal, duration, nullptr, TransformData<>::linearCurve()) {}
  TransformData(const T& start, const T& goal, float duration, engine::GameObject* targetObject)
      : TransformData(start, goal, duration, targetObject, TransformData<>::linearCurve()) {}
  TransformData(const T& start, const T& goal, float duration, CurveRef easing)
      : TransformData(start, goal, duration, nullptr, std::move(easing)) {}
  TransformData(const T& start, const T& goal, float duration, TransformMethod method)
      : TransformData(start, goal, duration, nullptr, Base::CurveOf(method)) {}
  TransformData(const T& start, const T& goal, float duration, engine::GameObject* targetObject,
                TransformMethod method)
      : TransformData(start, goal, duration, targetObject, Base::CurveOf(method)) {}
  TransformData(const T& start, const T& goal, float duration, engine::GameObject* targetObject,
                CurveRef easing) {
    Fill(start, goal, duration, targetObject, std::move(easing));
  }

  static Pointer Init() { return Init(T{}, T{}, 0); }
  static Pointer Init(const T& start, const T& goal, float duration) {
    return Init(start, goal, duration, nullptr, TransformData<>::linearCurve());
  }
  static Pointer Init(const T& start, const T& goal, float duration,
                      engine::GameObject* targetObject) {
    return Init(start, goal, duration, targetObject, TransformData<>::linearCurve());
  }
  static Pointer Init(const T& start, const T& goal, float duration, CurveRef easing) {
    return Init(start, goal, duration, nullptr, std::move(easing));
  }
  static Pointer Init(const T& start, const T& goal, float duration, TransformMethod method) {
    return Init(start, goal, duration, nullptr, Base::CurveOf(method));
  }
  static Pointer Init(const T& start, const T& goal, float duration,
                      engine::GameObject* targetObject, TransformMethod method) {
    return Init(start, goal, duration, targetObject, Base::CurveOf(method));
  }
  static Pointer Init(const T& start, const T& goal, float duration,
                      engine::GameObject* targetObject, CurveRef easing) {
    Pointer record = Base::TakeFromPool();
    record->Fill(start, goal, duration, targetObject, std::move(easing));
    return record;
  }

  // The curve factor after `accumTime` seconds of tween time; a zero duration is over at once.
  float Evaludate(float accumTime) const {
    if (this->time == 0) return 1;
    return this->CurveValue(accumTime / this->time);
  }

 private:
  void Fill(const T& start, const T& goal, float duration, engine::GameObject* targetObject,
            CurveRef easing) {
    startValue = start;
    targetValue = goal;
    this->SetShared(duration, targetObject, std::move(easing));
  }
};

template <typename T1, typename T2>
class TransformData<T1, T2> : public TransformRecord<TransformData<T1, T2>> {
  using Base = TransformRecord<TransformData<T1, T2>>;

 public:
  using Pointer = std::shared_ptr<TransformData>;

  float time = 0;
  CurveRef curve = TransformData<>::linearCurve();
  T1 value1{};
  T2 value2{};
  engine::Ref<engine::GameObject> target;  // none: the object carrying the tween component
  bool release = false;  // true only for records made by the pool

  TransformData() = default;
  explicit TransformData(bool pooled) { this->release = pooled; }
  TransformData(const T1& first, const T2& second, float duration)
      : TransformData(first, second, duration, nullptr, TransformData<>::linearCurve()) {}
  TransformData(const T1& first, const T2& second, float duration,
                engine::GameObject* targetObject)
      : TransformData(first, second, duration, targetObject, TransformData<>::linearCurve()) {}
  TransformData(const T1& first, const T2& second, float duration, CurveRef easing)
      : TransformData(first, second, duration, nullptr, std::move(easing)) {}
  TransformData(const T1& first, const T2& second, float duration, TransformMethod method)
      : TransformData(first, second, duration, nullptr, Base::CurveOf(method)) {}
  TransformData(const T1& first, const T2& second, float duration,
                engine::GameObject* targetObject, TransformMethod method)
      : TransformData(first, second, duration, targetObject, Base::CurveOf(method)) {}
  TransformData(const T1& first, const T2& second, float duration,
                engine::GameObject* targetObject, CurveRef easing) {
    Fill(first, second, duration, targetObject, std::move(easing));
  }

  static Pointer Init() { return Init(T1{}, T2{}, 0); }
  static Pointer Init(const T1& first, const T2& second, float duration) {
    return Init(first, second, duration, nullptr, TransformData<>::linearCurve());
  }
  static Pointer Init(const T1& first, const T2& second, float duration,
                      engine::GameObject* targetObject) {
    return Init(first, second, duration, targetObject, TransformData<>::linearCurve());
  }
  static Pointer Init(const T1& first, const T2& second, float duration, CurveRef easing) {
    return Init(first, second, duration, nullptr, std::move(easing));
  }
  static Pointer Init(const T1& first, const T2& second, float duration,
                      TransformMethod method) {
    return Init(first, second, duration, nullptr, Base::CurveOf(method));
  }
  static Pointer Init(const T1& first, const T2& second, float duration,
                      engine::GameObject* targetObject, TransformMethod method) {
    return Init(first, second, duration, targetObject, Base::CurveOf(method));
  }
  static Pointer Init(const T1& first, const T2& second, float duration,
                      engine::GameObject* targetObject, CurveRef easing) {
    Pointer record = Base::TakeFromPool();
    record->Fill(first, second, duration, targetObject, std::move(easing));
    return record;
  }

  // Only the rotate-around tween reads this record, and it ignores the curve; a zero duration
  // lands on the curve's end through the clamp.
  float Evaludate(float accumTime) const { return this->CurveValue(accumTime / this->time); }

 private:
  void Fill(const T1& first, const T2& second, float duration, engine::GameObject* targetObject,
            CurveRef easing) {
    value1 = first;
    value2 = second;
    this->SetShared(duration, targetObject, std::move(easing));
  }
};

}  // namespace animation
