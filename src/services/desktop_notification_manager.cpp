/*
 * Receives the bridge's notification calls and plays them back as toasts on the engine's clock.
 * Call checks the arguments and puts a notification in scheduled_; Update moves those whose time
 * has come to due_, sorted by due time, and ShowNext takes one from the front whenever no toast is
 * up. Cancelling works on both queues but leaves a toast already on screen alone.
 */
#include "services/desktop_notification_manager.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/android_local_notification.h"
#include "services/desktop_notification_toast.h"

namespace quillmap {
namespace {

constexpr const char* kTag = "LocalNotificationManager (desktop)";

// Reads the arguments of one call in order; any missing or mistyped one spoils the whole call.
class ArgumentReader {
 public:
  // Keeps a reference to the arguments, so the vector must outlive the reader.
  explicit ArgumentReader(const std::vector<engine::BridgeValue>& args) : args_(args) {}

  template <typename T>
  T Next() {
    if (at_ >= args_.size()) {
      ok_ = false;
      return T{};
    }
    // The position moves on even after a type mismatch, so the remaining reads stay aligned. The
    // types must match exactly: an int where std::int64_t is asked for counts as a mismatch.
    const T* value = std::get_if<T>(&args_[at_++]);
    if (value == nullptr) ok_ = false;
    return value != nullptr ? *value : T{};
  }
  // Surplus arguments fail too, since the position must end exactly at the size. Check this before
  // using the values, because failed reads return plain defaults.
  bool Complete() const { return ok_ && at_ == args_.size(); }

 private:
  const std::vector<engine::BridgeValue>& args_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

void DesktopNotificationManager::RegisterWith(engine::AndroidBridge& bridge) {
  // The bridge may keep the handler longer than this component lives. The Ref lets the handler
  // notice that and log an error where a raw pointer would dangle.
  const engine::Ref<DesktopNotificationManager> self = this;
  bridge.RegisterClass(AndroidLocalNotification::fullClassName,
                       [self](const std::string& method, const std::vector<engine::BridgeValue>& args) {
                         if (!self) {
                           engine::Log::Error("{}: gone; {} is not carried out", kTag, method);
                           return engine::BridgeValue{};
                         }
                         return self->Call(method, args);
                       });
}

engine::BridgeValue DesktopNotificationManager::Call(const std::string& method,
                                                     const std::vector<engine::BridgeValue>& args) {
  if (method == "SetNotification") {
    SetNotification(args);
    return {};
  }
  ArgumentReader reader(args);
  if (method == "CancelNotification") {
    const int id = reader.Next<int>();
    if (!reader.Complete()) {
      engine::Log::Error("{}: CancelNotification expects one int id", kTag);
      return {};
    }
    Cancel(id);
    return {};
  }
  if (method == "CancelAll") {
    scheduled_.clear();
    due_.clear();
    return {};
  }
  engine::Log::Error("{}: no method {}", kTag, method);
  return {};
}

// The reads must follow the order in which AndroidLocalNotification::SendNotification packs its
// values.
void DesktopNotificationManager::SetNotification(const std::vector<engine::BridgeValue>& args) {
  ArgumentReader reader(args);
  ScheduledNotification notification;
  notification.id = reader.Next<int>();
  notification.delayMilliseconds = reader.Next<std::int64_t>();
  notification.title = reader.Next<std::string>();
  notification.message = reader.Next<std::string>();
  notification.ticker = reader.Next<std::string>();
  notification.sound = reader.Next<int>() == 1;
  notification.vibrate = reader.Next<int>() == 1;
  notification.lights = reader.Next<int>() == 1;
  notification.largeIcon = reader.Next<std::string>();
  notification.smallIcon = reader.Next<std::string>();
  notification.backgroundColor = reader.Next<int>();
  notification.executeMode = reader.Next<int>();
  notification.activityClassName = reader.Next<std::string>();
  if (!reader.Complete()) {
    engine::Log::Error("{}: SetNotification got arguments it does not expect; nothing scheduled", kTag);
    return;
  }
  // A date already past is due at once, as an alarm set in the past goes off at once.
  notification.dueAt = Now() + static_cast<double>(notification.delayMilliseconds) / 1000.0;
  // Replaces an earlier notification with the same id, even one already due but not yet shown. It
  // comes after the argument check, so a malformed call leaves the earlier one in place.
  Cancel(notification.id);
  // Logged before the push, which moves the notification's contents away.
  engine::Log::Info("{}: notification {} due in {} ms", kTag, notification.id,
                    notification.delayMilliseconds);
  scheduled_.push_back(std::move(notification));
}

void DesktopNotificationManager::Cancel(int id) {
  std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; });
  std::erase_if(due_, [id](const ScheduledNotification& n) { return n.id == id; });
}

// Without an engine, time stands at 0.0.
double DesktopNotificationManager::Now() const {
  return engine() != nullptr ? engine()->time().unscaledTimeAsDouble() : 0.0;
}

void DesktopNotificationManager::Update() {
  const double now = Now();
  std::vector<ScheduledNotification> fallenDue;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->dueAt > now) {
      ++it;
      continue;
    }
    fallenDue.push_back(std::move(*it));
    // erase returns the next element, so the iterator advances only in the other branch.
    it = scheduled_.erase(it);
  }
  // scheduled_ is in scheduling order, so entries that fall due in the same frame need sorting.
  // With A due at 3.0, B at 1.0 and C at 3.0, the result is B, A, C: the stable sort keeps A
  // before C on the tie.
  std::stable_sort(fallenDue.begin(), fallenDue.end(),
                   [](const auto& a, const auto& b) { return a.dueAt < b.dueAt; });
  for (auto& notification : fallenDue) due_.push_back(std::move(notification));
  // At most one notification is shown per frame, and the rest wait in due_ until the current toast
  // is gone.
  if (!toast_.IsUsable()) ShowNext();
}

void DesktopNotificationManager::ShowNext() {
  if (due_.empty()) return;
  // Moved out before pop_front, which destroys the queue's element.
  ScheduledNotification notification = std::move(due_.front());
  due_.pop_front();
  ++shownCount_;
  engine::Log::Info("{}: notification {}: {} - {}", kTag, notification.id, notification.title,
                    notification.message);
  // Of the stored switches only vibrate has an effect here; sound, lights, icons and colour are
  // kept but not used for the toast.
  if (notification.vibrate && engine() != nullptr) engine()->device().Vibrate();
  if (scene() != nullptr) toast_ = DesktopNotificationToast::Show(*scene(), notification.title, notification.message);
}

}  // namespace quillmap
