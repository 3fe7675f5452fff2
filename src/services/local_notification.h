#pragma once
// Keeps track of the local notifications the game has scheduled: each is known by a key (the
// localisation key of its message) and remembered with its notification id in the saved
// store, so it can be withdrawn later, also after a restart.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "services/android_local_notification.h"

namespace quillmap {

class LocalNotification {
 public:
  static constexpr const char* LOCAL_NOTIFICATION_FILE_NAME = "schduled_notification_id_data";

  // message is a localisation key; the notification shows its text. Scheduling a key that is
  // already scheduled withdraws the earlier notification and schedules the new one in its
  // place, so no notification is left behind that nothing can cancel any more.
  static void AddPushNotification(AndroidLocalNotification::TimePoint fireDate,
                                  const std::string& title, const std::string& message);
  static void RemovePushNotification(const std::string& message);
  static void RemoveAllPushNotification();

  // The low 32 bits of the local time's tick count (100 ns since 0001-01-01), as a signed int.
  static int NotificationId(AndroidLocalNotification::TimePoint localNow);

  using IdMap = std::map<std::string, std::int32_t>;
  // The scheduled ids by message key, as every call above reads them; none when the saved ids
  // cannot be read (logged), and the caller then leaves everything be.
  static std::optional<IdMap> LoadIdMap();
};

}  // namespace quillmap
