#pragma once
// Checks and asks for Android runtime permissions through the game's Android permission
// class. A request's answer comes back later, by name, as OnPermit or NotPermit on the object
// named kObjectName, which carries this component and survives scene changes.
//
//   TalvoAndroidPermission::RequestPremission(TalvoAndroidPermission::AndroidPermission::CAMERA,
//                                             [] { ... }, [] { ... });

#include <functional>
#include <string>

#include "engine/component.h"

namespace quillmap {

class TalvoAndroidPermission : public engine::Component {
 public:
  static constexpr const char* PackageClassName = "com.talvoworks.utility.PermissionManager";
  // The Android side answers to the object of this name.
  static constexpr const char* kObjectName = "TalvoAndroidPermission";

  enum class AndroidPermission {
    ACCESS_COARSE_LOCATION = 0,
    ACCESS_FINE_LOCATION,
    ADD_VOICEMAIL,
    BODY_SENSORS,
    CALL_PHONE,
    CAMERA,
    GET_ACCOUNTS,
    PROCESS_OUTGOING_CALLS,
    READ_CALENDAR,
    READ_CALL_LOG,
    READ_CONTACTS,
    READ_EXTERNAL_STORAGE,
    READ_PHONE_STATE,
    READ_SMS,
    RECEIVE_MMS,
    RECEIVE_SMS,
    RECEIVE_WAP_PUSH,
    RECORD_AUDIO,
    SEND_SMS,
    USE_SIP,
    WRITE_CALENDAR,
    WRITE_CALL_LOG,
    WRITE_CONTACTS,
    WRITE_EXTERNAL_STORAGE = 23,
  };

  using CallBack = std::function<void()>;
  static inline CallBack permitCallBack;
  static inline CallBack notPermitCallBack;

  // "android.permission." and the member's name; "" for a value outside the list.
  static std::string PermissionString(AndroidPermission permission);

  // False when the Android class cannot be reached.
  static bool IsPermitted(AndroidPermission permission);
  // A new request replaces the callbacks of one still waiting for its answer.
  static void RequestPremission(AndroidPermission permission, CallBack onPermit, CallBack notPermit);
  static void ResetCallBacks();

  // The answers from the Android side. Both callbacks are cleared before the matching one
  // runs, so a callback may ask for the next permission straight away.
  void OnPermit();
  void NotPermit();

  void Awake() override;
};

}  // namespace quillmap
