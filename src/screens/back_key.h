#pragma once
// The hardware back key (Escape on desktops, the back button on Android) for popups: every
// enabled BackKey stands on one stack, and a press reaches only the one enabled last, which
// calls its target's method by name (normally the popup's cancel). A BackKey without a target
// or method swallows the press.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace quillmap {

class BackKey : public engine::Component {
 public:
  engine::Ref<engine::Component> target;
  std::string methodName;

  // The active handlers, oldest first. Belongs to the running engine: a new one starts empty.
  static std::vector<engine::Ref<BackKey>> backKeyList;

  // The handler a press would reach now (the last live entry), or nullptr.
  static BackKey* Top();

  // Forgets the press handled this frame (a new engine starts with none).
  static void ForgetHandledPress();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // One press closes one popup: the handler below the one that acted, which may find itself
  // on top later in the same frame, must not take the same press.
  inline static std::uint64_t handledEngineSerial_ = 0;
  inline static std::int64_t handledFrame_ = -1;
};

}  // namespace quillmap
