#include "engine/settings.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <limits>
#include <filesystem>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace engine {

// Keeps the file the game cannot use for whoever wants to look at it; the game starts again
// with empty settings and writes a fresh file at its next save.
void Settings::SetAside(const std::string& what) {
  std::error_code error;
  std::filesystem::rename(filePath_, filePath_ + ".corrupt", error);
  if (error) {
    Log::Error("Settings: cannot use '{}': {}; starting with empty settings (it could not be set aside: {})",
               filePath_, what, error.message());
    return;
  }
  Log::Error("Settings: cannot use '{}': {}; starting with empty settings (kept as '{}.corrupt')", filePath_,
             what, filePath_);
}

void Settings::Open(std::string filePath) {
  filePath_ = std::move(filePath);
  values_.clear();
  dirty_ = false;
  if (filePath_.empty()) return;  // no config folder: settings live for this run only
  const std::filesystem::path folder = std::filesystem::path(filePath_).parent_path();
  AtomicFile::SweepLeftovers(folder.empty() ? "." : folder.string());
  std::string text;
  const int readError = AtomicFile::ReadRegularFile(filePath_, text);
  if (readError == ENOENT) return;  // none yet
  if (readError != 0) {
    SetAside(AtomicFile::DescribeReadError(readError));
    return;
  }
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    SetAside("it is not a JSON object");
    return;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (v.is_string()) {
      values_[it.key()] = v.get<std::string>();
    } else if (v.is_number_unsigned()) {
      // Above the largest long long it is no value we wrote: dropped like any other stranger.
      const std::uint64_t number = v.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
        values_[it.key()] = static_cast<long long>(number);
      }
    } else if (v.is_number_integer()) {
      values_[it.key()] = v.get<long long>();
    } else if (v.is_number_float()) {
      values_[it.key()] = v.get<double>();
    }
    // Other kinds are not ours: dropped.
  }
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}

void Settings::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* i = std::get_if<long long>(&it->second)) {
    // A number edited in by hand beyond int range is not one SetInt wrote.
    if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*i);
  }
  return defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
  values_[key] = static_cast<long long>(value);
  dirty_ = true;
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* d = std::get_if<double>(&it->second)) {
    if (!std::isfinite(*d) || std::fabs(*d) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(*d);
  }
  if (const auto* i = std::get_if<long long>(&it->second)) return static_cast<float>(*i);
  return defaultValue;
}

void Settings::SetFloat(const std::string& key, float value) {
  values_[key] = static_cast<double>(value);
  dirty_ = true;
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Settings::DeleteKey(const std::string& key) {
  // Erasing a key that is not there changes nothing, so it does not ask for a save.
  if (values_.erase(key) > 0) dirty_ = true;
}

void Settings::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool Settings::Save() {
  if (filePath_.empty()) return false;
  // Built from nothing rather than merged into the old file, so deleted keys disappear from it.
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* s = std::get_if<std::string>(&value)) {
      root[key] = *s;
    } else if (const auto* i = std::get_if<long long>(&value)) {
      root[key] = *i;
    } else if (const auto* d = std::get_if<double>(&value)) {
      // JSON has no NaN or infinity; such a value is not worth a broken file.
      root[key] = std::isfinite(*d) ? *d : 0.0;
    }
  }
  Paths::EnsureFolder(std::filesystem::path(filePath_).parent_path().string());
  std::string error;
  // Invalid UTF-8 in a string is replaced rather than failing the whole save.
  std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!AtomicFile::Write(filePath_, text, error)) {
    Log::Error("Settings: cannot save: {}", error);
    return false;
  }
  // Reached only after the write succeeded; a failure above keeps the changes marked as unsaved.
  dirty_ = false;
  return true;
}

}  // namespace engine
