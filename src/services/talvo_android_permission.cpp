/*
 * Asks the Android permission class, through the engine's bridge, whether a permission is granted
 * or to request it. A request stores its two callbacks in static members and returns without an
 * answer. The answer arrives later through the names exposed in Awake, and OnPermit or NotPermit
 * then clears both callbacks and runs its own. So there is one pending pair for the whole game,
 * and a component must be awake to receive the answer.
 */
#include "services/talvo_android_permission.h"

#include <array>
#include <utility>
#include <variant>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace quillmap {
namespace {

using Permission = TalvoAndroidPermission::AndroidPermission;

// Indexed by the enum's value, so the order must match AndroidPermission: CAMERA is 5 and picks
// the sixth name.
constexpr std::array<const char*, 24> kPermissionNames{
    "ACCESS_COARSE_LOCATION", "ACCESS_FINE_LOCATION", "ADD_VOICEMAIL", "BODY_SENSORS",
    "CALL_PHONE", "CAMERA", "GET_ACCOUNTS", "PROCESS_OUTGOING_CALLS",
    "READ_CALENDAR", "READ_CALL_LOG", "READ_CONTACTS", "READ_EXTERNAL_STORAGE",
    "READ_PHONE_STATE", "READ_SMS", "RECEIVE_MMS", "RECEIVE_SMS",
    "RECEIVE_WAP_PUSH", "RECORD_AUDIO", "SEND_SMS", "USE_SIP",
    "WRITE_CALENDAR", "WRITE_CALL_LOG", "WRITE_CONTACTS", "WRITE_EXTERNAL_STORAGE",
};
// Catches a name added or dropped on one side only; two swapped names would still pass.
static_assert(static_cast<int>(Permission::WRITE_EXTERNAL_STORAGE) + 1 == kPermissionNames.size());

engine::AndroidBridge* ReachableBridge() {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr || !running->androidBridge().IsRegistered(TalvoAndroidPermission::PackageClassName)) {
    return nullptr;
  }
  return &running->androidBridge();
}

}  // namespace

std::string TalvoAndroidPermission::PermissionString(AndroidPermission permission) {
  const auto index = static_cast<std::size_t>(permission);
  // A negative enum value turns into a huge unsigned index, so this one test covers both ends of
  // the range.
  if (index >= kPermissionNames.size()) return {};
  return std::string("android.permission.") + kPermissionNames[index];
}

bool TalvoAndroidPermission::IsPermitted(AndroidPermission permission) {
  engine::AndroidBridge* bridge = ReachableBridge();
  if (bridge == nullptr) {
    engine::Log::Warning("TalvoAndroidPermission: {} is not available", PackageClassName);
    return false;
  }
  const engine::BridgeValue granted =
      bridge->CallStatic(PackageClassName, "hasPermission", {PermissionString(permission)});
  // A result that holds anything but a bool counts as not permitted.
  const bool* answer = std::get_if<bool>(&granted);
  return answer != nullptr && *answer;
}

void TalvoAndroidPermission::RequestPremission(AndroidPermission permission, CallBack onPermit,
                                               CallBack notPermit) {
  if (engine::AndroidBridge* bridge = ReachableBridge()) {
    bridge->CallStatic(PackageClassName, "requestPermission", {PermissionString(permission)});
  } else {
    engine::Log::Warning("TalvoAndroidPermission: {} is not available; {} is not asked for",
                         PackageClassName, PermissionString(permission));
  }
  permitCallBack = std::move(onPermit);
  notPermitCallBack = std::move(notPermit);
}

void TalvoAndroidPermission::ResetCallBacks() {
  permitCallBack = nullptr;
  notPermitCallBack = nullptr;
}

// Taken out before it runs: the callback may well store a new request's callbacks.
void TalvoAndroidPermission::OnPermit() {
  CallBack run = std::exchange(permitCallBack, {});
  ResetCallBacks();
  if (run) run();
}

// Clearing both callbacks means that one request runs at most one of them.
void TalvoAndroidPermission::NotPermit() {
  CallBack run = std::exchange(notPermitCallBack, {});
  ResetCallBacks();
  if (run) run();
}

void TalvoAndroidPermission::Awake() {
  // The answer may come after a scene change, so the object has to outlive its scene.
  if (engine::Scene* current = scene()) current->DontDestroyOnLoad(gameObject());
  Expose("OnPermit", [this](const std::any&) { OnPermit(); });
  Expose("NotPermit", [this](const std::any&) { NotPermit(); });
}

}  // namespace quillmap
