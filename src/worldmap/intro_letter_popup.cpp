#include "worldmap/intro_letter_popup.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "services/game_scene_sound.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"

namespace quillmap {

namespace {

// The byte length of the UTF-8 character that starts with lead (1 for a stray byte, so broken
// text still types through).
std::size_t CharacterLength(unsigned char lead) {
  // A lead byte of 0xC3 gives 2 and 0xE2 gives 3, while a continuation byte such as 0x82 falls
  // through to 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Frames 2 to 5 fold away the writing from the bottom line up: labels 3, 2, 1, 0.
constexpr int kFirstFoldFrame = 2;
constexpr int kLastFoldFrame = 5;

}  // namespace

void IntroLetterPopup::Awake() {
  Expose("OnNextButtonClicked", [this](const std::any&) { OnNextButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

void IntroLetterPopup::Start() {
  strs.clear();
  for (int i = 0; i < TEXT_COUNT; ++i) strs.push_back(ui::Localization::Get(fmt::format(fmt::runtime(strStr), i)));
  FitLabelsToTexts();
  ShowCue(true);
  StopAllRoutines();
  StartRoutine("LetterRoutine", LetterRoutine());
}

// The largest font size, up to the label's own, at which the whole text fits the label. The
// label shrinks a text that does not fit by itself; measured on the whole text here, the size
// is the one typing ends with, and setting it now keeps every shorter prefix at that size.
void IntroLetterPopup::FitLabelsToTexts() {
  for (std::size_t i = 0; i < strs.size() && i < labels.size(); ++i) {
    ui::UILabel* label = labels[i].get();
    if (label == nullptr) continue;
    const std::vector<std::string> steps = TypedSteps(strs[i]);
    if (steps.empty()) continue;
    label->SetText("A");
    const float oneLine = label->printedSize().y;
    label->SetText(steps.back());
    const int lines = label->lineCount();
    const float printed = label->printedSize().y;
    label->SetText("");
    if (oneLine <= 0 || lines <= 0) continue;
    const float scale = printed / static_cast<float>(lines) / oneLine;
    if (scale >= 0.999f) continue;
    label->SetFontSize(std::max(1, static_cast<int>(std::floor(static_cast<float>(label->fontSize()) * scale + 0.01f))));
  }
}

void IntroLetterPopup::ShowWholeTexts() {
  for (std::size_t i = 0; i < strs.size() && i < labels.size(); ++i) {
    const std::vector<std::string> steps = TypedSteps(strs[i]);
    builder = steps.empty() ? std::string() : steps.back();
    if (labels[i]) labels[i]->SetText(builder);
  }
}

void IntroLetterPopup::ShowCue(bool show) {
  if (ui::UILabel* cue = cueLabel.get()) cue->gameObject()->SetActive(show);
}

// Collects the growing prefixes: "a^b" gives "a", "a\n" and "a\nb". An empty text gives no steps,
// so its label is left as it was.
std::vector<std::string> IntroLetterPopup::TypedSteps(const std::string& text) {
  std::vector<std::string> steps;
  std::string typed;
  for (std::size_t at = 0; at < text.size();) {
    // A character cut off at the end of the text is shortened to the bytes left, so at stops
    // exactly at the end.
    const std::size_t length = std::min(CharacterLength(static_cast<unsigned char>(text[at])), text.size() - at);
    if (length == 1 && text[at] == LINE_BREAK) {
      typed += '\n';
    } else {
      typed.append(text, at, length);
    }
    at += length;
    steps.push_back(typed);
  }
  return steps;
}

engine::Routine IntroLetterPopup::LetterRoutine() {
  while (!bNext) co_await engine::NextFrame{};
  bNext = false;
  ShowCue(false);
  bAni = true;
  bSkipTyping = false;
  for (std::size_t i = 0; i < strs.size() && !bSkipTyping; ++i) {
    builder.clear();
    for (const std::string& typed : TypedSteps(strs[i])) {
      builder = typed;
      if (i < labels.size() && labels[i]) labels[i]->SetText(builder);
      co_await engine::Seconds{TYPE_INTERVAL};
      if (bSkipTyping) break;
    }
  }
  if (bSkipTyping) ShowWholeTexts();
  bSkipTyping = false;
  bAni = false;
  while (!bNext) co_await engine::NextFrame{};
  bNext = false;

  for (int frame = 1; frame <= FRAME_COUNT; ++frame) {
    ShowFrame(frame);
    if (frame == FRAME_COUNT) break;
    co_await engine::Seconds{FRAME_INTERVAL};
    if (frame >= kFirstFoldFrame && frame <= kLastFoldFrame) HideLabel(kLastFoldFrame - frame);
  }
  co_await engine::Seconds{CLOSE_DELAY};
  Destroy(gameObject());
}

void IntroLetterPopup::ShowFrame(int frame) {
  if (letterBackGround) letterBackGround->SetSpriteName(fmt::format(fmt::runtime(spriteStr), frame));
}

void IntroLetterPopup::HideLabel(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= labels.size() || !labels[index]) return;
  labels[index]->gameObject()->SetActive(false);
}

// A tap while the letter types shows the rest of it (that tap does not also fold it); a second
// tap before the first is taken is ignored.
void IntroLetterPopup::OnNextButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  if (bAni) {
    bSkipTyping = true;
    return;
  }
  if (bNext) return;
  bNext = true;
}

void IntroLetterPopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  StopAllRoutines();
  Destroy(gameObject());
}

}  // namespace quillmap
