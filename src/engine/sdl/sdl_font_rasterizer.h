#pragma once
// TrueType glyphs through SDL_ttf, one glyph at a time with its metrics, so the UI toolkit
// can build its own glyph atlas and lay out text itself. Usable without a window.

#include <map>

#include "engine/platform.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class SdlFontRasterizer final : public FontRasterizer {
 public:
  SdlFontRasterizer();
  ~SdlFontRasterizer() override;
  SdlFontRasterizer(const SdlFontRasterizer&) = delete;
  SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

  FontHandle LoadFont(const std::string& path, int pixelSize) override;
  FontMetrics Metrics(FontHandle font) override;
  bool RasterizeGlyph(FontHandle font, char32_t codepoint, GlyphBitmap& out) override;
  int Kerning(FontHandle font, char32_t left, char32_t right) override;

 private:
  TTF_Font* Find(FontHandle font) const;

  bool ready_ = false;
  FontHandle nextHandle_ = 1;
  std::map<FontHandle, TTF_Font*> fonts_;
};

}  // namespace engine::sdl
