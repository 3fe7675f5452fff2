#pragma once
// One settings.json through Settings::Open, the file the engine reads at every start, from a
// folder of its own. Every value that loads must read back through the typed getters without
// an undefined conversion, and a save must read back as the same settings.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/settings.h"
#include "fuzz_check.h"

namespace quillmap::fuzz {

class SettingsFolder {
 public:
  SettingsFolder()
      : path_(std::filesystem::temp_directory_path() / ("quillmap-fuzz-settings-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~SettingsFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path file() const { return path_ / "settings.json"; }

 private:
  std::filesystem::path path_;
};

inline int SettingsEntry(const std::uint8_t* data, std::size_t size) {
  static SettingsFolder folder;
  engine::Log::Capture quiet;
  const std::filesystem::path file = folder.file();
  std::error_code ignored;
  std::filesystem::remove(file.string() + ".corrupt", ignored);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    QUILLMAP_FUZZ_CHECK(out.good());
  }
  engine::Settings settings(file.string());
  // The keys the game asks for, and whatever the text holds.
  for (const char* key : {"window_width", "window_height", "fullscreen", "last_map_edit_name", "volume", ""}) {
    settings.GetInt(key, 7);
    settings.GetFloat(key, 0.5f);
    settings.GetString(key, "none");
  }
  settings.SetString("probe", "value");
  QUILLMAP_FUZZ_CHECK(settings.Save());
  engine::Settings again(file.string());
  QUILLMAP_FUZZ_CHECK(again.GetString("probe") == "value");
  // Every key of the text reads the same after the save as before it.
  const nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!root.is_object()) return 0;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    QUILLMAP_FUZZ_CHECK(settings.HasKey(key) == again.HasKey(key));
    QUILLMAP_FUZZ_CHECK(settings.GetString(key, "none") == again.GetString(key, "none"));
    QUILLMAP_FUZZ_CHECK(settings.GetInt(key, 7) == again.GetInt(key, 7));
    const float before = settings.GetFloat(key, 0.5f);
    const float after = again.GetFloat(key, 0.5f);
    QUILLMAP_FUZZ_CHECK(before == after || (before != before && after != after));
  }
  return 0;
}

}  // namespace quillmap::fuzz
