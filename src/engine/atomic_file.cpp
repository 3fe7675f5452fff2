#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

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

bool SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

AtomicFile::SavedHook savedHook = nullptr;

}  // namespace

void AtomicFile::SetSavedHook(SavedHook hook) { savedHook = hook; }

void AtomicFile::NotifySaved() {
  if (savedHook != nullptr) savedHook();
}

bool AtomicFile::Write(const std::string& path, std::string_view contents, std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  std::filesystem::path temp =
      folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++));

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create", temp.string());
    return false;
  }
  bool ok = WriteAll(fd, contents.data(), contents.size());
  if (!ok) error = ErrnoText("cannot write", temp.string());
  if (ok && ::fsync(fd) != 0) {
    error = ErrnoText("cannot sync", temp.string());
    ok = false;
  }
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

bool AtomicFile::Read(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  contents = buffer.str();
  return true;
}

}  // namespace engine
