/*
 * Turns one frame's batch of platform events into state the game can poll. BeginFrame is the
 * driver: it clears the one-frame edges, applies whatever the previous frame held back, feeds each
 * event to the button, touch or key handling, and finally copies fingers_ into the public
 * touches_. Held tables persist between frames, while the down and up tables describe the current
 * frame alone. Touches can also drive mouse button 0 through mouseFinger_, so code that reads just
 * the mouse works on touch input as well.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {
namespace {

// Codes outside 0..127 share slot 0, so the result can index the key tables without a further
// check.
int KeyIndex(Key key) {
  int index = static_cast<int>(key);
  return index >= 0 && index < 128 ? index : 0;
}

}  // namespace

// The range test must come first: a negative button cast to size_t would index far past the array.
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kButtons && down_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kButtons && held_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kButtons && up_[static_cast<std::size_t>(button)];
}

// A default Touch has phase Began, so loop up to touchCount() instead of testing the phase to
// detect a bad index.
Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= static_cast<int>(touches_.size())) return {};
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(Key key) const { return keyDown_[static_cast<std::size_t>(KeyIndex(key))]; }
bool Input::GetKey(Key key) const { return keyHeld_[static_cast<std::size_t>(KeyIndex(key))]; }
bool Input::GetKeyUp(Key key) const { return keyUp_[static_cast<std::size_t>(KeyIndex(key))]; }

// Touches count here when they drive mouse button 0, since that sets held_ too.
bool Input::anyKey() const {
  return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; }) ||
         std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() const {
  return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
         std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

// Keeps the last mouse position and mousePresent_. A release still waiting in releaseNextFrame_
// makes no up edge later, because held_ is already false when BeginFrame applies it.
void Input::Reset() {
  held_ = {};
  down_ = {};
  up_ = {};
  keyHeld_ = {};
  keyDown_ = {};
  keyUp_ = {};
  fingers_.clear();
  touches_.clear();
  inputString_.clear();
  scrollDelta_ = {};
  mouseFinger_ = -1;
}

void Input::HandleMouseButton(int button, bool down, Vector2 at) {
  if (button < 0 || button >= kButtons) return;
  auto b = static_cast<std::size_t>(button);
  mousePosition_ = at;
  if (down) {
    // An edge is recorded on a real change of state, so a repeated down event for a held button
    // doesn't report a second press.
    if (!held_[b]) down_[b] = true;
    held_[b] = true;
  } else {
    if (held_[b]) up_[b] = true;
    held_[b] = false;
  }
}

// Used for releases that come from events; it postpones the up edge if the press arrived in the
// same frame.
void Input::ReleaseButton(int button, Vector2 at) {
  if (button < 0 || button >= kButtons) return;
  auto b = static_cast<std::size_t>(button);
  if (down_[b]) {
    // Pressed and released within one frame: it shows as held (and down) now and as released
    // next frame, so nobody misses either edge.
    mousePosition_ = at;
    releaseNextFrame_[b] = true;
    return;
  }
  HandleMouseButton(button, false, at);
}

void Input::HandleTouch(const PlatformEvent& e) {
  Vector2 at{e.x, e.y};
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.fingerId; });
  switch (e.type) {
    case PlatformEventType::TouchDown:
      if (it == fingers_.end()) {
        fingers_.push_back({e.fingerId, at, at, TouchPhase::Began, false});
      } else {
        // The id is already tracked, so restart that finger instead of adding a second entry.
        // previous can stay stale because BuildTouches reports no movement for Began.
        it->position = at;
        it->phase = TouchPhase::Began;
        it->endPending = false;
      }
      // The first finger takes the mouse; later fingers leave it alone until mouseFinger_ is -1
      // again.
      if (simulateMouseWithTouches && mouseFinger_ < 0) {
        mouseFinger_ = e.fingerId;
        HandleMouseButton(0, true, at);
      }
      break;
    case PlatformEventType::TouchMove:
      if (it == fingers_.end()) break;
      it->position = at;
      // A finger that lands and moves within one frame must still be seen as Began.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      if (simulateMouseWithTouches && mouseFinger_ == e.fingerId) mousePosition_ = at;
      break;
    case PlatformEventType::TouchUp:
      if (it == fingers_.end()) break;
      it->position = at;
      // A finger lifted in the frame it went down still shows as Began first.
      if (it->phase == TouchPhase::Began) {
        it->endPending = true;
      } else {
        it->phase = TouchPhase::Ended;
      }
      if (simulateMouseWithTouches && mouseFinger_ == e.fingerId) {
        mouseFinger_ = -1;
        ReleaseButton(0, at);
      }
      break;
    default: break;
  }
}

void Input::BeginFrame(const std::vector<PlatformEvent>& events) {
  // Edges, text and scroll last one frame, so they go before anything below can set them anew.
  down_ = {};
  up_ = {};
  keyDown_ = {};
  keyUp_ = {};
  inputString_.clear();
  scrollDelta_ = {};

  // Fingers that ended last frame are gone; a lift held back from last frame lands now.
  std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
  for (Finger& f : fingers_) {
    // Taken before the events run, so several moves add up: from x 10 through 13 to 18 gives a
    // delta of 8.
    f.previous = f.position;
    if (f.endPending) {
      f.phase = TouchPhase::Ended;
      f.endPending = false;
    } else {
      f.phase = TouchPhase::Stationary;
    }
  }
  // Held-back releases land before the new events, so a press in this frame finds the button up
  // and gets its own down edge.
  for (int b = 0; b < kButtons; ++b) {
    if (!releaseNextFrame_[static_cast<std::size_t>(b)]) continue;
    releaseNextFrame_[static_cast<std::size_t>(b)] = false;
    HandleMouseButton(b, false, mousePosition_);
  }

  for (const PlatformEvent& e : events) {
    switch (e.type) {
      case PlatformEventType::MouseDown:
        mousePresent_ = true;
        HandleMouseButton(e.button, true, {e.x, e.y});
        break;
      case PlatformEventType::MouseUp:
        mousePresent_ = true;
        ReleaseButton(e.button, {e.x, e.y});
        break;
      case PlatformEventType::MouseMove:
        mousePresent_ = true;
        mousePosition_ = {e.x, e.y};
        break;
      // Summed, since one frame may bring several wheel events.
      case PlatformEventType::MouseWheel: scrollDelta_.y += e.wheelY; break;
      case PlatformEventType::TouchDown:
      case PlatformEventType::TouchMove:
      case PlatformEventType::TouchUp: HandleTouch(e); break;
      case PlatformEventType::KeyDown: {
        auto k = static_cast<std::size_t>(KeyIndex(e.key));
        // Auto-repeat sends further KeyDown events for a held key; these don't count as new
        // presses. Unlike mouse buttons, a key tapped within one frame shows down and up together.
        if (!keyHeld_[k]) keyDown_[k] = true;
        keyHeld_[k] = true;
        break;
      }
      case PlatformEventType::KeyUp: {
        auto k = static_cast<std::size_t>(KeyIndex(e.key));
        if (keyHeld_[k]) keyUp_[k] = true;
        keyHeld_[k] = false;
        break;
      }
      case PlatformEventType::TextInput: inputString_ += e.text; break;
      case PlatformEventType::FocusLost:
        // Nothing stays pressed while the window is away.
        for (int b = 0; b < kButtons; ++b) {
          // Calls HandleMouseButton directly, so the up edge shows in this frame even if the press
          // did too.
          if (held_[static_cast<std::size_t>(b)]) HandleMouseButton(b, false, mousePosition_);
        }
        for (std::size_t k = 0; k < keyHeld_.size(); ++k) {
          if (keyHeld_[k]) keyUp_[k] = true;
          keyHeld_[k] = false;
        }
        // Canceled fingers are reported in this frame's touches and erased by the next BeginFrame.
        for (Finger& f : fingers_) f.phase = TouchPhase::Canceled;
        mouseFinger_ = -1;
        break;
      default: break;
    }
  }
  BuildTouches();
}

// Order follows fingers_, so an index can shift when an earlier finger goes; follow a touch across
// frames by fingerId.
void Input::BuildTouches() {
  touches_.clear();
  for (const Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.phase == TouchPhase::Began ? Vector2{} : f.position - f.previous;
    t.phase = f.phase;
    touches_.push_back(t);
  }
}

}  // namespace engine
