/*
 * Works out per-user data and config folders from the environment and creates folders on request.
 * The two default-path functions only build a string, so a caller must pass it to EnsureFolder
 * before relying on the folder.
 */
#include "engine/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

std::string FromEnvironment(const char* variable, const char* homeFallback) {
  const char* base = std::getenv(variable);
  // An empty or relative value counts as unset: "data" falls through to HOME.
  if (base && *base && std::filesystem::path(base).is_absolute()) {
    return (std::filesystem::path(base) / "quillmap").string();
  }
  const char* home = std::getenv("HOME");
  std::filesystem::path root = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
  return (root / homeFallback / "quillmap").string();
}

}  // namespace

std::string Paths::DefaultDataPath() { return FromEnvironment("XDG_DATA_HOME", ".local/share"); }

std::string Paths::DefaultConfigPath() { return FromEnvironment("XDG_CONFIG_HOME", ".config"); }

bool Paths::EnsureFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return true;
  // Returns false for an already existing folder too, so the error code decides.
  std::filesystem::create_directories(path, error);
  if (error) {
    Log::Error("Paths: cannot create folder '{}': {}", path, error.message());
    return false;
  }
  return true;
}

}  // namespace engine
