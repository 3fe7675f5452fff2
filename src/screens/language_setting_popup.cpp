/*
 * Builds the picker's rows and holds the player's choice until OK. A tapped row calls SetLanguage,
 * which records the key and moves the tick. OK stores the key and reloads the scene if the
 * language changes, cancel drops the choice, and both end in Close.
 */
#include "screens/language_setting_popup.h"

#include <any>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/quaternion.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "screens/language_setting_object.h"
#include "shell/object_pool.h"
#include "storage/language_setting.h"
#include "ui/localization.h"
#include "ui/ui_grid.h"

namespace quillmap {

void LanguageSettingPopup::Awake() {
  Expose("OnOkButtonClicked", [this](const std::any&) { OnOkButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  // Comes last because it can return early; the buttons are bound by then, so a picker without
  // rows can still be closed.
  MakeRows();
}

void LanguageSettingPopup::MakeRows() {
  const engine::Template* rowTemplate = scene()->GetTemplate(languageObjectTemplate);
  if (rowTemplate == nullptr) {
    engine::Log::Error("LanguageSettingPopup: no row template '{}'", languageObjectTemplate);
    return;
  }
  if (!grid) {
    engine::Log::Error("LanguageSettingPopup: no grid for the rows");
    return;
  }
  for (const std::string& language : ui::Localization::knownLanguages()) {
    auto* row = ObjectPool::Instantiate<LanguageSettingObject>(*rowTemplate);
    if (row == nullptr) continue;
    row->Set(language, this);
    engine::Transform* place = row->transform();
    place->SetParent(grid->transform(), false);
    // These values are relative to the parent, so they are reset after SetParent. Reposition lays
    // the rows out once they are all in the grid.
    place->SetLocalScale(engine::Vector3::one);
    place->SetLocalPosition(engine::Vector3::zero);
    place->SetLocalRotation(engine::Quaternion::identity);
    row->gameObject()->SetLayerRecursively(grid->gameObject()->layer());
    objectList.emplace_back(row);
  }
  grid->Reposition();
}

void LanguageSettingPopup::SetLanguage(const std::string& key) {
  selectedLanguage = key;
  for (const engine::Ref<LanguageSettingObject>& row : objectList) {
    if (row) row->SetTicked(row->key == key);
  }
}

void LanguageSettingPopup::OnOkButtonClicked() {
  // Empty means that no row was tapped. In that case, or when the current language was picked
  // again, OK just closes.
  if (!selectedLanguage.empty() && selectedLanguage != ui::Localization::language()) {
    LanguageSetting::SetLanguage(selectedLanguage);
    engine::Log::Info("LanguageSettingPopup: restarting in {}", selectedLanguage);
    engine()->LoadScene(scene()->name());
  }
  Close();
}

void LanguageSettingPopup::OnCancelButtonClicked() { Close(); }

void LanguageSettingPopup::Close() { ObjectPool::Destroy(gameObject()); }

}  // namespace quillmap
