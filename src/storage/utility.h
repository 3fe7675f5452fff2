#pragma once
// The saved-data store: every persistent value of the player (options, language, progress,
// the last replay, pending first clears, scheduled notification ids) is a small text file in
// the data folder, one file per key, the key being the file's name.
//
// Shapes and their file text:
//   single value  the value's text alone                      "True", "2"
//   list          each element's text followed by ','         "0,1,"
//   map           key ',' value '^' for each entry            "Chile,41.5^Peru,30^"
//   empty list/map an empty file
// Value texts: a bool is "True" or "False", an int plain decimal, a string itself. A list
// element or map key/value must hold neither ',' nor '^': reading splits at every one of them.
//
// A save writes a temporary file next to the old one and renames it over, so a crash or a
// full disk never leaves a half-written value behind. Nothing is cached in memory: every call
// goes to the file system.
//
// A file the game cannot use (unreadable, a folder, far too large, not text, or an empty file
// where a switch or a number belongs) reads as missing, with one error line, and is moved
// aside to "<key>.corrupt" (the last few copies kept, numbered) so the next save can write the key again. A text that does not read as the value asked for still fails the caller's load
// as before, and a copy of it is kept as "<key>.corrupt" before the owner rewrites the key.

#include <concepts>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Texture2D;
}

namespace quillmap {

class StoreFileSystem;

// A stored text that does not read as the value type asked for (a malformed number, or a map
// key that occurs twice). The store never repairs the file; the load step that met it fails.
class SavedDataFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
concept SavedValue =
    std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, std::string>;

class Utility {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static constexpr char objectDivider = ',';
  static constexpr char itemDivider = '^';

  // Where the files live. Empty (the default) follows the running engine's persistent data
  // path; tests and tools without an engine set a folder of their own.
  static void SetDataFolder(std::string folder);
  static std::string DataFolder();
  // nullptr puts the real file system back. The store does not own the object.
  static void SetFileSystem(StoreFileSystem* fileSystem);

  // A key names a file inside the data folder and nothing else.
  static bool IsValidKey(std::string_view key);
  // Leftovers of a save that was cut short carry this after the key.
  static constexpr std::string_view temporarySuffix = ".saving~";
  // A damaged file of a key is kept under the key with this after it. Older copies move to
  // "<key>.1.corrupt", "<key>.2.corrupt", ...; the oldest beyond damagedCopiesKept goes.
  static constexpr std::string_view damagedSuffix = ".corrupt";
  static constexpr int damagedCopiesKept = 3;
  // The name of the n-th newest damaged copy of a key (0: "<key>.corrupt").
  static std::string DamagedCopyName(const std::string& key, int n);

  // Called once when saves start failing (a full disk, an I/O error, a read-only folder, no
  // data folder at all), so the player can be told their progress is not kept. The spell of
  // failures ends once a key that failed has been saved again; the next failure after that
  // calls it again. Saves are tried every time whatever the spell.
  static void SetSaveTroubleListener(std::function<void()> listener);
  static bool SavesFailing();
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  // Whether the bytes are UTF-8 text, the only thing the store writes and reads.
  static bool IsText(const Bytes& bytes);
  // No value of the game comes near this; a bigger file is damage, and no save writes one.
  static constexpr std::size_t largestValue = std::size_t{4} << 20;

  static bool Save(const std::string& fileName, const std::optional<Bytes>& bytes);
  static std::optional<Bytes> Load(const std::string& fileName);

  static bool saveString(const std::string& _path, const std::optional<std::string>& _value);
  static std::optional<std::string> loadString(const std::string& _path);
  static bool isValueStored(const std::string& _path);
  static bool resetSavedData(const std::string& _path);

  template <SavedValue T>
  static bool saveValue(const std::string& _path, const T& _value) {
    return saveString(_path, ValueText(_value));
  }
  static bool saveValue(const std::string& _path, const char* _value) {
    return saveValue(_path, std::string(_value));
  }

  // A missing file gives the type's default: false, 0, or the empty string (no string).
  // Throws SavedDataFormatError when the text does not read as T.
  template <SavedValue T>
  static T loadValue(const std::string& _path) {
    const std::optional<std::string> text = loadString(_path);
    if constexpr (!std::same_as<T, std::string>) {
      // A switch or a number is never written as nothing: an empty file is one whose
      // writing was lost. It gives the default, as the format says, and goes aside, so the
      // owner sees no stored value and puts its own default back.
      if (text && text->empty()) {
        SetAsideDamaged(_path, "it is empty, and a switch or a number is never saved empty");
        return T{};
      }
    }
    try {
      return parseValue<T>(text);
    } catch (const SavedDataFormatError&) {
      KeepDamagedCopy(_path, *text);
      throw;
    }
  }

