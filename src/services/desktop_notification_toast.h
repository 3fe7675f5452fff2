#pragma once
// How the desktop shows a local notification that falls due while the game runs: a small
// rounded card near the top of the screen with the title and the message, which stays a few
// seconds and fades out. It takes no touches. Times are real seconds, whatever the game's
// time scale is.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Scene;
}

namespace ui {
class UILabel;
class UIPanel;
class UISprite;
}  // namespace ui

namespace quillmap {

class DesktopNotificationToast : public engine::Component {
 public:
  static constexpr const char* kObjectName = "NotificationToast";
  static constexpr int kPanelDepth = 6000;  // above popups and ad overlays
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 120;
  static constexpr float kShowSeconds = 3.0f;
  static constexpr float kFadeSeconds = 0.6f;

  // Built under the scene's UI root; nullptr (and a warning) when the scene has none.
  static DesktopNotificationToast* Show(engine::Scene& scene, const std::string& title,
                                        const std::string& message);

  engine::Ref<ui::UIPanel> panel;
  engine::Ref<ui::UISprite> background;
  engine::Ref<ui::UILabel> label;

  float alpha() const;
  bool isFading() const { return fading_; }

 private:
  void Build(const std::string& title, const std::string& message);
  void PlaceAtTop();
  engine::Routine ShowThenFade();

  bool fading_ = false;
};

}  // namespace quillmap
