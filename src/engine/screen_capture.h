#pragma once
// Screenshots: CaptureScreenshot asks for one; at the end of the frame (after every camera and
// every end-of-frame routine) the window is read and written as PNG, atomically. A relative
// path is taken inside the persistent data folder.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ScreenCapture {
 public:
  explicit ScreenCapture(Engine& engine) : engine_(engine) {}

  void CaptureScreenshot(const std::string& path);
  // Called with (path, success) after each capture is written (or fails).
  std::function<void(const std::string& path, bool ok)> onCaptured;
  int capturedCount() const { return capturedCount_; }
  bool hasPending() const { return !pending_.empty(); }
  std::string ResolvePath(const std::string& path) const;

  // Called by the Engine at the end of the frame.
  void ProcessPending();

 private:
  Engine& engine_;
  std::vector<std::string> pending_;
  int capturedCount_ = 0;
};

}  // namespace engine
