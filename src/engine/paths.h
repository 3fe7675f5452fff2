#pragma once
// Where the game keeps its files.

#include <string>

namespace engine {

struct Paths {
  // $XDG_DATA_HOME/quillmap, else <home>/.local/share/quillmap. Empty when there is no home
  // folder at all (no HOME and none in the password database): the game then keeps nothing,
  // rather than writing into a shared folder where another user could reach its files.
  static std::string DefaultDataPath();
  // $XDG_CONFIG_HOME/quillmap, else <home>/.config/quillmap; empty as above.
  static std::string DefaultConfigPath();
  // $HOME when it is an absolute path, else the user's home in the password database, else
  // empty. Said once in the log when it is empty.
  static std::string HomeFolder();
  // Creates the folder and its parents, each new one private to the user (mode 0700); false
  // (and a log line) when it cannot or something other than a folder is in the way.
  static bool EnsureFolder(const std::string& path);
};

}  // namespace engine
