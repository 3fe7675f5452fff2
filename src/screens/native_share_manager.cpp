/*
 * Takes a screenshot and shares it once its file exists. ShareScreenshotShare counts the share and
 * starts DelayedShare, which polls for the file, takes the share off the count and calls the
 * plug-in.
 */
#include "screens/native_share_manager.h"

#include <filesystem>
#include <system_error>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen_capture.h"
#include "ui/localization.h"

namespace quillmap {
namespace {

constexpr const char* kShareTagKey = "share_tag";
constexpr const char* kDefaultShareText = "#Quillmap";

// A failed query counts as no file; the error_code form reports the failure instead of throwing.
bool FileExists(const std::string& path) {
  std::error_code code;
  return !path.empty() && std::filesystem::exists(path, code) && !code;
}

}  // namespace

void NativeShareManager::Awake() { nativeShare = std::make_unique<NativeSharePlugin>(); }

std::string NativeShareManager::ScreenshotPath() const {
  return engine()->application().persistentDataPath() + "/" + ScreenshotName;
}

std::string NativeShareManager::ShareText() {
  // A missing key comes back as the key itself.
  const std::string text = ui::Localization::Get(kShareTagKey);
  return text.empty() || text == kShareTagKey ? kDefaultShareText : text;
}

std::string NativeShareManager::MakeScreenshot() {
  // The old file has to go first: DelayedShare checks only that a file exists and would send the
  // previous picture.
  DeleteScreenshot();
  const std::string path = ScreenshotPath();
  engine()->screenCapture().CaptureScreenshot(ScreenshotName);
  return path;
}

void NativeShareManager::DeleteScreenshot() {
  const std::string path = ScreenshotPath();
  if (!FileExists(path)) return;
  std::error_code code;
  std::filesystem::remove(path, code);
  if (code) engine::Log::Warning("NativeShareManager: could not delete {}: {}", path, code.message());
}

void NativeShareManager::ShareScreenshotShare(const std::string& screenShotPath, const std::string& text) {
  // Counted before the start, because the routine lowers the count itself. If it cannot start, the
  // count is taken back here.
  ++pendingShares_;
  if (!StartRoutine(DelayedShare(screenShotPath, text))) --pendingShares_;
}

void NativeShareManager::ShareScreenshotWithText(const std::string& text) {
  ShareScreenshotShare(MakeScreenshot(), text);
}

// The strings are taken by value so that they live in the coroutine across its waits. At time
// scale 2 a wait is 0.1 scaled seconds, which pass in 0.05 real ones.
engine::Routine NativeShareManager::DelayedShare(std::string path, std::string text) {
  while (!FileExists(path)) {
    // Scaled by the time scale so that it is 0.05 s of real time at any game speed.
    co_await engine::Seconds{engine()->time().timeScale() * kPollSeconds};
  }
  --pendingShares_;
  if (!nativeShare) nativeShare = std::make_unique<NativeSharePlugin>();
  nativeShare->Share(text, path, true, ChooserTitle);
}

}  // namespace quillmap
