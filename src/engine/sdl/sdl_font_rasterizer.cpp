#include "engine/sdl/sdl_font_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace engine::sdl {
namespace {

struct AlphaBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
  bool Empty() const { return right < left; }
};

AlphaBox FindCoverage(const SDL_Surface* surface) {
  AlphaBox box{surface->w, surface->h, -1, -1};
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.bottom < 0) return AlphaBox{};
  return box;
}

PixelImage CropWhiteCoverage(const SDL_Surface* surface, const AlphaBox& box) {
  PixelImage image;
  image.width = box.right - box.left + 1;
  image.height = box.bottom - box.top + 1;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  std::uint8_t* target = image.rgba.data();
  for (int y = box.top; y <= box.bottom; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = box.left; x <= box.right; ++x) {
      target[0] = target[1] = target[2] = 255;
      target[3] = row[x * 4 + 3];
      target += 4;
    }
  }
  return image;
}

}  // namespace

SdlFontRasterizer::SdlFontRasterizer() : ready_(TTF_Init() == 0) {}

SdlFontRasterizer::~SdlFontRasterizer() {
  for (auto& [handle, font] : fonts_) TTF_CloseFont(font);
  // TTF_Init counts its callers, so a window's rasterizer and a test's can live side by side.
  if (ready_) TTF_Quit();
}

TTF_Font* SdlFontRasterizer::Find(FontHandle font) const {
  const auto found = fonts_.find(font);
  return found == fonts_.end() ? nullptr : found->second;
}

FontHandle SdlFontRasterizer::LoadFont(const std::string& path, int pixelSize) {
  if (!ready_ || pixelSize <= 0) return 0;
  // At SDL_ttf's default 72 dpi a point is a pixel, so the size is the em height in pixels.
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (font == nullptr) return 0;
  const FontHandle handle = nextHandle_++;
  fonts_[handle] = font;
  return handle;
}

FontMetrics SdlFontRasterizer::Metrics(FontHandle handle) {
  TTF_Font* font = Find(handle);
  if (font == nullptr) return {};
  return FontMetrics{TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

bool SdlFontRasterizer::RasterizeGlyph(FontHandle handle, char32_t codepoint, GlyphBitmap& out) {
  TTF_Font* font = Find(handle);
  if (font == nullptr) return false;
  const auto ch = static_cast<Uint32>(codepoint);
  if (!TTF_GlyphIsProvided32(font, ch)) return false;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;

  out = GlyphBitmap{};
  out.advance = advance;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return true;  // nothing to draw (a space), the advance still counts
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return false;

  // SDL_ttf lays the glyph out as a one-letter line: the baseline sits `ascent` rows below
  // the top, and a glyph reaching left of the pen is shifted right by that overhang.
  const AlphaBox box = FindCoverage(rgba);
  if (!box.Empty()) {
    const int penShift = std::max(0, -minX);
    out.image = CropWhiteCoverage(rgba, box);
    out.bearingX = box.left - penShift;
    out.bearingY = TTF_FontAscent(font) - box.top;
  }
  SDL_FreeSurface(rgba);
  return true;
}

int SdlFontRasterizer::Kerning(FontHandle handle, char32_t left, char32_t right) {
  TTF_Font* font = Find(handle);
  if (font == nullptr) return 0;
  return TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left),
                                        static_cast<Uint32>(right));
}

}  // namespace engine::sdl
