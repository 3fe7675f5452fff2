#pragma once
// A one-line text field of the map editor: tapping it gives it the keyboard, typed text goes
// into its label, Backspace takes the last character back, and Enter, Escape, Tab or a press
// anywhere else gives the keyboard up (Tab hands it on to nextField). The label holds the
// text itself, so whoever reads the label reads what was typed.
//
// While a field has the keyboard the editor's painting keys are letters being typed, so the
// editor asks IsTyping before it paints.

#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "ui/ui_camera.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class EditorInputField : public engine::Component, public ui::UIEventHandler {
 public:
  static constexpr int DEFAULT_MAX_LENGTH = 32;
  static constexpr const char* CARET_TEXT = "|";

  engine::Ref<ui::UILabel> label;
  engine::Ref<ui::UISprite> background;  // tinted while the field has the keyboard
  engine::Ref<ui::UILabel> caret;        // shown after the text while typing
  engine::Ref<EditorInputField> nextField;
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color focusedColor{1, 0.93f, 0.7f, 1};
  int maxLength = DEFAULT_MAX_LENGTH;  // in characters

  bool isFocused() const { return focused_; }
  void Focus();
  void Unfocus();
  std::string text() const;
  void SetText(const std::string& value);

  // Text as a field takes it: control characters dropped, cut at maxLength characters.
  static std::string Accept(const std::string& current, const std::string& typed, int maxLength);
  // current without its last UTF-8 character.
  static std::string DropLastCharacter(const std::string& current);

  void Start() override;
  void Update() override;
  void OnDisable() override { Unfocus(); }

  // ui::UIEventHandler
  void OnClick() override { Focus(); }

 private:
  bool PressedElsewhere() const;
  void ShowFocus();
  void PlaceCaret();

  bool focused_ = false;
};

}  // namespace quillmap
