// renameat2 for the browser build (musl lacks it). The browser runs the game on one thread and
// nothing else writes its in-memory file system, so "is the name free, then rename" cannot be
// raced there. Only RENAME_NOREPLACE is known; other flags are refused as the kernel would.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
  if ((flags & ~static_cast<unsigned int>(RENAME_NOREPLACE)) != 0) {
    errno = EINVAL;
    return -1;
  }
  if ((flags & RENAME_NOREPLACE) != 0) {
    struct stat existing;
    if (::fstatat(newdirfd, newpath, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
      errno = EEXIST;
      return -1;
    }
    if (errno != ENOENT) return -1;
  }
  return ::renameat(olddirfd, oldpath, newdirfd, newpath);
}
