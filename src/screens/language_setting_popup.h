#pragma once
// The language picker: one row per language the localisation table knows, in its order, the
// current one ticked. Tapping a row only moves the tick; OK saves the chosen language and
// reloads the scene, restarting the whole game in it. Neither the buttons nor the rows click.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UIGrid;
}

namespace quillmap {

class LanguageSettingObject;

class LanguageSettingPopup : public engine::Component {
 public:
  // Scene data: the row template (its root carries a LanguageSettingObject) and the grid the
  // rows are laid out by.
  std::string languageObjectTemplate;
  engine::Ref<ui::UIGrid> grid;

  std::string selectedLanguage;
  std::vector<engine::Ref<LanguageSettingObject>> objectList;

  void SetLanguage(const std::string& key);
  void OnOkButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;

 private:
  void MakeRows();
  void Close();
};

}  // namespace quillmap
