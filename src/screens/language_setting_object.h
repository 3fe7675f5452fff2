#pragma once
// One row of the language picker: the language's name in the current language (label) and in
// itself (label2), and a tick shown on the row of the language in use (or, once the player
// taps one, on the row tapped).

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class LanguageSettingPopup;

class LanguageSettingObject : public engine::Component {
 public:
  std::string key;
  // Scene data.
  engine::Ref<ui::UISprite> bgSprite;
  engine::Ref<ui::UISprite> toggleSprite;
  engine::Ref<ui::UILabel> label;
  engine::Ref<ui::UILabel> label2;
  engine::Ref<LanguageSettingPopup> popup;

  void Set(const std::string& languageKey, LanguageSettingPopup* owner);
  void OnButtonClicked();
  void SetTicked(bool ticked);

  void Awake() override;
};

}  // namespace quillmap
