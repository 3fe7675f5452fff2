// Local notifications: what the Android class is asked to do (delays, colours, ids), the ids
// kept in the saved store across adds and removals, and the desktop class that shows a
// notification falling due as a toast.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/sdl/sdl_image_codec.h"
#include "services/android_local_notification.h"
#include "services/desktop_android_stand_ins.h"
#include "services/desktop_notification_manager.h"
#include "services/desktop_notification_toast.h"
#include "services/local_notification.h"
#include "storage/utility.h"
#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"
#include "ui/ui_root.h"

namespace quillmap::testing {
namespace {

using engine::BridgeValue;
using engine::testing::SceneHarness;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Checks notification scheduling from both ends of the Android bridge. The first fixture puts a
// recorder behind the bridge and compares the arguments sent with the ids saved under kIdsKey; the
// derived one registers the desktop classes and steps the engine until toasts appear. Two times
// are in play: the fixture's now feeds the clock from which delays and ids are worked out, while
// h.StepSeconds moves the engine time in which a scheduled notification falls due. Moving one does
// not move the other.
const std::string kKey = "ui_ad_close";  // English text "Close"
const std::string kOtherKey = "ui_ad_watching";
const char* const kIdsKey = LocalNotification::LOCAL_NOTIFICATION_FILE_NAME;

struct BridgeCall {
  std::string method;
  std::vector<BridgeValue> args;
};

// Stands where the Android class would and remembers every call.
class RecordingNotificationClass {
 public:
  // The handler keeps a pointer to this recorder, so the recorder must stay where it is and
  // outlive the calls made through the bridge. Registering the same class name again takes over
  // from the previous handler, which lets a loop build a new recorder on each pass.
  explicit RecordingNotificationClass(engine::AndroidBridge& bridge) {
    bridge.RegisterClass(AndroidLocalNotification::fullClassName,
                         [this](const std::string& method, const std::vector<BridgeValue>& args) {
                           calls.push_back({method, args});
                           return BridgeValue{};
                         });
  }
  // Returns the calls of one method in the order they came, but empties the whole record,
  // including calls of other methods. A test that cares about the order between methods, or needs
  // two methods from the same step, has to read calls directly.
  std::vector<BridgeCall> Take(const std::string& method) {
    std::vector<BridgeCall> taken;
    for (const BridgeCall& call : calls) {
      if (call.method == method) taken.push_back(call);
    }
    calls.clear();
    return taken;
  }
  // Inherits the clearing from Take, so a second call reports only cancellations made since the
  // first. A missing argument or an id that is not an int throws, which fails the test.
  std::vector<int> CancelledIds() {
    std::vector<int> ids;
    for (const BridgeCall& call : Take("CancelNotification")) ids.push_back(std::get<int>(call.args.at(0)));
    return ids;
  }
  std::vector<BridgeCall> calls;
};

class LocalNotificationTest : public ::testing::Test {
 protected:
  // The clock reads now at each call, so a test moves time simply by changing that member. The
  // language is fixed because the expected message texts are the English ones.
  void SetUp() override {
    ui::Localization::Load();
    ui::Localization::SetLanguage("English");
    AndroidLocalNotification::SetClock([this] { return now; });
  }
  // The clock is static and its lambda points into this fixture, so it must be taken out before
  // the fixture is destroyed.
  void TearDown() override { AndroidLocalNotification::SetClock({}); }

  // Reads the store afresh on each call, so a map taken earlier does not follow later adds and
  // removals.
  std::map<std::string, std::int32_t> SavedIds() {
    return Utility::loadDictionary<std::string, std::int32_t>(kIdsKey);
  }

