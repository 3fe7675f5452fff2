/*
 * Holds notifications until a caller asks for one, then delivers it at once through the bus
 * instead of waiting for a later frame. The Dequeue overloads differ only in their match test and
 * share DequeueFirst.
 */
#include "shell/notification_queue.h"

#include <algorithm>

#include "engine/log.h"
#include "shell/notification_center.h"

namespace quillmap {

void NotificationQueue::Enqueue(std::shared_ptr<Notification> notification) {
  if (notification) items.push_back(std::move(notification));
}

template <typename Match>
bool NotificationQueue::DequeueFirst(Match matches) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const auto& item) { return matches(*item); });
  if (found == items.end()) return false;
  // The bus is checked before the item is touched, so a failed delivery leaves the queue as it
  // was.
  NotificationCenter* bus = NotificationCenter::Instance();
  if (bus == nullptr) {
    engine::Log::Warning("NotificationQueue: no NotificationCenter to deliver '" +
                         (*found)->message + "' through");
    return false;
  }
  // Taken out before delivery, because an observer may enqueue or dequeue in its callback and so
  // shift the vector. With a, b, a queued, asking for "a" delivers the first and leaves b, a.
  std::shared_ptr<Notification> notification = std::move(*found);
  items.erase(found);
  bus->ProcessNotification(notification);
  return true;
}

bool NotificationQueue::Dequeue() {
  return DequeueFirst([](const Notification&) { return true; });
}

bool NotificationQueue::Dequeue(const std::string& message) {
  return DequeueFirst([&](const Notification& item) { return item.message == message; });
}

// A null sender is a valid request: it takes the first item whose sender reference is null.
bool NotificationQueue::Dequeue(const engine::GameObject* sender) {
  return DequeueFirst([&](const Notification& item) { return item.sender.get() == sender; });
}

bool NotificationQueue::Dequeue(const std::string& message, const engine::GameObject* sender) {
  return DequeueFirst([&](const Notification& item) {
    return item.message == message && item.sender.get() == sender;
  });
}

void NotificationQueue::Clear() {
  // Moved to a local first, so the queue is already empty while the records are being returned.
  std::vector<std::shared_ptr<Notification>> taken = std::move(items);
  items.clear();
  for (const auto& item : taken) Pool<Notification>::Destroy(item);
}

void NotificationQueue::OnDestroy() { Clear(); }

}  // namespace quillmap
