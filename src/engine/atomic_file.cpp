/*
 * Replaces whole files so that a reader finds either the old content or the new, and reads plain
 * files within a size bound. Write sweeps the folder on its first use, fills a uniquely named
 * temporary file beside the target, syncs it, renames it into place and then tells the saved hook.
 * The sweep recognises leftovers by the same name pattern that Write gives its temporary files.
 * The read functions all go through OpenRegularForReading, which checks the kind of file both
 * before and after opening.
 */
#include "engine/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/log.h"

namespace engine {
namespace {

// TemporaryName writes this mark and IsTemporaryName searches for it, so the two must change
// together or leftovers are no longer recognised.
constexpr std::string_view kTemporaryMark = ".tmp";

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. A call
// interrupted by a signal is repeated and not treated as a failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// An empty folder means the current one, which is what parent_path gives for a bare file name.
bool SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

int KindError(mode_t mode) {
  if (S_ISLNK(mode)) return ELOOP;
  if (S_ISDIR(mode)) return EISDIR;
  return ENODEV;
}

// Each folder is swept once per run, on the first write into it.
void SweepOnce(const std::string& folder) {
  static std::mutex guard;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> lock(guard);
    // insert reports false in second for a folder already in the set. The key is the path text, so
    // two spellings of one folder are swept separately.
    if (!swept.insert(folder).second) return;
  }
  AtomicFile::SweepLeftovers(folder);
}

AtomicFile::SavedHook savedHook = nullptr;

}  // namespace

// For "save.dat", process 812 and serial 3 this gives ".save.dat.tmp812-3".
std::string AtomicFile::TemporaryName(const std::string& fileName, long pid, unsigned serial) {
  return "." + fileName + std::string(kTemporaryMark) + std::to_string(pid) + "-" +
         std::to_string(serial);
}

bool AtomicFile::IsTemporaryName(std::string_view name, long& pid) {
  // ".NAME.tmpPID-SERIAL", NAME not empty, PID and SERIAL plain digits.
  if (name.size() < 2 || name.front() != '.') return false;
  // The last mark counts, since the file's own name may contain one: in ".a.tmp.tmp812-3" the mark
  // is found at 6 and NAME is "a.tmp". A mark before position 2 would mean an empty NAME.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return false;
  const std::string_view numbers = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return false;
  const auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(numbers.substr(0, dash)) || !digits(numbers.substr(dash + 1))) return false;
  // A digit string too large for a long fails here, so such a file is not taken for a leftover and
  // stays.
  const auto [stop, status] = std::from_chars(numbers.data(), numbers.data() + dash, pid);
  return status == std::errc{} && stop == numbers.data() + dash;
}

int AtomicFile::SweepLeftovers(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  const long self = static_cast<long>(::getpid());
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    long pid = 0;
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, pid)) continue;
    // Another running program may be writing this one right now. Our own process id on a
    // leftover is an earlier run's that happened to get the same id.
    const bool writerRuns = pid != self && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (writerRuns) continue;
    const std::string path = (std::filesystem::path(folder) / name).string();
    struct stat info {};
    // lstat looks at a link itself, and unlink then removes the link and not its target. Folders
    // are left alone whatever their name.
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) {
      ++removed;
      Log::Info("AtomicFile: removed the leftover of an interrupted write: {}", path);
    }
  }
  ::closedir(dir);
  return removed;
}

// There is one hook at a time: a new one replaces the last, and null turns the notice off.
void AtomicFile::SetSavedHook(SavedHook hook) { savedHook = hook; }

void AtomicFile::NotifySaved() {
  if (savedHook != nullptr) savedHook();
}

