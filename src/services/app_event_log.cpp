#include "services/app_event_log.h"

#include <fmt/format.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

namespace {

// The log file opened for appending, or -1 with errno set. Only a plain file is written:
// never through a link, and a FIFO without a reader fails at once instead of waiting.
int OpenForAppending(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = ENODEV;
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool IsPlainFileOrMissing(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

}  // namespace

// Something other than a plain file where the log belongs (a link, a pipe, a folder) is moved
// out of the way once, like a damaged saved file, and a fresh log begins.
void AppEventLog::SetAsideStranger(const std::string& path) {
  if (IsPlainFileOrMissing(path)) return;
  const std::string aside = path + ".corrupt";
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    engine::Log::Error("AppEventLog: '{}' is not a plain file; it is kept as '{}' and a new log begins", path, aside);
  }
}

// Past the limit the log moves to events.log.1 (replacing the one before) and starts again,
// so the two together never hold much more than twice the limit.
void AppEventLog::RotateIfFull(const std::string& path, std::size_t adding) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (static_cast<std::uintmax_t>(info.st_size) + adding <= MAX_FILE_BYTES) return;
  const std::string older = path + ".1";
  if (std::rename(path.c_str(), older.c_str()) != 0 && !failureReported) {
    engine::Log::Warning("AppEventLog: could not move the full log '{}' aside", path);
  }
}

void AppEventLog::LogAppEvent(const std::string& eventName, float /*valueToSum*/,
                              const Params& parameters) {
  const auto now = clock ? clock() : std::chrono::system_clock::now();
  const std::string line = EventLine(eventName, parameters, now) + "\n";
  const std::string path = FilePath();
  bool written = false;
  if (!path.empty()) {
    SetAsideStranger(path);
    RotateIfFull(path, line.size());
    const int fd = OpenForAppending(path);
    if (fd >= 0) {
      written = WriteAll(fd, line);
      written = ::close(fd) == 0 && written;
    }
  }
  if (written || failureReported) return;
  failureReported = true;
  if (path.empty()) {
    engine::Log::Error("AppEventLog: there is no data folder for app events; they are dropped");
  } else {
    engine::Log::Error("AppEventLog: could not write app events to '{}'; they are dropped", path);
  }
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
