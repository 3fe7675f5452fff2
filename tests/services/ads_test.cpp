// The ad front on the offline network: start-up loads by fill rate, the event sequences of a
// watched, an abandoned and an interstitial ad as they reach the bus, and the front's corners.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "services/ads_ad_mob.h"
#include "services/ads_manager.h"
#include "services/game_settings.h"
#include "services/offline_ad_network.h"
#include "services/offline_ad_overlay.h"
#include "shell/message.h"
#include "shell/notification_center.h"
#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_button.h"
#include "ui/ui_camera.h"
#include "ui/ui_root.h"
#include "ui/ui_label.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

// Runs the ad front on the offline network and compares what reaches the notification bus with
// exact sequences. A recorder component plays the board's part: it turns request and watch
// messages into Seen values in order of arrival, so a whole run compares with ==. Tests step the
// harness past a load delay or a countdown, then take what has arrived since the last look. Bus,
// recorder and front live in one scene, except where a test removes the bus or reloads the scene.
// The last tests cover the settings that supply the fill rate and the ad units.
struct Seen {
  std::string message;
  int value;  // "state" or "result" as a number
  std::string zoneId;
  bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print readable messages. It stays in the namespace of Seen because
// GoogleTest finds it through argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.message << "(" << seen.value << ", \"" << seen.zoneId << "\")";
}

const std::string kRequest = Message::AdsManager_Ads_RequestFinished;
const std::string kWatch = Message::AdsManager_Ads_WatchFinished;
// Both enums are flattened to int so that one field can hold either. The message beside the number
// tells which enum it belongs to.
constexpr int kReady = static_cast<int>(EAdsReadyState::Ready);
constexpr int kNotReady = static_cast<int>(EAdsReadyState::NotReady);
constexpr int kFinished = static_cast<int>(EAdsResult::Finished);
constexpr int kSkipped = static_cast<int>(EAdsResult::Skipped);

class AdRecorder : public engine::Component {
 public:
  std::vector<Seen> seen;

  void OnMessage(Notification& notification) {
    const UserInfo& info = notification.userInfo;
    // Stays -99 when a notification carries neither key, so such a message matches no expected
    // value. A value of the wrong type, or a missing "zoneId", throws instead.
    int value = -99;
    if (auto state = info.find("state"); state != info.end()) {
      value = static_cast<int>(std::any_cast<EAdsReadyState>(state->second));
    }
    if (auto result = info.find("result"); result != info.end()) {
      value = static_cast<int>(std::any_cast<EAdsResult>(result->second));
    }
    seen.push_back({notification.message, value, std::any_cast<std::string>(info.at("zoneId"))});
  }
  // Hands over the list and leaves it empty, so the next check sees just what came after this
  // call. Tests also call it bare to throw away the start-up answers.
  std::vector<Seen> Take() { return std::exchange(seen, {}); }
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Localization::Load();
    ui::Localization::SetLanguage("English");
    bus = h.scene().CreateGameObject("NotificationCenter")->AddComponent<NotificationCenter>();
    recorder = h.scene().CreateGameObject("Board")->AddComponent<AdRecorder>();
    // One handler serves both messages, so requests and watch results land in a single list with
    // their relative order kept.
    bus->AddObserver(recorder, &AdRecorder::OnMessage, kRequest);
    bus->AddObserver(recorder, &AdRecorder::OnMessage, kWatch);
  }

  AdsManager* StartAds(float fillRate) {
    // The fill rate is written before Instance() creates the front, because the two start-up loads
    // begin with it. Tests that change the rate later set it on the network itself.
    h.engine().settings().SetFloat(GameSettings::kFillRateOverrideKey, fillRate);
    AdsManager* ads = AdsManager::Instance();
    h.StepSeconds(1.0);  // both start-up loads answered and posted
    return ads;
  }

  OfflineAdNetwork* Network(AdsManager* ads) { return ads->GetComponent<OfflineAdNetwork>(); }

  SceneHarness h;
  NotificationCenter* bus = nullptr;
  AdRecorder* recorder = nullptr;
};

