/*
 * Maps SDL keycodes to engine keys: runs of neighbouring codes are shifted by arithmetic, and the
 * rest go through a switch that also merges keys with the same meaning. Anything unmatched becomes
 * Key::Unknown, for which TranslateKey produces no event.
 */
#include "engine/sdl/sdl_key_map.h"

namespace engine::sdl {
namespace {

// Relies on Key listing A to Z, Num0 to Num9 and F1 to F12 without gaps and in order; a value
// inserted inside a run would shift the keys after it.
Key Offset(Key first, int steps) {
  return static_cast<Key>(static_cast<int>(first) + steps);
}

}  // namespace

Key MapSdlKey(SDL_Keycode key) {
  // SDLK_c is 2 past SDLK_a, so it gives the second key after Key::A.
  if (key >= SDLK_a && key <= SDLK_z) return Offset(Key::A, key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return Offset(Key::Num0, key - SDLK_0);
  // SDL places keypad 0 after keypad 9, so it falls outside this run and is handled in the switch.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Offset(Key::Num1, key - SDLK_KP_1);
  if (key >= SDLK_F1 && key <= SDLK_F12) return Offset(Key::F1, key - SDLK_F1);
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // Android's back button is the game's back key
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // the plus key on most keyboards without shift
    case SDLK_KP_PLUS:
      return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::Minus;
    case SDLK_KP_0:
      return Key::Num0;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

}  // namespace engine::sdl
