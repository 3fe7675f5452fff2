/*
 * Passes window requests to the platform and limits the insets that controls keep clear of.
 */
#include "engine/screen.h"

#include "engine/platform.h"

namespace engine {

void Screen::SetResolution(int width, int height, bool fullscreen) {
  // A size that is not positive is ignored, but the fullscreen choice still applies.
  if (width > 0 && height > 0) platform_.SetWindowSize(width, height);
  platform_.SetFullscreen(fullscreen);
}

bool Screen::fullScreen() const { return platform_.IsFullscreen(); }

void Screen::SetFullScreen(bool fullscreen) { platform_.SetFullscreen(fullscreen); }

SafeArea Screen::ReadPlatformSafeArea() const { return platform_.SafeAreaInsets(); }

SafeArea Screen::safeArea() const {
  const SafeArea& insets = override_.none() ? platformSafeArea_ : override_;
  // With a side of 900, 500 becomes 300 and -5 becomes 0.
  const auto clampTo = [](int inset, int side) { return std::clamp(inset, 0, std::max(0, side / 3)); };
  return SafeArea{clampTo(insets.top, height_), clampTo(insets.right, width_), clampTo(insets.bottom, height_),
                  clampTo(insets.left, width_)};
}

}  // namespace engine