TEST(AdsStartUpTest, LoadsFillByTheFillRate) {
  struct Case {
    float fillRate;
    int state;
    bool ready;
  };
  for (const Case& c : {Case{1.0f, kReady, true}, Case{0.0f, kNotReady, false}}) {
    SCOPED_TRACE(c.fillRate);
    // A harness of its own for each pass gives each fill rate a newly created front.
    SceneHarness local;
    auto* localBus = local.scene().CreateGameObject("Bus")->AddComponent<NotificationCenter>();
    auto* localRecorder = local.scene().CreateGameObject("Board")->AddComponent<AdRecorder>();
    localBus->AddObserver(localRecorder, &AdRecorder::OnMessage, kRequest);
    local.engine().settings().SetFloat(GameSettings::kFillRateOverrideKey, c.fillRate);

    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject()->name(), "AdsManager");
    EXPECT_TRUE(ads->gameObject()->dontDestroyOnLoad());
    {
      engine::Log::Capture capture;
      // This refused question leaves no zone behind: the start-up answers below still carry an
      // empty zoneId.
      EXPECT_FALSE(ads->IsReady(AdsManager::RewardVideo));  // nothing has answered yet
      EXPECT_TRUE(capture.Contains("not exist platform name : admob"));
    }
    // Nothing at 0.45 s and both answers by 0.95 s brackets the load delay. StartAds relies on
    // this when it waits a full second.
    local.StepSeconds(0.45);
    EXPECT_TRUE(localRecorder->seen.empty()) << "loads answer after their delay";
    local.StepSeconds(0.5);
    // The rewarded video and the retry interstitial, both before any zone was asked for.
    const std::vector<Seen> expected{{kRequest, c.state, ""}, {kRequest, c.state, ""}};
    EXPECT_EQ(localRecorder->seen, expected);
    EXPECT_EQ(ads->IsReady(AdsManager::RewardVideo), c.ready);
    EXPECT_EQ(ads->IsReady(AdsManager::RetryVideo), c.ready);
    // The platform enters this table when its loads succeed; with a fill rate of 0 it stays out,
    // and no zone is ready.
    EXPECT_EQ(ads->loadedAdsDict.count("admob"), c.ready ? 1u : 0u);
  }
}

TEST_F(AdsTest, ZoneTableComesFromTheSettings) {
  AdsManager* ads = StartAds(1.0f);
  const GameSettings settings = GameSettings::Load(h.engine());
  struct Row {
    const std::string& zone;
    EAdsType type;
  };
  for (const Row& row : {Row{AdsManager::RewardVideo, EAdsType::RewardedVideo},
                         Row{AdsManager::HintVideo, EAdsType::RewardedVideo},
                         Row{AdsManager::DoubleMines, EAdsType::RewardedVideo},
                         Row{AdsManager::RetryVideo, EAdsType::Interstitial}}) {
    const AdZoneIdType* zone = ads->FindZone("admob", row.zone);
    ASSERT_NE(zone, nullptr) << row.zone;
    EXPECT_EQ(zone->adType, row.type);
    EXPECT_EQ(zone->zoneId, settings.AdUnitId(row.zone));
    EXPECT_FALSE(zone->zoneId.empty());
  }
  // Two zones share one ad unit, so a video loaded for either serves both.
  EXPECT_EQ(ads->FindZone("admob", "RewardVideo")->zoneId, ads->FindZone("admob", "HintVideo")->zoneId);
  EXPECT_FALSE(settings.admobApplicationId.empty());
  EXPECT_EQ(Network(ads)->applicationId(), settings.admobApplicationId);
  EXPECT_EQ(ads->interstialAdShowCount, 0);
}

