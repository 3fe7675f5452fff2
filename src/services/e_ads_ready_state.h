#pragma once

#include <cstdint>

namespace quillmap {

// Only Ready and NotReady ever travel on the bus; the others name states a platform may be in.
enum class EAdsReadyState : std::int32_t {
  NotInitialized = -1,
  Ready = 0,
  NotReady = 1,
  Loading = 2,
  Limited = 3,
};

}  // namespace quillmap
