/*
 * Sets up and empties the pooled records that carry messages on the bus.
 */
#include "shell/notification.h"

namespace quillmap {

std::shared_ptr<Notification> Notification::Instantiate(const std::string& name,
                                                        engine::GameObject* from) {
  std::shared_ptr<Notification> notification = Pool<Notification>::Instantiate();
  notification->message = name;
  notification->sender = from;
  return notification;
}

// Instantiate does not touch userInfo, so the payload must be emptied here or a reused record
// would carry old values.
void Notification::Dispose() {
  message.clear();
  sender = nullptr;
  userInfo = UserInfo();
}

}  // namespace quillmap