// Watching a rewarded zone: what reaches the bus depends on when the player closes it.
TEST_F(AdsTest, RewardedVideoSequencesOnTheBus) {
  struct Case {
    const char* name;
    const std::string& zone;
    double closeAfter;  // seconds after the show
    std::vector<int> results;
  };
  // The reward falls at 5 s and closing posts Skipped in either case. Closing at 5.5 s therefore
  // gives Finished, then Skipped, while closing at 2 s gives Skipped alone. A listener must not
  // let the later Skipped take back a reward.
  const Case cases[] = {
      {"watched to the end", AdsManager::RewardVideo, 5.5, {kFinished, kSkipped}},
      {"hint watched", AdsManager::HintVideo, 6.0, {kFinished, kSkipped}},
      {"closed early", AdsManager::RewardVideo, 2.0, {kSkipped}},
      {"closed at once", AdsManager::HintVideo, 0.0, {kSkipped}},
  };
  AdsManager* ads = StartAds(1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->Take();
    ASSERT_TRUE(ads->IsReady(c.zone));
    ads->ShowAds(c.zone);
    OfflineAdOverlay* overlay = Network(ads)->currentOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), OfflineAdOverlay::Kind::RewardedVideo);
    EXPECT_TRUE(overlay->canClose()) << "a rewarded video can be left at any time";
    EXPECT_FALSE(ads->IsReady(c.zone)) << "a shown ad is used up";
    EXPECT_TRUE(ads->isAdOnScreen());
    h.StepSeconds(c.closeAfter);
    // The game stays covered after the reward, until the player closes the video.
    EXPECT_TRUE(ads->isAdOnScreen());
    // The close button, as the player presses it.
    overlay->closeButton->GetComponent<ui::UIButton>()->OnClick();
    // The cover is lifted within the close itself, before a frame is stepped; the message takes
    // the steps that follow to reach the recorder.
    EXPECT_FALSE(ads->isAdOnScreen()) << "the closed video still covers the game";
    h.Step(2);
    std::vector<Seen> expected;
    for (int result : c.results) expected.push_back({kWatch, result, c.zone});
    EXPECT_EQ(recorder->Take(), expected);
    EXPECT_EQ(Network(ads)->currentOverlay(), nullptr);
    // The closed video loads again at once; its answer carries the zone of the last request.
    h.StepSeconds(0.7);
    EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kRequest, kReady, c.zone}}));
    EXPECT_TRUE(ads->IsReady(c.zone));
  }
}

TEST_F(AdsTest, RewardArrivesWhenTheCountdownEnds) {
  AdsManager* ads = StartAds(1.0f);
  recorder->Take();
  ASSERT_TRUE(ads->IsReady(AdsManager::RewardVideo));
  ads->ShowAds(AdsManager::RewardVideo);
  OfflineAdOverlay* overlay = Network(ads)->currentOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->secondsLeft(), 5);
  EXPECT_EQ(overlay->countdownLabel->text(), "Video ends in 5");
  h.StepSeconds(1.0);
  EXPECT_EQ(overlay->countdownLabel->text(), "Video ends in 4");
  // The countdown now stands at 4.9 s and no reward may have come. The next 0.2 s passes the 5 s
  // mark, and the extra step gives the posted message a frame to arrive.
  h.StepSeconds(3.9);
  EXPECT_TRUE(recorder->seen.empty());
  EXPECT_FALSE(overlay->isFinished());
  h.StepSeconds(0.2);
  h.Step();
  EXPECT_TRUE(overlay->isFinished());
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kWatch, kFinished, AdsManager::RewardVideo}}));
  // At about 8 s there is still a single reward and the same overlay, so running past the end
  // neither repeats the message nor closes the ad.
  h.StepSeconds(3.0);
  EXPECT_TRUE(recorder->seen.empty()) << "the reward comes once; the overlay waits to be closed";
  EXPECT_EQ(Network(ads)->currentOverlay(), overlay);
}