  // Declared before the harness so that it is destroyed after it: the desktop fixture hands the
  // engine a pointer to this codec.
  engine::sdl::SdlImageCodec codec;  // the toast's atlas is a real PNG
  SceneHarness h;
  Clock::time_point now = Clock::time_point{} + 1'700'000'000s;
};

TEST_F(LocalNotificationTest, AddedNotificationIsSentWithTheWholeSecondsUntilItsDate) {
  struct Case {
    Clock::duration fromNow;
    std::int64_t delayMilliseconds;
  };
  // The difference is cut to whole seconds and then given in milliseconds: 90700 ms becomes 90 s
  // and is sent as 90000, and 999 ms becomes 0. For -2500 ms the cut gives -2 s, where rounding
  // down would have given -3000.
  for (const Case& c : {Case{90700ms, 90000}, Case{999ms, 0}, Case{3600s, 3600000},
                        // a date already past is passed on as it is, cut toward zero
                        Case{-2500ms, -2000}}) {
    SCOPED_TRACE(c.delayMilliseconds);
    RecordingNotificationClass android(h.engine().androidBridge());
    // Ids come from the clock, so an unchanged now would produce the same id again.
    now += 1s;  // a fresh id every time
    LocalNotification::AddPushNotification(now + c.fromNow, "Quillmap", kKey);
    // From the second pass on the key is already stored, so a cancellation is recorded as well;
    // picking by method leaves just the new notification.
    const std::vector<BridgeCall> sent = android.Take("SetNotification");
    ASSERT_EQ(sent.size(), 1u);
    const int id = SavedIds().at(kKey);
    // The comparison covers the type held as well as the value: the delay must be a 64-bit
    // integer, and the flags are sent as the ints 1 and 0. The text of the key appears twice
    // because it fills two arguments.
    const std::vector<BridgeValue> expected{
        id, c.delayMilliseconds, std::string("Quillmap"), std::string("Close"), std::string("Close"),
        1, 1, 1, std::string(""), std::string("noti_icon"),
        0,  // transparent black: the colour's channels only
        0,  // Inexact
        AndroidLocalNotification::mainActivityClassName};
    EXPECT_EQ(sent[0].args, expected);
  }
}

TEST_F(LocalNotificationTest, TimeSpanFormIsWhiteAndCutToWholeSeconds) {
  RecordingNotificationClass android(h.engine().androidBridge());
  AndroidLocalNotification::SendNotification(7, 90700ms, "t", "m");
  // This overload takes its delay in seconds, so 120 is sent as 120000.
  AndroidLocalNotification::SendNotification(8, std::int64_t{120}, "t", "m", engine::Color{1, 0.2f, 0, 0.5f},
                                             false, true, false, "big",
                                             AndroidLocalNotification::NotificationExecuteMode::ExactAndAllowWhileIdle);
  const std::vector<BridgeCall> sent = android.Take("SetNotification");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].args.at(1), BridgeValue{std::int64_t{90000}});
  // No colour was passed, so this is the default, white.
  EXPECT_EQ(sent[0].args.at(10), BridgeValue{0xFFFFFF});
  EXPECT_EQ(sent[1].args.at(0), BridgeValue{8});
  EXPECT_EQ(sent[1].args.at(1), BridgeValue{std::int64_t{120000}});
  // Arguments 5 to 11, the end being exclusive. The flags false, true, false arrive as 0, 1, 0.
  // The colour packs red, green and blue into a byte each: 1 gives FF, 0.2 times 255 is 51 or 33
  // in hex, and 0 gives 00. The alpha of 0.5 leaves no trace.
  EXPECT_EQ((std::vector<BridgeValue>(sent[1].args.begin() + 5, sent[1].args.begin() + 12)),
            (std::vector<BridgeValue>{0, 1, 0, std::string("big"), std::string("noti_icon"),
                                      0xFF3300, 2}));
}

TEST_F(LocalNotificationTest, IdsAreSavedAndTheRemovedOneIsCancelled) {
  RecordingNotificationClass android(h.engine().androidBridge());
  LocalNotification::AddPushNotification(now + 60s, "", kKey);
  // One millisecond is 10000 ticks, enough to give the second notification its own id.
  now += 1ms;
  LocalNotification::AddPushNotification(now + 60s, "", kOtherKey);
  std::vector<BridgeCall> sent = android.Take("SetNotification");
  ASSERT_EQ(sent.size(), 2u);
  const int first = std::get<int>(sent[0].args[0]);
  const int second = std::get<int>(sent[1].args[0]);
  EXPECT_NE(first, second);
  EXPECT_EQ(SavedIds(), (std::map<std::string, std::int32_t>{{kKey, first}, {kOtherKey, second}}));

  // A key that was not stored has no id to cancel, so nothing reaches the Android class.
  LocalNotification::RemovePushNotification("never_added");
  EXPECT_TRUE(android.CancelledIds().empty());
  LocalNotification::RemovePushNotification(kKey);
  EXPECT_EQ(android.CancelledIds(), std::vector<int>{first});
  EXPECT_EQ(SavedIds(), (std::map<std::string, std::int32_t>{{kOtherKey, second}}));
}

