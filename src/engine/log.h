#pragma once
// The game's log: information, warning, error. Process-wide; stderr by default. Tests capture
// it with Log::Capture.

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void Info(const std::string& message) { Write(LogLevel::Info, message); }
  static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
  static void Error(const std::string& message) { Write(LogLevel::Error, message); }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) requires(sizeof...(Args) > 0) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) requires(sizeof...(Args) > 0) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) requires(sizeof...(Args) > 0) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, const std::string& message);
  static const char* LevelName(LogLevel level);

  // While one exists, entries are collected here instead of going to stderr (set
  // alsoPrint to keep them on stderr too). Captures nest; each sees every entry.
  class Capture {
   public:
    explicit Capture(bool alsoPrint = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<LogEntry> entries() const;
    int Count(LogLevel level) const;
    // Entries whose message contains the text (at any level).
    int CountContaining(const std::string& text) const;
    bool Contains(const std::string& text) const { return CountContaining(text) > 0; }
    void Clear();

   private:
    friend class Log;
    bool alsoPrint_;
    std::vector<LogEntry> entries_;
  };
};

}  // namespace engine
