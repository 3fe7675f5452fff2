#pragma once

namespace engine {

// The phone's own features. On desktop vibration is a log line; tests count it.
class Device {
 public:
  void Vibrate();
  int vibrateCount() const { return vibrateCount_; }

 private:
  int vibrateCount_ = 0;
};

}  // namespace engine
