#include "storage/utility.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <set>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture2d.h"
#include "storage/store_file_system.h"

namespace quillmap {
namespace {

// The store's settings, not its data: where the files are and how they are reached.
struct StoreState {
  std::string folder;                      // empty: the engine's persistent data path
  StoreFileSystem* fileSystem = nullptr;   // nullptr: the real file system
  std::string tidiedFolder;                // leftovers already swept from this folder
  bool tidied = false;
  std::set<std::string> failingSaves;      // keys whose last save failed and was reported
  bool noFolderReported = false;           // "no data folder" is said once
  std::function<void()> onSavesFailing;
};

StoreState& State() {
  static StoreState state;
  return state;
}

StoreFileSystem& FileSystem() {
  StoreFileSystem* chosen = State().fileSystem;
  return chosen != nullptr ? *chosen : PosixStoreFileSystem::Shared();
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::string Printable(std::string_view key) {
  std::string shown;
  for (const char c : key) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool CheckKey(const std::string& key) {
  if (Utility::IsValidKey(key)) return true;
  engine::Log::Error("Utility: refused the saved-data key '" + Printable(key) +
                     "': a key must be a plain file name");
  return false;
}

std::string EngineDataFolder() {
  engine::Engine* running = engine::Engine::Current();
  return running != nullptr ? running->application().persistentDataPath() : std::string();
}

std::string ResolveFolder() {
  const std::string& chosen = State().folder;
  return chosen.empty() ? EngineDataFolder() : chosen;
}

// A save that was cut short (the game killed, the power gone) leaves its temporary file
// behind; the first use of a folder sweeps them away. Loads never look at them anyway.
void SweepLeftovers(const std::string& folder) {
  StoreState& state = State();
  if (state.tidied && state.tidiedFolder == folder) return;
  state.tidied = true;
  state.tidiedFolder = folder;
  // Other files of the folder (the screenshot, the app events) are written the engine's way.
  if (State().fileSystem == nullptr) engine::AtomicFile::SweepLeftovers(folder);
  std::vector<std::string> names;
  if (FileSystem().List(folder, names) != 0) return;
  for (const std::string& name : names) {
    if (!EndsWith(name, Utility::temporarySuffix)) continue;
    if (FileSystem().Remove(folder + "/" + name) == 0) {
      engine::Log::Info("Utility: removed the leftover of an interrupted save: " + name);
    }
  }
}

// Says once that a key cannot be saved; a run of failures (a full disk) says it once too.
bool SaveFailed(const std::string& key, const std::string& what) {
  StoreState& state = State();
  const bool spellStarts = state.failingSaves.empty();
  if (state.failingSaves.insert(key).second) {
    engine::Log::Error("Utility: could not save '" + key + "': " + what);
  }
  if (spellStarts && state.onSavesFailing) state.onSavesFailing();
  return false;
}

// Without a data folder nothing can be kept; that is said once, not once per key.
bool NoFolderToSave(const std::string& key) {
  StoreState& state = State();
  if (!state.noFolderReported) {
    state.noFolderReported = true;
    engine::Log::Error("Utility: there is no data folder, so nothing of this game is saved");
  }
  const bool spellStarts = state.failingSaves.empty();
  state.failingSaves.insert(key);
  if (spellStarts && state.onSavesFailing) state.onSavesFailing();
  return false;
}

bool SaveFailed(const std::string& key, const char* step, int error) {
  return SaveFailed(key, ErrorText(error) + " (" + step + ")");
}

// A key that failed and now saves shows the storage works again: the spell of failures is
// over (keys that are not saved again soon, a pending first clear, say, would otherwise hold
// it open for good), and the next failure is told afresh.
bool SaveSucceeded(const std::string& key) {
  StoreState& state = State();
  if (state.failingSaves.erase(key) > 0) state.failingSaves.clear();
  engine::AtomicFile::NotifySaved();
  return true;
}

bool RemoveKeyFile(const std::string& folder, const std::string& path, const std::string& key) {
  StoreFileSystem& files = FileSystem();
  const int error = files.Remove(path);
  if (error == ENOENT) return SaveSucceeded(key);
  if (error != 0) return SaveFailed(key, "delete", error);
  const int synced = files.SyncFolder(folder);
  if (synced != 0) return SaveFailed(key, "folder sync", synced);
  return SaveSucceeded(key);
}

// Write everything to a temporary file beside the old one, make it durable, then rename it
// over the old file: the key holds either its old or its new content, never a part of one.
bool ReplaceKeyFile(const std::string& folder, const std::string& path, const std::string& key,
                    const Utility::Bytes& bytes) {
  StoreFileSystem& files = FileSystem();
  const std::string temporary = path + std::string(Utility::temporarySuffix);
  std::unique_ptr<StoreFile> file;
  int error = files.OpenForWriting(temporary, file);
  if (error == ENOENT && files.CreateFolder(folder) == 0) {
    error = files.OpenForWriting(temporary, file);
  }
  if (error != 0 || !file) return SaveFailed(key, "open", error != 0 ? error : EIO);

  const char* step = nullptr;
  if ((error = file->Write(bytes)) != 0) {
    step = "write";
  } else if ((error = file->Flush()) != 0) {
    step = "flush";
  } else if ((error = file->Sync()) != 0) {
    step = "fsync";
  }
  const int closed = file->Close();
  if (error == 0 && closed != 0) {
    error = closed;
    step = "close";
  }
  if (error != 0) {
    files.Remove(temporary);
    return SaveFailed(key, step, error);
  }
  if ((error = files.Rename(temporary, path)) != 0) {
    files.Remove(temporary);
    return SaveFailed(key, "rename", error);
  }
  // The new content is in place; only its survival of a power cut is in doubt.
  if ((error = files.SyncFolder(folder)) != 0) return SaveFailed(key, "folder sync", error);
  return SaveSucceeded(key);
}


// Errors that say something about the moment, not about the file: the file may well be fine.
bool IsPassingTrouble(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == EINTR ||
         error == EAGAIN;
}

// Moves a file the game cannot use out of the key's way, keeping it for whoever wants to look
// at it; the key then reads as missing and its next save writes a fresh file. One error line
// says both what was wrong and where the file went.
// Makes room for a new damaged copy: each older copy moves one number up, the oldest of the
// kept ones goes.
void ShiftDamagedCopies(const std::string& folder, const std::string& key) {
  StoreFileSystem& files = FileSystem();
  const int last = Utility::damagedCopiesKept - 1;
  files.Remove(folder + "/" + Utility::DamagedCopyName(key, last));
  for (int n = last - 1; n >= 0; --n) {
    files.Rename(folder + "/" + Utility::DamagedCopyName(key, n),
                 folder + "/" + Utility::DamagedCopyName(key, n + 1));
  }
}

std::string DescribeLoadError(int error) {
  switch (error) {
    case ELOOP:
    case EISDIR:
    case ENODEV:
    case ENXIO:
    case EFBIG:
      return engine::AtomicFile::DescribeReadError(error);
    default:
      return ErrorText(error);
  }
}

void SetAside(const std::string& folder, const std::string& key, const std::string& what) {
  const std::string path = folder + "/" + key;
  const std::string aside = path + std::string(Utility::damagedSuffix);
  StoreFileSystem& files = FileSystem();
  ShiftDamagedCopies(folder, key);
  int error = files.Rename(path, aside);
  if (error == 0) error = files.SyncFolder(folder);
  if (error == 0) {
    engine::AtomicFile::NotifySaved();
    engine::Log::Error("Utility: could not load '" + key + "': " + what + "; the file is kept as '" +
                       key + std::string(Utility::damagedSuffix) + "'");
    return;
  }
  engine::Log::Error("Utility: could not load '" + key + "': " + what +
                     "; it could not be set aside either: " + ErrorText(error));
}

// Saved texts are UTF-8; anything else was not written by the game.
}  // namespace

bool Utility::IsText(const Bytes& bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > n) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const std::uint8_t next = bytes[i + k];
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (overlong || surrogate || point > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

namespace {

}  // namespace

void Utility::SetDataFolder(std::string folder) {
  StoreState& state = State();
  state.folder = std::move(folder);
  state.tidied = false;
  state.failingSaves.clear();
  state.noFolderReported = false;
}

std::string Utility::DamagedCopyName(const std::string& key, int n) {
  if (n <= 0) return key + std::string(damagedSuffix);
  return key + "." + std::to_string(n) + std::string(damagedSuffix);
}

void Utility::SetSaveTroubleListener(std::function<void()> listener) {
  State().onSavesFailing = std::move(listener);
}

bool Utility::SavesFailing() { return !State().failingSaves.empty(); }

std::string Utility::DataFolder() { return ResolveFolder(); }

void Utility::SetFileSystem(StoreFileSystem* fileSystem) {
  StoreState& state = State();
  state.fileSystem = fileSystem;
  state.tidied = false;
  state.failingSaves.clear();
  state.noFolderReported = false;
}

bool Utility::IsValidKey(std::string_view key) {
  if (key.empty() || key == "." || key == "..") return false;
  if (key.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return !EndsWith(key, temporarySuffix) && !EndsWith(key, damagedSuffix);
}

bool Utility::Save(const std::string& fileName, const std::optional<Bytes>& bytes) {
  if (!CheckKey(fileName)) return false;
  const std::string folder = ResolveFolder();
  if (folder.empty()) return NoFolderToSave(fileName);
  SweepLeftovers(folder);
  const std::string path = folder + "/" + fileName;
  if (!bytes) return RemoveKeyFile(folder, path, fileName);
  if (bytes->size() > largestValue) {
    // Written, it would read back as damage; the old value is the better one to keep.
    return SaveFailed(fileName, std::to_string(bytes->size()) + " bytes is more than a value may hold");
  }
  return ReplaceKeyFile(folder, path, fileName, *bytes);
}

std::optional<Utility::Bytes> Utility::Load(const std::string& fileName) {
  if (!CheckKey(fileName)) return std::nullopt;
  const std::string folder = ResolveFolder();
  if (folder.empty()) return std::nullopt;  // nothing was ever kept, and saves say so
  SweepLeftovers(folder);
  Bytes bytes;
  const int error = FileSystem().Read(folder + "/" + fileName, bytes, largestValue);
  if (error == ENOENT) return std::nullopt;
  if (error != 0) {
    if (IsPassingTrouble(error)) {
      engine::Log::Error("Utility: could not load '" + fileName + "': " + ErrorText(error));
    } else {
      SetAside(folder, fileName, DescribeLoadError(error));
    }
    return std::nullopt;
  }
  return bytes;
}

bool Utility::saveString(const std::string& _path, const std::optional<std::string>& _value) {
  if (!_value) return Save(_path, std::nullopt);
  Bytes bytes(_value->begin(), _value->end());
  if (!IsText(bytes)) {
    // It could not be read back: the load would keep it aside as damaged.
    engine::Log::Error("Utility: could not save '" + Printable(_path) + "': the value is not UTF-8 text");
    return false;
  }
  // Loading drops one leading byte-order mark (an editor's), so a value that starts with one
  // is written with another in front and reads back as it was.
  if (std::string_view(*_value).starts_with(kByteOrderMark)) {
    bytes.insert(bytes.begin(), kByteOrderMark.begin(), kByteOrderMark.end());
  }
  return Save(_path, bytes);
}

std::optional<std::string> Utility::loadString(const std::string& _path) {
  std::optional<Bytes> bytes = Load(_path);
  if (!bytes) return std::nullopt;
  if (!IsText(*bytes)) {
    SetAside(ResolveFolder(), _path, "it does not hold UTF-8 text");
    return std::nullopt;
  }
  // We write no byte-order mark of our own, but a text editor may have added one.
  std::string text(bytes->begin(), bytes->end());
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

bool Utility::isValueStored(const std::string& _path) { return loadString(_path).has_value(); }

bool Utility::resetSavedData(const std::string& _path) {
  return saveString(_path, std::nullopt);
}

bool Utility::ParseBool(const std::string& text) {
  const std::string_view word = Trimmed(text);
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  throw SavedDataFormatError("String '" + text + "' was not recognized as a valid Boolean.");
}

std::int32_t Utility::ParseInt(const std::string& text) {
  std::string_view digits = Trimmed(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) throw SavedDataFormatError("Input string was not in a correct format.");
  // Gather as a negative number so that INT32_MIN fits.
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') throw SavedDataFormatError("Input string was not in a correct format.");
    value = value * 10 - (c - '0');
    if (value < std::int64_t{INT32_MIN}) {
      throw SavedDataFormatError("Value was either too large or too small for an Int32.");
    }
  }
  if (!negative) {
    if (-value > std::int64_t{INT32_MAX}) {
      throw SavedDataFormatError("Value was either too large or too small for an Int32.");
    }
    return static_cast<std::int32_t>(-value);
  }
  return static_cast<std::int32_t>(value);
}

std::vector<std::string> Utility::Split(const std::string& text, char divider) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(divider); at != std::string::npos;
       at = text.find(divider, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::shared_ptr<engine::Texture2D> Utility::LoadTexture(const std::string& filePath) {
  Bytes bytes;
  const int error = FileSystem().Read(filePath, bytes);
  if (error == ENOENT) return nullptr;
  if (error != 0) {
    engine::Log::Error("Utility: could not read the image '" + filePath + "': " + ErrorText(error));
    return nullptr;
  }
  // A file that is still being written (a screenshot, say) does not decode yet; the caller
  // sees the 2x2 placeholder and asks again.
  engine::Engine* running = engine::Engine::Current();
  engine::PixelImage image;
  std::string failure;
  if (running == nullptr || !running->platform().images().Decode(bytes, image, failure) ||
      image.Empty()) {
    return engine::Texture2D::Create(2, 2);
  }
  return engine::Texture2D::FromImage(std::move(image));
}

void Utility::KeepDamagedCopy(const std::string& key, const std::string& text) {
  const std::string folder = ResolveFolder();
  if (folder.empty() || !IsValidKey(key)) return;
  const std::string aside = key + std::string(damagedSuffix);
  ShiftDamagedCopies(folder, key);
  if (ReplaceKeyFile(folder, folder + "/" + aside, aside, Bytes(text.begin(), text.end()))) {
    engine::Log::Info("Utility: '" + key + "' does not read; a copy is kept as '" + aside + "'");
  }
}

void Utility::SetAsideDamaged(const std::string& key, const std::string& what) {
  const std::string folder = ResolveFolder();
  if (folder.empty() || !IsValidKey(key)) return;
  SetAside(folder, key, what);
}

bool Utility::IsBlankText(const std::string& text) { return Trimmed(text).empty(); }

void Utility::ReportCutEntry(const std::string& key, const std::string& piece) {
  engine::Log::Error("Utility: '" + key + "' ends inside an entry, so the file was cut short; '" +
                     piece + "' is left out");
}

void Utility::WarnUnreadableElement(const std::string& failure, const std::string& piece) {
  engine::Log::Warning(failure + ": NO " + piece + " IS THERE");
}

}  // namespace quillmap
