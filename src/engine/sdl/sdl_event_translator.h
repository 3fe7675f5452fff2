#pragma once
// Turns SDL events into the engine's, in the engine's pixels: drawable pixels (not the window's
// points on a high-DPI screen) counted from the bottom-left corner.

#include <SDL2/SDL.h>

#include <optional>

#include "engine/platform.h"

namespace engine::sdl {

struct WindowGeometry {
  IntSize windowPoints;    // SDL_GetWindowSize: what mouse coordinates are counted in
  IntSize drawablePixels;  // what is drawn into and what the engine counts in
};

// nullopt for events the engine has no use for, and for the mouse events SDL makes up from
// touches (the engine derives its own mouse from the first finger).
std::optional<PlatformEvent> TranslateSdlEvent(const SDL_Event& event,
                                               const WindowGeometry& geometry);

// A mouse position in window points to engine pixels; the pixel rows are flipped so that the
// top row of the window (SDL's 0) is the engine's height - 1.
void MousePointToPixels(int x, int y, const WindowGeometry& geometry, float& outX, float& outY);

}  // namespace engine::sdl
