/*
 * Plays the part of an ad network inside the game: load requests wait in a queue, a fill draw
 * answers them, and a loaded ad is shown as an overlay in the scene. The ads carry the loading,
 * loaded and showing flags, while the network changes them as an ad moves from request to answer
 * to display to close. Load answers come from Update, never from inside the request. The queue and
 * the overlay callbacks hold ads weakly, so whoever wants an interstitial's events must keep its
 * shared pointer.
 */
#include "services/offline_ad_network.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "services/game_settings.h"
#include "services/offline_ad_overlay.h"

namespace quillmap {

// ---------------------------------------------------------------------------------------
// Ad objects

void OfflineAd::RequestLoad(const AdRequest& request) {
  if (destroyed_) return;
  OfflineAdNetwork* network = network_.get();
  if (network == nullptr) {
    engine::Log::Warning("OfflineAdNetwork: an ad asked to load after its network went away");
    return;
  }
  if (!request.testDevices.empty()) {
    engine::Log::Info("OfflineAdNetwork: request for {} from {} test device(s)", adUnitId_,
                      request.testDevices.size());
  }
  network->QueueLoad(*this);
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
  adUnitId_ = unitId;
  RequestLoad(request);
}

void RewardBasedVideoAd::Show() {
  OfflineAdNetwork* network = network_.get();
  if (network == nullptr || !IsLoaded() || isShowing()) {
    engine::Log::Warning("OfflineAdNetwork: the rewarded video is not ready to show");
    return;
  }
  network->ShowRewarded(*this);
}

void InterstitialAd::LoadAd(const AdRequest& request) { RequestLoad(request); }

void InterstitialAd::Show() {
  OfflineAdNetwork* network = network_.get();
  if (network == nullptr || destroyed_ || !IsLoaded() || isShowing()) {
    engine::Log::Warning("OfflineAdNetwork: interstitial {} is not ready to show", adUnitId_);
    return;
  }
  network->ShowInterstitial(*this);
}

void InterstitialAd::Destroy() {
  // A queued load is not removed here; FinishLoad finds destroyed_ set and raises no event.
  // showing_ is left alone so that closing the overlay can still clear it.
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
}

// ---------------------------------------------------------------------------------------
// The network

OfflineAdNetwork* OfflineAdNetwork::Initialize(engine::GameObject* host, const std::string& appId) {
  if (host == nullptr) return nullptr;
  // A second call with the same host reuses the component, so queued loads and the rewarded video
  // survive while the id and settings are refreshed.
  OfflineAdNetwork* network = host->GetOrAddComponent<OfflineAdNetwork>();
  network->applicationId_ = appId;
  network->initialized_ = true;
  if (engine::Engine* running = network->engine()) {
    const GameSettings settings = GameSettings::Load(*running);
    network->fillRate = settings.adFillRate;
    network->loadDelaySeconds = settings.adLoadDelaySeconds;
  }
  engine::Log::Info("OfflineAdNetwork: initialised for {} (fill rate {})", appId, network->fillRate);
  return network;
}

void OfflineAdNetwork::Awake() {
  // Without an engine or a seed option the seed is 0, so the fill draws start from the same state
  // in every run.
  const std::uint64_t seed = engine() != nullptr && engine()->options().seed ? *engine()->options().seed : 0;
  fillRandom_.InitState(seed ^ 0xAD5EEDull);
}

const std::shared_ptr<RewardBasedVideoAd>& OfflineAdNetwork::rewardBasedVideo() {
  if (!rewardBasedVideo_) rewardBasedVideo_ = std::make_shared<RewardBasedVideoAd>(this);
  return rewardBasedVideo_;
}

std::shared_ptr<InterstitialAd> OfflineAdNetwork::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<InterstitialAd>(this, unitId);
}

double OfflineAdNetwork::Now() const {
  return engine() != nullptr ? engine()->time().unscaledTimeAsDouble() : 0.0;
}

void OfflineAdNetwork::QueueLoad(OfflineAd& ad) {
  // A second request for an ad already loading just waits for the first one's answer.
  if (ad.loading_) return;
  ad.loading_ = true;
  // Loads are timed on the unscaled clock: asked at 10.0 with a delay of 0.5, the ad is answered
  // in the first Update at 10.5 or later. weak_from_this only works for ads owned by a shared_ptr.
  pending_.push_back(PendingLoad{ad.weak_from_this(), Now() + loadDelaySeconds});
}

bool OfflineAdNetwork::DrawFill() {
  // The two ends skip the generator, so they use up no draw. In between, a rate of 0.25 fills on a
  // draw of 0.1 and not on 0.6.
  if (fillRate >= 1.0f) return true;
  if (fillRate <= 0.0f) return false;
  return fillRandom_.value() < fillRate;
}

