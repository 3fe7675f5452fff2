#include "storage/store_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "engine/atomic_file.h"

namespace quillmap {
namespace {

// Falls back to EIO so that a failed call can never come back as 0, which callers take as success.
int LastError() { return errno != 0 ? errno : EIO; }

class PosixStoreFile : public StoreFile {
 public:
  explicit PosixStoreFile(int fd) : fd_(fd) {}
  ~PosixStoreFile() override { Close(); }

  int Write(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) return EBADF;
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      // write() may take only part of the bytes, so the rest is offered again: if 4 of 10 are
      // taken, next moves on by 4 and left becomes 6.
      const ssize_t written = ::write(fd_, next, left);
      if (written < 0) {
        // A signal came before any byte was taken, so the same bytes are tried again.
        if (errno == EINTR) continue;
        return LastError();
      }
      if (written == 0) return ENOSPC;  // the system took nothing and said nothing
      next += written;
      left -= static_cast<std::size_t>(written);
    }
    return 0;
  }

  // Writes go straight to the descriptor, so there is nothing of ours to flush.
  int Flush() override { return fd_ < 0 ? EBADF : 0; }

  int Sync() override {
    if (fd_ < 0) return EBADF;
    return ::fsync(fd_) == 0 ? 0 : LastError();
  }

  int Close() override {
    if (fd_ < 0) return 0;
    const int fd = fd_;
    // Cleared before close(), so that a second Close, such as the destructor's, returns 0 and
    // cannot close a number the system has since given to another file.
    fd_ = -1;
    // Linux releases the descriptor even when close() fails, so it is never retried.
    return ::close(fd) == 0 || errno == EINTR ? 0 : LastError();
  }

 private:
  int fd_;
};

}  // namespace

int PosixStoreFileSystem::OpenForWriting(const std::string& path,
                                         std::unique_ptr<StoreFile>& file) {
  // A file of our own, never reached through a link or a pipe left at the temporary's name:
  // whatever is there is removed first and the file made anew.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0600);
  if (fd < 0) return LastError();
  file = std::make_unique<PosixStoreFile>(fd);
  return 0;
}

int PosixStoreFileSystem::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

int PosixStoreFileSystem::SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  // The error is taken before close(), which may overwrite errno.
  int result = ::fsync(fd) == 0 ? 0 : LastError();
  // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
  if (result == EINVAL || result == ENOTSUP) result = 0;
  ::close(fd);
  return result;
}

// The fallback for a file system that supplies only the unlimited Read: the limit is applied after
// the whole file is in memory. A file of exactly maxBytes passes.
int StoreFileSystem::Read(const std::string& path, std::vector<std::uint8_t>& bytes,
                          std::size_t maxBytes) {
  const int error = Read(path, bytes);
  if (error == 0 && bytes.size() > maxBytes) {
    bytes.clear();
    return EFBIG;
  }
  return error;
}

int PosixStoreFileSystem::Read(const std::string& path, std::vector<std::uint8_t>& bytes) {
  return Read(path, bytes, SIZE_MAX);
}

int PosixStoreFileSystem::Read(const std::string& path, std::vector<std::uint8_t>& bytes,
                               std::size_t maxBytes) {
  // Only a plain file is read: a link, a FIFO or a device at a key's name is damage, and
  // opening it must neither follow it nor wait for a writer.
  return engine::AtomicFile::ReadRegularFile(path, bytes, maxBytes);
}

int PosixStoreFileSystem::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : LastError();
}

int PosixStoreFileSystem::List(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return LastError();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return 0;
}

int PosixStoreFileSystem::CreateFolder(const std::string& folder) {
  if (folder.empty()) return ENOENT;
  // Make each missing level from the top down; mkdir -p, without a shell.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string level = folder.substr(0, slash);
    // The player's progress is theirs alone: folders made here are private.
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return LastError();
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

PosixStoreFileSystem& PosixStoreFileSystem::Shared() {
  static PosixStoreFileSystem fileSystem;
  return fileSystem;
}

}  // namespace quillmap