// With a real UI: the overlay takes every touch, and a tap on its close button closes the ad.
TEST_F(AdsTest, OverlaySwallowsTouchesAndClosesByItsButton) {
  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  engine::GameObject* cameraObject = h.scene().CreateGameObject("UI Camera");
  cameraObject->SetLayer(uiLayer);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The camera sees just the UI layer, so the root has to be on that layer too for its widgets to
  // be hit by touches.
  camera->cullingMask = 1 << uiLayer;
  cameraObject->AddComponent<ui::UICamera>();
  engine::GameObject* root = h.scene().CreateGameObject("UI Root");
  root->SetLayer(uiLayer);
  root->AddComponent<ui::UIRoot>();
  AdsManager* ads = StartAds(1.0f);
  recorder->Take();
  // A baseline: the corner is free before the ad, so the later hit there must come from the
  // overlay.
  EXPECT_FALSE(ui::UICamera::IsOverUI({5, 5, 0}));

  ASSERT_TRUE(ads->IsReady(AdsManager::RewardVideo));
  ads->ShowAds(AdsManager::RewardVideo);
  h.Step();
  EXPECT_TRUE(ui::UICamera::IsOverUI({5, 5, 0})) << "the board cannot be touched under an ad";
  EXPECT_TRUE(ui::UICamera::IsOverUI({1275, 795, 0}));
  h.Tap(100, 700);  // the dimmed screen: nothing happens
  h.Step(2);
  EXPECT_NE(Network(ads)->currentOverlay(), nullptr);
  // The close button sits under the video area, 260 units below the centre.
  h.Tap(640, 400 - 260);
  h.Step(2);
  EXPECT_EQ(Network(ads)->currentOverlay(), nullptr);
  // The tap came long before the countdown's end, so there is a Skipped and no reward.
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kWatch, kSkipped, AdsManager::RewardVideo}}));
}

TEST_F(AdsTest, InterstitialClosesAfterTwoSecondsAndReloads) {
  AdsManager* ads = StartAds(1.0f);
  ads->interstialAdShowCount = 3;
  recorder->Take();
  auto* admob = ads->GetComponent<AdsAdMob>();
  const std::string unit = ads->FindZone("admob", AdsManager::RetryVideo)->zoneId;
  // Holding the old ad keeps its memory in use. The new object cannot get the same address, so the
  // pointer comparison further down is meaningful.
  const std::shared_ptr<InterstitialAd> first = admob->interstitialAdDict.at(unit);

  ASSERT_TRUE(ads->IsReady(AdsManager::RetryVideo));
  ads->ShowAds(AdsManager::RetryVideo);
  OfflineAdOverlay* overlay = Network(ads)->currentOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->kind(), OfflineAdOverlay::Kind::Interstitial);
  EXPECT_FALSE(overlay->canClose());
  EXPECT_TRUE(ads->isAdOnScreen());
  // Checks at 1.9 s and 2.1 s bracket the two seconds during which the interstitial refuses to
  // close.
  h.StepSeconds(1.9);
  EXPECT_FALSE(overlay->canClose());
  h.StepSeconds(0.2);
  EXPECT_TRUE(overlay->canClose());
  overlay->Close();
  EXPECT_FALSE(ads->isAdOnScreen());
  h.Step(2);
  // An interstitial gives no reward, so closing it after its full time still posts Skipped and no
  // Finished.
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kWatch, kSkipped, AdsManager::RetryVideo}}));
  // A fresh object for the same unit, loading already.
  ASSERT_EQ(admob->interstitialAdDict.count(unit), 1u);
  EXPECT_NE(admob->interstitialAdDict.at(unit), first);
  h.StepSeconds(0.7);
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kRequest, kReady, AdsManager::RetryVideo}}));
  EXPECT_TRUE(ads->IsReady(AdsManager::RetryVideo));
}

