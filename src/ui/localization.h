#pragma once
// The localisation table: one CSV file whose header is KEY followed by one column per
// language. Every label with a key asks this table for its text, and refreshes when the
// language changes.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ui {

class Localization {
 public:
  using Listener = std::function<void()>;

  // Reads "Localization" from the engine's resources (assets/Localization.csv).
  static bool Load();
  // Replaces the table with the given CSV text. On a malformed table the old one is kept,
  // false is returned and the reason is logged.
  static bool LoadCsv(const std::string& csvText);
  static void Clear();
  static bool isLoaded();

  // Language names in the order of the table's columns.
  static const std::vector<std::string>& knownLanguages();
  static const std::string& language();
  // Switching to a language the table doesn't know keeps the current one (and says so).
  static void SetLanguage(const std::string& name);

  // The text of key in the current language; the key itself when the table lacks it.
  static std::string Get(const std::string& key);
  static bool Exists(const std::string& key);

  // Called after every language switch and every reload. The id removes it again.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // RFC 4180 rows: quoted fields, doubled quotes, line breaks inside quotes, CRLF or LF.
  // Returns false (and the reason) on an unterminated quote.
  static bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows,
                       std::string& error);

 private:
  static void NotifyListeners();
};

}  // namespace ui
