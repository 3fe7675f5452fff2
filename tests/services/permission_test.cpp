// Android permissions: the exact strings the permission class is asked about, the stored
// callbacks of a request, and the desktop class that grants everything and answers on the
// next frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "services/desktop_android_stand_ins.h"
#include "services/desktop_permission_manager.h"
#include "services/talvo_android_permission.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::BridgeValue;
using engine::testing::SceneHarness;
using Permission = TalvoAndroidPermission::AndroidPermission;

// Follows a permission request from the static call, across the Android bridge, to the callback
// that reports the answer. Some tests register a recording class and deliver the answer by hand
// through OnPermit or NotPermit on the receiver; others register the desktop class, which answers
// as frames are stepped. The pending callbacks are static members shared by all requests, so one
// pair can wait at a time and the fixture clears it around each test. An answer reaches a callback
// only if a receiver component is in the scene.
struct BridgeCall {
  std::string method;
  std::vector<BridgeValue> args;
  bool operator==(const BridgeCall&) const = default;
};

class PermissionTest : public ::testing::Test {
 protected:
  // Static callbacks outlive a test and capture its fixture, so they are dropped before and after.
  void SetUp() override { TalvoAndroidPermission::ResetCallBacks(); }
  void TearDown() override { TalvoAndroidPermission::ResetCallBacks(); }

  // The Android class, answering hasPermission with `granted`.
  void RecordCalls(bool granted) {
    // Calling this again replaces the handler, so a test can switch the answer. requestPermission
    // is only recorded and gets no reply; the test has to play the answer itself.
    h.engine().androidBridge().RegisterClass(
        TalvoAndroidPermission::PackageClassName,
        [this, granted](const std::string& method, const std::vector<BridgeValue>& args) {
          calls.push_back({method, args});
          return method == "hasPermission" ? BridgeValue{granted} : BridgeValue{};
        });
  }

  // The object takes its name from the class's own constant. Tests that leave this out have nobody
  // to hear the answer.
  TalvoAndroidPermission* AddReceiver() {
    return h.scene()
        .CreateGameObject(TalvoAndroidPermission::kObjectName)
        ->AddComponent<TalvoAndroidPermission>();
  }

  SceneHarness h;
  std::vector<BridgeCall> calls;
  // Callbacks add either 1 or 10 to this count, so the total tells which of them ran.
  int permitted = 0;
  int refused = 0;
};

TEST_F(PermissionTest, PermissionStringIsThePrefixAndTheMemberName) {
  struct Case {
    Permission permission;
    const char* text;
  };
  for (const Case& c : {Case{Permission::ACCESS_COARSE_LOCATION, "android.permission.ACCESS_COARSE_LOCATION"},
                        Case{Permission::CAMERA, "android.permission.CAMERA"},
                        Case{Permission::PROCESS_OUTGOING_CALLS, "android.permission.PROCESS_OUTGOING_CALLS"},
                        Case{Permission::USE_SIP, "android.permission.USE_SIP"},
                        Case{Permission::WRITE_EXTERNAL_STORAGE, "android.permission.WRITE_EXTERNAL_STORAGE"}}) {
    EXPECT_EQ(TalvoAndroidPermission::PermissionString(c.permission), c.text);
  }
  // Pins the numeric value, which would shift if a member were inserted or removed ahead of this
  // one.
  EXPECT_EQ(static_cast<int>(Permission::CAMERA), 5);
  // A number outside the named members gives an empty string and not the bare prefix.
  EXPECT_EQ(TalvoAndroidPermission::PermissionString(static_cast<Permission>(24)), "");
}

TEST_F(PermissionTest, IsPermittedAsksHasPermissionWithTheString) {
  // Both answers are tried, so a result that ignored the Android class would fail one of the
  // passes.
  for (bool granted : {true, false}) {
    calls.clear();
    RecordCalls(granted);
    EXPECT_EQ(TalvoAndroidPermission::IsPermitted(Permission::CAMERA), granted);
    EXPECT_EQ(calls, (std::vector<BridgeCall>{
                         {"hasPermission", {std::string("android.permission.CAMERA")}}}));
  }
}

// With no class to ask, the answer falls back to false and a message is logged.
TEST_F(PermissionTest, WithoutTheAndroidClassNothingIsPermitted) {
  engine::Log::Capture capture;
  EXPECT_FALSE(TalvoAndroidPermission::IsPermitted(Permission::CAMERA));
  EXPECT_TRUE(capture.Contains("PermissionManager is not available"));
}

