#pragma once
// A widget that prints text: UTF-8 with [RRGGBB]...[-] colour markup, wrapped to its width,
// aligned, and fitted to its box by the overflow rule. With a localisation key it shows the
// key's text in the current language and follows language switches.

#include <memory>
#include <string>
#include <vector>

#include "ui/ui_font.h"
#include "ui/ui_text_layout.h"
#include "ui/ui_widget.h"

namespace ui {

class UILabel : public UIWidget {
 public:
  enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
  enum class Alignment { Automatic, Left, Center, Right };

  UILabel();
  ~UILabel() override;

  const std::string& text() const { return mText; }
  void SetText(const std::string& text);
  // "" shows text() as it stands; otherwise the localised text of the key.
  const std::string& localizationKey() const { return mKey; }
  void SetLocalizationKey(const std::string& key);
  // What is printed: the localised or plain text, before the markup is taken out.
  std::string processedText() const;

  // A font file; "" is the default face (UIFont::DefaultPath, or BoldPath for titles).
  const std::string& font() const { return mFontPath; }
  void SetFont(const std::string& fontPath);
  int fontSize() const { return mFontSize; }
  void SetFontSize(int size);

  Overflow overflowMethod() const { return mOverflow; }
  void SetOverflowMethod(Overflow overflow);
  Alignment alignment() const { return mAlignment; }
  void SetAlignment(Alignment alignment);
  // Extra units between characters and between lines.
  int spacingX() const { return mSpacingX; }
  int spacingY() const { return mSpacingY; }
  void SetSpacing(int x, int y);
  // 0: no limit.
  int maxLineCount() const { return mMaxLineCount; }
  void SetMaxLineCount(int lines);
  bool supportEncoding() const { return mSupportEncoding; }
  void SetSupportEncoding(bool support);

  // Size of the printed text in local units, and the number of lines, as of now.
  engine::Vector2 printedSize();
  int lineCount();
  // The lines as printed (markup removed), for checks.
  std::vector<std::string> printedLines();

  std::shared_ptr<engine::Texture2D> mainTexture() const override;
  void OnFill(UIGeometry& geometry) override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool NeedsRefill() const override;

 private:
  struct Layout {
    std::vector<StyledChar> chars;
    std::vector<TextLine> lines;
    float scale = 1;
    float lineHeight = 0;
    float ascent = 0;
    engine::Vector2 size;
  };

  std::shared_ptr<UIFont> Face() const;
  Layout ComputeLayout(const engine::Color& baseColor);
  float Advance(UIFont& face, char32_t previous, char32_t code);
  Alignment EffectiveAlignment() const;

  std::string mText;
  std::string mKey;
  std::string mFontPath;
  int mFontSize = 24;
  Overflow mOverflow = Overflow::ShrinkContent;
  Alignment mAlignment = Alignment::Automatic;
  int mSpacingX = 0;
  int mSpacingY = 0;
  int mMaxLineCount = 0;
  bool mSupportEncoding = true;
  int mListener = 0;
  mutable std::shared_ptr<UIFont> mFace;
  int mFaceVersion = -1;
};

}  // namespace ui
