/*
 * Fills one picker row and reports taps on it. Set looks up both names and the font, and ticks the
 * row if its key is the language in use. A tap changes nothing here: it hands the key to the
 * popup, which calls SetTicked on its rows.
 */
#include "screens/language_setting_object.h"

#include <any>

#include "engine/log.h"
#include "screens/language_setting_popup.h"
#include "shell/game_manager.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"

namespace quillmap {

void LanguageSettingObject::Awake() {
  Expose("OnButtonClicked", [this](const std::any&) { OnButtonClicked(); });
}

void LanguageSettingObject::Set(const std::string& languageKey, LanguageSettingPopup* owner) {
  key = languageKey;
  popup = owner;
  // Kept as a copy, because the language is switched below for a single lookup and has to be put
  // back afterwards.
  const std::string current = ui::Localization::language();
  if (label) label->SetText(ui::Localization::Get(key));
  // The language's own name for itself is its key's text in that language.
  ui::Localization::SetLanguage(key);
  const std::string ownName = ui::Localization::Get(key);
  ui::Localization::SetLanguage(current);
  if (label2) label2->SetText(ownName);
  if (const GameManager* game = GameManager::Instance()) {
    const std::string& font = game->LocalizeFont();
    if (label) label->SetFont(font);
    if (label2) label2->SetFont(font);
  }
  SetTicked(key == current);
}

void LanguageSettingObject::SetTicked(bool ticked) {
  if (toggleSprite) toggleSprite->SetAlpha(ticked ? 1.0f : 0.0f);
}

void LanguageSettingObject::OnButtonClicked() {
  if (!popup) {
    engine::Log::Warning("LanguageSettingObject: row {} has no picker", key);
    return;
  }
  popup->SetLanguage(key);
}

}  // namespace quillmap
