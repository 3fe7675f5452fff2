/*
 * Ties one scene object to the bus: Start registers the callback, the callback forwards to the
 * object's components, and OnDestroy undoes the registration.
 */
#include "shell/notification_observer.h"

#include <any>

#include "engine/log.h"
#include "shell/notification_center.h"

namespace quillmap {

void NotificationObserver::Start() {
  if (message.empty() && !sender) {
    engine::Log::Warning(gameObject()->name() + ": NotificationObserver requires message or sender");
    return;
  }
  NotificationCenter* bus = NotificationCenter::Instance();
  if (bus == nullptr) {
    engine::Log::Warning(gameObject()->name() + ": NotificationObserver requires NotificationCenter");
    return;
  }
  // An empty sender registers for the message from anyone; an empty message with a sender makes
  // this a fallback observer for that sender.
  bus->AddObserver(this, &NotificationObserver::Internal_OnNotification, message, sender.get());
  // Set only after a successful registration, so OnDestroy has nothing to undo when Start returned
  // early.
  registered_ = true;
}

void NotificationObserver::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  NotificationCenter* bus = NotificationCenter::Instance();
  // The bus may already be gone when the scene is torn down, and its registrations with it.
  if (bus == nullptr) return;
  bus->RemoveObserver(this, &NotificationObserver::Internal_OnNotification);
}

void NotificationObserver::Internal_OnNotification(Notification& notification) {
  // Any component may take it; an object where none does is fine.
  gameObject()->SendMessage("OnNotification", std::any(&notification));
}

}  // namespace quillmap