TEST_F(AdsTest, FailedInterstitialLoadMakesEveryZoneUnready) {
  AdsManager* ads = StartAds(1.0f);
  ASSERT_TRUE(ads->IsReady(AdsManager::RewardVideo));
  recorder->Take();
  Network(ads)->fillRate = 0.0f;
  // Readiness is kept for the platform as a whole, on top of the state of the single ads. One
  // failed load takes "admob" out for every zone, even with a rewarded video in hand, and the next
  // successful load brings it back.
  ads->LoadAd(AdsManager::RetryVideo);
  h.StepSeconds(0.7);
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kRequest, kNotReady, AdsManager::RetryVideo}}));
  // The rewarded video is still loaded, but the platform no longer counts as loaded.
  EXPECT_TRUE(ads->GetComponent<AdsAdMob>()->rewardBasedVideoAd->IsLoaded());
  EXPECT_FALSE(ads->IsReady(AdsManager::RewardVideo));
  Network(ads)->fillRate = 1.0f;
  ads->LoadAd(AdsManager::HintVideo);
  h.StepSeconds(0.7);
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kRequest, kReady, AdsManager::HintVideo}}));
  EXPECT_TRUE(ads->IsReady(AdsManager::RewardVideo));
}

TEST_F(AdsTest, ShowWithoutAReadyPlatformDoesNothing) {
  AdsManager* ads = StartAds(0.0f);
  recorder->Take();
  EXPECT_FALSE(ads->IsReady(AdsManager::RewardVideo));
  engine::Log::Capture capture;
  ads->ShowAds(AdsManager::RewardVideo);
  EXPECT_TRUE(capture.Contains("AdPlatformNotReady"));
  EXPECT_EQ(Network(ads)->currentOverlay(), nullptr);
  EXPECT_FALSE(ads->isAdOnScreen()) << "an ad that never showed stops the game";
  // Longer than the 5 s countdown, so a video running unseen would have posted its reward by now.
  h.StepSeconds(6.0);
  EXPECT_TRUE(recorder->seen.empty());
}

TEST_F(AdsTest, ASecondFrontRemovesItself) {
  AdsManager* ads = StartAds(1.0f);
  auto* copy = h.scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
  // The copy knows at once that it is the second one and adds no ad component of its own; its
  // object is gone after the next step.
  EXPECT_TRUE(copy->isDuplicate());
  EXPECT_EQ(copy->GetComponent<AdsAdMob>(), nullptr);
  h.Step();
  EXPECT_EQ(AdsManager::Instance(), ads);
  EXPECT_EQ(h.scene().FindObjectsOfType<AdsManager>().size(), 1u);
}

