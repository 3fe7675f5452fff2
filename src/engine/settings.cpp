/*
 * Keeps settings in a map from key to string, long long or double, filled from one JSON file and
 * written back whole. Open loads the map, the getters read it without touching the disk, and the
 * setters change it and raise dirty_. Opening a file or a successful Save lowers dirty_ again, so
 * a failed save leaves it raised.
 */
#include "engine/settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace engine {

// The old path, values and dirty mark go before anything is read, so changes not yet saved are
// lost and both early returns leave an empty store bound to the new path.
void Settings::Open(std::string filePath) {
  filePath_ = std::move(filePath);
  values_.clear();
  dirty_ = false;
  std::string text;
  if (!AtomicFile::Read(filePath_, text)) return;  // none yet
  // With the last argument false, bad text gives a discarded value instead of an exception. A
  // valid root that is not an object, such as [1, 2], has no keys and is handled as damaged too.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    // Keep the damaged file for whoever wants to look at it; start again empty.
    std::error_code error;
    // The error_code overload keeps a failed rename from throwing; the store starts empty either
    // way.
    std::filesystem::rename(filePath_, filePath_ + ".corrupt", error);
    Log::Error("Settings: '{}' is damaged; starting with empty settings (kept as '{}.corrupt')", filePath_, filePath_);
    return;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    const nlohmann::json& v = it.value();
    // The kind in the file decides the stored type: 3 becomes a long long and 3.0 a double, which
    // GetInt does not read.
    if (v.is_string()) {
      values_[it.key()] = v.get<std::string>();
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
  // get_if gives null for another type, so a value set by SetFloat yields the default here instead
  // of being rounded.
  if (const auto* i = std::get_if<long long>(&it->second)) return static_cast<int>(*i);
  return defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
  values_[key] = static_cast<long long>(value);
  dirty_ = true;
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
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
