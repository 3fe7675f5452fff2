#pragma once
// Stands in for the analytics SDK's app events: each event becomes one JSON line in
// events.log in the data folder, {"event": name, "params": {...}, "time": ISO-8601 UTC}.
// Lines are appended one by one. Past MAX_FILE_BYTES the log moves to events.log.1 (one older
// file is kept) and starts again. A file that cannot be written is reported once and then
// ignored: analytics never get in the way of the game. Only a plain file is written, never
// through a link; anything else at the log's name is set aside as events.log.corrupt.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace quillmap {

class AppEventLog {
 public:
  static constexpr const char* FILE_NAME = "events.log";
  static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
  using Params = std::map<std::string, std::string>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // The folder defaults to the saved data's folder, read at each event.
  AppEventLog() = default;

  bool IsInitialized() const { return initialized; }
  // Offline there is nothing to wait for: the callback runs at once.
  void Init(const std::function<void()>& onInitComplete);
  void ActivateApp();
  void LogAppEvent(const std::string& eventName, float valueToSum, const Params& parameters);

  void SetFolder(std::string eventFolder) { folder = std::move(eventFolder); }
  void SetClock(Clock eventClock) { clock = std::move(eventClock); }
  std::string FilePath() const;

  static std::string EventLine(const std::string& eventName, const Params& parameters,
                               std::chrono::system_clock::time_point time);
  static std::string IsoTime(std::chrono::system_clock::time_point time);

 private:
  void SetAsideStranger(const std::string& path);
  void RotateIfFull(const std::string& path, std::size_t adding);

  bool initialized = false;
  bool failureReported = false;
  std::string folder;
  Clock clock;
};

}  // namespace quillmap
