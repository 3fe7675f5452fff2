/*
 * Joins the ad front to the offline ad network: unit ids come in through Load and Show, and the
 * network's events go out as calls on the AdsManager. Awake registers with the manager, subscribes
 * to the shared rewarded video and starts the first loads from the manager's zone table, which
 * must be filled by then. A unit found in interstitialAdDict is an interstitial; Load and Show
 * send other ids to the rewarded video.
 */
#include "services/ads_ad_mob.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "services/ads_manager.h"
#include "services/game_settings.h"

namespace quillmap {
namespace {

// Network events may outlive the adapter (the rewarded object belongs to the network); a
// handler only runs while its adapter is alive.
template <typename... Args, typename Handler>
auto Guarded(AdsAdMob* adapter, Handler handler) {
  // The Ref is asked again at each event; once the adapter is gone it yields null and the event is
  // dropped. Args cannot be deduced from the handler, so callers spell them out, as in
  // Guarded<const Reward&>.
  const engine::Ref<AdsAdMob> alive = adapter;
  return [alive, handler](Args... args) {
    if (AdsAdMob* self = alive.get()) handler(self, args...);
  };
}

}  // namespace

void AdsAdMob::Awake() {
  manager = GetComponent<AdsManager>();
  managerRef_ = manager;
  if (manager != nullptr) manager->AdsPlatformInitialized(this);

  const GameSettings settings = GameSettings::Load(*engine());
  if (appId.empty()) appId = settings.admobApplicationId;
  testDeviceIds_ = settings.testDeviceIds;
  network_ = OfflineAdNetwork::Initialize(gameObject(), appId);

  const std::map<std::string, AdZoneIdType>* zones = nullptr;
  if (manager != nullptr) {
    const auto found = manager->zoneIdDictByAdsPlatform.find(name_);
    if (found != manager->zoneIdDictByAdsPlatform.end()) zones = &found->second;
  }
  if (zones == nullptr) engine::Log::Info("adcolony zoneid not exist!!");

  rewardBasedVideoAd = network_->rewardBasedVideo();
  // Done before the early return, so a rewarded video requested later through Load still reports
  // its events.
  SubscribeRewardedVideo();
  if (zones == nullptr) return;

  bool anyRewarded = false;
  for (const auto& [zoneName, zone] : *zones) {
    if (zone.adType == EAdsType::Interstitial) {
      if (interstitialAdDict.count(zone.zoneId) > 0) continue;  // zones may share a unit
      std::shared_ptr<InterstitialAd> interstitial = MakeInterstitial(zone.zoneId);
      interstitialAdDict[zone.zoneId] = interstitial;
      interstitial->LoadAd(MakeRequest(2));
    } else {
      // One video object serves the rewarded zones, so the last in name order wins: of
      // DoubleMines, HintVideo and RewardVideo, the unit of RewardVideo is loaded. The load waits
      // until after the loop so that it is asked for once.
      rewardedUnitId_ = zone.zoneId;
      anyRewarded = true;
    }
  }
  if (anyRewarded) LoadRewardedVideo(rewardedUnitId_);
}

void AdsAdMob::OnDestroy() {
  // The raw manager pointer may outlive the front, so the call goes through the Ref, which is null
  // once the front is gone.
  if (AdsManager* owner = managerRef_.get(); owner != nullptr && owner == manager) {
    owner->AdsPlatformRemoved(this);
  }
  for (auto& [unit, interstitial] : interstitialAdDict) interstitial->Destroy();
  interstitialAdDict.clear();
}

AdRequest AdsAdMob::MakeRequest(std::size_t testDeviceCount) const {
  AdRequest request;
  // With one id in the settings a count of 2 is cut to 1, which keeps the end iterator inside the
  // vector.
  const std::size_t count = std::min(testDeviceCount, testDeviceIds_.size());
  request.testDevices.assign(testDeviceIds_.begin(), testDeviceIds_.begin() + static_cast<long>(count));
  return request;
}

void AdsAdMob::SubscribeRewardedVideo() {
  RewardBasedVideoAd& video = *rewardBasedVideoAd;
  video.OnAdLoaded.Add(Guarded<>(this, [](AdsAdMob* self) {
    self->HandleLoaded("RewardVideo ad loaded.:", self->rewardBasedVideoAd->adUnitId());
  }));
  video.OnAdFailedToLoad.Add(Guarded<const std::string&>(
      this, [](AdsAdMob* self, const std::string& message) { self->HandleFailedToLoad(message); }));
  video.OnAdOpening.Add(Guarded<>(this, [](AdsAdMob* self) {
    engine::Log::Info("RewardVideo ad opening.");
    if (self->manager != nullptr) self->manager->AdsOpened(self);
  }));
  video.OnAdStarted.Add(
      Guarded<>(this, [](AdsAdMob*) { engine::Log::Info("RewardVideo ad started playing."); }));
  video.OnAdRewarded.Add(Guarded<const Reward&>(this, [](AdsAdMob* self, const Reward& reward) {
    // The amount and type are only logged; the manager hears just Finished.
    engine::Log::Info("User rewarded with: {} {}", reward.Amount, reward.Type);
    if (self->manager != nullptr) self->manager->AdsCallbackhandler(EAdsResult::Finished);
  }));
  video.OnAdLeavingApplication.Add(
      Guarded<>(this, [](AdsAdMob*) { engine::Log::Info("RewardVideo ad LeavingApplication."); }));
  video.OnAdClosed.Add(Guarded<>(this, [](AdsAdMob* self) { self->HandleRewardedClosed(); }));
}

// Subscribes before returning, so the handlers are in place when the caller starts the load. They
// capture unitId by value, because the string passed in may be gone by the time they run.
std::shared_ptr<InterstitialAd> AdsAdMob::MakeInterstitial(const std::string& unitId) {
  std::shared_ptr<InterstitialAd> interstitial = network_->CreateInterstitial(unitId);
  interstitial->OnAdLoaded.Add(Guarded<>(this, [unitId](AdsAdMob* self) {
    self->HandleLoaded("InterstitialAd ad loaded.", unitId);
  }));
  interstitial->OnAdFailedToLoad.Add(Guarded<const std::string&>(
      this, [](AdsAdMob* self, const std::string& message) { self->HandleFailedToLoad(message); }));
  interstitial->OnAdOpening.Add(Guarded<>(this, [](AdsAdMob* self) {
    engine::Log::Info("RewardVideo ad opening.");
    if (self->manager != nullptr) self->manager->AdsOpened(self);
  }));
  interstitial->OnAdClosed.Add(
      Guarded<>(this, [unitId](AdsAdMob* self) { self->HandleInterstitialClosed(unitId); }));
  interstitial->OnAdLeavingApplication.Add(
      Guarded<>(this, [](AdsAdMob*) { engine::Log::Info("RewardVideo ad LeavingApplication."); }));
  return interstitial;
}

void AdsAdMob::LoadRewardedVideo(const std::string& unitId) {
  rewardBasedVideoAd->LoadAd(MakeRequest(1), unitId);
}

void AdsAdMob::HandleLoaded(const std::string& kind, const std::string& unitId) {
  engine::Log::Info(kind + unitId);
  if (manager != nullptr) manager->AdsLoadComplete(this);
}

// Serves the rewarded video and the interstitials alike. No retry starts here; another attempt
// needs a new load request.
void AdsAdMob::HandleFailedToLoad(const std::string& message) {
  engine::Log::Info("RewardVideo Failed to load: " + message);
  if (manager != nullptr) manager->AdsLoadFail(this);
}

void AdsAdMob::HandleRewardedClosed() {
  engine::Log::Info("RewardVideo ad did closed.");
  // Goes first so that isAdOnScreen no longer counts this ad when the result is posted. The
  // Skipped below is sent whether or not a reward came before.
  if (manager != nullptr) manager->AdsClosed(this);
  LoadRewardedVideo(rewardBasedVideoAd->adUnitId());
  if (manager != nullptr) manager->AdsCallbackhandler(EAdsResult::Skipped);
}

void AdsAdMob::HandleInterstitialClosed(const std::string& unitId) {
  engine::Log::Info("############# Interstitial ad did closed.");
  engine::Log::Info("Interstitial ad zoneid is " + unitId);
  if (manager != nullptr) manager->AdsClosed(this);
  if (auto found = interstitialAdDict.find(unitId); found != interstitialAdDict.end()) {
    found->second->Destroy();
    interstitialAdDict.erase(found);
  }
  // An interstitial serves one showing: a new object with its own subscriptions takes the closed
  // one's place under the same unit.
  std::shared_ptr<InterstitialAd> fresh = MakeInterstitial(unitId);
  interstitialAdDict[unitId] = fresh;
  fresh->LoadAd(MakeRequest(2));
  if (manager != nullptr) manager->AdsCallbackhandler(EAdsResult::Skipped);
}

// Always false, so AdsManager::IsReady does not pick this platform for an empty zone or one
// missing from the table.
bool AdsAdMob::IsReady() {
  engine::Log::Warning("AdMob not support this method [IsReady()]. you must use zoneId!!");
  return false;
}

// For a rewarded video zoneId is not looked at, since one object serves them all. An interstitial
// unit that is not in the dictionary is not ready.
bool AdsAdMob::IsReady(const std::string& zoneId, EAdsType adType) {
  engine::Log::Info("AdsAbmob Ad IsReady()");
  if (adType == EAdsType::RewardedVideo) return rewardBasedVideoAd && rewardBasedVideoAd->IsLoaded();
  const auto found = interstitialAdDict.find(zoneId);
  if (adType != EAdsType::Interstitial || found == interstitialAdDict.end()) return false;
  const bool ready = found->second->IsLoaded();
  engine::Log::Info("AdsAbmob Ad IsReady return {}", ready);
  return ready;
}

void AdsAdMob::Show() {
  engine::Log::Warning("AdMob not support this method [Show()]. you must use zoneId!!");
}

void AdsAdMob::Show(const std::string& zoneId) {
  engine::Log::Info("AdsAbmob Show() :" + zoneId);
  if (auto found = interstitialAdDict.find(zoneId); found != interstitialAdDict.end()) {
    engine::Log::Info("AdsAbmob interstitialAd - Show() :" + zoneId);
    // This copy keeps the interstitial alive through Show, even if a close during the call takes
    // it out of the dictionary.
    std::shared_ptr<InterstitialAd> interstitial = found->second;
    interstitial->Show();
    return;
  }
  engine::Log::Info("AdsAbmob rewardBasedVideoAd - Show({}::Mediation{}", zoneId,
                    rewardBasedVideoAd->MediationAdapterClassName());
  rewardBasedVideoAd->Show();
}

void AdsAdMob::Load(const std::string& zoneId) {
  if (auto found = interstitialAdDict.find(zoneId); found != interstitialAdDict.end()) {
    found->second->LoadAd(MakeRequest(2));
    return;
  }
  LoadRewardedVideo(zoneId);
}

}  // namespace quillmap
