/*
 * Works out the folders for data and settings, and creates folders on request. A default path
 * comes from its environment variable if that is usable, else from the home folder, which is HOME
 * or the password database's entry. An empty string means no answer at each step, and EnsureFolder
 * refuses it too.
 */
#include "engine/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string FromPasswordDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size; 16384 bytes serve then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry {};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  // pw_dir points into buffer, so the path is copied out before the buffer goes.
  return IsAbsolute(found->pw_dir) ? std::string(found->pw_dir) : std::string();
}

std::string FromEnvironment(const char* variable, const char* homeFallback) {
  const char* base = std::getenv(variable);
  // A relative value counts as unset: "data" is passed over for the home folder, while "/srv/data"
  // gives /srv/data/quillmap.
  if (base && *base && std::filesystem::path(base).is_absolute()) {
    return (std::filesystem::path(base) / "quillmap").string();
  }
  const std::string home = Paths::HomeFolder();
  if (home.empty()) return {};
  return (std::filesystem::path(home) / homeFallback / "quillmap").string();
}

}  // namespace

std::string Paths::HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::string fromDatabase = FromPasswordDatabase();
  static std::atomic<bool> reported{false};
  // The emptiness test comes first so that a successful lookup does not use up the single warning.
  if (fromDatabase.empty() && !reported.exchange(true)) {
    Log::Warning("Paths: there is no home folder (HOME is unset and the user has none in the password "
                 "database); the game runs without saving anything");
  }
  return fromDatabase;
}

std::string Paths::DefaultDataPath() { return FromEnvironment("XDG_DATA_HOME", ".local/share"); }

std::string Paths::DefaultConfigPath() { return FromEnvironment("XDG_CONFIG_HOME", ".config"); }

bool Paths::EnsureFolder(const std::string& path) {
  if (path.empty()) return false;
  const std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
  std::filesystem::path level;
  for (const std::filesystem::path& part : folder) {
    level /= part;
    // EEXIST does not tell a folder from a file; a file in the way shows up at the next level or
    // in the last check.
    if (::mkdir(level.c_str(), 0700) == 0 || errno == EEXIST) continue;
    // A level we may not create may still exist: a parent we cannot write into, or the root,
    // which some file systems (the browser's) refuse to make with EINVAL rather than EEXIST.
    const int refusal = errno;
    struct stat info {};
    if (::stat(level.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    // stat may have overwritten errno, and the log must give mkdir's reason.
    errno = refusal;
    Log::Error("Paths: cannot create folder '{}': {}", level.string(), std::strerror(errno));
    return false;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Log::Error("Paths: cannot create folder '{}': something else is in the way", path);
    return false;
  }
  return true;
}

}  // namespace engine
