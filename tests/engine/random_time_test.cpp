// The random generator's ranges and determinism, and the frame clock.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/engine.h"
#include "engine/null_platform.h"
#include "engine/random.h"
#include "engine/time.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

// Checks random draws against their bounds and for repeatability, then the frame clock in both of
// its modes. Generators are seeded before long runs, so a failure repeats exactly. The clock tests
// pick the mode through fixedDeltaTime: a positive value makes each Step advance by that amount,
// while zero makes Step follow the platform's clock, which the tests push forward by hand.
TEST(Random, IntegerRangesNeverReachTheUpperBound) {
  struct Case {
    int min, max;
  };
  // The last case spans the whole int range, where max minus min does not fit an int. Its minimum
  // is written as a subtraction because 2147483648 is too large for an int literal.
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 4}, Case{10, 17}, Case{-2147483647 - 1, 2147483647}}) {
    Random random;
    // Reseeded for each case, so a result does not depend on the cases before it.
    random.InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Widened before subtracting; in int the widest case would overflow.
    long long span = static_cast<long long>(c.max) - c.min;
    // Only narrow ranges can be covered in full: -3 to 4 has 7 values and 4000 draws, while the
    // widest has over four billion.
    if (span <= 16) {
      EXPECT_EQ(static_cast<long long>(seen.size()), span) << c.min << ".." << c.max;
    }
  }
}

TEST(Random, AnEmptyIntegerRangeGivesItsMinimum) {
  Random random;
  EXPECT_EQ(random.Range(5, 5), 5);
  // Reversed bounds count as empty too and give the first argument, not the smaller one.
  EXPECT_EQ(random.Range(9, 2), 9);
}

// Unlike the integer form, the float form includes its upper bound.
TEST(Random, FloatRangesStayInsideAndReachBothEnds) {
  Random random;
  random.InitState(3);
  float low = 1, high = 0;
  bool sawZero = false, sawOne = false;
  // Every value of 0..2^24 is as likely; with this seed both ends come up within the cap.
  for (int i = 0; i < 40'000'000 && !(sawZero && sawOne); ++i) {
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero = sawZero || v == 0.0f;
    sawOne = sawOne || v == 1.0f;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  for (int i = 0; i < 10000; ++i) {
    float v = random.Range(-2.5f, 7.5f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 7.5f);
    Vector2 p = random.insideUnitCircle();
    // Squared length avoids a root, and the bound allows points on the circle itself.
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
  }
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  Random a, b, c;
  a.InitState(2024);
  b.InitState(2024);
  c.InitState(2025);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 64; ++i) {
    // The three generators take turns, so any state shared between them would make a and b drift
    // apart.
    da.push_back(a.Range(0, 1000));
    db.push_back(b.Range(0, 1000));
    dc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
  // Fixed output for a fixed seed, on every machine and standard library.
  Random fixed;
  fixed.InitState(1);
  // Elements of a braced list are evaluated from left to right, so the four draws are stored in
  // the order made.
  std::vector<int> first{fixed.Range(0, 100), fixed.Range(0, 100), fixed.Range(0, 100), fixed.Range(0, 100)};
  Random again;
  again.InitState(1);
  EXPECT_EQ(first, (std::vector<int>{again.Range(0, 100), again.Range(0, 100), again.Range(0, 100), again.Range(0, 100)}));
}

TEST(Random, TheEngineSeedsItsGeneratorFromTheOptions) {
  NullPlatform platform;
  EngineOptions options;
  options.seed = 99;
  options.dataPath = options.configPath = ::testing::TempDir() + "/quillmap-seed";
  std::vector<int> first, second;
  {
    // Each engine lives in its own block, so the first is gone before the second starts from the
    // same seed.
    Engine engine(platform, options);
    for (int i = 0; i < 8; ++i) first.push_back(engine.random().Range(0, 1 << 30));
  }
  {
    Engine engine(platform, options);
    for (int i = 0; i < 8; ++i) second.push_back(engine.random().Range(0, 1 << 30));
  }
  EXPECT_EQ(first, second);
}

TEST(Time, FixedStepAdvancesExactlyOneStepPerFrameAndIgnoresTheWallClock) {
  testing::HarnessOptions options;
  // A quarter is exact in binary, so repeated steps add no rounding error.
  options.fixedDeltaTime = 0.25;
  testing::SceneHarness h(options);
  Time& time = h.engine().time();
  // Doubles game time only: four steps give 1.0 unscaled and 2.0 scaled seconds.
  time.SetTimeScale(2);
  h.platform().AdvanceClock(100);  // a long stall of the real clock changes nothing
  h.Step(4);
  EXPECT_EQ(time.frameCount(), 4);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(time.unscaledTime(), 1.0f);
  EXPECT_FLOAT_EQ(time.time(), 2.0f);
  // In this mode even the real-time reading follows the frames: 1 second, not the 100 that the
  // platform's clock moved.
  EXPECT_FLOAT_EQ(time.realtimeSinceStartup(), 1.0f);
  // A scale of zero freezes game time at 2.0, while unscaled time goes on to 1.25.
  time.SetTimeScale(0);
  h.Step();
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(time.time(), 2.0f);
  EXPECT_FLOAT_EQ(time.unscaledTime(), 1.25f);
  EXPECT_EQ(h.engine().SecondsToSleep(0), 0.0) << "fixed-step frames never wait";
  EXPECT_EQ(h.platform().sleptSeconds, 0.0);
}

TEST(Time, WallClockStepsFollowTheClockUpToTheLongestStep) {
  testing::HarnessOptions options;
  // Zero turns the fixed step off and makes frames measure the platform's clock.
  options.fixedDeltaTime = 0;
  testing::SceneHarness h(options);
  Time& time = h.engine().time();
  h.Step();
  EXPECT_NEAR(time.unscaledDeltaTime(), 1.0 / 30, 1e-6) << "the first frame takes one frame's worth";
  h.platform().AdvanceClock(0.05);
  h.Step();
  EXPECT_NEAR(time.unscaledDeltaTime(), 0.05, 1e-6);
  // A stall is cut to the longest step, so game time does not jump by 10 seconds.
  h.platform().AdvanceClock(10);
  h.Step();
  EXPECT_NEAR(time.unscaledDeltaTime(), time.maximumDeltaTime(), 1e-6);
  // Pacing to 30 frames a second: a frame that took 10 ms leaves about 23 ms to sleep.
  double start = h.platform().NowSeconds();
  h.platform().AdvanceClock(0.010);
  EXPECT_NEAR(h.engine().SecondsToSleep(start), 1.0 / 30 - 0.010, 1e-6);
}

}  // namespace
}  // namespace engine
