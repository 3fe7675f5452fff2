/*
 * Turns a string, or the translation of its key, into glyph quads. A setter that really changes
 * something marks the widget, and OnFill later does the work: ComputeLayout parses, wraps and
 * shrinks or cuts the text, then each line is placed by pivot and alignment. The face and its
 * texture are shared with other labels, so the label remembers the face version its uvs were taken
 * from and asks for a refill when that has moved on.
 */
#include "ui/ui_label.h"

#include <algorithm>
#include <cmath>

#include "ui/localization.h"

namespace ui {
namespace {
constexpr int kSmallestShrunkSize = 6;
}  // namespace

UILabel::UILabel() {
  SetRefillCheck(true);
}

UILabel::~UILabel() {
  // The listener captures this, so it must not outlive the label.
  if (mListener != 0) Localization::RemoveListener(mListener);
}

void UILabel::SetText(const std::string& text) {
  if (mText == text) return;
  mText = text;
  MarkAsChanged();
}

void UILabel::SetLocalizationKey(const std::string& key) {
  if (mKey == key) return;
  mKey = key;
  MarkAsChanged();
}

// Looked up at each layout, so a language change needs only a refill.
std::string UILabel::processedText() const {
  return mKey.empty() ? mText : Localization::Get(mKey);
}

void UILabel::SetFont(const std::string& fontPath) {
  if (mFontPath == fontPath) return;
  mFontPath = fontPath;
  mFace.reset();
  MarkAsChanged();
}

void UILabel::SetFontSize(int size) {
  // ComputeLayout divides by the font size, so it must not be 0.
  size = std::max(size, 1);
  if (mFontSize == size) return;
  mFontSize = size;
  mFace.reset();
  MarkAsChanged();
}

void UILabel::SetOverflowMethod(Overflow overflow) {
  if (mOverflow == overflow) return;
  mOverflow = overflow;
  MarkAsChanged();
}

void UILabel::SetAlignment(Alignment alignment) {
  if (mAlignment == alignment) return;
  mAlignment = alignment;
  MarkAsChanged();
}

void UILabel::SetSpacing(int x, int y) {
  if (mSpacingX == x && mSpacingY == y) return;
  mSpacingX = x;
  mSpacingY = y;
  MarkAsChanged();
}

void UILabel::SetMaxLineCount(int lines) {
  lines = std::max(lines, 0);
  if (mMaxLineCount == lines) return;
  mMaxLineCount = lines;
  MarkAsChanged();
}

void UILabel::SetSupportEncoding(bool support) {
  if (mSupportEncoding == support) return;
  mSupportEncoding = support;
  MarkAsChanged();
}

void UILabel::OnEnable() {
  UIWidget::OnEnable();
  if (mListener == 0) {
    mListener = Localization::AddListener([this] {
      if (!mKey.empty()) MarkAsChanged();
    });
  }
}

void UILabel::OnDisable() {
  UIWidget::OnDisable();
  if (mListener != 0) {
    Localization::RemoveListener(mListener);
    mListener = 0;
  }
}

std::shared_ptr<UIFont> UILabel::Face() const {
  if (!mFace) mFace = UIFont::Get(mFontPath, mFontSize);
  return mFace;
}

// Another label using the same face can make its texture grow, which leaves this label's uvs
// pointing at the wrong rows.
bool UILabel::NeedsRefill() const {
  return mFace && mFace->version() != mFaceVersion;
}

std::shared_ptr<engine::Texture2D> UILabel::mainTexture() const {
  auto face = Face();
  return face->isValid() ? face->texture() : nullptr;
}

// Works at full font size; a previous of 0 means no kerning. A character the font can't draw has
// no advance of its own but still gets the spacing. Asking also rasterises the glyph, which OnFill
// relies on.
float UILabel::Advance(UIFont& face, char32_t previous, char32_t code) {
  const UIFont::Glyph* glyph = face.GetGlyph(code);
  float advance = glyph != nullptr ? glyph->advance : 0;
  return advance + face.Kerning(previous, code) + static_cast<float>(mSpacingX);
}

UILabel::Alignment UILabel::EffectiveAlignment() const {
  if (mAlignment != Alignment::Automatic) return mAlignment;
  float x = pivotOffset().x;
  return x < 0.25f ? Alignment::Left : x > 0.75f ? Alignment::Right : Alignment::Center;
}

// Measures at the full font size and expresses shrinking as one scale, so no smaller face is
// loaded. An unusable font gives a layout with no lines.
UILabel::Layout UILabel::ComputeLayout(const engine::Color& baseColor) {
  Layout layout;
  auto face = Face();
  if (!face->isValid()) return layout;
  layout.chars = UITextLayout::ParseMarkup(processedText(), baseColor, mSupportEncoding);
  const engine::FontMetrics& metrics = face->metrics();
  layout.lineHeight = static_cast<float>(metrics.lineHeight + mSpacingY);
  layout.ascent = static_cast<float>(metrics.ascent);
  auto measure = [&](char32_t previous, char32_t code) { return Advance(*face, previous, code); };

  bool wraps = mOverflow != Overflow::ResizeFreely && width() > 0;
  float boxWidth = static_cast<float>(width());
  float boxHeight = static_cast<float>(height());
  float scale = 1;
  std::vector<TextLine> lines;
  // Only ShrinkContent goes round more than once, a pixel smaller each time until the text fits or
  // size 6 is reached, which is taken even if the text is still too big. Font size 40 tried at 20
  // has scale 0.5, so a box 200 wide wraps at 400 unscaled units.
  for (int size = mFontSize;; --size) {
    scale = static_cast<float>(size) / static_cast<float>(mFontSize);
    lines = UITextLayout::WrapLines(layout.chars, wraps ? boxWidth / scale : 0, measure);
    if (mOverflow != Overflow::ShrinkContent || size <= kSmallestShrunkSize) break;
    bool fitsLines = mMaxLineCount == 0 || static_cast<int>(lines.size()) <= mMaxLineCount;
    bool fitsHeight =
        static_cast<float>(lines.size()) * layout.lineHeight * scale <= boxHeight + 0.5f;
    float widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    bool fitsWidth = widest * scale <= boxWidth + 0.5f;
    if (fitsLines && fitsHeight && fitsWidth) break;
  }
  if (mOverflow == Overflow::ClampContent) {
    // A box 100 high with 30 unit lines keeps floor(100.5 / 30) = 3 lines. One line stays even
    // when the box is lower than that.
    size_t keep = layout.lineHeight > 0
                      ? static_cast<size_t>(std::floor((boxHeight + 0.5f) / layout.lineHeight))
                      : 0;
    keep = std::max<size_t>(keep, 1);
    if (mMaxLineCount > 0) keep = std::min(keep, static_cast<size_t>(mMaxLineCount));
    if (lines.size() > keep) lines.resize(keep);
  } else if (mMaxLineCount > 0 && static_cast<int>(lines.size()) > mMaxLineCount) {
    lines.resize(static_cast<size_t>(mMaxLineCount));
  }
  // Measured again after the cut, so dropped lines don't widen the result.
  float widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  layout.scale = scale;
  layout.size = {widest * scale, static_cast<float>(lines.size()) * layout.lineHeight * scale};
  layout.lines = std::move(lines);
  return layout;
}

// Lays the text out afresh on each call, so it can add glyphs to the shared texture and even make
// it grow.
engine::Vector2 UILabel::printedSize() {
  return ComputeLayout(drawingColor()).size;
}

int UILabel::lineCount() {
  return static_cast<int>(ComputeLayout(drawingColor()).lines.size());
}

std::vector<std::string> UILabel::printedLines() {
  Layout layout = ComputeLayout(drawingColor());
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines) {
    std::u32string text;
    for (int i = line.begin; i < line.end; ++i) text += layout.chars[static_cast<size_t>(i)].code;
    out.push_back(UITextLayout::EncodeUtf8(text));
  }
  return out;
}

