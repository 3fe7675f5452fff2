#include "animation/keyframe_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace animation {
namespace {

TEST(KeyframeCurve, EmptyCurveIsZeroAndSingleKeyIsFlat) {
  EXPECT_EQ(KeyframeCurve().Evaluate(0.5f), 0);
  const KeyframeCurve single{{0.3f, 7, 5, 5}};
  for (float t : {-1.0f, 0.3f, 2.0f}) EXPECT_EQ(single.Evaluate(t), 7) << t;
}

TEST(KeyframeCurve, ClampsToTheEndKeysInsteadOfExtrapolating) {
  // Steep slopes at the ends would run far away if the curve extrapolated.
  const KeyframeCurve curve{{0.2f, 1, 50, 50}, {0.8f, 3, 50, 50}};
  EXPECT_EQ(curve.Evaluate(-10), 1);
  EXPECT_EQ(curve.Evaluate(0.2f), 1);
  EXPECT_EQ(curve.Evaluate(0.8f), 3);
  EXPECT_EQ(curve.Evaluate(10), 3);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 3);
  EXPECT_EQ(curve.Evaluate(-std::numeric_limits<float>::infinity()), 1);
}

TEST(KeyframeCurve, HermiteOnASegmentThatIsNotTheUnitInterval) {
  // Slopes are per unit of time, so on a segment of length d they weigh d times: with keys
  // (2, 1, -, 3) and (6, -1, 0.5, -), d = 4 and the value at s is
  // h00*1 + h10*3*4 + h01*(-1) + h11*0.5*4.
  const KeyframeCurve curve{{2, 1, 0, 3}, {6, -1, 0.5f, 0}};
  for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
    const float h00 = 2 * s * s * s - 3 * s * s + 1;
    const float h10 = s * s * s - 2 * s * s + s;
    const float h01 = -2 * s * s * s + 3 * s * s;
    const float h11 = s * s * s - s * s;
    const float expected = h00 * 1 + h10 * 12 - h01 + h11 * 2;
    EXPECT_NEAR(curve.Evaluate(2 + 4 * s), expected, 1e-5f) << "s = " << s;
  }
}

TEST(KeyframeCurve, PicksTheSegmentAroundTheTimeAndSortsKeys) {
  // Keys given out of order; each segment is a straight line because the slopes match it.
  const KeyframeCurve curve{{2, 0, -1, -1}, {0, 0, 1, 1}, {1, 1, 1, -1}};
  const struct {
    float t, value;
  } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.25f, 0.75f}, {1.75f, 0.25f}};
  for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-6f) << c.t;

  KeyframeCurve added;
  added.AddKey({1, 1, 1, 1});
  added.AddKey({0, 0, 1, 1});
  ASSERT_EQ(added.length(), 2);
  EXPECT_EQ(added.keys().front().time, 0);
  EXPECT_NEAR(added.Evaluate(0.4f), 0.4f, 1e-6f);
}

TEST(KeyframeCurve, InfiniteSlopeHoldsTheValueAndNaNTimeGivesTheFirstKey) {
  const float inf = std::numeric_limits<float>::infinity();
  const KeyframeCurve stepped{{0, 2, 0, inf}, {1, 5, 0, 0}};
  EXPECT_EQ(stepped.Evaluate(0.5f), 2);
  EXPECT_EQ(stepped.Evaluate(0.999f), 2);
  EXPECT_EQ(stepped.Evaluate(1), 5);

  const KeyframeCurve curve{{0, 4, 0, 0}, {1, 9, 0, 0}};
  EXPECT_EQ(curve.Evaluate(std::nanf("")), 4);
}

}  // namespace
}  // namespace animation
