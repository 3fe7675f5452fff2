/*
 * Starts the analytics log and sends the game's events through it. Awake activates the app at once
 * when the log is already initialised, and otherwise from the callback given to Init. The event
 * methods differ only in event name and parameter key, and all go through LogEvent; none of them
 * checks whether initialisation has finished.
 */
#include "services/event_tracking_manager.h"

#include "engine/log.h"

namespace quillmap {

void EventTrackingManager::Awake() {
  if (appEventLog.IsInitialized()) {
    appEventLog.ActivateApp();
    return;
  }
  appEventLog.Init([this] {
    // The callback also runs when initialisation failed, so the state is asked again before
    // activating.
    if (appEventLog.IsInitialized()) {
      appEventLog.ActivateApp();
    } else {
      engine::Log::Error("Failed to Initialize the Facebook SDK");
    }
  });
}

void EventTrackingManager::EventGameStart(const std::string& nation) {
  LogEvent("gamestart", "nation", nation);
}
void EventTrackingManager::EventGameOver(const std::string& nation) {
  LogEvent("gameover", "nation", nation);
}
void EventTrackingManager::EventGameSuccess(const std::string& nation) {
  LogEvent("gamesuccess", "nation", nation);
}
void EventTrackingManager::EventRetry(const std::string& nation) {
  LogEvent("retry", "nation", nation);
}
void EventTrackingManager::EventChallenge(const std::string& nation) {
  LogEvent("challenge", "nation", nation);
}
void EventTrackingManager::EventTryRewardAd(const std::string& nation) {
  LogEvent("try_rewardad", "nation", nation);
}
void EventTrackingManager::EventRewardAd(const std::string& nation) {
  LogEvent("rewardad", "nation", nation);
}
void EventTrackingManager::EventAdNoFill(const std::string& position) {
  LogEvent("ad_nofill", "position", position);
}
void EventTrackingManager::EventShare(const std::string& position) {
  LogEvent("share", "position", position);
}

void EventTrackingManager::LogEvent(const std::string& eventName, const std::string& parameter,
                                    const std::string& value) {
  // EventShare("game") arrives here as "share" and is logged with the value 1.0 and the single
  // parameter position = "game".
  appEventLog.LogAppEvent(eventName, 1.0f, {{parameter, value}});
}

}  // namespace quillmap
