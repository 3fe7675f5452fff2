#pragma once
// SDL key codes to the engine's keys. The layout-dependent key code is used (not the scan code),
// so a player's "A" is the engine's A whatever the keyboard.

#include <SDL2/SDL.h>

#include "engine/platform.h"

namespace engine::sdl {

Key MapSdlKey(SDL_Keycode key);

}  // namespace engine::sdl
