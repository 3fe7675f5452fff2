/*
 * Turns one SDL event into at most one engine event, with no state kept between calls.
 * TranslateSdlEvent picks a helper by event type, and an empty result means the engine has no use
 * for the event. Positions leave here in drawable pixels with y growing upwards, whereas SDL
 * counts from the top, in window points for the mouse and in fractions of the window for fingers.
 * The caller supplies the current geometry for that conversion.
 */
#include "engine/sdl/sdl_event_translator.h"

#include "engine/sdl/sdl_key_map.h"

namespace engine::sdl {
namespace {

float Scale(int pixels, int points) {
  // A drawable 2880 wide on a window of 1440 points gives 2; a window without size gives 1 instead
  // of a division by zero.
  return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

std::optional<int> EngineButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

PlatformEvent WithType(PlatformEventType type) {
  PlatformEvent event;
  event.type = type;
  return event;
}

std::optional<PlatformEvent> TranslateWindowEvent(const SDL_WindowEvent& window,
                                                  const WindowGeometry& geometry) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      PlatformEvent event = WithType(PlatformEventType::WindowResized);
      // Takes the drawable size, since the numbers in SDL's event are window points and differ
      // from it on high-density screens.
      event.width = geometry.drawablePixels.width;
      event.height = geometry.drawablePixels.height;
      return event;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return WithType(PlatformEventType::FocusLost);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return WithType(PlatformEventType::FocusGained);
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return WithType(PlatformEventType::WindowExposed);
    default:
      return std::nullopt;
  }
}

std::optional<PlatformEvent> TranslateMouseButton(const SDL_MouseButtonEvent& button,
                                                  const WindowGeometry& geometry) {
  // SDL also reports touches as made-up mouse events. They are dropped here because the finger
  // events already carry the same touch.
  if (button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  const std::optional<int> engineButton = EngineButton(button.button);
  if (!engineButton) return std::nullopt;
  PlatformEvent event = WithType(button.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown
                                                                    : PlatformEventType::MouseUp);
  event.button = *engineButton;
  MousePointToPixels(button.x, button.y, geometry, event.x, event.y);
  return event;
}

std::optional<PlatformEvent> TranslateFinger(const SDL_TouchFingerEvent& finger,
                                             const WindowGeometry& geometry) {
  // The reverse case: a touch SDL made up from the mouse, which already arrives as mouse events.
  if (finger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
  PlatformEventType type = PlatformEventType::TouchMove;
  if (finger.type == SDL_FINGERDOWN) type = PlatformEventType::TouchDown;
  if (finger.type == SDL_FINGERUP) type = PlatformEventType::TouchUp;
  PlatformEvent event = WithType(type);
  event.fingerId = static_cast<std::int64_t>(finger.fingerId);
  // Finger positions come normalised to the window, 0 at the top.
  event.x = finger.x * static_cast<float>(geometry.drawablePixels.width);
  // Flips the axis: y 0.25 in a drawable 800 high becomes 600.
  event.y = (1.0f - finger.y) * static_cast<float>(geometry.drawablePixels.height);
  return event;
}

std::optional<PlatformEvent> TranslateKey(const SDL_KeyboardEvent& keyboard) {
  // The keycode follows the keyboard layout, not the key's physical place. Keys without an engine
  // counterpart are dropped.
  const Key key = MapSdlKey(keyboard.keysym.sym);
  if (key == Key::Unknown) return std::nullopt;
  PlatformEvent event = WithType(keyboard.type == SDL_KEYDOWN ? PlatformEventType::KeyDown
                                                              : PlatformEventType::KeyUp);
  event.key = key;
  event.repeat = keyboard.repeat != 0;
  return event;
}

}  // namespace

void MousePointToPixels(int x, int y, const WindowGeometry& geometry, float& outX, float& outY) {
  const float scaleX = Scale(geometry.drawablePixels.width, geometry.windowPoints.width);
  const float scaleY = Scale(geometry.drawablePixels.height, geometry.windowPoints.height);
  outX = static_cast<float>(x) * scaleX;
  // The topmost row maps to height - 1, the last valid row. With a 600-point window and 1200
  // pixels, y 0 gives 1199 and y 599 gives 1.
  outY = static_cast<float>(geometry.drawablePixels.height - 1) - static_cast<float>(y) * scaleY;
}

std::optional<PlatformEvent> TranslateSdlEvent(const SDL_Event& event,
                                               const WindowGeometry& geometry) {
  switch (event.type) {
    case SDL_QUIT:
      return WithType(PlatformEventType::Quit);
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(event.window, geometry);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateMouseButton(event.button, geometry);
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      PlatformEvent moved = WithType(PlatformEventType::MouseMove);
      MousePointToPixels(event.motion.x, event.motion.y, geometry, moved.x, moved.y);
      return moved;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      PlatformEvent wheel = WithType(PlatformEventType::MouseWheel);
      // SDL reports reversed values when the system scrolls in the flipped direction; multiplying
      // by -1 turns them back, so wheelY has the same sign on either setting.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      wheel.wheelY = event.wheel.preciseY * flip;
      MousePointToPixels(event.wheel.mouseX, event.wheel.mouseY, geometry, wheel.x, wheel.y);
      return wheel;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return TranslateFinger(event.tfinger, geometry);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(event.key);
    case SDL_TEXTINPUT: {
      // Typed text comes apart from the key events, so one key press can produce both a KeyDown
      // and a TextInput.
      PlatformEvent text = WithType(PlatformEventType::TextInput);
      text.text = event.text.text;
      return text;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine::sdl
