#include "logic/seeded_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmap::logic {
namespace {

// A seed must lay out the same board on every platform, so the sequence is pinned to the
// published splitmix64 outputs for seed 0.
TEST(SeededRandom, FollowsTheReferenceSequence) {
  SeededRandom random(0);
  EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(random.Next(), 0x06C45D188009454Full);
}

TEST(SeededRandom, BelowStaysInRangeAndReachesEveryValue) {
  SeededRandom random(7);
  for (int bound : {1, 2, 3, 7, 1000}) {
    std::vector<int> seen(bound, 0);
    for (int i = 0; i < bound * 50; ++i) {
      const int value = random.Below(bound);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, bound);
      ++seen[value];
    }
    for (int count : seen) EXPECT_GT(count, 0) << "bound " << bound;
  }
}

}  // namespace
}  // namespace quillmap::logic
