#pragma once
// Takes the screenshot that the share popups show and hands it, with a hashtag text, to the
// native share plug-in. The screenshot is "screenshot.png" in the private data folder; the
// engine writes it at the end of the frame it was asked in, so a share waits until the file is
// there (polling every 0.05 s of real time, for as long as this manager lives).

#include <memory>
#include <string>

#include "engine/routine.h"
#include "screens/share_sheet.h"
#include "shell/scene_singleton.h"

namespace quillmap {

class NativeShareManager : public SceneSingleton<NativeShareManager> {
 public:
  inline static const std::string ScreenshotName = "screenshot.png";
  inline static const std::string ChooserTitle = "Select App To Share With";
  static constexpr double kPollSeconds = 0.05;

  std::unique_ptr<NativeSharePlugin> nativeShare;

  // Deletes the old file, asks for a capture and returns the file's full path at once.
  std::string MakeScreenshot();
  void ShareScreenshotShare(const std::string& screenShotPath, const std::string& text);
  void ShareScreenshotWithText(const std::string& text);
  void DeleteScreenshot();

  std::string ScreenshotPath() const;
  // Shares started and not yet handed to the plug-in.
  int pendingShareCount() const { return pendingShares_; }

  // The hashtag text: "share_tag" in the current language, "#Quillmap" when it has none.
  static std::string ShareText();

  void Awake() override;

 private:
  engine::Routine DelayedShare(std::string path, std::string text);

  int pendingShares_ = 0;
};

}  // namespace quillmap
