/*
 * Queues screenshot paths and serves them together from one read of the window: the image is
 * encoded once and the same bytes are written to each path. A failed read or encode fails the
 * whole batch, while a failed write fails only its own path.
 */
#include "engine/screen_capture.h"

#include <filesystem>

#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) {
  if (path.empty()) {
    Log::Error("ScreenCapture: no file name given");
    return;
  }
  pending_.push_back(ResolvePath(path));
}

std::string ScreenCapture::ResolvePath(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p.string();
  return (std::filesystem::path(engine_.application().persistentDataPath()) / p).string();
}

void ScreenCapture::ProcessPending() {
  if (pending_.empty()) return;
  std::vector<std::string> paths;
  // Emptying the queue first lets onCaptured request another screenshot: it waits in pending_ for
  // the next call and leaves this loop undisturbed.
  paths.swap(pending_);
  PixelImage image = engine_.renderer().ReadPixels();
  // A screenshot is what the player saw: no see-through pixels.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  std::vector<std::uint8_t> png;
  std::string error;
  bool encoded = !image.Empty() && engine_.platform().images().EncodePng(image, png, error);
  // An empty image skips the encoder, so no reason has been set yet.
  if (image.Empty()) error = "the screen could not be read";
  for (const std::string& path : paths) {
    bool ok = encoded;
    if (ok) {
      Paths::EnsureFolder(std::filesystem::path(path).parent_path().string());
      ok = AtomicFile::Write(path, png, error);
    }
    if (ok) {
      ++capturedCount_;
    } else {
      Log::Error("ScreenCapture: cannot write '{}': {}", path, error);
    }
    if (onCaptured) onCaptured(path, ok);
  }
}

}  // namespace engine
