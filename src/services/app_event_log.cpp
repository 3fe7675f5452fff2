/*
 * Appends app events to a text file, one JSON object per line. LogAppEvent takes the time from the
 * replaceable clock, formats the line through EventLine and IsoTime, and opens and closes the file
 * for each event. Init need not have run first, as logging doesn't check it.
 */
#include "services/app_event_log.h"

#include <fmt/format.h>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "storage/utility.h"

namespace quillmap {

void AppEventLog::Init(const std::function<void()>& onInitComplete) {
  initialized = true;
  if (onInitComplete) onInitComplete();
}

void AppEventLog::ActivateApp() {
  engine::Log::Info("AppEventLog: app activated");
}

// An empty result means there is no folder to write to; LogAppEvent treats that like a file that
// won't open.
std::string AppEventLog::FilePath() const {
  const std::string base = folder.empty() ? Utility::DataFolder() : folder;
  if (base.empty()) return {};
  return base + "/" + FILE_NAME;
}

void AppEventLog::LogAppEvent(const std::string& eventName, float /*valueToSum*/,
                              const Params& parameters) {
  const auto now = clock ? clock() : std::chrono::system_clock::now();
  const std::string line = EventLine(eventName, parameters, now) + "\n";
  const std::string path = FilePath();
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
  bool written = false;
  if (file != nullptr) {
    // Each step makes its call before it looks at the earlier result, so the file is flushed and
    // closed even after a short write.
    written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
  }
  if (written || failureReported) return;
  failureReported = true;
  engine::Log::Error("AppEventLog: could not write app events to '{}'; they are dropped", path);
}

std::string AppEventLog::EventLine(const std::string& eventName, const Params& parameters,
                                   std::chrono::system_clock::time_point time) {
  nlohmann::ordered_json line;
  line["event"] = eventName;
  // Created explicitly so that an event without parameters still has "params": {}. The ordered
  // type keeps event, params and time in this sequence, while the parameters follow the map's key
  // order.
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) line["params"][key] = value;
  line["time"] = IsoTime(time);
  // Names come from our code but parameters may carry any text: replace, never throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A time 1500 ms after the epoch splits into 1 second and 500 ms and gives
// 1970-01-01T00:00:01.500Z.
std::string AppEventLog::IsoTime(std::chrono::system_clock::time_point time) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                     static_cast<int>(((millis % 1000) + 1000) % 1000));
}

}  // namespace quillmap
