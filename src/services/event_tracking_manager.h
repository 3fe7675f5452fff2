#pragma once
// Reports the game's nine app events to analytics, each with one text parameter.

#include <string>

#include "services/app_event_log.h"
#include "shell/scene_singleton.h"

namespace quillmap {

class EventTrackingManager : public SceneSingleton<EventTrackingManager> {
 public:
  void Awake() override;

  void EventGameStart(const std::string& nation);
  void EventGameOver(const std::string& nation);
  void EventGameSuccess(const std::string& nation);
  void EventRetry(const std::string& nation);
  void EventChallenge(const std::string& nation);
  void EventTryRewardAd(const std::string& nation);
  void EventRewardAd(const std::string& nation);
  // position: the ad zone's name ("RewardVideo", "HintVideo").
  void EventAdNoFill(const std::string& position);
  // position: "worldmap" or "game".
  void EventShare(const std::string& position);

  AppEventLog& appEvents() { return appEventLog; }

 private:
  void LogEvent(const std::string& eventName, const std::string& parameter,
                const std::string& value);

  AppEventLog appEventLog;
};

}  // namespace quillmap
