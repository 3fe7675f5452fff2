/*
 * Runs a text field by polling the keyboard in Update while the field is focused, with the label
 * as the store of the text. A frame first checks for reasons to give up focus, then applies
 * Backspace, then typed characters, and places the caret last, once the label has its new width.
 * Lengths and deletions go by UTF-8 characters rather than bytes.
 */
#include "worldmap/editor/editor_input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"

namespace quillmap {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

int CharacterCount(const std::string& text) {
  int count = 0;
  for (const char c : text) {
    if (!IsContinuationByte(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

// The caret blinks twice a second, on for the first half.
constexpr double kCaretBlinkSeconds = 0.5;

}  // namespace

std::string EditorInputField::Accept(const std::string& current, const std::string& typed, int maxLength) {
  std::string result = current;
  int count = CharacterCount(result);
  // Steps by a lead byte plus its continuation bytes, so the limit cannot split a character. Stray
  // continuation bytes are skipped, and a current text already over the limit is kept whole.
  for (std::size_t i = 0; i < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    std::size_t length = 1;
    while (i + length < typed.size() && IsContinuationByte(static_cast<unsigned char>(typed[i + length]))) ++length;
    const bool control = lead < 0x20 || lead == 0x7F;
    if (!control && !IsContinuationByte(lead)) {
      if (count >= maxLength) break;
      result.append(typed, i, length);
      ++count;
    }
    i += length;
  }
  return result;
}

std::string EditorInputField::DropLastCharacter(const std::string& current) {
  if (current.empty()) return current;
  // Walks back to the lead byte: for "aé", three bytes, end goes from 2 to 1 and "a" remains.
  std::size_t end = current.size() - 1;
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(current[end]))) --end;
  return current.substr(0, end);
}

std::string EditorInputField::text() const { return label ? label->text() : std::string(); }

void EditorInputField::SetText(const std::string& value) {
  if (label) label->SetText(value);
}

void EditorInputField::Start() { ShowFocus(); }

void EditorInputField::Focus() {
  if (focused_) return;
  focused_ = true;
  ShowFocus();
}

void EditorInputField::Unfocus() {
  if (!focused_) return;
  focused_ = false;
  ShowFocus();
}

void EditorInputField::ShowFocus() {
  if (background) background->SetColor(focused_ ? focusedColor : normalColor);
  if (caret) caret->gameObject()->SetActive(focused_);
}

bool EditorInputField::PressedElsewhere() const {
  const engine::Input& input = engine()->input();
  if (!input.GetMouseButtonDown(0) && !input.GetMouseButtonDown(1)) return false;
  // A press on the field's own object does not count, so clicking a focused field keeps its focus.
  return ui::UICamera::Raycast(input.mousePosition()) != gameObject();
}

void EditorInputField::Update() {
  if (!focused_) return;
  const engine::Input& input = engine()->input();
  if (PressedElsewhere() || input.GetKeyDown(engine::Key::Enter) || input.GetKeyDown(engine::Key::Escape)) {
    Unfocus();
    return;
  }
  if (input.GetKeyDown(engine::Key::Tab)) {
    Unfocus();
    if (EditorInputField* next = nextField.get()) next->Focus();
    return;
  }
  std::string value = text();
  // Backspace goes first, so in a full field a character typed in the same frame can take the
  // freed place.
  if (input.GetKeyDown(engine::Key::Backspace)) value = DropLastCharacter(value);
  value = Accept(value, input.inputString(), maxLength);
  if (value != text()) SetText(value);
  PlaceCaret();
}

void EditorInputField::PlaceCaret() {
  ui::UILabel* text = label.get();
  ui::UILabel* mark = caret.get();
  if (text == nullptr || mark == nullptr) return;
  // The phase runs from 0 to 1 second: 0.25 shows the caret, 0.75 hides it. Unscaled time keeps it
  // blinking when game time is slowed or paused.
  const double phase = std::fmod(engine()->time().unscaledTime(), 2 * kCaretBlinkSeconds);
  mark->SetAlpha(phase < kCaretBlinkSeconds ? 1.0f : 0.0f);
  // The label is pinned at its left edge, so its printed width is where the caret goes.
  const engine::Vector3 at = text->transform()->localPosition();
  // Text wider than the label would push the caret outside, so the offset stops at the label's
  // width.
  const float width = std::min(text->printedSize().x, static_cast<float>(text->width()));
  mark->transform()->SetLocalPosition({at.x + width + 2, at.y, at.z});
}

}  // namespace quillmap
