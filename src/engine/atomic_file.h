#pragma once
// Whole-file writes that never leave a half-written file behind: a temporary file in the same
// folder, flushed and synced, renamed over the old one, then the folder synced.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtomicFile {
  static bool Write(const std::string& path, std::string_view contents, std::string& error);
  static bool Write(const std::string& path, const std::vector<std::uint8_t>& contents, std::string& error);
  // The whole file; false when it cannot be read.
  static bool Read(const std::string& path, std::string& contents);

  // Told after every save whose new content is in place, from here and from the saved-data
  // store alike. The browser build copies its in-memory files to lasting storage then, so a
  // tab closed right after a win keeps the best time; on desktop nobody listens.
  using SavedHook = void (*)();
  static void SetSavedHook(SavedHook hook);
  static void NotifySaved();
};

}  // namespace engine
