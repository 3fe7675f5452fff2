#pragma once
// The few file operations the saved-data store needs, behind one small interface, so that a
// test can make any step of a save fail (a full disk, an I/O error, a read-only folder) and
// check that the old value survives. Every operation returns 0 or an errno value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quillmap {

// A file opened for writing. Closing is explicit because close() can report a late write error.
class StoreFile {
 public:
  virtual ~StoreFile() = default;

  virtual int Write(std::span<const std::uint8_t> bytes) = 0;  // all of them, or an error
  virtual int Flush() = 0;                                     // user-space buffers to the system
  virtual int Sync() = 0;                                      // the system's buffers to the disk
  virtual int Close() = 0;                                     // further calls do nothing
};

class StoreFileSystem {
 public:
  virtual ~StoreFileSystem() = default;

  // Creates the file or truncates it.
  virtual int OpenForWriting(const std::string& path, std::unique_ptr<StoreFile>& file) = 0;
  // Replaces `to` with `from` in one step.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Makes a rename or removal inside the folder durable.
  virtual int SyncFolder(const std::string& folder) = 0;
  // The whole content of a regular file; ENOENT when there is none.
  virtual int Read(const std::string& path, std::vector<std::uint8_t>& bytes) = 0;
  // The same, refused with EFBIG when the file holds more than maxBytes. The real file system
  // looks at the size first, so a huge file is never read into memory.
  virtual int Read(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t maxBytes);
  virtual int Remove(const std::string& path) = 0;
  // The names (not paths) of the entries of a folder.
  virtual int List(const std::string& folder, std::vector<std::string>& names) = 0;
  // Creates the folder and any missing parents; an existing folder is no error.
  virtual int CreateFolder(const std::string& folder) = 0;
};

// The real thing, on POSIX calls.
class PosixStoreFileSystem : public StoreFileSystem {
 public:
  int OpenForWriting(const std::string& path, std::unique_ptr<StoreFile>& file) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncFolder(const std::string& folder) override;
  int Read(const std::string& path, std::vector<std::uint8_t>& bytes) override;
  int Read(const std::string& path, std::vector<std::uint8_t>& bytes,
           std::size_t maxBytes) override;
  int Remove(const std::string& path) override;
  int List(const std::string& folder, std::vector<std::string>& names) override;
  int CreateFolder(const std::string& folder) override;

  static PosixStoreFileSystem& Shared();
};

}  // namespace quillmap
