#pragma once
// One game per data folder. Two games on one folder would each keep the progress they loaded
// and write it all back, so the last to save would wipe the other's best times. The first
// game holds an advisory lock on a small file in the folder for as long as it runs (the way a
// browser locks its profile); a second one finds it taken and stops before it reads or
// writes anything. The lock goes with the process, so a crash never leaves the folder locked.

#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".quillmap.lock";

  enum class Result {
    Held,            // ours until this object goes
    HeldElsewhere,   // another running game has the folder
    NotSupported,    // the file system has no locks (a browser's, say): play on unguarded
    Unavailable,     // no folder, or the lock file cannot be made: play on, saves will say why
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Creates the folder (private) when missing, then takes the lock without waiting.
  Result Acquire(const std::string& folder);
  void Release();
  // What went wrong, for the log or the player; empty when held.
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  std::string reason_;
};

}  // namespace engine
