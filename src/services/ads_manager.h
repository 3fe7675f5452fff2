#pragma once
// The ad front the board talks to. It keeps the table of ad zones (game-side names such as
// "RewardVideo") per ad platform, asks the platforms in priority order whether a zone is
// ready, forwards load and show requests, and turns the platforms' callbacks into two bus
// messages:
//   "AdsManager_Ads_RequestFinished"  a load ended; "state" (EAdsReadyState Ready or NotReady)
//                                     and "zoneId" (the zone of the last request), after 0.1 s
//   "AdsManager_Ads_WatchFinished"    a shown ad rewarded or closed; "result" (EAdsResult) and
//                                     "zoneId", on the next frame
// A watched rewarded video sends Finished and then Skipped (when it is closed); one closed
// early sends only Skipped. One front per run: it survives scene changes and a copy brought in
// by a later scene removes itself.
//
// While a full-screen ad is open the game underneath is covered, as an app behind a phone's
// full-screen ad is paused: isAdOnScreen() tells the game so, from the ad's opening to its close.

#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "services/ad_zone_id_type.h"
#include "services/e_ads_ready_state.h"
#include "services/e_ads_result.h"
#include "services/e_ads_type.h"
#include "services/i_ads_platform.h"

namespace quillmap {

class AdsManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdsManager";
  static constexpr const char* kAdmob = "admob";
  static constexpr double kRequestFinishedDelay = 0.1;

  // The zones the game asks for.
  inline static const std::string RewardVideo = "RewardVideo";
  inline static const std::string HintVideo = "HintVideo";
  inline static const std::string DoubleMines = "DoubleMines";
  inline static const std::string RetryVideo = "RetryVideo";

  // The one front: found in the scene, or made on a persistent object "AdsManager".
  static AdsManager* Instance();
  // The front if one exists; never makes one (for questions asked every frame).
  static AdsManager* Existing();

  std::vector<std::string> priority{kAdmob};
  std::map<std::string, IAdsPlatform*> adsPlatformDict;
  std::map<std::string, IAdsPlatform*> loadedAdsDict;
  IAdsPlatform* readyAdsPlatform = nullptr;
  std::string currentZoneId;
  std::map<std::string, std::map<std::string, AdZoneIdType>> zoneIdDictByAdsPlatform;
  // The board's restart counter for the retry interstitial.
  int interstialAdShowCount = 0;

  bool IsReady(const std::string& zoneId);
  void LoadAd(const std::string& zoneId);
  void ShowAds(const std::string& zoneId);
  void ShowAds();

  // Called by the platforms.
  void AdsPlatformInitialized(IAdsPlatform* platform);
  void AdsLoadComplete(IAdsPlatform* platform);
  void AdsLoadFail(IAdsPlatform* platform);
  void AdsCallbackhandler(EAdsResult result);
  // A platform going away is forgotten, so nothing calls into it afterwards.
  void AdsPlatformRemoved(IAdsPlatform* platform);
  // A platform's full-screen ad opened or closed.
  void AdsOpened(IAdsPlatform* platform);
  void AdsClosed(IAdsPlatform* platform);
  // An ad covers the game, from its opening to its close.
  bool isAdOnScreen() const { return adOnScreen_ != nullptr; }

  // The zone's entry on a platform, or nullptr.
  const AdZoneIdType* FindZone(const std::string& platformName, const std::string& zoneId) const;
  bool isDuplicate() const { return duplicate_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildZoneTable();
  void PostRequestFinished(EAdsReadyState state);

  bool duplicate_ = false;
  IAdsPlatform* adOnScreen_ = nullptr;  // the platform whose ad is open
  // The one instance. (The name of old, "__instance", is reserved in C++.)
  inline static engine::Ref<AdsManager> _instance;
};

}  // namespace quillmap
