#pragma once
// The phone's vibration, only while the player's vibration option is on (the board's loss
// shake pulses it). On desktop the device answers with a log line.

namespace quillmap {

class DeviceVibration {
 public:
  // True when the device was asked to vibrate.
  static bool Vibrate();
};

}  // namespace quillmap
