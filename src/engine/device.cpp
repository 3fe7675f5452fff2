/*
 * Counts each vibration request and writes it to the log.
 */
#include "engine/device.h"

#include "engine/log.h"

namespace engine {

void Device::Vibrate() {
  ++vibrateCount_;
  Log::Info("Device: vibrate");
}

}  // namespace engine