  // None or empty text gives the default. A bool is "True"/"False" in any letter case, an int
  // decimal digits with an optional sign; blanks around either are allowed.
  template <SavedValue T>
  static T parseValue(const std::optional<std::string>& _s) {
    if (!_s || _s->empty()) return T{};
    if constexpr (std::same_as<T, bool>) {
      return ParseBool(*_s);
    } else if constexpr (std::same_as<T, std::int32_t>) {
      return ParseInt(*_s);
    } else {
      return *_s;
    }
  }

  template <SavedValue T>
  static bool saveList(const std::string& _path, const std::vector<T>& _list) {
    std::string text;
    for (const T& element : _list) {
      text += ValueText(element);
      text += objectDivider;
    }
    return saveString(_path, text);
  }

  // Pieces that do not read as T are skipped with a warning; the rest still load.
  template <SavedValue T>
  static std::vector<T> loadList(const std::string& _path) {
    std::vector<T> list;
    const std::optional<std::string> text = loadString(_path);
    if (!text) return list;
    bool damaged = false;
    for (const std::string& piece : Split(*text, objectDivider)) {
      if (piece.empty()) continue;
      try {
        list.push_back(parseValue<T>(piece));
      } catch (const SavedDataFormatError& failure) {
        WarnUnreadableElement(failure.what(), piece);
        damaged = true;
      }
    }
    // The owner saves the list without the skipped pieces at its next change.
    if (damaged) KeepDamagedCopy(_path, *text);
    return list;
  }

  // Entries go out in the map's own order. Any range of (key, value) pairs will do.
  template <SavedValue K, SavedValue V, typename Map>
  static bool saveDictionary(const std::string& _path, const Map& _dic) {
    std::string text;
    for (const auto& [key, value] : _dic) {
      text += ValueText(static_cast<const K&>(key));
      text += objectDivider;
      text += ValueText(static_cast<const V&>(value));
      text += itemDivider;
    }
    return saveString(_path, text);
  }
  template <SavedValue K, SavedValue V>
  static bool saveDictionary(const std::string& _path, const std::map<K, V>& _dic) {
    return saveDictionary<K, V, std::map<K, V>>(_path, _dic);
  }

  // An entry whose key or value is empty or missing is skipped; parts after the second are
  // ignored. Throws SavedDataFormatError on an unreadable key or value or a repeated key.
  // Every entry is written with its '^' after it: text after the last one is an entry cut
  // short (its value may read as a shorter, wrong one), left out with an error and a copy.
  template <SavedValue K, SavedValue V>
  static std::map<K, V> loadDictionary(const std::string& _path) {
    std::map<K, V> dic;
    const std::optional<std::string> text = loadString(_path);
    if (!text) return dic;
    std::vector<std::string> entries = Split(*text, itemDivider);
    const std::string cutShort = std::move(entries.back());
    entries.pop_back();
    try {
      for (const std::string& entry : entries) {
        const std::vector<std::string> parts = Split(entry, objectDivider);
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) continue;
        K key = parseValue<K>(parts[0]);
        V value = parseValue<V>(parts[1]);
        if (!dic.emplace(std::move(key), std::move(value)).second) {
          throw SavedDataFormatError("An item with the same key has already been added. Key: " +
                                     parts[0]);
        }
      }
    } catch (const SavedDataFormatError&) {
      KeepDamagedCopy(_path, *text);
      throw;
    }
    if (!IsBlankText(cutShort)) {
      ReportCutEntry(_path, cutShort);
      KeepDamagedCopy(_path, *text);
    }
    return dic;
  }

  // Here the argument is a full file path. No file gives no texture; a file that does not
  // decode gives a 2x2 texture, as an image that is still being written would.
  static std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& filePath);

  static std::string ValueText(bool value) { return value ? "True" : "False"; }
  static std::string ValueText(std::int32_t value) { return std::to_string(value); }
  static std::string ValueText(const std::string& value) { return value; }
  static std::string ValueText(const char* value) = delete;  // would quietly become a bool

  // Moves the key's file to "<key>.corrupt" with one error line saying what was wrong.
  static void SetAsideDamaged(const std::string& key, const std::string& what);

 private:
  static bool ParseBool(const std::string& text);
  static std::int32_t ParseInt(const std::string& text);
  static std::vector<std::string> Split(const std::string& text, char divider);
  static void WarnUnreadableElement(const std::string& failure, const std::string& piece);
  // Writes the text as "<key>.corrupt", the key's own file staying as it is.
  static void KeepDamagedCopy(const std::string& key, const std::string& text);
  static void ReportCutEntry(const std::string& key, const std::string& piece);
  // Nothing but blanks (an editor's final line break): no entry was cut there.
  static bool IsBlankText(const std::string& text);
};

}  // namespace quillmap
