#pragma once

#include <cstdint>

namespace quillmap {

// Finished: the player earned the reward. Skipped: the ad was closed (also after a reward).
enum class EAdsResult : std::int32_t {
  Finished = 0,
  Skipped = 1,
  Failed = 2,
};

}  // namespace quillmap
