#pragma once
// A holding queue of notifications, delivered through the bus one at a time when asked.

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "shell/notification.h"
#include "shell/scene_singleton.h"

namespace quillmap {

class NotificationQueue : public SceneSingleton<NotificationQueue> {
 public:
  std::vector<std::shared_ptr<Notification>> items;

  void Enqueue(std::shared_ptr<Notification> notification);

  // Takes out the first item (of that message, of that sender, or both) and delivers it
  // through the bus. False when there was none, or when there is no bus to deliver through
  // (the item then stays).
  bool Dequeue();
  bool Dequeue(const std::string& message);
  bool Dequeue(const engine::GameObject* sender);
  bool Dequeue(const std::string& message, const engine::GameObject* sender);

  // Hands every item back to the pool.
  void Clear();

  void OnDestroy() override;

 private:
  template <typename Match>
  bool DequeueFirst(Match matches);
};

}  // namespace quillmap
