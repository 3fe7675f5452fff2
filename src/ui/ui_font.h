#pragma once
// A font file at one pixel size, rasterised glyph by glyph through the platform and packed
// into one texture that grows as new characters show up. Labels share these by file and
// size; the default face is the system's Noto Sans CJK (English, Japanese and Korean in one).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform.h"
#include "engine/texture2d.h"
#include "ui/ui_geometry.h"

namespace ui {

class UIFont {
 public:
  struct Glyph {
    float advance = 0;
    float bearingX = 0;
    float bearingY = 0;
    int width = 0;
    int height = 0;
    int x = 0;  // in the glyph texture, pixels from its top-left
    int y = 0;
  };

  // The shared face of that file at that size (the default face when path is empty).
  // Never null; an unusable file draws nothing and says so once.
  static std::shared_ptr<UIFont> Get(const std::string& path, int pixelSize);
  // The regular and bold faces found on this machine ("" when none is installed).
  static const std::string& DefaultPath();
  static const std::string& BoldPath();
  // Drops every face (their textures go when the last label lets go).
  static void ClearCache();

  UIFont(std::string path, int pixelSize);

  const std::string& path() const { return mPath; }
  int pixelSize() const { return mPixelSize; }
  bool isValid();
  const engine::FontMetrics& metrics();
  // nullptr for a character the font can't draw.
  const Glyph* GetGlyph(char32_t code);
  float Kerning(char32_t left, char32_t right);
  // The glyph texture; it is replaced by a taller one when it fills up (see version()).
  const std::shared_ptr<engine::Texture2D>& texture() const { return mTexture; }
  // Grows whenever glyph positions in the texture change meaning (the texture was replaced).
  int version() const { return mVersion; }
  // The glyph's texture rectangle as (u min, v min, u max, v max), v pointing up.
  Vector4 GlyphUV(const Glyph& glyph) const;
  // Sends glyphs rasterised since the last call to the texture.
  void ApplyPending();

 private:
  bool EnsureLoaded();
  bool Pack(int width, int height, int& x, int& y);
  void Grow();

  std::string mPath;
  int mPixelSize;
  engine::FontRasterizer* mRasterizer = nullptr;
  engine::FontHandle mHandle = 0;
  bool mTried = false;
  engine::FontMetrics mMetrics;
  std::unordered_map<char32_t, Glyph> mGlyphs;
  std::unordered_map<char32_t, bool> mMissing;
  std::shared_ptr<engine::Texture2D> mTexture;
  int mShelfX = 0;
  int mShelfY = 0;
  int mShelfHeight = 0;
  int mVersion = 0;
  bool mDirty = false;
};

}  // namespace ui
