/*
 * Passes a vibration request to the running engine's device; without an engine the player's option
 * is not even read.
 */
#include "services/device_vibration.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "storage/option_manager.h"

namespace quillmap {

bool DeviceVibration::Vibrate() {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr || !OptionManager::Instance().Vibrate()) return false;
  running->device().Vibrate();
  return true;
}

}  // namespace quillmap
