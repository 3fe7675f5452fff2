#pragma once
// Finding the assets folder when --assets is not given: an installed or copied game keeps it
// beside the program, a build tree one level up from the build folder, and a developer's
// build can always fall back on the source tree it was compiled from.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The folder holding the running program (argv0 is only the fallback when /proc is missing).
std::filesystem::path ExecutableDir(const char* argv0);

// The places tried, in order: <exe dir>/assets, <exe dir>/../assets, <source tree>/assets.
std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& exeDir);

// The requested folder when one was given (it must exist), else the first candidate that
// exists. Empty with the reason in error when there is none.
std::string FindAssetsDir(const std::string& requested, const std::filesystem::path& exeDir,
                          std::string& error);

}  // namespace app