// Adding a key again used to be refused; now the earlier notification is withdrawn first, so
// it cannot fire later with an id the game no longer knows.
TEST_F(LocalNotificationTest, AddingAScheduledKeyAgainReplacesItsNotification) {
  RecordingNotificationClass android(h.engine().androidBridge());
  LocalNotification::AddPushNotification(now + 60s, "", kKey);
  const int earlier = SavedIds().at(kKey);
  android.calls.clear();
  now += 5s;
  LocalNotification::AddPushNotification(now + 120s, "", kKey);
  // Read from calls and not through Take, because the order of the two methods is the point: the
  // old id has to be withdrawn before the new one is set.
  ASSERT_EQ(android.calls.size(), 2u);
  EXPECT_EQ(android.calls[0].method, "CancelNotification");
  EXPECT_EQ(android.calls[0].args, std::vector<BridgeValue>{earlier});
  EXPECT_EQ(android.calls[1].method, "SetNotification");
  const int later = std::get<int>(android.calls[1].args[0]);
  EXPECT_NE(later, earlier);
  EXPECT_EQ(android.calls[1].args[1], BridgeValue{std::int64_t{120000}});
  EXPECT_EQ(SavedIds(), (std::map<std::string, std::int32_t>{{kKey, later}}));
}

TEST_F(LocalNotificationTest, RemoveAllCancelsEveryStoredIdAndDeletesTheKey) {
  RecordingNotificationClass android(h.engine().androidBridge());
  LocalNotification::AddPushNotification(now + 60s, "", kKey);
  now += 1ms;
  LocalNotification::AddPushNotification(now + 60s, "", kOtherKey);
  // Copied before the removal, which deletes the stored ids that the cancellations are compared
  // with.
  const std::map<std::string, std::int32_t> ids = SavedIds();
  android.calls.clear();

  LocalNotification::RemoveAllPushNotification();
  std::vector<int> cancelled = android.CancelledIds();
  // Both lists are sorted so that the test does not depend on the order of cancellation.
  std::sort(cancelled.begin(), cancelled.end());
  std::vector<int> expected{ids.at(kKey), ids.at(kOtherKey)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cancelled, expected);
  // The key itself has to be gone; an empty dictionary left in the store would not pass.
  EXPECT_FALSE(Utility::isValueStored(kIdsKey));
}

