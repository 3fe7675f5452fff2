#pragma once

namespace engine {

// The phone's own features. On desktop vibration is a log line; tests count it. A platform
// that can buzz (the browser's navigator.vibrate) sets a hook.
class Device {
 public:
  using VibrateHook = void (*)();
  static void SetVibrateHook(VibrateHook hook);

  void Vibrate();
  int vibrateCount() const { return vibrateCount_; }

 private:
  int vibrateCount_ = 0;
};

}  // namespace engine
