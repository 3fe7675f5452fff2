/*
 * Schedules and withdraws local notifications while keeping a saved map from message key to
 * notification id. Each operation loads the map first and stops if it cannot be read, then cancels
 * or sends through AndroidLocalNotification and brings the store up to date. The saved id is what
 * a later cancel needs, so it is used before its entry is overwritten or erased.
 */
#include "services/local_notification.h"

#include <ctime>

#include "engine/log.h"
#include "storage/utility.h"
#include "ui/localization.h"

namespace quillmap {
namespace {

// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

// Seconds to add to UTC for local time at that moment, daylight saving included: 7200 for UTC+2.
// It is 0 when the conversion fails.
std::int64_t LocalOffsetSeconds(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

int LocalNotification::NotificationId(AndroidLocalNotification::TimePoint now) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
  const std::int64_t offset = LocalOffsetSeconds(system_clock::to_time_t(now));
  const std::int64_t ticks = kTicksAtUnixEpoch + sinceEpoch / 100 + offset * kTicksPerSecond;
  // Going through unsigned types keeps just the low 32 bits, and the signed result may be
  // negative: low bits 0xFFFFFFFF give -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks)));
}

std::optional<LocalNotification::IdMap> LocalNotification::LoadIdMap() {
  try {
    return Utility::loadDictionary<std::string, std::int32_t>(LOCAL_NOTIFICATION_FILE_NAME);
  } catch (const SavedDataFormatError& failure) {
    engine::Log::Error("LocalNotification: the scheduled notification ids cannot be read: {}",
                       failure.what());
    // Not an empty map: a caller would take that as nothing scheduled and save over the stored
    // ids.
    return std::nullopt;
  }
}

void LocalNotification::AddPushNotification(AndroidLocalNotification::TimePoint fireDate,
                                            const std::string& title, const std::string& message) {
  // The id comes from the moment of scheduling, not from fireDate.
  const int id = NotificationId(AndroidLocalNotification::Now());
  std::optional<IdMap> ids = LoadIdMap();
  if (!ids) return;
  if (auto earlier = ids->find(message); earlier != ids->end()) {
    engine::Log::Info("LocalNotification: '{}' was scheduled as {}; it is replaced by {}", message,
                      earlier->second, id);
    AndroidLocalNotification::CancelNotification(earlier->second);
  }
  (*ids)[message] = id;
  // Saved before sending, so the id is already on record when the notification is handed over.
  Utility::saveDictionary(LOCAL_NOTIFICATION_FILE_NAME, *ids);
  // Only the displayed text is translated; the map keeps the key, so a change of language does not
  // lose the entry.
  const std::string shownText = ui::Localization::Get(message);
  AndroidLocalNotification::SendNotificaiton(id, fireDate, title, shownText, engine::Color::clear);
}

void LocalNotification::RemovePushNotification(const std::string& message) {
  std::optional<IdMap> ids = LoadIdMap();
  if (!ids) return;
  if (auto stored = ids->find(message); stored != ids->end()) {
    AndroidLocalNotification::CancelNotification(stored->second);
    ids->erase(stored);
  }
  Utility::saveDictionary(LOCAL_NOTIFICATION_FILE_NAME, *ids);
}

void LocalNotification::RemoveAllPushNotification() {
  std::optional<IdMap> ids = LoadIdMap();
  if (!ids) return;
  // Cancelled before the reset below, which discards the ids.
  for (const auto& [key, id] : *ids) AndroidLocalNotification::CancelNotification(id);
  Utility::resetSavedData(LOCAL_NOTIFICATION_FILE_NAME);
}

}  // namespace quillmap
