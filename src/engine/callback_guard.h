#pragma once
// Game code raises no errors of its own, but an error it does not catch must end only the
// step it happened in: every lifecycle call goes through here.

#include <exception>
#include <string>

#include "engine/log.h"

namespace engine {

template <typename F>
void GuardedCall(const char* step, const std::string& objectName, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("{} of '{}' failed: {}", step, objectName, e.what());
  } catch (...) {
    Log::Error("{} of '{}' failed", step, objectName);
  }
}

// The same for a component's callbacks; the object's name is only looked up when reporting.
template <typename Owner, typename F>
void GuardedCall(const char* step, const Owner* owner, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("{} of '{}' failed: {}", step, owner->name(), e.what());
  } catch (...) {
    Log::Error("{} of '{}' failed", step, owner->name());
  }
}

}  // namespace engine