void UILabel::OnFill(UIGeometry& geometry) {
  auto face = Face();
  int offset = static_cast<int>(geometry.verts.size());
  // Laying out rasterises every glyph first, so the texture can no longer grow under the
  // uvs taken below.
  Layout layout = ComputeLayout(drawingColor());
  // Taken after the layout, so growth caused by this label's own glyphs doesn't ask for another
  // refill.
  mFaceVersion = face->version();
  // Resizing comes before drawingDimensions is read, so the lines are placed in the new box.
  if (mOverflow == Overflow::ResizeFreely) {
    ResizeToContent(static_cast<int>(std::ceil(layout.size.x)),
                    static_cast<int>(std::ceil(layout.size.y)));
  } else if (mOverflow == Overflow::ResizeHeight) {
    ResizeToContent(width(), static_cast<int>(std::ceil(layout.size.y)));
  }
  if (layout.lines.empty()) return;
  Vector4 box = drawingDimensions();
  float pivotY = pivotOffset().y;
  // For a box from 0 to 100 and text 40 high, the block's top is 100, 40 or 70 for a top, bottom
  // or middle pivot.
  float blockTop = pivotY > 0.75f   ? box.w
                   : pivotY < 0.25f ? box.y + layout.size.y
                                    : (box.y + box.w) * 0.5f + layout.size.y * 0.5f;
  Alignment alignment = EffectiveAlignment();
  float s = layout.scale;
  for (size_t index = 0; index < layout.lines.size(); ++index) {
    const TextLine& line = layout.lines[index];
    float lineWidth = line.width * s;
    float x = alignment == Alignment::Left    ? box.x
              : alignment == Alignment::Right ? box.z - lineWidth
                                              : (box.x + box.z) * 0.5f - lineWidth * 0.5f;
    // With blockTop 100, ascent 30 and line height 40, unscaled baselines fall at 70, then 30.
    float baseline =
        blockTop - layout.ascent * s - static_cast<float>(index) * layout.lineHeight * s;
    if (s == 1) {
      // Whole units keep unscaled glyphs on the texel grid, so they stay sharp.
      x = std::round(x);
      baseline = std::round(baseline);
    }
    float pen = x;
    for (int i = line.begin; i < line.end; ++i) {
      const StyledChar& c = layout.chars[static_cast<size_t>(i)];
      char32_t previous = i > line.begin ? layout.chars[static_cast<size_t>(i - 1)].code : 0;
      const UIFont::Glyph* glyph = face->GetGlyph(c.code);
      float advance = Advance(*face, previous, c.code) * s;
      if (glyph != nullptr && glyph->width > 0) {
        // The advance already holds the kerning, but the pen moves only after the quad, so the
        // quad adds it itself. With pen 50, kerning -2 and bearing 1 the left edge is 49.
        float kerning = face->Kerning(previous, c.code) * s;
        float left = pen + kerning + glyph->bearingX * s;
        float top = baseline + glyph->bearingY * s;
        geometry.AddQuad({left, top - static_cast<float>(glyph->height) * s,
                          left + static_cast<float>(glyph->width) * s, top},
                         face->GlyphUV(*glyph), c.color);
      }
      pen += advance;
    }
  }
  face->ApplyPending();
  // The offset is where this label's vertices begin, so the callback can leave earlier ones alone.
  if (onPostFill) onPostFill(this, offset, geometry.verts, geometry.uvs, geometry.cols);
}

}  // namespace ui
