#pragma once
// The desktop's own "com.talvoworks.utility.LocalNotificationManager": it keeps the scheduled
// notifications in memory and, when one falls due while the game runs, shows it as an
// in-game toast (one at a time, in the order they fell due). Scheduling an id again replaces
// the earlier notification of that id, as Android does. Due times follow the engine's
// unscaled clock; nothing survives quitting the game.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/android_bridge.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace quillmap {

class DesktopNotificationToast;

class DesktopNotificationManager : public engine::Component {
 public:
  // One "SetNotification" call, as it arrived.
  struct ScheduledNotification {
    int id = 0;
    std::int64_t delayMilliseconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    std::string largeIcon;
    std::string smallIcon;
    int backgroundColor = 0;
    int executeMode = 0;
    std::string activityClassName;
    double dueAt = 0;  // the engine's unscaled time
  };

  // Answers the bridge's calls of the Android class from now on.
  void RegisterWith(engine::AndroidBridge& bridge);
  engine::BridgeValue Call(const std::string& method, const std::vector<engine::BridgeValue>& args);

  // Still waiting for their time, in the order they were scheduled.
  const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
  int shownCount() const { return shownCount_; }
  DesktopNotificationToast* currentToast() const { return toast_.get(); }

  void Update() override;

 private:
  void SetNotification(const std::vector<engine::BridgeValue>& args);
  void Cancel(int id);
  void ShowNext();
  double Now() const;

  std::vector<ScheduledNotification> scheduled_;
  std::deque<ScheduledNotification> due_;
  engine::Ref<DesktopNotificationToast> toast_;
  int shownCount_ = 0;
};

}  // namespace quillmap
