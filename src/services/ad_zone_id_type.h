#pragma once
// Where one game-side ad zone ("RewardVideo") lives on one ad platform: its ad unit and kind.

#include <string>
#include <utility>

#include "services/e_ads_type.h"

namespace quillmap {

struct AdZoneIdType {
  std::string zoneId;  // the platform's ad unit id
  EAdsType adType = EAdsType::RewardedVideo;

  AdZoneIdType() = default;
  AdZoneIdType(std::string unitId, EAdsType type) : zoneId(std::move(unitId)), adType(type) {}
};

}  // namespace quillmap