// A reload of the game scene (a language change) keeps the one front and what it has loaded;
// an ad on screen goes with the old scene's UI and counts as closed.
TEST(AdsReloadTest, TheFrontSurvivesASceneReload) {
  SceneHarness h;
  h.engine().RegisterScene("Game", [](engine::Scene& scene) {
    scene.CreateGameObject("NotificationCenter")->AddComponent<NotificationCenter>();
    // The builder runs on each load, so the reload makes a second front beside the one that
    // survived. That copy has to remove itself for the count of one below to hold.
    scene.CreateGameObject(AdsManager::kObjectName)->AddComponent<AdsManager>();
  });
  ASSERT_TRUE(h.engine().LoadSceneNow("Game"));
  AdsManager* ads = AdsManager::Instance();
  h.StepSeconds(1.0);
  ASSERT_TRUE(ads->IsReady(AdsManager::HintVideo));
  ads->ShowAds(AdsManager::HintVideo);
  auto* network = ads->GetComponent<OfflineAdNetwork>();
  ASSERT_NE(network->currentOverlay(), nullptr);

  ASSERT_TRUE(h.engine().LoadSceneNow("Game"));
  // The recorder is created after the reload, since objects of the old scene go with it. It still
  // hears about the closed ad, because that message is posted on a later frame and reaches the new
  // scene's bus.
  auto* recorder = h.scene().CreateGameObject("Board")->AddComponent<AdRecorder>();
  NotificationCenter::Instance()->AddObserver(recorder, &AdRecorder::OnMessage, kWatch);
  h.Step(3);
  EXPECT_EQ(h.scene().FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_EQ(AdsManager::Instance(), ads);
  EXPECT_EQ(network->currentOverlay(), nullptr);
  EXPECT_EQ(recorder->Take(), (std::vector<Seen>{{kWatch, kSkipped, AdsManager::HintVideo}}));
  h.StepSeconds(0.7);
  EXPECT_TRUE(ads->IsReady(AdsManager::RewardVideo));
}

TEST_F(AdsTest, WithoutABusNothingIsPosted) {
  // The bus is removed before the front starts, so the start-up answers find none either. Loading,
  // showing and reloading go on without it, and just the messages are lost.
  h.scene().Destroy(bus->gameObject());
  h.Step();
  AdsManager* ads = StartAds(1.0f);
  ASSERT_TRUE(ads->IsReady(AdsManager::RewardVideo));
  ads->ShowAds(AdsManager::RewardVideo);
  h.StepSeconds(5.5);
  Network(ads)->currentOverlay()->Close();
  h.StepSeconds(1.0);
  EXPECT_TRUE(recorder->seen.empty());
  EXPECT_TRUE(ads->IsReady(AdsManager::RewardVideo));
}

TEST(GameSettingsTest, ParsesAndGuardsTheSettingsFile) {
  struct Case {
    const char* json;
    bool ok;
    float fillRate;
    std::string rewardUnit;
  };
  // Rates outside 0 to 1 are clamped: 7 becomes 1 and -1 becomes 0. A value of the wrong type is
  // ignored and its default kept, a rate of 1 or an empty unit. Parsing fails when the text is not
  // JSON or its top level is not an object; then the error is filled and the defaults remain.
  const Case cases[] = {
      {R"({"admob":{"ad_unit_ids":{"RewardVideo":"r1"}},"ad_fill_rate":0.25})", true, 0.25f, "r1"},
      {R"({"ad_fill_rate":7})", true, 1.0f, ""},
      {R"({"ad_fill_rate":-1})", true, 0.0f, ""},
      {R"({"ad_fill_rate":"lots","admob":[]})", true, 1.0f, ""},
      {R"({"admob":{"ad_unit_ids":{"RewardVideo":5}}})", true, 1.0f, ""},
      {"{not json", false, 1.0f, ""},
      {"[1, 2]", false, 1.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameSettings settings;
    std::string error;
    EXPECT_EQ(GameSettings::Parse(c.json, settings, error), c.ok);
    EXPECT_EQ(error.empty(), c.ok);
    EXPECT_FLOAT_EQ(settings.adFillRate, c.fillRate);
    EXPECT_EQ(settings.AdUnitId("RewardVideo"), c.rewardUnit);
  }
}

TEST(GameSettingsTest, ThePlayersFillRateOverridesTheShippedOne) {
  SceneHarness h;
  EXPECT_FLOAT_EQ(GameSettings::Load(h.engine()).adFillRate, 1.0f);
  // Searching backwards from position 0 can match at the start alone, so a result of 0 means that
  // the address begins with this prefix.
  EXPECT_EQ(GameSettings::Load(h.engine()).storePageUrl.rfind("https://", 0), 0u);
  h.engine().settings().SetFloat(GameSettings::kFillRateOverrideKey, 0.0f);
  EXPECT_FLOAT_EQ(GameSettings::Load(h.engine()).adFillRate, 0.0f);
  // The player's override is clamped like the shipped rate: 3 becomes 1.
  h.engine().settings().SetFloat(GameSettings::kFillRateOverrideKey, 3.0f);
  EXPECT_FLOAT_EQ(GameSettings::Load(h.engine()).adFillRate, 1.0f);
}

}  // namespace
}  // namespace quillmap::testing