TEST_F(LocalNotificationTest, IdIsTheLowHalfOfTheLocalTickCount) {
  const char* zone = getenv("TZ");
  // Copied into a string because the setenv below may invalidate the pointer that getenv returned.
  const std::optional<std::string> savedZone = zone ? std::optional<std::string>(zone) : std::nullopt;
  setenv("TZ", "UTC", 1);
  // The C library picks up a changed TZ reliably only after tzset, so each change is followed by
  // one.
  tzset();
  // 1970-01-01 00:00:01.5 is 621355968015000000 ticks.
  EXPECT_EQ(LocalNotification::NotificationId(Clock::time_point{} + 1500ms), -124100160);
  setenv("TZ", "UTC-1", 1);  // an hour ahead of UTC: the local ticks are 36e9 more
  tzset();
  EXPECT_EQ(LocalNotification::NotificationId(Clock::time_point{} + 1500ms),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(621355968015000000LL + 36000000000LL)));
  // An unset TZ and an empty one are different settings, so the variable is removed again if it
  // was not there before. The checks above are non-fatal, so a failed one still reaches this
  // point.
  if (savedZone) {
    setenv("TZ", savedZone->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(LocalNotificationTest, UnreadableSavedIdsLeaveEverythingAsItWas) {
  RecordingNotificationClass android(h.engine().androidBridge());
  // The entry has a word where the id should be a number, so the dictionary cannot be read.
  Utility::saveString(kIdsKey, "ui_ad_close,twelve^");
  engine::Log::Capture capture;
  LocalNotification::AddPushNotification(now + 60s, "", kKey);
  LocalNotification::RemovePushNotification(kKey);
  LocalNotification::RemoveAllPushNotification();
  EXPECT_TRUE(android.calls.empty());
  // One error each from the add, the remove and the remove-all. All three stop before calling the
  // bridge, and the stored text is kept, not overwritten with a fresh dictionary.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 3);
  EXPECT_EQ(Utility::loadString(kIdsKey), std::optional<std::string>("ui_ad_close,twelve^"));
}

// Neither the recorder nor the desktop classes are registered here, so the calls find no class
// behind the bridge. They log and return without throwing.
TEST_F(LocalNotificationTest, WithoutTheAndroidClassNothingIsScheduled) {
  engine::Log::Capture capture;
  AndroidLocalNotification::SendNotification(1, 10s, "t", "m");
  AndroidLocalNotification::CancelNotification(1);
  AndroidLocalNotification::CancelAllNotifications();
  EXPECT_TRUE(capture.Contains("LocalNotificationManager is not available"));
}

// The desktop class behind the bridge, with a UI to show the toast on.
class DesktopNotificationTest : public LocalNotificationTest {
 protected:
  void SetUp() override {
    LocalNotificationTest::SetUp();
    // Both the platform and the resources need the codec; the assets path is passed back unchanged
    // because Configure sets the two together.
    h.platform().UseImageCodec(&codec);
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
    // The camera's mask has just the UI layer's bit set, so the root must be on that layer too or
    // the toast would exist without being drawn.
    const int uiLayer = engine::LayerMask::NameToLayer("UI");
    engine::GameObject* cameraObject = h.scene().CreateGameObject("UI Camera");
    cameraObject->SetLayer(uiLayer);
    cameraObject->AddComponent<engine::Camera>()->cullingMask = 1 << uiLayer;
    engine::GameObject* root = h.scene().CreateGameObject("UI Root");
    root->SetLayer(uiLayer);
    root->AddComponent<ui::UIRoot>();
    RegisterDesktopAndroidStandIns(h.engine());
    // Registration puts the manager into the scene, so it can be looked up only afterwards.
    manager = h.scene().FindObjectOfType<DesktopNotificationManager>();
  }

  // Looks the toast up anew each time and gives null when none is showing, so a test can see it
  // appear and vanish without holding a stale pointer.
  DesktopNotificationToast* Toast() { return h.scene().FindObjectOfType<DesktopNotificationToast>(); }

  DesktopNotificationManager* manager = nullptr;
};

TEST_F(DesktopNotificationTest, DueNotificationShowsItsToastOnceAtItsTime) {
  ASSERT_NE(manager, nullptr);
  // 90.7 s is cut to 90 s, so the toast is expected after 90 s of engine time: absent at 89.9 and
  // present at 90.1.
  LocalNotification::AddPushNotification(now + 90700ms, "Quillmap", kKey);
  ASSERT_EQ(manager->scheduled().size(), 1u);
  EXPECT_EQ(manager->scheduled()[0].delayMilliseconds, 90000);

  h.StepSeconds(89.9);
  EXPECT_EQ(Toast(), nullptr) << "not before its time";
  EXPECT_TRUE(h.windowDrawCalls().empty());
  EXPECT_EQ(manager->shownCount(), 0);
  h.StepSeconds(0.2);
  DesktopNotificationToast* toast = Toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->label->text(), "Quillmap\nClose");
  EXPECT_EQ(toast->background->spriteName(), "ui_text_back");
  EXPECT_EQ(toast->alpha(), 1.0f);
  // The toast is created during an update; one more frame is stepped before its draw calls are
  // looked for.
  h.Step();
  EXPECT_FALSE(h.windowDrawCalls().empty()) << "drawn by the UI camera";
  EXPECT_TRUE(manager->scheduled().empty());
  EXPECT_EQ(h.engine().device().vibrateCount(), 1);

  // Lands about halfway through the fade, where alpha lies strictly between 1 and 0. The full fade
  // time added next goes well past the end.
  h.StepSeconds(DesktopNotificationToast::kShowSeconds + DesktopNotificationToast::kFadeSeconds / 2);
  ASSERT_EQ(Toast(), toast);
  EXPECT_TRUE(toast->isFading());
  EXPECT_GT(toast->alpha(), 0.0f);
  EXPECT_LT(toast->alpha(), 1.0f);
  h.StepSeconds(DesktopNotificationToast::kFadeSeconds);
  EXPECT_EQ(Toast(), nullptr) << "faded out and gone";
  // The extra ten seconds show that the notification is not fired a second time.
  h.StepSeconds(10);
  EXPECT_EQ(Toast(), nullptr);
  EXPECT_EQ(manager->shownCount(), 1);
}

TEST_F(DesktopNotificationTest, CancelledNotificationsNeverShow) {
  LocalNotification::AddPushNotification(now + 2s, "", kKey);
  now += 1ms;
  LocalNotification::AddPushNotification(now + 3s, "", kOtherKey);
  LocalNotification::RemovePushNotification(kKey);
  ASSERT_EQ(manager->scheduled().size(), 1u);
  // The first key was removed through its saved id; this goes straight to the Android class and
  // needs no id. The five seconds stepped afterwards pass both due times, 2 s and 3 s.
  AndroidLocalNotification::CancelAllNotifications();
  EXPECT_TRUE(manager->scheduled().empty());
  h.StepSeconds(5);
  EXPECT_EQ(manager->shownCount(), 0);
  EXPECT_EQ(Toast(), nullptr);
}

TEST_F(DesktopNotificationTest, SameIdReplacesAndTwoDueAtOnceShowOneAfterTheOther) {
  AndroidLocalNotification::SendNotification(1, 1s, "first", "a");
  // Same id as the line above, so it takes that entry's place and two notifications remain, not
  // three.
  AndroidLocalNotification::SendNotification(1, 2s, "first again", "a");
  AndroidLocalNotification::SendNotification(2, 2s, "second", "b");
  ASSERT_EQ(manager->scheduled().size(), 2u);
  h.StepSeconds(1.5);
  EXPECT_EQ(Toast(), nullptr) << "the replaced one does not fire";
  // 2.1 s in total, so ids 1 and 2 are both due. Only the first gets a toast; the second waits
  // until that one has been shown and has faded, which the next step covers with 0.1 s to spare.
  h.StepSeconds(0.6);
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(Toast()->label->text(), "first again\na");
  h.StepSeconds(DesktopNotificationToast::kShowSeconds + DesktopNotificationToast::kFadeSeconds + 0.1);
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(Toast()->label->text(), "second\nb");
  EXPECT_EQ(manager->shownCount(), 2);
}

TEST_F(DesktopNotificationTest, ScheduledNotificationsOutlastASceneReload) {
  // The new scene brings its own UI root for the toast, and registers the desktop classes again as
  // a real scene start would. That second registration must find the existing manager and not add
  // another.
  h.engine().RegisterScene("Game_World", [this](engine::Scene& scene) {
    scene.CreateGameObject("UI Root")->AddComponent<ui::UIRoot>();
    RegisterDesktopAndroidStandIns(h.engine());
  });
  AndroidLocalNotification::SendNotification(3, 2s, "back", "again");
  ASSERT_TRUE(h.engine().LoadSceneNow("Game_World"));
  EXPECT_EQ(h.scene().FindObjectsOfType<DesktopNotificationManager>().size(), 1u);
  // The same object and not a copy, so the pending entry and its countdown carry on across the
  // load.
  ASSERT_EQ(h.scene().FindObjectOfType<DesktopNotificationManager>(), manager);
  EXPECT_EQ(manager->scheduled().size(), 1u);
  h.StepSeconds(2.1);
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(Toast()->label->text(), "back\nagain");
}

TEST_F(DesktopNotificationTest, MalformedCallIsRefused) {
  engine::Log::Capture capture;
  // Two arguments where SetNotification is sent thirteen, then an id given as text and not as an
  // int. Each is refused with one error.
  h.engine().androidBridge().CallStatic(AndroidLocalNotification::fullClassName, "SetNotification",
                                        {1, 2});
  h.engine().androidBridge().CallStatic(AndroidLocalNotification::fullClassName, "CancelNotification",
                                        {std::string("1")});
  EXPECT_TRUE(manager->scheduled().empty());
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace quillmap::testing
