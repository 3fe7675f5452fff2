#pragma once
// Schedules and withdraws local notifications through the game's Android notification class.
// The Android side shows a notification after a delay in milliseconds; a tapped notification
// opens the main activity named here. When the class cannot be reached (no engine, or a
// build without it) nothing is scheduled.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/color.h"

namespace quillmap {

class AndroidLocalNotification {
 public:
  static constexpr const char* fullClassName = "com.talvoworks.utility.LocalNotificationManager";
  static constexpr const char* kSmallIconName = "noti_icon";
  // SDL's activity is the one our Android build starts.
  static inline std::string mainActivityClassName = "org.libsdl.app.SDLActivity";

  enum class NotificationExecuteMode { Inexact = 0, Exact = 1, ExactAndAllowWhileIdle = 2 };

  using TimePoint = std::chrono::system_clock::time_point;
  using Clock = std::function<TimePoint()>;

  // delay: whole seconds from now.
  static void SendNotification(int id, std::int64_t delay, const std::string& title,
                               const std::string& message, const engine::Color& bgColor, bool sound,
                               bool vibrate, bool lights, const std::string& bigIcon,
                               NotificationExecuteMode executeMode);
  // The delay is cut to whole seconds; white, with sound, vibration and lights, no large icon.
  static void SendNotification(int id, std::chrono::system_clock::duration delay,
                               const std::string& title, const std::string& message);
  // The delay is the whole seconds from now to fireDate (cut toward zero; a date in the past
  // gives zero or less, passed on as it is).
  static void SendNotificaiton(int id, TimePoint fireDate, const std::string& title,
                               const std::string& message, const engine::Color& color);

  static void CancelNotification(int id);
  static void CancelAllNotifications();

  // 0xRRGGBB of the colour's 8-bit channels; alpha is dropped.
  static int ColorToInt(const engine::Color& color);

  // The calendar clock used for fire dates and notification ids; empty restores the system's.
  static void SetClock(Clock clock);
  static TimePoint Now();

 private:
  static bool IsReachable();
};

}  // namespace quillmap