TEST_F(PermissionTest, AnswersRunTheMatchingCallbackOnceAndClearBoth) {
  RecordCalls(true);
  TalvoAndroidPermission* receiver = AddReceiver();
  // The receiver has to survive scene loads, since an answer may come after the scene that asked
  // is gone.
  EXPECT_TRUE(receiver->gameObject()->dontDestroyOnLoad());

  TalvoAndroidPermission::RequestPremission(Permission::RECORD_AUDIO, [this] { ++permitted; },
                                            [this] { ++refused; });
  EXPECT_EQ(calls, (std::vector<BridgeCall>{
                       {"requestPermission", {std::string("android.permission.RECORD_AUDIO")}}}));
  // The refusal runs its callback and clears both, so the two calls after it do nothing: permitted
  // stays 0 and refused stays 1.
  receiver->NotPermit();
  receiver->OnPermit();  // nothing is pending any more
  receiver->NotPermit();
  EXPECT_EQ(permitted, 0);
  EXPECT_EQ(refused, 1);

  // A second request replaces the callbacks of the first.
  TalvoAndroidPermission::RequestPremission(Permission::CAMERA, [this] { permitted += 10; }, nullptr);
  TalvoAndroidPermission::RequestPremission(Permission::CAMERA, [this] { ++permitted; },
                                            [this] { ++refused; });
  // Delivered by method name with a text argument, which OnPermit has to accept although it is
  // called without one above. A total of 1 shows that the first request's callback, worth 10, did
  // not run.
  EXPECT_TRUE(receiver->gameObject()->SendMessage("OnPermit", std::string("granted")));
  EXPECT_EQ(permitted, 1);
  EXPECT_FALSE(TalvoAndroidPermission::permitCallBack);
  EXPECT_FALSE(TalvoAndroidPermission::notPermitCallBack);

  // A reset forgets a pending request, so the late answer leaves the count at 1.
  TalvoAndroidPermission::RequestPremission(Permission::CAMERA, [this] { ++permitted; }, nullptr);
  TalvoAndroidPermission::ResetCallBacks();
  receiver->OnPermit();
  EXPECT_EQ(permitted, 1);
}

// Requests the camera from its first Update and notes the frames.
class Asker : public engine::Component {
 public:
  // -1 means not yet; otherwise these hold the frame number.
  std::int64_t askedIn = -1;
  std::int64_t answeredIn = -1;
  void Update() override {
    // Update runs each frame, and without this check the asker would send a new request every time
    // and replace its own callbacks.
    if (askedIn >= 0) return;
    askedIn = engine()->time().frameCount();
    TalvoAndroidPermission::RequestPremission(
        Permission::CAMERA, [this] { answeredIn = engine()->time().frameCount(); }, nullptr);
  }
};

TEST_F(PermissionTest, DesktopGrantsAndAnswersOnTheNextFrame) {
  // One asker updates before the desktop class in a frame and one after it.
  auto* early = h.scene().CreateGameObject("Early")->AddComponent<Asker>();
  // Created between the asker and the desktop class; the receiver must be there before the first
  // answer is due.
  AddReceiver();
  RegisterDesktopAndroidStandIns(h.engine());
  EXPECT_TRUE(TalvoAndroidPermission::IsPermitted(Permission::WRITE_EXTERNAL_STORAGE));
  h.Step();
  // The desktop class updates after this asker within frame 1 and could have answered at once; -1
  // shows that it holds the answer back until frame 2.
  EXPECT_EQ(early->askedIn, 1);
  EXPECT_EQ(early->answeredIn, -1);
  h.Step();
  EXPECT_EQ(early->answeredIn, 2);

  auto* late = h.scene().CreateGameObject("Late")->AddComponent<Asker>();
  // One frame to ask and one to be answered. This asker comes after the desktop class in the
  // frame, and the gap must still be exactly one.
  h.Step(2);
  ASSERT_GT(late->askedIn, 0);
  EXPECT_EQ(late->answeredIn, late->askedIn + 1);
}

// A callback that asks for the next permission keeps that request's callbacks: they are taken
// out before the callback runs.
TEST_F(PermissionTest, CallbackMayAskForTheNextPermission) {
  // Needed for the nested request too, as the same receiver hears both answers.
  AddReceiver();
  RegisterDesktopAndroidStandIns(h.engine());
  TalvoAndroidPermission::RequestPremission(
      Permission::CAMERA,
      [this] {
        ++permitted;
        // Made while the first answer is still being delivered. Clearing the callbacks after the
        // call, and not before it, would wipe out this request.
        TalvoAndroidPermission::RequestPremission(Permission::RECORD_AUDIO, [this] { permitted += 10; },
                                                  [this] { ++refused; });
      },
      [this] { ++refused; });
  h.Step();
  // The nested request is stored but waits for a frame of its own; the next step adds its 10 to
  // make 11.
  EXPECT_EQ(permitted, 1);
  EXPECT_TRUE(TalvoAndroidPermission::permitCallBack);
  h.Step();
  EXPECT_EQ(permitted, 11);
  EXPECT_EQ(refused, 0);
}

TEST_F(PermissionTest, DesktopAnswerWithoutAReceiverIsLogged) {
  // No receiver is added on purpose.
  RegisterDesktopAndroidStandIns(h.engine());
  auto* desktop = h.scene().FindObjectOfType<DesktopPermissionManager>();
  ASSERT_NE(desktop, nullptr);
  TalvoAndroidPermission::RequestPremission(Permission::CAMERA, [this] { ++permitted; }, nullptr);
  EXPECT_EQ(desktop->pendingAnswerCount(), 1);
  // Opened after the request so that only messages from the answering frame are captured.
  engine::Log::Capture capture;
  h.Step();
  // The answer is used up although nobody heard it, so it is not tried again in later frames.
  EXPECT_EQ(desktop->pendingAnswerCount(), 0);
  EXPECT_EQ(permitted, 0);
  EXPECT_TRUE(capture.Contains("no TalvoAndroidPermission to hear that android.permission.CAMERA is granted"));
}

}  // namespace
}  // namespace quillmap::testing
