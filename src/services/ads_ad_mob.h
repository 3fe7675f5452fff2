#pragma once
// The AdMob platform of the ad front, on the offline ad network: one rewarded video object for
// every rewarded zone, one interstitial object per interstitial unit. It turns the network's
// events into the front's load and watch callbacks, and reloads an ad as soon as it closes.

#include <map>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "services/i_ads_platform.h"
#include "services/offline_ad_network.h"

namespace quillmap {

class AdsAdMob : public engine::Component, public IAdsPlatform {
 public:
  std::string appId;
  AdsManager* manager = nullptr;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideoAd;
  std::map<std::string, std::shared_ptr<InterstitialAd>> interstitialAdDict;

  const std::string& Name() const override { return name_; }
  bool IsReady() override;
  bool IsReady(const std::string& zoneId, EAdsType adType) override;
  void Show() override;
  void Show(const std::string& zoneId) override;
  void Load(const std::string& zoneId) override;
  void SetAdsManager(AdsManager* owner) override { manager = owner; }

  OfflineAdNetwork* network() const { return network_.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SubscribeRewardedVideo();
  std::shared_ptr<InterstitialAd> MakeInterstitial(const std::string& unitId);
  void LoadRewardedVideo(const std::string& unitId);
  AdRequest MakeRequest(std::size_t testDeviceCount) const;

  void HandleLoaded(const std::string& kind, const std::string& unitId);
  void HandleFailedToLoad(const std::string& message);
  void HandleRewardedClosed();
  void HandleInterstitialClosed(const std::string& unitId);

  std::string name_ = "admob";
  // The front may be taken down before this adapter hears of its own end.
  engine::Ref<AdsManager> managerRef_;
  std::string rewardedUnitId_;
  std::vector<std::string> testDeviceIds_;
  engine::Ref<OfflineAdNetwork> network_;
};

}  // namespace quillmap
