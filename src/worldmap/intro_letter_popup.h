#pragma once
// The story letter that opens the game on its first start. It opens on blank paper with a
// "Tap to read" cue; a tap starts typing its three texts into the first three labels, one
// character every TYPE_INTERVAL seconds ('^' is a line break), and a tap while it types shows
// the rest at once. A tap once the writing is all there folds the letter through its ten
// frames, the writing disappearing line by line as the paper folds, and the popup goes.
//
// Each label's font size is fitted to its whole text before typing begins, so the text keeps
// one size from the first character to the last (a label that only shrank once its last line
// no longer fitted would change size as the typing ends).

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class IntroLetterPopup : public engine::Component {
 public:
  static constexpr int TEXT_COUNT = 3;
  static constexpr int FRAME_COUNT = 10;
  static constexpr double TYPE_INTERVAL = 0.05;
  static constexpr double FRAME_INTERVAL = 0.06;
  static constexpr double CLOSE_DELAY = 0.53;
  static constexpr char LINE_BREAK = '^';

  // Scene data.
  engine::Ref<ui::UISprite> letterBackGround;
  std::string spriteStr = "intro_letter0{0}";
  std::string strStr = "Letter_Desc_{0}";
  std::vector<engine::Ref<ui::UILabel>> labels;  // at least four
  engine::Ref<ui::UILabel> cueLabel;               // "Tap to read", shown until the first tap

  std::vector<std::string> strs;
  std::string builder;
  bool bNext = false;
  bool bAni = false;
  // A tap came while the letter typed: the rest is shown at once.
  bool bSkipTyping = false;

  void OnNextButtonClicked();
  void OnCancelButtonClicked();

  // A letter text as typed: '^' turns into a line break. One entry per character shown, so
  // a multi-byte character appears whole.
  static std::vector<std::string> TypedSteps(const std::string& text);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine LetterRoutine();
  void FitLabelsToTexts();
  void ShowWholeTexts();
  void ShowCue(bool show);
  void ShowFrame(int frame);
  void HideLabel(int index);
};

}  // namespace quillmap
