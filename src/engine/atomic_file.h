#pragma once
// Whole-file writes that never leave a half-written file behind: a temporary file in the same
// folder, flushed and synced, renamed over the old one, then the folder synced.
//
// Reads of the game's own files (settings, saved data) go through ReadRegularFile: only a
// plain file is read, never through a link, never blocking on a pipe, and never more than a
// bound, so a FIFO, a device or a link planted where a file belongs cannot hang the game or
// fill its memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtomicFile {
  // The most the game reads of one of its own files.
  static constexpr std::size_t kMaxReadBytes = std::size_t{4} << 20;

  static bool Write(const std::string& path, std::string_view contents, std::string& error);
  static bool Write(const std::string& path, const std::vector<std::uint8_t>& contents, std::string& error);
  // The whole file; false when it cannot be read (see ReadRegularFile for the rules).
  static bool Read(const std::string& path, std::string& contents);

  // 0, or an errno value: ENOENT when nothing is there, ELOOP for a link, EISDIR for a
  // folder, ENODEV for any other kind of file (a FIFO, a socket, a device), EFBIG when the
  // file holds more than maxBytes.
  static int ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                             std::size_t maxBytes = kMaxReadBytes);
  static int ReadRegularFile(const std::string& path, std::string& text,
                             std::size_t maxBytes = kMaxReadBytes);
  // Opens a plain file for reading with the same rules; -1 and errno set otherwise.
  static int OpenRegularForReading(const std::string& path);
  // A short phrase for the errors above ("it is a link", "it is a pipe, a socket or a device").
  static std::string DescribeReadError(int error);

  // The name a write of `path` gives its temporary file while it runs.
  static std::string TemporaryName(const std::string& fileName, long pid, unsigned serial);
  // Whether a file name is such a temporary file, and of which process.
  static bool IsTemporaryName(std::string_view name, long& pid);
  // Removes the temporary files that interrupted writes left in the folder; a file of a
  // process that still runs (another program writing there now) is left alone. The number
  // removed.
  static int SweepLeftovers(const std::string& folder);

  // Told after every save whose new content is in place, from here and from the saved-data
  // store alike. The browser build copies its in-memory files to lasting storage then, so a
  // tab closed right after a win keeps the best time; on desktop nobody listens.
  using SavedHook = void (*)();
  static void SetSavedHook(SavedHook hook);
  static void NotifySaved();
};

}  // namespace engine
