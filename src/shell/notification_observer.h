#pragma once
// Listens on the bus for one message (or one sender) set in the scene, and passes each
// notification to every component of its own object that exposes "OnNotification" (the
// argument is the Notification*, valid during that call only).

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "shell/notification.h"

namespace quillmap {

class NotificationObserver : public engine::Component {
 public:
  explicit NotificationObserver(std::string messageName = {}, engine::GameObject* from = nullptr)
      : message(std::move(messageName)), sender(from) {}

  std::string message;
  engine::Ref<engine::GameObject> sender;

  // Registers once the scene is built, so the bus may come later in it.
  void Start() override;
  void OnDestroy() override;

  void Internal_OnNotification(Notification& notification);

 private:
  bool registered_ = false;
};

}  // namespace quillmap
