#pragma once
// Where the game keeps its files.

#include <string>

namespace engine {

struct Paths {
  // $XDG_DATA_HOME/quillmap, else ~/.local/share/quillmap.
  static std::string DefaultDataPath();
  // $XDG_CONFIG_HOME/quillmap, else ~/.config/quillmap.
  static std::string DefaultConfigPath();
  // Creates the folder and its parents; false (and a log line) when it cannot.
  static bool EnsureFolder(const std::string& path);
};

}  // namespace engine
