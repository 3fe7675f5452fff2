#pragma once
// The ad network the game talks to on machines without one: the rewarded video and
// interstitial objects with the events the AdMob adapter listens to, working offline.
//
// A load finishes after a short delay (real time) and fills with the settings' fill rate
// (always at 1, never at 0). Showing a loaded ad opens a full-screen overlay: a rewarded video
// counts down and grants its reward when the countdown ends, and is closed by its close
// button (before or after the reward); an interstitial offers its close button after a while.
// Events are raised from the network's own Update or from the overlay's button, always on the
// main thread and never inside the call that asked for the load or the show.
//
//   auto* network = OfflineAdNetwork::Initialize(gameObject(), appId);
//   auto video = network->rewardBasedVideo();
//   video->OnAdRewarded.Add([](const Reward& reward) { ... });
//   video->LoadAd(AdRequest{}, unitId);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "services/offline_ad_overlay.h"
#include "ui/event_delegate.h"

namespace quillmap {

class OfflineAdNetwork;

// What a load asks for; the offline network only keeps the test devices for the log.
struct AdRequest {
  std::vector<std::string> testDevices;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

// What both ad formats share: their unit, their loaded state and the common events.
class OfflineAd : public std::enable_shared_from_this<OfflineAd> {
 public:
  virtual ~OfflineAd() = default;

  ui::UIEvent<> OnAdLoaded;
  ui::UIEvent<const std::string&> OnAdFailedToLoad;  // the network's message
  ui::UIEvent<> OnAdOpening;
  ui::UIEvent<> OnAdClosed;
  ui::UIEvent<> OnAdLeavingApplication;

  bool IsLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }
  bool isShowing() const { return showing_; }
  const std::string& adUnitId() const { return adUnitId_; }

 protected:
  explicit OfflineAd(OfflineAdNetwork* network) : network_(network) {}
  void RequestLoad(const AdRequest& request);
  engine::Ref<OfflineAdNetwork> network_;
  std::string adUnitId_;

 private:
  friend class OfflineAdNetwork;
  friend class InterstitialAd;
  bool loaded_ = false;
  bool loading_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

class RewardBasedVideoAd : public OfflineAd {
 public:
  explicit RewardBasedVideoAd(OfflineAdNetwork* network) : OfflineAd(network) {}

  ui::UIEvent<> OnAdStarted;
  ui::UIEvent<const Reward&> OnAdRewarded;

  void LoadAd(const AdRequest& request, const std::string& unitId);
  // Nothing happens (but a warning) unless an ad is loaded.
  void Show();
  std::string MediationAdapterClassName() const { return "OfflineAdNetwork"; }
};

class InterstitialAd : public OfflineAd {
 public:
  InterstitialAd(OfflineAdNetwork* network, std::string unitId) : OfflineAd(network) {
    adUnitId_ = std::move(unitId);
  }

  void LoadAd(const AdRequest& request);
  void Show();
  // After this the object raises no events and loads nothing.
  void Destroy();
};

class OfflineAdNetwork : public engine::Component {
 public:
  static constexpr float kRewardedSeconds = 5.0f;
  static constexpr float kInterstitialCloseDelaySeconds = 2.0f;
  static constexpr const char* kNoFillMessage = "No fill";

  // The network on that object (added when missing), initialised with the application id:
  // the fill rate and load delay come from the game's settings.
  static OfflineAdNetwork* Initialize(engine::GameObject* host, const std::string& appId);

  // Between 0 (no ad ever fills) and 1 (every load fills).
  float fillRate = 1.0f;
  // Real seconds between a load request and its answer.
  float loadDelaySeconds = 0.5f;
  float rewardedSeconds = kRewardedSeconds;
  float interstitialCloseDelaySeconds = kInterstitialCloseDelaySeconds;

  const std::string& applicationId() const { return applicationId_; }
  bool isInitialized() const { return initialized_; }

  // The network's one rewarded video object.
  const std::shared_ptr<RewardBasedVideoAd>& rewardBasedVideo();
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);

  // The overlay of the ad being shown, or nullptr.
  OfflineAdOverlay* currentOverlay() const { return overlay_.get(); }
  int pendingLoadCount() const { return static_cast<int>(pending_.size()); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class OfflineAd;
  friend class RewardBasedVideoAd;
  friend class InterstitialAd;

  struct PendingLoad {
    std::weak_ptr<OfflineAd> ad;
    double dueAt = 0;
  };

  void QueueLoad(OfflineAd& ad);
  void FinishLoad(OfflineAd& ad);
  bool DrawFill();
  void ShowRewarded(RewardBasedVideoAd& ad);
  void ShowInterstitial(InterstitialAd& ad);
  // Opens the overlay of a loaded ad; false when another ad is on screen.
  bool ShowOverlay(OfflineAd& ad, OfflineAdOverlay::Kind kind, float seconds);
  void OnOverlayFinished(const std::weak_ptr<OfflineAd>& ad);
  void OnOverlayClosed(const std::weak_ptr<OfflineAd>& ad);
  double Now() const;

  std::string applicationId_;
  bool initialized_ = false;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo_;
  std::vector<PendingLoad> pending_;
  engine::Ref<OfflineAdOverlay> overlay_;
  std::weak_ptr<OfflineAd> shownAd_;
  // Its own generator, so ads never shift the game's own random draws (mine placement).
  engine::Random fillRandom_;
};

}  // namespace quillmap
