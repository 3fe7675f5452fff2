/*
 * Sends each log entry to every live Capture and, when none exists or one asks for it, to stderr.
 * Captures register themselves on construction and leave on destruction. One mutex guards both the
 * list of captures and the entries inside them, so threads may log while a test reads.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogSinks {
  std::mutex mutex;
  std::vector<Log::Capture*> captures;
};

// Created on first use, so logging works even from the constructors of other static objects.
LogSinks& Sinks() {
  static LogSinks sinks;
  return sinks;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached for a value outside the enum.
  return "info";
}

void Log::Write(LogLevel level, const std::string& message) {
  LogSinks& sinks = Sinks();
  std::lock_guard<std::mutex> lock(sinks.mutex);
  // With no capture the entry must go to stderr; otherwise a single capture with alsoPrint_ is
  // enough to print it, once.
  bool print = sinks.captures.empty();
  for (Capture* capture : sinks.captures) {
    capture->entries_.push_back({level, message});
    print = print || capture->alsoPrint_;
  }
  if (print) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

Log::Capture::Capture(bool alsoPrint) : alsoPrint_(alsoPrint) {
  LogSinks& sinks = Sinks();
  std::lock_guard<std::mutex> lock(sinks.mutex);
  sinks.captures.push_back(this);
}

Log::Capture::~Capture() {
  LogSinks& sinks = Sinks();
  std::lock_guard<std::mutex> lock(sinks.mutex);
  // Removes by address, so captures may end in any order.
  sinks.captures.erase(std::remove(sinks.captures.begin(), sinks.captures.end(), this), sinks.captures.end());
}

// Returns a copy, because entries_ may grow in Write as soon as the lock is released.
std::vector<LogEntry> Log::Capture::entries() const {
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  return entries_;
}

int Log::Capture::Count(LogLevel level) const {
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [level](const LogEntry& e) { return e.level == level; }));
}

int Log::Capture::CountContaining(const std::string& text) const {
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&text](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  }));
}

void Log::Capture::Clear() {
  std::lock_guard<std::mutex> lock(Sinks().mutex);
  entries_.clear();
}

}  // namespace engine
