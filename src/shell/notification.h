#pragma once
// One message on the bus: its name, who sent it, and a payload of named values. Records come
// from and go back to the pool; an observer reads one during its callback only.

#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "shell/pool.h"

namespace quillmap {

using UserInfo = std::map<std::string, std::any>;

class Notification : public Pool<Notification> {
 public:
  std::string message;
  engine::Ref<engine::GameObject> sender;
  UserInfo userInfo;

  // A record from the pool with the message and sender set and an empty payload.
  static std::shared_ptr<Notification> Instantiate(const std::string& name,
                                                   engine::GameObject* from = nullptr);

  void Dispose() override;
};

}  // namespace quillmap
