/*
 * Tells an ad platform which kind of ad is meant.
 */
#pragma once

#include <cstdint>

namespace quillmap {

enum class EAdsType : std::int32_t {
  Interstitial = 0,
  RewardedVideo = 1,
};

}  // namespace quillmap