void OfflineAdNetwork::FinishLoad(OfflineAd& ad) {
  // Cleared before any handler runs, so a handler that asks for another load is queued and not
  // ignored.
  ad.loading_ = false;
  if (ad.destroyed_) return;
  std::shared_ptr<OfflineAd> keep = ad.shared_from_this();  // a handler may drop the last holder
  if (!DrawFill()) {
    ad.loaded_ = false;
    ad.OnAdFailedToLoad.Invoke(kNoFillMessage);
    return;
  }
  ad.loaded_ = true;
  ad.OnAdLoaded.Invoke();
}

void OfflineAdNetwork::Update() {
  // An overlay taken away without its close button (a scene change) still ends the ad.
  if (!overlay_ && !shownAd_.expired()) OnOverlayClosed(shownAd_);
  const double now = Now();
  std::vector<PendingLoad> due;
  // Due loads leave pending_ before any is answered, because a handler may queue a new load and
  // grow the vector. The stable partition keeps request order: at 10.5, due times 10.4, 10.9, 10.5
  // leave 10.9 waiting and answer 10.4, then 10.5.
  auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                      [now](const PendingLoad& load) { return load.dueAt > now; });
  std::move(notDue, pending_.end(), std::back_inserter(due));
  pending_.erase(notDue, pending_.end());
  for (const PendingLoad& load : due) {
    if (std::shared_ptr<OfflineAd> ad = load.ad.lock()) FinishLoad(*ad);
  }
}

void OfflineAdNetwork::ShowRewarded(RewardBasedVideoAd& ad) {
  if (ShowOverlay(ad, OfflineAdOverlay::Kind::RewardedVideo, rewardedSeconds)) ad.OnAdStarted.Invoke();
}

void OfflineAdNetwork::ShowInterstitial(InterstitialAd& ad) {
  ShowOverlay(ad, OfflineAdOverlay::Kind::Interstitial, interstitialCloseDelaySeconds);
}

// One ad on screen at a time. The overlay of a rewarded video reports the end of its countdown
// (the reward); both report their close button.
bool OfflineAdNetwork::ShowOverlay(OfflineAd& ad, OfflineAdOverlay::Kind kind, float seconds) {
  // Tested before any flag changes, so a refused ad stays loaded and can be shown later.
  if (overlay_) {
    engine::Log::Warning("OfflineAdNetwork: an ad is already on screen");
    return false;
  }
  std::shared_ptr<OfflineAd> keep = ad.shared_from_this();
  const std::weak_ptr<OfflineAd> shown = keep;
  // A load is good for one showing; the ad must be loaded again before the next.
  ad.loaded_ = false;
  ad.showing_ = true;
  shownAd_ = shown;
  ad.OnAdOpening.Invoke();
  const engine::Ref<OfflineAdNetwork> self = this;
  std::function<void()> onFinished;
  if (kind == OfflineAdOverlay::Kind::RewardedVideo) {
    onFinished = [self, shown] { if (self) self->OnOverlayFinished(shown); };
  }
  overlay_ = OfflineAdOverlay::Open(*scene(), kind, seconds, std::move(onFinished),
                                    [self, shown] { if (self) self->OnOverlayClosed(shown); });
  return true;
}

void OfflineAdNetwork::OnOverlayFinished(const std::weak_ptr<OfflineAd>& shown) {
  std::shared_ptr<OfflineAd> ad = shown.lock();
  auto* video = dynamic_cast<RewardBasedVideoAd*>(ad.get());
  // showing_ stays set after the reward, so the close event still follows.
  if (video == nullptr || !video->showing_) return;
  video->OnAdRewarded.Invoke(Reward{"reward", 1});
}

void OfflineAdNetwork::OnOverlayClosed(const std::weak_ptr<OfflineAd>& shown) {
  overlay_ = nullptr;
  // Update passes shownAd_ itself as the argument, so it must be locked before the reset below
  // empties it.
  std::shared_ptr<OfflineAd> ad = shown.lock();
  shownAd_.reset();
  // A second close report for the same showing stops here, so OnAdClosed is raised once at most.
  if (!ad || !ad->showing_) return;
  ad->showing_ = false;
  if (ad->destroyed_) return;
  ad->OnAdClosed.Invoke();
}

void OfflineAdNetwork::OnDestroy() {
  if (OfflineAdOverlay* overlay = overlay_.get()) Destroy(overlay->gameObject());
  pending_.clear();
}

}  // namespace quillmap
