#pragma once

#include <algorithm>

#include "engine/safe_area.h"

namespace engine {

class Platform;

// The window's drawable size in pixels, refreshed every frame.
class Screen {
 public:
  explicit Screen(Platform& platform) : platform_(platform) {}

  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
  void SetResolution(int width, int height, bool fullscreen);
  bool fullScreen() const;
  void SetFullScreen(bool fullscreen);
  float dpi() const { return 96.0f; }
  // Drawable pixels per window point (CSS pixel, Android dp): 1 on a plain desktop window,
  // the device pixel ratio where the host draws at full resolution. Tap targets are measured
  // in points.
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  void SetPixelsPerPoint(float ratio) {
    if (ratio > 0) pixelsPerPoint_ = ratio;
  }

  // The edges controls keep clear of: the one set below when set, else the platform's. Never
  // more than a third of a side, so a wild value cannot squeeze the controls to nothing.
  SafeArea safeArea() const;
  // For a host that knows better than the platform (the web page's CSS insets, a run option,
  // a test); an empty one gives the platform's back.
  void SetSafeArea(const SafeArea& insets) { override_ = insets; }

  // Called by the Engine each frame.
  void Refresh(int width, int height) {
    width_ = width;
    height_ = height;
    platformSafeArea_ = ReadPlatformSafeArea();
  }

 private:
  SafeArea ReadPlatformSafeArea() const;

  Platform& platform_;
  int width_ = 0;
  int height_ = 0;
  SafeArea platformSafeArea_;
  SafeArea override_;
  float pixelsPerPoint_ = 1;
};

}  // namespace engine
