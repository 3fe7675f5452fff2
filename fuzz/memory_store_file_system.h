#pragma once
// The saved-data store on a map in memory, so that a fuzz input reaches the store's real load
// path (key check, folder, read, text parsing) without touching the disk on every run.

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "storage/store_file_system.h"
#include "storage/utility.h"

namespace quillmap::fuzz {

class MemoryStoreFileSystem final : public StoreFileSystem {
 public:
  std::map<std::string, std::vector<std::uint8_t>> files;

  int OpenForWriting(const std::string& path, std::unique_ptr<StoreFile>& file) override {
    files[path].clear();
    file = std::make_unique<MemoryFile>(files[path]);
    return 0;
  }
  int Rename(const std::string& from, const std::string& to) override {
    auto found = files.find(from);
    if (found == files.end()) return ENOENT;
    std::vector<std::uint8_t> bytes = std::move(found->second);
    files.erase(found);
    files[to] = std::move(bytes);
    return 0;
  }
  int SyncFolder(const std::string&) override { return 0; }
  int Read(const std::string& path, std::vector<std::uint8_t>& bytes) override {
    auto found = files.find(path);
    if (found == files.end()) return ENOENT;
    bytes = found->second;
    return 0;
  }
  int Remove(const std::string& path) override { return files.erase(path) > 0 ? 0 : ENOENT; }
  int List(const std::string&, std::vector<std::string>& names) override {
    names.clear();
    return 0;
  }
  int CreateFolder(const std::string&) override { return 0; }

 private:
  class MemoryFile final : public StoreFile {
   public:
    explicit MemoryFile(std::vector<std::uint8_t>& target) : target_(target) {}
    int Write(std::span<const std::uint8_t> bytes) override {
      target_.insert(target_.end(), bytes.begin(), bytes.end());
      return 0;
    }
    int Flush() override { return 0; }
    int Sync() override { return 0; }
    int Close() override { return 0; }

   private:
    std::vector<std::uint8_t>& target_;
  };
};

// Points the store at a fresh in-memory folder for one run and puts everything back after.
class MemoryStore {
 public:
  static constexpr const char* kFolder = "/fuzz-store";

  MemoryStore() {
    Utility::SetFileSystem(&fileSystem_);
    Utility::SetDataFolder(kFolder);
  }
  ~MemoryStore() {
    Utility::SetDataFolder("");
    Utility::SetFileSystem(nullptr);
  }
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;

  void Put(const std::string& key, const std::uint8_t* data, std::size_t size) {
    fileSystem_.files[std::string(kFolder) + "/" + key].assign(data, data + size);
  }

 private:
  MemoryStoreFileSystem fileSystem_;
};

}  // namespace quillmap::fuzz
