/*
 * Answers the game's Android permission calls on the desktop. RegisterWith routes bridge calls to
 * Call, which replies to hasPermission at once but only queues a requestPermission. Update takes
 * the queued requests out once their frame has passed, and Answer sends each one to the object
 * named by receiverName.
 */
#include "services/desktop_permission_manager.h"

#include <any>
#include <utility>
#include <variant>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "services/talvo_android_permission.h"

namespace quillmap {
namespace {

constexpr const char* kTag = "PermissionManager (desktop)";

// The result points into args, so it is valid only as long as args is; it is null unless there is
// exactly one argument and it is a string.
const std::string* OnlyString(const std::vector<engine::BridgeValue>& args) {
  if (args.size() != 1) return nullptr;
  return std::get_if<std::string>(&args.front());
}

}  // namespace

void DesktopPermissionManager::RegisterWith(engine::AndroidBridge& bridge) {
  // The handler holds a Ref, not a bare this, so a call that arrives after the component is gone
  // is logged instead of reaching a dead object.
  const engine::Ref<DesktopPermissionManager> self = this;
  bridge.RegisterClass(TalvoAndroidPermission::PackageClassName,
                       [self](const std::string& method, const std::vector<engine::BridgeValue>& args) {
                         if (!self) {
                           engine::Log::Error("{}: gone; {} is not carried out", kTag, method);
                           return engine::BridgeValue{};
                         }
                         return self->Call(method, args);
                       });
}

engine::BridgeValue DesktopPermissionManager::Call(const std::string& method,
                                                   const std::vector<engine::BridgeValue>& args) {
  const std::string* permission = OnlyString(args);
  if (method != "hasPermission" && method != "requestPermission") {
    engine::Log::Error("{}: no method {}", kTag, method);
    return {};
  }
  if (permission == nullptr) {
    engine::Log::Error("{}: {} expects one permission string", kTag, method);
    // A malformed hasPermission still yields a bool, the type its caller expects.
    return method == "hasPermission" ? engine::BridgeValue{false} : engine::BridgeValue{};
  }
  if (method == "hasPermission") return true;
  pending_.push_back({*permission, FrameCount()});
  return {};
}

std::int64_t DesktopPermissionManager::FrameCount() const {
  return engine() != nullptr ? engine()->time().frameCount() : 0;
}

void DesktopPermissionManager::Update() {
  const std::int64_t frame = FrameCount();
  std::vector<PendingAnswer> answering;
  std::erase_if(pending_, [&](PendingAnswer& answer) {
    // A request made in frame 10 stays queued while the count is 10 and is taken out at 11.
    if (answer.askedInFrame >= frame) return false;  // asked in this very frame
    answering.push_back(std::move(answer));
    return true;
  });
  // Sent only after pending_ has been pruned, so a receiver that requests another permission from
  // OnPermit does not change the list while it is being walked.
  for (const PendingAnswer& answer : answering) Answer(answer);
}

void DesktopPermissionManager::Answer(const PendingAnswer& answer) {
  engine::GameObject* receiver = scene() != nullptr ? scene()->Find(receiverName) : nullptr;
  if (receiver == nullptr || !receiver->SendMessage("OnPermit", std::any(answer.permission))) {
    engine::Log::Warning("{}: no {} to hear that {} is granted", kTag, receiverName, answer.permission);
  }
}

}  // namespace quillmap
