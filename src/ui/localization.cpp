/*
 * Keeps the UI's texts for the running engine and tells widgets when those texts may have changed.
 * Load fetches the CSV through the engine and hands it to LoadCsv, which parses it into a fresh
 * table and moves that over the live one once the header check has passed. Get then reads the
 * column picked by the current language index. A successful LoadCsv and a real switch in
 * SetLanguage both end in NotifyListeners, while Clear empties the texts without telling anyone.
 * They all share the one Table returned by table(), which has no lock, so calls belong on one
 * thread.
 */
#include "ui/localization.h"

#include <algorithm>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/engine_scoped.h"
#include "engine/log.h"

namespace ui {
namespace {

struct Table {
  std::vector<std::string> languages;
  // key -> one text per language, in column order
  std::unordered_map<std::string, std::vector<std::string>> texts;
  // Index into languages and into each entry of texts; -1 while there is no table.
  int current = -1;
  bool loaded = false;
  std::map<int, Localization::Listener> listeners;
  // Starts at 1 again when a new engine replaces the Table, so an id has meaning only under the
  // engine that issued it.
  int nextListenerId = 1;
};

// The table belongs to the running engine: its texts came from that engine's assets and its
// listeners are that engine's widgets. A new engine starts with none (its scenes load it).
Table& table() {
  static Table instance;
  // The static initialiser runs once, so the reset is registered on the first call and not again
  // on later ones.
  static const bool registered = [] {
    engine::EngineScoped::OnNewEngine([] { table() = Table{}; });
    return true;
  }();
  (void)registered;
  return instance;
}

// Translators write a line break as the two characters \n inside a cell.
std::string UnescapeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash before any other character, or at the very end, is copied as it stands.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Left in place, these bytes would become part of the first header cell, and LoadCsv's comparison
// with KEY would fail.
void StripByteOrderMark(std::string& text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
}

// An empty line parses as a row with one empty cell, which counts as blank here.
bool RowIsBlank(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); });
}

}  // namespace

bool Localization::ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows,
                            std::string& error) {
  rows.clear();
  std::vector<std::string> row;
  std::string field;
  bool inQuotes = false;
  bool fieldStarted = false;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    rows.push_back(std::move(row));
    row.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inQuotes) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        inQuotes = false;
      }
      continue;
    }
    // A quote opens a quoted field only at its start; in ab"c it is ordinary text. fieldStarted
    // stays true after the closing quote, so "ab"cd reads as abcd.
    if (c == '"' && !fieldStarted) {
      inQuotes = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      endRow();
      ++i;
    } else if (c == '\n' || c == '\r') {
      endRow();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (inQuotes) {
    error = "unterminated quoted field";
    rows.clear();
    return false;
  }
  // Flushes a last row without a line break. Text that ends in a line break leaves nothing pending
  // and adds no extra row, while a final "a," still yields two cells, the second one empty.
  if (fieldStarted || !row.empty()) endRow();
  return true;
}

bool Localization::LoadCsv(const std::string& csvText) {
  std::string text = csvText;
  StripByteOrderMark(text);
  std::vector<std::vector<std::string>> rows;
  std::string error;
  if (!ParseCsv(text, rows, error)) {
    engine::Log::Error("Localization: " + error);
    return false;
  }
  if (rows.empty() || rows[0].size() < 2 || rows[0][0] != "KEY") {
    engine::Log::Error("Localization: the table must start with a KEY,<language>... header");
    return false;
  }
  Table fresh;
  fresh.languages.assign(rows[0].begin() + 1, rows[0].end());
  for (size_t r = 1; r < rows.size(); ++r) {
    auto& row = rows[r];
    if (RowIsBlank(row) || row[0].empty()) continue;
    // Sized by the header, not by the row, so the current index is valid in every entry. With two
    // languages the row "ok,OK" becomes {"OK", ""}, and cells beyond the last language are
    // dropped.
    std::vector<std::string> values(fresh.languages.size());
    for (size_t col = 0; col < values.size() && col + 1 < row.size(); ++col) {
      values[col] = UnescapeLineBreaks(row[col + 1]);
    }
    if (!fresh.texts.emplace(row[0], std::move(values)).second) {
      engine::Log::Warning("Localization: key \"" + row[0] + "\" appears twice; the first is kept");
    }
  }
  Table& live = table();
  // Copied before the languages are replaced: the choice is carried over by name because its
  // column may have moved. If the name is gone, the first language is used.
  std::string previous = live.current >= 0 ? live.languages[live.current] : std::string();
  live.languages = std::move(fresh.languages);
  live.texts = std::move(fresh.texts);
  live.loaded = true;
  auto found = std::find(live.languages.begin(), live.languages.end(), previous);
  live.current =
      found != live.languages.end() ? static_cast<int>(found - live.languages.begin()) : 0;
  NotifyListeners();
  return true;
}

bool Localization::Load() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) {
    engine::Log::Error("Localization: no engine to load the table from");
    return false;
  }
  std::string text = engine->resources().LoadText("Localization");
  if (text.empty()) {
    engine::Log::Error("Localization: Localization.csv is missing or empty");
    return false;
  }
  return LoadCsv(text);
}

// Listeners and their ids survive, so widgets hear about the next load. Until then Get returns the
// keys themselves.
void Localization::Clear() {
  Table& live = table();
  live.languages.clear();
  live.texts.clear();
  live.current = -1;
  live.loaded = false;
}

bool Localization::isLoaded() {
  return table().loaded;
}

const std::vector<std::string>& Localization::knownLanguages() {
  return table().languages;
}

const std::string& Localization::language() {
  // Static, so that the returned reference outlives the call.
  static const std::string none;
  const Table& live = table();
  return live.current >= 0 ? live.languages[live.current] : none;
}

void Localization::SetLanguage(const std::string& name) {
  Table& live = table();
  auto found = std::find(live.languages.begin(), live.languages.end(), name);
  if (found == live.languages.end()) {
    engine::Log::Warning("Localization: unknown language \"" + name + "\"");
    return;
  }
  int index = static_cast<int>(found - live.languages.begin());
  if (index == live.current) return;
  live.current = index;
  NotifyListeners();
}

std::string Localization::Get(const std::string& key) {
  const Table& live = table();
  auto found = live.texts.find(key);
  // The index is tested before it is used below; it is -1 until a table is loaded.
  if (found == live.texts.end() || live.current < 0) return key;
  const std::string& text = found->second[live.current];
  if (!text.empty()) return text;
  // An untranslated cell shows the first language's text rather than nothing.
  const std::string& first = found->second.front();
  return first.empty() ? key : first;
}

bool Localization::Exists(const std::string& key) {
  return table().texts.count(key) > 0;
}

int Localization::AddListener(Listener listener) {
  Table& live = table();
  int id = live.nextListenerId++;
  live.listeners.emplace(id, std::move(listener));
  return id;
}

void Localization::RemoveListener(int id) {
  table().listeners.erase(id);
}

void Localization::NotifyListeners() {
  // A listener may remove itself (a label being destroyed), so walk a copy of the ids.
  std::vector<int> ids;
  for (auto& [id, listener] : table().listeners) ids.push_back(id);
  for (int id : ids) {
    // Looked up afresh for each id, since an earlier listener may have removed this one. Listeners
    // added during the round wait for the next.
    auto& listeners = table().listeners;
    auto found = listeners.find(id);
    if (found != listeners.end()) found->second();
  }
}

}  // namespace ui
