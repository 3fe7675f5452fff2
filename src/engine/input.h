#pragma once
// Input state of the current frame, rebuilt from the platform's events at the start of
// every frame. Pixels, bottom-left origin.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/vector2.h"
#include "engine/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  std::int64_t fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  // button 0 primary (left), 1 secondary (right), 2 middle.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0}; }
  // y positive when the wheel turned away from the user this frame.
  Vector2 mouseScrollDelta() const { return scrollDelta_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range gives a default Touch.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  bool GetKeyDown(Key key) const;
  bool GetKey(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  // Text typed this frame (UTF-8).
  const std::string& inputString() const { return inputString_; }

  // When true (the default) the first finger down also drives mouse button 0 and the mouse
  // position, as phones do.
  bool simulateMouseWithTouches = true;
  // Set by real mouse events; false on a touch-only device.
  bool mousePresent() const { return mousePresent_; }

  // Called by the Engine at the start of each frame with the events since the last one.
  void BeginFrame(const std::vector<PlatformEvent>& events);
  void Reset();

 private:
  static constexpr int kButtons = 3;
  static constexpr int kKeys = 128;
  struct Finger {
    std::int64_t id;
    Vector2 position;
    Vector2 previous;
    TouchPhase phase;
    bool endPending;  // lifted in the same frame it went down
  };
  void HandleMouseButton(int button, bool down, Vector2 at);
  void ReleaseButton(int button, Vector2 at);
  void HandleTouch(const PlatformEvent& e);
  void BuildTouches();

  std::array<bool, kButtons> held_{};
  std::array<bool, kButtons> down_{};
  std::array<bool, kButtons> up_{};
  std::array<bool, kButtons> releaseNextFrame_{};
  Vector2 mousePosition_;
  Vector2 scrollDelta_;
  std::array<bool, kKeys> keyHeld_{};
  std::array<bool, kKeys> keyDown_{};
  std::array<bool, kKeys> keyUp_{};
  std::string inputString_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::int64_t mouseFinger_ = -1;
  bool mousePresent_ = false;
};

}  // namespace engine
