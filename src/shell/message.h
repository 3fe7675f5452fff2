#pragma once
// The names of every message the game posts on the bus.

#include <string>

namespace quillmap {

struct Message {
  // A shown ad ended. Payload: "result" (EAdsResult), "zoneId" (std::string).
  inline static const std::string AdsManager_Ads_WatchFinished = "AdsManager_Ads_WatchFinished";
  // A requested ad loaded or failed to. Payload: "state" (EAdsReadyState), "zoneId" (std::string).
  inline static const std::string AdsManager_Ads_RequestFinished = "AdsManager_Ads_RequestFinished";
};

}  // namespace quillmap
