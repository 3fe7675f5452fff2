#pragma once
// The full-screen "video" of the offline ad network: a dimmed screen that swallows every
// touch, a video area, and a close button. A rewarded video counts down ("ui_ad_watching")
// and reports when the countdown ends; an interstitial shows its close button only after a
// delay. Closing reports once and removes the overlay. Times are real seconds: an ad plays on
// whatever the game's time scale is.

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace ui {
class UILabel;
class UIWidget;
}  // namespace ui

namespace quillmap {

class OfflineAdOverlay : public engine::Component {
 public:
  enum class Kind { RewardedVideo, Interstitial };

  static constexpr int kPanelDepth = 5000;
  static constexpr const char* kObjectName = "OfflineAdOverlay";

  // Builds the overlay under the scene's UI root (or at the top of the scene when it has
  // none). seconds: the rewarded countdown, or the interstitial's delay before it can close.
  static OfflineAdOverlay* Open(engine::Scene& scene, Kind kind, float seconds,
                                std::function<void()> onFinished, std::function<void()> onClosed);

  Kind kind() const { return kind_; }
  // Whole seconds left in the countdown (rounded up); 0 once it has ended.
  int secondsLeft() const { return secondsLeft_; }
  bool isFinished() const { return finished_; }
  bool canClose() const;
  bool isClosed() const { return closed_; }
  // What the close button does: reports the close and takes the overlay away.
  void Close();

  engine::Ref<ui::UILabel> countdownLabel;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<ui::UIWidget> dimBackground;

  void Update() override;

 private:
  void Build();
  engine::Routine Countdown(float seconds);
  engine::Routine RevealClose(float seconds);
  void ShowCountdown();
  void FitToScreen();

  Kind kind_ = Kind::RewardedVideo;
  int secondsLeft_ = 0;
  bool finished_ = false;
  bool closed_ = false;
  std::function<void()> onFinished_;
  std::function<void()> onClosed_;
};

}  // namespace quillmap
