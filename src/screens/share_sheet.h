#pragma once
// The share sheet of desktop machines, standing in for the phone's: a small sheet over the
// game titled "Select App To Share With" ("ui_share_title") with three targets for the
// picture and its hashtag text:
//   save to Pictures  a copy under the Pictures folder's Quillmap/ subfolder (ShareTargets)
//   copy text         the text to the system clipboard
//   open              the copy (saved first when needed) in the default image viewer
// Choosing a target or the close button takes the sheet away. No shell is ever involved: the
// viewer is reached through the platform's open-URL call with a file:// URL of a copy this
// sheet wrote itself.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Scene;
}

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class ShareSheet : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ShareSheet";
  static constexpr int kPanelDepth = 4500;

  // Builds the sheet under the scene's UI root (or at the top of the scene without one).
  static ShareSheet* Open(engine::Scene& scene, const std::string& text, const std::string& imagePath,
                          const std::string& title);

  std::string text;
  std::string imagePath;
  std::string title;
  engine::Ref<ui::UILabel> titleLabel;
  engine::Ref<ui::UISprite> dimBackground;

  // Each returns whether its target was reached; the sheet closes either way.
  bool OnSaveButtonClicked();
  bool OnCopyButtonClicked();
  bool OnOpenButtonClicked();
  void OnCloseButtonClicked();
  // Takes the sheet away without a click sound (a newer share replaces it).
  void Dismiss();

  // The copy this sheet wrote ("" until then) and why the last target failed.
  const std::string& savedPath() const { return savedPath_; }
  const std::string& lastError() const { return lastError_; }
  bool isClosed() const { return closed_; }

  void Update() override;

 private:
  void Build();
  bool SaveCopy();
  void Close();
  static void PlayClick();

  std::string savedPath_;
  std::string lastError_;
  bool closed_ = false;
};

// The native share plug-in as the game calls it: one call hands a text and an image file to
// the sheet. The chooser flag is always true on phones; the desktop sheet is a chooser anyway.
class NativeSharePlugin {
 public:
  ShareSheet* Share(const std::string& text, const std::string& imagePath, bool chooser,
                    const std::string& chooserTitle);
  int shareCount() const { return shareCount_; }
  ShareSheet* lastSheet() const { return lastSheet_.get(); }

 private:
  int shareCount_ = 0;
  engine::Ref<ShareSheet> lastSheet_;
};

}  // namespace quillmap
