#pragma once
// One ad platform as the ad front sees it. Zone ids handed to a platform are its own ad unit
// ids; the front keeps the game-side zone names.

#include <string>

#include "services/e_ads_type.h"

namespace quillmap {

class AdsManager;

class IAdsPlatform {
 public:
  virtual ~IAdsPlatform() = default;

  virtual const std::string& Name() const = 0;
  virtual bool IsReady() = 0;
  virtual bool IsReady(const std::string& zoneId, EAdsType adType) = 0;
  virtual void Show() = 0;
  virtual void Show(const std::string& zoneId) = 0;
  virtual void Load(const std::string& zoneId) = 0;
  virtual void SetAdsManager(AdsManager* manager) = 0;
};

}  // namespace quillmap
