/*
 * Forwards window requests to the platform; the cached width and height change only in Refresh.
 */
#include "engine/screen.h"

#include "engine/platform.h"

namespace engine {

void Screen::SetResolution(int width, int height, bool fullscreen) {
  // A zero or negative side skips the resize, but the fullscreen flag is still applied.
  if (width > 0 && height > 0) platform_.SetWindowSize(width, height);
  platform_.SetFullscreen(fullscreen);
}

bool Screen::fullScreen() const { return platform_.IsFullscreen(); }

void Screen::SetFullScreen(bool fullscreen) { platform_.SetFullscreen(fullscreen); }

}  // namespace engine
