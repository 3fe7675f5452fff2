/*
 * Checks the tween records and the easing curves they share. The curve tests compare the static
 * curves of TransformData with polynomials, then check that a TransformMethod hands out those same
 * shared objects. The record tests follow a record from its constructor through Evaludate, which
 * turns elapsed time into a curve value. The pool tests follow Init, which takes a record from the
 * front of a static pool kept per value type, and Release, which clears it and queues it at the
 * back. Those pools outlive a single test, so the fixture empties them before and after.
 */
#include "animation/transform_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math.h"
#include "support/scene_harness.h"

namespace animation {
namespace {

using Curves = TransformData<>;
using FloatData = TransformData<float>;
using VectorData = TransformData<engine::Vector3>;
using PivotData = TransformData<engine::Vector3, float>;

// Pairs a curve with the formula it must reproduce for t from 0 to 1; name goes into failure
// messages, since one loop checks all the curves.
struct ClosedForm {
  const char* name;
  const CurveRef& curve;
  std::function<float(float)> value;
};

TEST(TransformCurves, EveryShapeMatchesItsClosedFormAndClampsOutside) {
  const ClosedForm forms[] = {
      {"linear", Curves::linearCurve(), [](float t) { return t; }},
      {"easeIn", Curves::easeInCurve(), [](float t) { return t * t; }},
      {"easeOut", Curves::easeOutCurve(), [](float t) { return 2 * t - t * t; }},
      {"easeInOut", Curves::easeInOutCurve(), [](float t) { return 3 * t * t - 2 * t * t * t; }},
      {"bounce", Curves::bounceCurve(), [](float t) { return 4 * t * (1 - t); }},
      {"easeOutBack", Curves::easeOutBackCurve(),
       [](float t) { return 6 * t * t * t - 13 * t * t + 8 * t; }},
      {"easeOutElastic", Curves::easeOutElasticCurve(),
       [](float t) { return t <= 0.5f ? -4 * t * t * t - 2 * t * t + 4 * t : 1.0f; }},
  };
  for (const ClosedForm& form : forms) {
    for (int i = 0; i <= 20; ++i) {
      // The 21 samples include both ends and, at i = 10, t = 0.5, where the elastic formula
      // switches to a constant 1. Its cubic also gives 1 there: -0.5 - 0.5 + 2.
      const float t = i / 20.0f;
      EXPECT_NEAR(form.curve->Evaluate(t), form.value(t), 1e-5f) << form.name << " t=" << t;
    }
    // Outside 0 to 1 a curve holds its end value, so at 1.5 bounce gives 0 while the others give
    // 1.
    EXPECT_NEAR(form.curve->Evaluate(-0.5f), form.value(0), 1e-6f) << form.name;
    EXPECT_NEAR(form.curve->Evaluate(1.5f), form.value(1), 1e-6f) << form.name;
  }
}

TEST(TransformCurves, OvershootsWhereTheTweensRelyOnThem) {
  // The slope 18t^2 - 26t + 8 is zero at t = 4/9 and t = 1, so 4/9 is the peak: 0.527 - 2.568 +
  // 3.556 is about 1.514. The lower values at 0.4 and 0.5 show that the curve turns between them.
  EXPECT_NEAR(Curves::easeOutBackCurve()->Evaluate(4.0f / 9), 1.514f, 1e-3f);
  EXPECT_GT(Curves::easeOutBackCurve()->Evaluate(4.0f / 9), Curves::easeOutBackCurve()->Evaluate(0.4f));
  EXPECT_GT(Curves::easeOutBackCurve()->Evaluate(4.0f / 9), Curves::easeOutBackCurve()->Evaluate(0.5f));
  // Positive root of 12t^2 + 4t - 4 = 0, where the slope of -4t^3 - 2t^2 + 4t vanishes.
  const float elasticPeak = (std::sqrt(13.0f) - 1) / 6;  // ~0.434
  EXPECT_NEAR(Curves::easeOutElasticCurve()->Evaluate(elasticPeak), 1.032f, 1e-3f);
  EXPECT_EQ(Curves::bounceCurve()->Evaluate(0.5f), 1);
  EXPECT_EQ(Curves::bounceCurve()->Evaluate(1), 0);
}

TEST(TransformCurves, MethodPicksItsSharedCurveAndStrayValuesChangeNothing) {
  const struct {
    TransformMethod method;
    const CurveRef& curve;
  } cases[] = {
      {TransformMethod::Linear, Curves::linearCurve()},
      {TransformMethod::EaseIn, Curves::easeInCurve()},
      {TransformMethod::EaseOut, Curves::easeOutCurve()},
      {TransformMethod::EaseInOut, Curves::easeInOutCurve()},
      {TransformMethod::Bounce, Curves::bounceCurve()},
      {TransformMethod::EaseOutElastic, Curves::easeOutElasticCurve()},
      {TransformMethod::EaseOutBack, Curves::easeOutBackCurve()},
  };
  for (const auto& c : cases) {
    CurveRef curve;
    Curves::SetCurveFromTransformMethod(curve, c.method);
    // Comparing two CurveRef values compares pointers, so a separate curve with equal keys would
    // fail here.
    EXPECT_EQ(curve, c.curve) << static_cast<int>(c.method);
  }
  // A private curve differs from the shared ones, so the last comparison shows that neither stray
  // value replaced it, not even with the linear default.
  auto own = std::make_shared<KeyframeCurve>(KeyframeCurve{{0, 0, 0, 0}, {1, 2, 0, 0}});
  CurveRef curve = own;
  Curves::SetCurveFromTransformMethod(curve, static_cast<TransformMethod>(7));
  Curves::SetCurveFromTransformMethod(curve, static_cast<TransformMethod>(-1));
  EXPECT_EQ(curve, own);
}

// The curve is read at elapsed time divided by the record's time, and a zero duration has no such
// ratio. Evaludate then gives 1 even for Bounce, whose own end value is 0.
TEST(TransformData, EvaludateIsOneForZeroDurationWhateverTheCurve) {
  for (auto method : {TransformMethod::Linear, TransformMethod::Bounce,
                      TransformMethod::EaseOutBack, TransformMethod::EaseIn}) {
    const FloatData instant(0, 10, 0, method);
    EXPECT_EQ(instant.Evaludate(0), 1) << static_cast<int>(method);
    EXPECT_EQ(instant.Evaludate(0.3f), 1) << static_cast<int>(method);
  }
  // Elapsed times are halved before the curve sees them: 1 becomes 0.5 and gives 4 * 0.5 * 0.5 =
  // 1, and 2 becomes 1 and gives 0.
  const FloatData bounce(0, 10, 2, TransformMethod::Bounce);
  EXPECT_EQ(bounce.Evaludate(1), 1);
  EXPECT_EQ(bounce.Evaludate(2), 0);
  EXPECT_EQ(bounce.Evaludate(5), 0);  // past the end: the curve clamps
  const FloatData easeIn(0, 10, 2, TransformMethod::EaseIn);
  EXPECT_FLOAT_EQ(easeIn.Evaludate(1), 0.25f);
}

TEST(TransformData, ConstructorsFillTheFieldsTheyNameAndDefaultTheRest) {
  engine::testing::SceneHarness harness;
  engine::GameObject& object = *harness.scene().CreateGameObject("Target");
  auto own = std::make_shared<KeyframeCurve>(KeyframeCurve{{0, 0, 0, 0}, {1, 3, 0, 0}});
  // One row per constructor form. What a form leaves out falls back on a null target, the shared
  // linear curve and, for the empty form, a time of 0.
  const struct {
    const char* form;
    FloatData record;
    engine::GameObject* target;
    CurveRef curve;
    float time;
  } cases[] = {
      {"()", FloatData(), nullptr, Curves::linearCurve(), 0},
      {"(s,t,time)", FloatData(1, 2, 3), nullptr, Curves::linearCurve(), 3},
      {"(s,t,time,target)", FloatData(1, 2, 3, &object), &object, Curves::linearCurve(), 3},
      {"(s,t,time,curve)", FloatData(1, 2, 3, own), nullptr, own, 3},
      {"(s,t,time,method)", FloatData(1, 2, 3, TransformMethod::EaseOut), nullptr,
       Curves::easeOutCurve(), 3},
      {"(s,t,time,target,curve)", FloatData(1, 2, 3, &object, own), &object, own, 3},
      {"(s,t,time,target,method)", FloatData(1, 2, 3, &object, TransformMethod::Bounce), &object,
       Curves::bounceCurve(), 3},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.record.release) << c.form;
    EXPECT_EQ(c.record.target.get(), c.target) << c.form;
    EXPECT_EQ(c.record.curve, c.curve) << c.form;
    EXPECT_EQ(c.record.time, c.time) << c.form;
  }
  EXPECT_EQ(cases[1].record.startValue, 1);
  EXPECT_EQ(cases[1].record.targetValue, 2);
  // The bool form marks a record as one for the pool. Records built with values stay unmarked, and
  // Release treats the two kinds differently.
  EXPECT_TRUE(FloatData(true).release);

