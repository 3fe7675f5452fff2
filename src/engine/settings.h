#pragma once
// The key-value settings store: a JSON object in <config folder>/settings.json. Values are
// strings, ints or floats; a get of a missing key (or of another type) gives the default.
// Set* change memory only; Save writes the file atomically (the Engine also saves on
// shutdown). A file the game cannot use (damaged, not a plain file, a link, larger than 4 MiB)
// loads as empty, is kept aside as settings.json.corrupt and is reported with one error line.
// An empty path keeps the settings in memory for the run (there is no config folder).

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class Settings {
 public:
  Settings() = default;
  explicit Settings(std::string filePath) { Open(std::move(filePath)); }

  // Loads the file (missing is fine: empty store).
  void Open(std::string filePath);
  const std::string& filePath() const { return filePath_; }

  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  // Whole numbers stored by SetInt read as floats too.
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // False (and an error line) when the file could not be written.
  bool Save();
  bool dirty() const { return dirty_; }

 private:
  using Value = std::variant<std::string, long long, double>;
  void SetAside(const std::string& what);
  std::string filePath_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace engine
