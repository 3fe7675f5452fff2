/*
 * Finds a usable system font, shares one face per file and size, and turns characters into
 * rectangles of a glyph texture on demand. Get hands out a face without opening its font file; the
 * first call that needs metrics, kerning or a new glyph loads it through the running engine's
 * platform. A new character is rasterised, placed by Pack (which may call Grow) and written to the
 * texture, and ApplyPending then sends the new pixels in one go. Growing raises the version, and
 * texture coordinates taken earlier from GlyphUV no longer fit.
 */
#include "ui/ui_font.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/engine.h"
#include "engine/log.h"

namespace ui {
namespace {

constexpr int kTextureWidth = 512;
constexpr int kFirstTextureHeight = 256;
constexpr int kLargestTextureHeight = 4096;
// Empty pixels left before each glyph on both axes, so filtered sampling at its border doesn't
// pick up a neighbour.
constexpr int kPadding = 1;

struct FontCache {
  // Faces hold font handles and glyph pages of one engine's platform: a new engine starts a
  // new cache (known by its serial; a new engine may be made at the old one's address).
  std::uint64_t engineSerial = 0;
  std::map<std::pair<std::string, int>, std::shared_ptr<UIFont>> faces;
};

FontCache& cache() {
  static FontCache instance;
  return instance;
}

// Checks existence only, not whether the font loads. The error_code overload doesn't throw, so a
// path that can't be examined counts as absent.
std::string FirstExisting(std::initializer_list<const char*> candidates) {
  for (const char* candidate : candidates) {
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return "";
}

// Order matters, as the first existing file wins; DejaVu Sans comes last because it lacks CJK
// characters.
constexpr std::initializer_list<const char*> kRegularFonts = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJKjp-Regular.otf",
    "/system/fonts/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The message for a font that would not load: the file, or every file looked for when none
// of the usual ones is there.
std::string FontProblem(const std::string& path) {
  if (!path.empty()) return "cannot use the font \"" + path + "\"";
  std::string message = "no font file found (install fonts-noto-cjk); looked for";
  for (const char* candidate : kRegularFonts) message += std::string(" ") + candidate;
  return message;
}

}  // namespace

// Searched once per process, so a font installed later is not noticed until a restart.
const std::string& UIFont::DefaultPath() {
  static const std::string path = FirstExisting(kRegularFonts);
  return path;
}


const std::string& UIFont::BoldPath() {
  static const std::string path = [] {
    std::string bold = FirstExisting({
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJKjp-Bold.otf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    });
    return bold.empty() ? DefaultPath() : bold;
  }();
  return path;
}

std::shared_ptr<UIFont> UIFont::Get(const std::string& path, int pixelSize) {
  FontCache& fonts = cache();
  engine::Engine* running = engine::Engine::Current();
  const std::uint64_t serial = running != nullptr ? running->serial() : 0;
  if (serial != fonts.engineSerial) {
    fonts.faces.clear();
    fonts.engineSerial = serial;
  }
  // Clamped before the lookup, so sizes 0 and 1 share one face.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::string& file = path.empty() ? DefaultPath() : path;
  auto& face = fonts.faces[{file, pixelSize}];
  if (!face) face = std::make_shared<UIFont>(file, pixelSize);
  return face;
}

void UIFont::ClearCache() {
  cache().faces.clear();
}

UIFont::UIFont(std::string path, int pixelSize) : mPath(std::move(path)), mPixelSize(pixelSize) {}

bool UIFont::EnsureLoaded() {
  if (mTried) return mHandle != 0;
  // Set before anything can fail, so there is a single attempt per face and a bad file logs its
  // error once.
  mTried = true;
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return false;
  mRasterizer = &running->platform().fonts();
  mHandle = mRasterizer->LoadFont(mPath, mPixelSize);
  if (mHandle == 0) {
    engine::Log::Error("UIFont: " + FontProblem(mPath));
    return false;
  }
  mMetrics = mRasterizer->Metrics(mHandle);
  engine::PixelImage image;
  image.width = kTextureWidth;
  image.height = kFirstTextureHeight;
  image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 0);
  mTexture = engine::Texture2D::FromImage(std::move(image));
  mTexture->name = "Glyphs " + std::filesystem::path(mPath).filename().string() + " " +
                   std::to_string(mPixelSize);
  return true;
}

bool UIFont::isValid() {
  return EnsureLoaded();
}

const engine::FontMetrics& UIFont::metrics() {
  EnsureLoaded();
  return mMetrics;
}

float UIFont::Kerning(char32_t left, char32_t right) {
  // A left of 0 means there is no previous character.
  if (left == 0 || !EnsureLoaded()) return 0;
  return static_cast<float>(mRasterizer->Kerning(mHandle, left, right));
}

// Fills shelves from left to right and top to bottom. On an empty texture a 20x30 glyph lands at
// (1, 1) and moves mShelfX to 21, so the next one starts at x 22. False means the glyph is too
// wide or the texture has reached its height limit.
bool UIFont::Pack(int width, int height, int& x, int& y) {
  if (width + kPadding > kTextureWidth) return false;
  if (mShelfX + width + kPadding > kTextureWidth) {
    mShelfY += mShelfHeight + kPadding;
    mShelfX = 0;
    mShelfHeight = 0;
  }
  while (mShelfY + height + kPadding > mTexture->height()) {
    if (mTexture->height() * 2 > kLargestTextureHeight) return false;
    Grow();
  }
  x = mShelfX + kPadding;
  y = mShelfY + kPadding;
  mShelfX += width + kPadding;
  mShelfHeight = std::max(mShelfHeight, height);
  return true;
}

// Doubles the height and keeps the width, so packed positions stay valid while v coordinates
// change.
void UIFont::Grow() {
  const engine::PixelImage& old = mTexture->image();
  engine::PixelImage image;
  image.width = old.width;
  image.height = old.height * 2;
  image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 0);
  // Rows run from the top, so every glyph keeps its pixel position.
  std::copy(old.rgba.begin(), old.rgba.end(), image.rgba.begin());
  std::string name = mTexture->name;
  mTexture = engine::Texture2D::FromImage(std::move(image));
  mTexture->name = name;
  ++mVersion;
}

