#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/paths.h"

namespace engine {
namespace {

bool MeansNoLocksHere(int error) {
  return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == ENOLCK || error == EINVAL;
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder) {
  Release();
  reason_.clear();
  if (folder.empty()) {
    reason_ = "there is no data folder";
    return Result::Unavailable;
  }
  // Looking first keeps a second game from creating anything in a folder it will not use.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 && !Paths::EnsureFolder(folder)) {
    reason_ = "the data folder " + folder + " cannot be created";
    return Result::Unavailable;
  }
  const std::string path = folder + "/" + kFileName;
  // Never through a link, never waiting on a pipe; the file holds nothing.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason_ = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return Result::Held;
    }
    if (errno != EINTR) break;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK || error == EAGAIN) {
    reason_ = "Quillmap is already running on the data folder " + folder;
    return Result::HeldElsewhere;
  }
  reason_ = "the data folder " + folder + " cannot be locked: " + std::strerror(error);
  return MeansNoLocksHere(error) ? Result::NotSupported : Result::Unavailable;
}

}  // namespace engine