// Until the rename succeeds the old file is untouched, and a failure before that removes the
// temporary file. The error text is set only when false is returned.
bool AtomicFile::Write(const std::string& path, std::string_view contents, std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  // This must come before the temporary file is created, because the sweep takes a file with our
  // own process id for a leftover.
  SweepOnce(folder.string());
  // The temporary file sits in the target's folder because rename cannot cross file systems. The
  // counter gives each write in this process its own serial.
  std::filesystem::path temp =
      folder / TemporaryName(target.filename().string(), static_cast<long>(::getpid()), counter++);

  // A fresh file of our own: never through a link someone left at that name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  // O_EXCL refuses a name that is already taken. Whatever holds it is removed and the creation is
  // tried once more.
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    error = ErrnoText("cannot create", temp.string());
    return false;
  }
  bool ok = WriteAll(fd, contents.data(), contents.size());
  if (!ok) error = ErrnoText("cannot write", temp.string());
  // Syncing must precede the rename; otherwise a crash could leave the new name on disk with its
  // contents missing.
  if (ok && ::fsync(fd) != 0) {
    error = ErrnoText("cannot sync", temp.string());
    ok = false;
  }
  // close stands first in the condition so that it runs even after an earlier failure, whose error
  // text is then kept.
  if (::close(fd) != 0 && ok) {
    error = ErrnoText("cannot close", temp.string());
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = ErrnoText("cannot replace", path);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is only durable once the folder's entry is on disk too.
  SyncFolder(folder);
  NotifySaved();
  return true;
}

bool AtomicFile::Write(const std::string& path, const std::vector<std::uint8_t>& contents, std::string& error) {
  return Write(path, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()), error);
}

// The caller owns the returned descriptor and must close it.
int AtomicFile::OpenRegularForReading(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) return -1;
  if (!S_ISREG(named.st_mode)) {
    errno = KindError(named.st_mode);
    return -1;
  }
  // Between the look and the open the name could be swapped for a link or a pipe: the open
  // neither follows a link nor waits for a writer, and the opened file is checked again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  const bool looked = ::fstat(fd, &opened) == 0;
  // Matching inode and device numbers prove that the opened file is the one first looked at; even
  // another plain file swapped in is refused, with ENODEV.
  if (!looked || !S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino ||
      opened.st_dev != named.st_dev) {
    // The code is chosen before close and put into errno after it, since close may change errno.
    const int error = looked && !S_ISREG(opened.st_mode) ? KindError(opened.st_mode) : ENODEV;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The bytes are cleared first and again on a failed read, so a caller never receives part of a
// file.
int AtomicFile::ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes) {
  bytes.clear();
  const int fd = OpenRegularForReading(path);
  if (fd < 0) return errno != 0 ? errno : EIO;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  // An oversized file is refused before memory is reserved for it; one of exactly maxBytes is
  // accepted.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return EFBIG;
  }
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[16384];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno != 0 ? errno : EIO;
      ::close(fd);
      bytes.clear();
      return error;
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      ::close(fd);
      bytes.clear();
      return EFBIG;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return 0;
}

// On failure the text ends up empty, whereas Read leaves its caller's string as it was.
int AtomicFile::ReadRegularFile(const std::string& path, std::string& text, std::size_t maxBytes) {
  std::vector<std::uint8_t> bytes;
  const int error = ReadRegularFile(path, bytes, maxBytes);
  text.assign(bytes.begin(), bytes.end());
  return error;
}

bool AtomicFile::Read(const std::string& path, std::string& contents) {
  std::string text;
  if (ReadRegularFile(path, text) != 0) return false;
  contents = std::move(text);
  return true;
}

std::string AtomicFile::DescribeReadError(int error) {
  switch (error) {
    case ELOOP:
      return "it is a link, and the game reads no file through a link";
    case EISDIR:
      return "it is a folder";
    case ENODEV:
    // Opening a socket by its path fails with ENXIO, so it shares the wording of ENODEV.
    case ENXIO:
      return "it is not a plain file (a pipe, a socket or a device)";
    case EFBIG:
      // Shifting right by 20 turns bytes into MiB: 4 << 20 bytes reads as "4 MiB".
      return "it is larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB";
    default:
      return std::strerror(error);
  }
}

}  // namespace engine
