#pragma once
// The real file system with one chosen step of the store's file layer failing: a full disk, an
// I/O error, a read-only folder. The fault can stay until cleared or strike only once.

#include <cerrno>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "storage/store_file_system.h"

namespace quillmap::testing {

enum class Step { Open, Write, Flush, Sync, Close, Rename, SyncFolder, Remove, Read };

inline const char* StepName(Step step) {
  switch (step) {
    case Step::Open: return "Open";
    case Step::Write: return "Write";
    case Step::Flush: return "Flush";
    case Step::Sync: return "Sync";
    case Step::Close: return "Close";
    case Step::Rename: return "Rename";
    case Step::SyncFolder: return "SyncFolder";
    case Step::Remove: return "Remove";
    case Step::Read: return "Read";
  }
  return "?";
}

// The real file system with one chosen step failing. A failing write still puts half of the
// bytes on the disk first, as a disk that fills up midway does.
class FailingFileSystem : public StoreFileSystem {
 public:
  Step failing = Step::Open;
  int error = 0;      // 0: nothing fails
  bool once = false;  // the next matching step fails, and then the fault is gone
  int struck = 0;     // how many operations the fault has failed
  std::string onlyFile;  // when set, reads fail only for the file of this name

  int OpenForWriting(const std::string& path, std::unique_ptr<StoreFile>& file) override {
    if (Fails(Step::Open)) return Error();
    std::unique_ptr<StoreFile> real;
    const int result = real_.OpenForWriting(path, real);
    if (result == 0) file = std::make_unique<File>(*this, std::move(real));
    return result;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(Step::Rename) ? Error() : real_.Rename(from, to);
  }
  int SyncFolder(const std::string& folder) override {
    return Fails(Step::SyncFolder) ? Error() : real_.SyncFolder(folder);
  }
  using StoreFileSystem::Read;
  int Read(const std::string& path, std::vector<std::uint8_t>& bytes) override {
    const bool chosen = onlyFile.empty() || path.ends_with("/" + onlyFile);
    return chosen && Fails(Step::Read) ? Error() : real_.Read(path, bytes);
  }
  int Remove(const std::string& path) override {
    return Fails(Step::Remove) ? Error() : real_.Remove(path);
  }
  int List(const std::string& folder, std::vector<std::string>& names) override {
    return real_.List(folder, names);
  }
  int CreateFolder(const std::string& folder) override { return real_.CreateFolder(folder); }

  bool Fails(Step step) {
    if (error == 0 || failing != step) return false;
    ++struck;
    if (once) lastError_ = std::exchange(error, 0);
    return true;
  }
  // The error the current failure reports (a fault that struck once has cleared itself).
  int Error() const { return error != 0 ? error : lastError_; }

 private:
  class File : public StoreFile {
   public:
    File(FailingFileSystem& owner, std::unique_ptr<StoreFile> real)
        : owner_(owner), real_(std::move(real)) {}
    int Write(std::span<const std::uint8_t> bytes) override {
      if (!owner_.Fails(Step::Write)) return real_->Write(bytes);
      real_->Write(bytes.first(bytes.size() / 2));
      return owner_.Error();
    }
    int Flush() override { return owner_.Fails(Step::Flush) ? owner_.Error() : real_->Flush(); }
    int Sync() override { return owner_.Fails(Step::Sync) ? owner_.Error() : real_->Sync(); }
    int Close() override {
      const int result = real_->Close();
      return owner_.Fails(Step::Close) ? owner_.Error() : result;
    }

   private:
    FailingFileSystem& owner_;
    std::unique_ptr<StoreFile> real_;
  };

  PosixStoreFileSystem real_;
  int lastError_ = 0;
};

}  // namespace quillmap::testing
