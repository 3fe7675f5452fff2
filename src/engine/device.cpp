/*
 * Counts each vibration request, then passes it to one process-wide hook or the log.
 */
#include "engine/device.h"

#include "engine/log.h"

namespace engine {
namespace {
Device::VibrateHook vibrateHook = nullptr;
}  // namespace

// Null brings back the log line.
void Device::SetVibrateHook(VibrateHook hook) { vibrateHook = hook; }

void Device::Vibrate() {
  ++vibrateCount_;
  if (vibrateHook != nullptr) {
    vibrateHook();
    return;
  }
  Log::Info("Device: vibrate");
}

}  // namespace engine
