#pragma once
// The desktop's own "com.talvoworks.utility.PermissionManager": a desktop has no runtime
// permissions, so every permission is granted. A request is answered on the next frame, as
// Android answers after its dialog: "OnPermit" is sent by name to the receiving object.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/android_bridge.h"
#include "engine/component.h"

namespace quillmap {

class DesktopPermissionManager : public engine::Component {
 public:
  // The object the answers go to.
  std::string receiverName;

  void RegisterWith(engine::AndroidBridge& bridge);
  engine::BridgeValue Call(const std::string& method, const std::vector<engine::BridgeValue>& args);

  int pendingAnswerCount() const { return static_cast<int>(pending_.size()); }

  void Update() override;

 private:
  struct PendingAnswer {
    std::string permission;
    std::int64_t askedInFrame = 0;
  };

  std::int64_t FrameCount() const;
  void Answer(const PendingAnswer& answer);

  std::vector<PendingAnswer> pending_;
};

}  // namespace quillmap
