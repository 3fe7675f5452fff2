#include "app/asset_folder.h"

#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code failure;
  return fs::is_directory(path, failure);
}

// Falls back to the path as given when it cannot be made absolute; the clean-up of ".." is purely
// textual and needs no existing folder.
fs::path Normal(const fs::path& path) {
  std::error_code failure;
  const fs::path absolute = fs::absolute(path, failure);
  return (failure ? path : absolute).lexically_normal();
}

}  // namespace

fs::path ExecutableDir(const char* argv0) {
  std::error_code failure;
  const fs::path self = fs::read_symlink("/proc/self/exe", failure);
  if (!failure && !self.empty()) return self.parent_path();
  if (argv0 == nullptr) return fs::current_path(failure);
  return Normal(fs::path(argv0)).parent_path();
}

std::vector<fs::path> AssetFolderCandidates(const fs::path& exeDir) {
  std::vector<fs::path> candidates{Normal(exeDir / "assets"), Normal(exeDir / ".." / "assets")};
#ifdef QUILLMAP_INSTALLED_ASSETS_DIR
  // An installed game finds its assets beside its program's prefix (bin/../share/quillmap),
  // wherever the prefix was unpacked.
  candidates.push_back(Normal(exeDir / QUILLMAP_INSTALLED_ASSETS_DIR));
#endif
#ifdef QUILLMAP_SOURCE_ASSETS_DIR
  // The build names the source tree's folder: __FILE__ may be relative (a compiler cache
  // rewrites it), which would tie the fallback to the folder the program was started from.
  // A packaged build leaves it out: the machine it runs on has no source tree.
  candidates.push_back(Normal(fs::path(QUILLMAP_SOURCE_ASSETS_DIR)));
#endif
  return candidates;
}

std::string FindAssetsDir(const std::string& requested, const fs::path& exeDir,
                          std::string& error) {
  // A bad request ends the search here instead of falling through to the candidates, so a mistyped
  // folder is not silently replaced by another one.
  if (!requested.empty()) {
    if (IsFolder(requested)) return Normal(requested).string();
    error = "--assets " + requested + ": no such folder";
    return {};
  }
  const std::vector<fs::path> candidates = AssetFolderCandidates(exeDir);
  for (const fs::path& candidate : candidates) {
    if (IsFolder(candidate)) return candidate.string();
  }
  error = "cannot find the assets folder (tried";
  for (const fs::path& candidate : candidates) error += " " + candidate.string();
  error += "); pass --assets DIR";
  return {};
}

}  // namespace app
