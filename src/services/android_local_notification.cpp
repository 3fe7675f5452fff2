/*
 * Turns notification requests into static calls on the Android notification class through the
 * engine's bridge. The two short SendNotification forms reduce their time to whole seconds and
 * fill in defaults, then go through the full form, which converts to milliseconds and packs the
 * arguments. Sending and cancelling first check that the class is registered. The clock can be
 * replaced, which affects fire dates but not plain delays.
 */
#include "services/android_local_notification.h"

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace quillmap {
namespace {

// A function-local static is built on first use, so the clock can be set or read during static
// initialisation of other code.
AndroidLocalNotification::Clock& ClockOverride() {
  static AndroidLocalNotification::Clock clock;
  return clock;
}

// The receiver reads these switches as ints and compares them with 1, so a bool would not match.
int Flag(bool on) { return on ? 1 : 0; }

}  // namespace

void AndroidLocalNotification::SetClock(Clock clock) { ClockOverride() = std::move(clock); }

AndroidLocalNotification::TimePoint AndroidLocalNotification::Now() {
  const Clock& clock = ClockOverride();
  return clock ? clock() : std::chrono::system_clock::now();
}

// Also guards the later use of Engine::Current(), which the senders dereference without a further
// check.
bool AndroidLocalNotification::IsReachable() {
  engine::Engine* running = engine::Engine::Current();
  return running != nullptr && running->androidBridge().IsRegistered(fullClassName);
}

// Red 255, green 128, blue 0 gives 0xFF0000 | 0x8000 | 0 = 0xFF8000, or 16744448.
int AndroidLocalNotification::ColorToInt(const engine::Color& color) {
  const engine::Color32 bytes = color.ToColor32();
  return (bytes.r << 16) | (bytes.g << 8) | bytes.b;
}

void AndroidLocalNotification::SendNotification(int id, std::int64_t delay, const std::string& title,
                                                const std::string& message,
                                                const engine::Color& bgColor, bool sound,
                                                bool vibrate, bool lights,
                                                const std::string& bigIcon,
                                                NotificationExecuteMode executeMode) {
  if (!IsReachable()) {
    engine::Log::Warning("AndroidLocalNotification: {} is not available; notification {} is not scheduled",
                         fullClassName, id);
    return;
  }
  // Order and types are a contract: DesktopNotificationManager::SetNotification reads these
  // thirteen values one by one and rejects the whole call on a mismatch. The delay must stay
  // 64-bit, and the icon name is wrapped so that it travels as a std::string. A delay of 5 is sent
  // as 5000.
  const std::vector<engine::BridgeValue> args{
      id,
      delay * std::int64_t{1000},
      title,
      message,
      message,  // the ticker shows the message again
      Flag(sound),
      Flag(vibrate),
      Flag(lights),
      bigIcon,
      std::string(kSmallIconName),
      ColorToInt(bgColor),
      static_cast<int>(executeMode),
      mainActivityClassName,
  };
  engine::Engine::Current()->androidBridge().CallStatic(fullClassName, "SetNotification", args);
}

void AndroidLocalNotification::SendNotification(int id, std::chrono::system_clock::duration delay,
                                                const std::string& title,
                                                const std::string& message) {
  const auto wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(delay).count();
  SendNotification(id, static_cast<std::int64_t>(wholeSeconds), title, message, engine::Color::white,
                   true, true, true, "", NotificationExecuteMode::Inexact);
}

void AndroidLocalNotification::SendNotificaiton(int id, TimePoint fireDate, const std::string& title,
                                                const std::string& message,
                                                const engine::Color& color) {
  // With Now() at 12:00:00.0 and a fire date of 12:00:10.7, the difference of 10.7 s becomes 10,
  // which the full form sends as 10000 ms.
  const auto wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(fireDate - Now()).count();
  SendNotification(id, static_cast<std::int64_t>(wholeSeconds), title, message, color, true, true,
                   true, "", NotificationExecuteMode::Inexact);
}

// With no class to reach, this returns without the warning that sending gives.
void AndroidLocalNotification::CancelNotification(int id) {
  if (!IsReachable()) return;
  engine::Engine::Current()->androidBridge().CallStatic(fullClassName, "CancelNotification", {id});
}

void AndroidLocalNotification::CancelAllNotifications() {
  if (!IsReachable()) return;
  engine::Engine::Current()->androidBridge().CallStatic(fullClassName, "CancelAll", {});
}

}  // namespace quillmap