  const PivotData pivot(engine::Vector3{1, 2, 3}, 90.0f, 2, &object, TransformMethod::EaseIn);
  EXPECT_EQ(pivot.value1, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(pivot.value2, 90);
  EXPECT_EQ(pivot.target.get(), &object);
  EXPECT_EQ(pivot.curve, Curves::easeInCurve());
  EXPECT_FALSE(pivot.release);
}

// The member order matters: object refers into harness.scene(), so harness must be declared first.
// TearDown runs before the members are destroyed, so the pooled records go while the scene still
// exists.
class RecordPool : public ::testing::Test {
 protected:
  void SetUp() override {
    FloatData::pool.clear();
    VectorData::pool.clear();
    PivotData::pool.clear();
  }
  void TearDown() override { SetUp(); }

  engine::testing::SceneHarness harness;
  engine::GameObject& object = *harness.scene().CreateGameObject("Target");
};

TEST_F(RecordPool, EmptyPoolRefillsWith511AndHandsOutThe512th) {
  const FloatData::Pointer first = FloatData::Init();
  EXPECT_EQ(FloatData::pool.size(), 511u);
  EXPECT_TRUE(first->release);
  for (const auto& spare : FloatData::pool) EXPECT_TRUE(spare->release);
  EXPECT_EQ(std::count(FloatData::pool.begin(), FloatData::pool.end(), first), 0);

  // The oldest spare goes out next; the pool refills only once it is empty.
  const FloatData* oldest = FloatData::pool.front().get();
  EXPECT_EQ(FloatData::Init().get(), oldest);
  EXPECT_EQ(FloatData::pool.size(), 510u);
  // The returned pointers are dropped at once and the pool still drains from 510 to 0, so letting
  // go of a record does not requeue it; that takes Release.
  for (int i = 0; i < 510; ++i) FloatData::Init();
  EXPECT_TRUE(FloatData::pool.empty());
  FloatData::Init();
  EXPECT_EQ(FloatData::pool.size(), 511u);

  // Each value type has its own pool.
  EXPECT_TRUE(VectorData::pool.empty());
  EXPECT_TRUE(PivotData::Init()->release);
  EXPECT_EQ(PivotData::pool.size(), 511u);
  EXPECT_TRUE(VectorData::pool.empty());
}

TEST_F(RecordPool, ReleaseResetsAndQueuesOnceButLeavesBuiltRecordsAlone) {
  auto own = std::make_shared<KeyframeCurve>(KeyframeCurve{{0, 0, 0, 0}, {1, 3, 0, 0}});
  // Init takes this record out of a fresh batch and leaves 511 spares, so one Release brings the
  // count to 512.
  const FloatData::Pointer record = FloatData::Init(4, 5, 2, &object, own);
  EXPECT_EQ(record->startValue, 4);
  EXPECT_EQ(record->target.get(), &object);
  EXPECT_EQ(record->curve, own);

  record->Release();
  EXPECT_EQ(FloatData::pool.size(), 512u);
  EXPECT_EQ(FloatData::pool.back(), record);
  EXPECT_EQ(record->time, 0);
  EXPECT_EQ(record->target.get(), nullptr);
  EXPECT_EQ(record->curve, Curves::linearCurve());
  // A second Release must not queue the record again, or two later Init calls would hand out the
  // same object.
  record->Release();
  EXPECT_EQ(FloatData::pool.size(), 512u);

  // A record built with values has release false, so Release leaves both its fields and the pool
  // as they are.
  auto built = std::make_shared<FloatData>(1, 2, 3, &object);
  built->Release();
  EXPECT_EQ(FloatData::pool.size(), 512u);
  EXPECT_EQ(built->time, 3);
  EXPECT_EQ(built->target.get(), &object);

  // A pooled-looking record that no shared_ptr owns has nothing to queue.
  FloatData loose(true);
  loose.Release();
  EXPECT_EQ(FloatData::pool.size(), 512u);
}

TEST_F(RecordPool, InitFormsFillLikeTheirConstructors) {
  const auto reused = FloatData::Init(1, 2, 3, &object, TransformMethod::EaseOut);
  // Release puts the record behind the 511 spares. Dropping those brings it to the front, so the
  // next Init must hand out this very object.
  reused->Release();
  while (FloatData::pool.front() != reused) FloatData::pool.pop_front();

  // A record coming back from the pool carries nothing of its previous use.
  const auto plain = FloatData::Init();
  EXPECT_EQ(plain, reused);
  EXPECT_EQ(plain->startValue, 0);
  EXPECT_EQ(plain->targetValue, 0);
  EXPECT_EQ(plain->time, 0);
  EXPECT_EQ(plain->curve, Curves::linearCurve());
  EXPECT_TRUE(plain->release);

  // The plain record was the last one queued, so this call starts a new batch.
  EXPECT_EQ(FloatData::Init(1, 2, 3)->curve, Curves::linearCurve());
  EXPECT_EQ(FloatData::Init(1, 2, 3, &object)->target.get(), &object);
  EXPECT_EQ(FloatData::Init(1, 2, 3, TransformMethod::EaseInOut)->curve, Curves::easeInOutCurve());
  EXPECT_EQ(FloatData::Init(1, 2, 3, &object, TransformMethod::Bounce)->curve,
            Curves::bounceCurve());
  const auto vector = VectorData::Init(engine::Vector3{1, 0, 0}, engine::Vector3{0, 1, 0}, 2,
                                       TransformMethod::EaseIn);
  EXPECT_EQ(vector->targetValue, (engine::Vector3{0, 1, 0}));
  EXPECT_EQ(vector->time, 2);
  const auto pivot = PivotData::Init(engine::Vector3{1, 1, 0}, 45.0f, 2, &object);
  EXPECT_EQ(pivot->value2, 45);
  EXPECT_EQ(pivot->target.get(), &object);
  EXPECT_EQ(pivot->curve, Curves::linearCurve());
}

}  // namespace
}  // namespace animation
