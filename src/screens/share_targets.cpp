/*
 * Saves a copy of a picture under a name that is still free, and turns a path into a file URL.
 * SaveToPictures works out the folder and hands over to SaveInto, which reads the source, makes
 * sure of the folder, writes a hidden temporary file there and then tries final names in turn. The
 * temporary file lies in the target folder because a hard link or a rename works only within one
 * file system. Failures come back as false with a text in error.
 */
#include "screens/share_targets.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/format.h>

namespace quillmap {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxAttempts = 1000;

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
  std::error_code code;
  // symlink_status looks at the path itself without following it, so a link is refused like a
  // folder or a missing file.
  const fs::file_status status = fs::symlink_status(path, code);
  if (code || !fs::is_regular_file(status)) {
    error = "the picture " + path + " is not a plain file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "the picture " + path + " cannot be read";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The folder itself is ours to make; a link standing in its place could point anywhere.
bool EnsurePlainFolder(const std::string& folder, std::string& error) {
  std::error_code code;
  fs::file_status status = fs::symlink_status(folder, code);
  // A missing folder, or a status that cannot be read, goes on to create_directories, whose error
  // text then says what is wrong.
  if (!code && fs::exists(status)) {
    if (fs::is_symlink(status) || !fs::is_directory(status)) {
      error = folder + " is not a plain folder";
      return false;
    }
    return true;
  }
  fs::create_directories(folder, code);
  if (code) {
    error = "cannot make " + folder + ": " + code.message();
    return false;
  }
  // Looked at again because create_directories also succeeds on a folder it did not make, such as
  // one that appeared after the first look.
  status = fs::symlink_status(folder, code);
  if (code || fs::is_symlink(status) || !fs::is_directory(status)) {
    error = folder + " is not a plain folder";
    return false;
  }
  return true;
}

// On success the caller owns the file named by tempPath and must link, rename or remove it; after
// a failed write it is unlinked here.
bool WriteTemporary(const std::string& folder, const std::vector<char>& bytes, std::string& tempPath,
                    std::string& error) {
  std::string pattern = folder + "/.quillmap-save-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = std::string("cannot write in the pictures folder: ") + std::strerror(errno);
    return false;
  }
  tempPath = name.data();
  std::size_t written = 0;
  // write may take fewer bytes than offered: of 10000, a first step of 4096 leaves the next to
  // start at 4096 and ask for 5904. An interrupted call is repeated; an error or a step of 0 ends
  // the loop early.
  while (written < bytes.size()) {
    const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  // The sync comes before the file gets its final name, so the name does not appear ahead of the
  // data. mkstemp opens the file to its owner alone, hence the 0644 that follows.
  const bool synced = written == bytes.size() && ::fsync(fd) == 0;
  ::fchmod(fd, 0644);
  if (::close(fd) != 0 || !synced) {
    error = "the copy could not be written in full";
    ::unlink(tempPath.c_str());
    return false;
  }
  return true;
}

// 0 when the temporary file now also (or only) has the target name, else the errno. Hard
// links first; file systems without them get a rename that refuses to replace (the browser's
// in-memory file system answers every link with EMLINK).
int TakeName(const std::string& tempPath, const std::string& target, bool& tempConsumed) {
  tempConsumed = false;
  if (::link(tempPath.c_str(), target.c_str()) == 0) return 0;
  const int linkError = errno;
  if (linkError != EPERM && linkError != ENOTSUP && linkError != EOPNOTSUPP && linkError != EXDEV &&
      linkError != EMLINK) {
    return linkError;
  }
  // RENAME_NOREPLACE reports a taken name as EEXIST, just as link does, so the caller's loop works
  // for both. The temporary name is gone afterwards, which tempConsumed tells the caller.
  if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    tempConsumed = true;
    return 0;
  }
  return errno;
}

// The new name is an entry of the folder, which syncing the file does not cover. Errors are
// ignored, as the copy already stands under its name.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string ShareTargets::PicturesFolder() {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures != nullptr && pictures[0] == '/') {
    return pictures;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/Pictures";
}

std::string ShareTargets::QuillmapPicturesFolder() {
  const std::string pictures = PicturesFolder();
  // Without this test an unknown folder would turn into /Quillmap at the root.
  return pictures.empty() ? "" : pictures + "/" + kSubfolder;
}

std::string ShareTargets::PictureFileName(std::time_t when, int attempt) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return attempt == 0 ? fmt::format("quillmap-{}.png", stamp)
                      : fmt::format("quillmap-{}-{}.png", stamp, attempt);
}

bool ShareTargets::SaveToPictures(const std::string& sourcePath, std::time_t when,
                                  std::string& savedPath, std::string& error) {
  const std::string folder = QuillmapPicturesFolder();
  if (folder.empty()) {
    error = "no Pictures folder is known (neither XDG_PICTURES_DIR nor HOME)";
    return false;
  }
  return SaveInto(folder, sourcePath, when, savedPath, error);
}

bool ShareTargets::SaveInto(const std::string& folder, const std::string& sourcePath, std::time_t when,
                            std::string& savedPath, std::string& error) {
  std::vector<char> bytes;
  if (!ReadWholeFile(sourcePath, bytes, error) || !EnsurePlainFolder(folder, error)) return false;
  std::string tempPath;
  if (!WriteTemporary(folder, bytes, tempPath, error)) return false;
  // link() never replaces an existing name (a file, a folder or a dangling link alike), so
  // taking the first free name is one atomic step.
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // The time stays fixed while attempt counts up, so three copies in one second end in no
    // suffix, -1 and -2.
    const std::string target = folder + "/" + PictureFileName(when, attempt);
    bool tempConsumed = false;
    const int failure = TakeName(tempPath, target, tempConsumed);
    if (failure == 0) {
      if (!tempConsumed) ::unlink(tempPath.c_str());
      SyncFolder(folder);
      savedPath = target;
      return true;
    }
    // Only a taken name is worth another try; other errors end the search.
    if (failure != EEXIST) {
      error = std::string("cannot name the copy: ") + std::strerror(failure);
      ::unlink(tempPath.c_str());
      return false;
    }
  }
  ::unlink(tempPath.c_str());
  error = "every name for this second is taken";
  return false;
}

std::string ShareTargets::FileUrl(const std::string& absolutePath) {
  if (absolutePath.empty() || absolutePath[0] != '/') return "";
  std::string url = "file://";
  for (const unsigned char c : absolutePath) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += fmt::format("%{:02X}", c);
    }
  }
  return url;
}

}  // namespace quillmap
