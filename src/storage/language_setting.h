#pragma once
// Picks the language of the localisation table when the game scene starts: the one the player
// chose earlier, or else the first known language that matches the device's language.
// The localisation table is loaded before this component is created: it picks when it wakes.

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace quillmap {

class LanguageSetting : public engine::Component {
 public:
  static constexpr const char* LANGUAGE_FILE_NAME = "language";
  static constexpr const char* FALLBACK_LANGUAGE = "English";

  void Awake() override { Language(); }

  // Picks and sets the localisation language.
  void Language();
  // Saves the player's choice for the next start (the picker sets the language itself).
  static void SetLanguage(const std::string& key);

  // The choice itself: a saved, non-empty name wins; otherwise the first known language whose
  // name holds the system language's name and is neither a placeholder ("*") nor a key column
  // ("_Key"); otherwise English.
  static std::string PickLanguage(const std::optional<std::string>& saved,
                                  const std::string& systemLanguage,
                                  const std::vector<std::string>& knownLanguages);
};

}  // namespace quillmap