const UIFont::Glyph* UIFont::GetGlyph(char32_t code) {
  if (auto found = mGlyphs.find(code); found != mGlyphs.end()) return &found->second;
  if (mMissing.count(code) > 0 || !EnsureLoaded()) return nullptr;
  engine::GlyphBitmap bitmap;
  if (!mRasterizer->RasterizeGlyph(mHandle, code, bitmap)) {
    // Remembered so that later requests don't rasterise the character again.
    mMissing[code] = true;
    return nullptr;
  }
  Glyph glyph;
  glyph.advance = static_cast<float>(bitmap.advance);
  glyph.bearingX = static_cast<float>(bitmap.bearingX);
  glyph.bearingY = static_cast<float>(bitmap.bearingY);
  // A glyph without pixels takes no texture space but is still stored for its advance.
  if (!bitmap.image.Empty()) {
    int x = 0, y = 0;
    if (!Pack(bitmap.image.width, bitmap.image.height, x, y)) {
      engine::Log::Warning("UIFont: the glyph texture of \"" + mPath + "\" is full");
      mMissing[code] = true;
      return nullptr;
    }
    glyph.width = bitmap.image.width;
    glyph.height = bitmap.image.height;
    glyph.x = x;
    glyph.y = y;
    // Read after Pack, which may have replaced the texture with a taller one.
    int textureHeight = mTexture->height();
    for (int row = 0; row < glyph.height; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        size_t at = static_cast<size_t>((row * bitmap.image.width + column) * 4);
        const auto& px = bitmap.image.rgba;
        // Packed rows count from the top and SetPixel's from the bottom: in a 256-pixel texture,
        // row 1 goes to 254.
        mTexture->SetPixel(x + column, textureHeight - 1 - (y + row),
                           engine::Color{px[at] / 255.0f, px[at + 1] / 255.0f, px[at + 2] / 255.0f,
                                         px[at + 3] / 255.0f});
      }
    }
    mDirty = true;
  }
  // Pointers to unordered_map elements survive later insertions, so glyphs handed out earlier stay
  // valid.
  return &mGlyphs.emplace(code, glyph).first->second;
}

// Depends on the current height: y 64 with height 32 spans v 0.625 to 0.75 at 256 pixels, but
// 0.8125 to 0.875 at 512.
Vector4 UIFont::GlyphUV(const Glyph& glyph) const {
  if (!mTexture) return {};
  float width = static_cast<float>(mTexture->width());
  float height = static_cast<float>(mTexture->height());
  return {static_cast<float>(glyph.x) / width,
          1.0f - static_cast<float>(glyph.y + glyph.height) / height,
          static_cast<float>(glyph.x + glyph.width) / width,
          1.0f - static_cast<float>(glyph.y) / height};
}

void UIFont::ApplyPending() {
  if (!mDirty || !mTexture) return;
  mTexture->Apply();
  mDirty = false;
}

}  // namespace ui
