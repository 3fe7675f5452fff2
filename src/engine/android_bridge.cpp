/*
 * Keeps one handler per class name and passes static calls to it by method name and arguments.
 * Registering a name again replaces its handler.
 */
#include "engine/android_bridge.h"

#include "engine/callback_guard.h"
#include "engine/log.h"

namespace engine {

void AndroidBridge::RegisterClass(const std::string& className, Handler handler) {
  classes_[className] = std::move(handler);
}

void AndroidBridge::UnregisterClass(const std::string& className) { classes_.erase(className); }

bool AndroidBridge::IsRegistered(const std::string& className) const { return classes_.count(className) > 0; }

BridgeValue AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                      const std::vector<BridgeValue>& args) {
  auto it = classes_.find(className);
  // An empty handler is treated like a missing class, although IsRegistered answers true for it.
  if (it == classes_.end() || !it->second) {
    Log::Error("AndroidBridge: class '{}' is not available (called {})", className, method);
    return {};
  }
  Handler handler = it->second;  // may unregister itself
  // Stays monostate unless the handler returns a value to assign.
  BridgeValue result;
  GuardedCall("AndroidBridge call", className + "." + method, [&] { result = handler(method, args); });
  return result;
}

}  // namespace engine
