#pragma once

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

  // Called by the Engine each frame.
  void Refresh(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  Platform& platform_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
