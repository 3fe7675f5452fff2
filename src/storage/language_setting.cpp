/*
 * Applies the saved language name when there is one and otherwise matches the device's language
 * against the known names, with English as the last resort.
 */
#include "storage/language_setting.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "storage/utility.h"
#include "ui/localization.h"

namespace quillmap {

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

void LanguageSetting::Language() {
  const std::optional<std::string> saved = Utility::loadString(LANGUAGE_FILE_NAME);
  // The saved name is used as it stands, without a check against the known languages; an empty one
  // counts as no choice.
  if (saved && !saved->empty()) {
    ui::Localization::SetLanguage(*saved);
    return;
  }
  ui::Localization::SetLanguage(FALLBACK_LANGUAGE);
  const std::string systemLanguage = engine()->application().systemLanguage();
  const std::vector<std::string>& known = ui::Localization::knownLanguages();
  for (const std::string& name : known)
    engine::Log::Info("LanguageSetting: known language {}", name);
  // Not saved: the device language is matched again at every start until the player picks.
  ui::Localization::SetLanguage(PickLanguage(std::nullopt, systemLanguage, known));
}

void LanguageSetting::SetLanguage(const std::string& key) {
  Utility::saveValue(LANGUAGE_FILE_NAME, key);
}

// Matching is by case-sensitive substring: the system language "English" matches "English (UK)"
// but not "english". When several names match, the order of the list decides.
std::string LanguageSetting::PickLanguage(const std::optional<std::string>& saved,
                                          const std::string& systemLanguage,
                                          const std::vector<std::string>& knownLanguages) {
  if (saved && !saved->empty()) return *saved;
  for (const std::string& name : knownLanguages) {
    if (Contains(name, "*") || Contains(name, "_Key")) continue;
    // An empty system language is found in every name, so the first name that passes the test
    // above wins.
    if (!Contains(name, systemLanguage)) continue;
    return name;
  }
  return FALLBACK_LANGUAGE;
}

}  // namespace quillmap
