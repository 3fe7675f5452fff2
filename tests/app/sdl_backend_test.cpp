// The SDL backend's own checks: the image codec and glyphs standalone, the key and event
// translation, and drawing through a headless window read back pixel by pixel (the y flip
// between SDL and the engine is where mistakes hide).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <filesystem>

#include "engine/sdl/sdl_event_translator.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/sdl/sdl_key_map.h"
#include "engine/sdl/sdl_platform.h"

namespace {

using engine::GeometryVertex;
using engine::IntRect;
using engine::PixelImage;
using engine::PlatformEvent;
using engine::PlatformEventType;

constexpr char kFontPath[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::array<std::uint8_t, 4> PixelAt(const PixelImage& image, int x, int rowFromTop) {
  const std::size_t at = (static_cast<std::size_t>(rowFromTop) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

PixelImage Checker() {
  // 2x2: red, green on the top row; blue, white on the bottom row.
  return PixelImage{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
}

TEST(SdlImageCodec, PngRoundTripKeepsEveryByteAndRowOrder) {
  engine::sdl::SdlImageCodec codec;
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(codec.EncodePng(Checker(), png, error)) << error;
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  PixelImage decoded;
  ASSERT_TRUE(codec.Decode(png, decoded, error)) << error;
  EXPECT_EQ(decoded.width, 2);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.rgba, Checker().rgba);
}

TEST(SdlImageCodec, RefusesBrokenInputWithAReason) {
  engine::sdl::SdlImageCodec codec;
  PixelImage out;
  std::string error;
  EXPECT_FALSE(codec.Decode({}, out, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(codec.Decode({0x89, 'P', 'N', 'G', 1, 2, 3}, out, error));
  EXPECT_FALSE(error.empty());
  std::vector<std::uint8_t> png;
  EXPECT_FALSE(codec.EncodePng(PixelImage{2, 2, {1, 2, 3}}, png, error));
  EXPECT_FALSE(codec.EncodePng(PixelImage{}, png, error));
}

TEST(SdlFontRasterizer, RastersLatinJapaneseAndKoreanWithMetrics) {
  if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "fonts-noto-cjk is not installed";
  engine::sdl::SdlFontRasterizer fonts;
  const engine::FontHandle font = fonts.LoadFont(kFontPath, 32);
  ASSERT_NE(font, 0u);
  const engine::FontMetrics metrics = fonts.Metrics(font);
  EXPECT_GT(metrics.ascent, 20);
  EXPECT_GT(metrics.descent, 0);
  EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent);

  for (const char32_t letter : {U'A', U'日', U'한', U'g'}) {
    engine::GlyphBitmap glyph;
    ASSERT_TRUE(fonts.RasterizeGlyph(font, letter, glyph)) << static_cast<int>(letter);
    EXPECT_FALSE(glyph.image.Empty());
    EXPECT_GT(glyph.advance, 0);
    EXPECT_LE(glyph.bearingY, metrics.ascent);
    EXPECT_EQ(glyph.image.rgba[0], 255);  // white, coverage in alpha
  }
  engine::GlyphBitmap capital;
  fonts.RasterizeGlyph(font, U'A', capital);
  // A capital sits on the baseline: its image reaches from its top down to row 0 above it.
  EXPECT_EQ(capital.bearingY, capital.image.height);
  engine::GlyphBitmap descender;
  fonts.RasterizeGlyph(font, U'g', descender);
  EXPECT_GT(descender.image.height, descender.bearingY);  // hangs below the baseline

  engine::GlyphBitmap space;
  ASSERT_TRUE(fonts.RasterizeGlyph(font, U' ', space));
  EXPECT_TRUE(space.image.Empty());
  EXPECT_GT(space.advance, 0);
}

TEST(SdlFontRasterizer, MissingFilesAndHandlesAreHarmless) {
  engine::sdl::SdlFontRasterizer fonts;
  EXPECT_EQ(fonts.LoadFont("/nonexistent/font.ttf", 20), 0u);
  EXPECT_EQ(fonts.LoadFont(kFontPath, 0), 0u);
  engine::GlyphBitmap glyph;
  EXPECT_FALSE(fonts.RasterizeGlyph(99, U'A', glyph));
  EXPECT_EQ(fonts.Metrics(99).lineHeight, 0);
  EXPECT_EQ(fonts.Kerning(99, U'A', U'V'), 0);
}

TEST(SdlKeyMap, MapsTheKeysTheGameUses) {
  using engine::Key;
  const std::vector<std::pair<SDL_Keycode, Key>> table = {
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_AC_BACK, Key::Escape},
      {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter},
      {SDLK_F11, Key::F11},
      {SDLK_F1, Key::F1},
      {SDLK_a, Key::A},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Num0},
      {SDLK_9, Key::Num9},
      {SDLK_KP_5, Key::Num5},
      {SDLK_EQUALS, Key::Plus},
      {SDLK_KP_MINUS, Key::Minus},
      {SDLK_LEFT, Key::Left},
      {SDLK_PAGEDOWN, Key::PageDown},
      {SDLK_RALT, Key::RightAlt},
      {SDLK_CAPSLOCK, Key::Unknown},
  };
  for (const auto& [sdlKey, key] : table) EXPECT_EQ(engine::sdl::MapSdlKey(sdlKey), key) << sdlKey;
}

TEST(SdlEventTranslator, ConvertsPointsToBottomLeftPixels) {
  // A high-DPI window: 640x400 points drawn at 1280x800 pixels.
  const engine::sdl::WindowGeometry geometry{{640, 400}, {1280, 800}};
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_RIGHT;
  event.button.x = 10;
  event.button.y = 0;
  std::optional<PlatformEvent> down = engine::sdl::TranslateSdlEvent(event, geometry);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->type, PlatformEventType::MouseDown);
  EXPECT_EQ(down->button, 1);
  EXPECT_FLOAT_EQ(down->x, 20);
  EXPECT_FLOAT_EQ(down->y, 799);

  event.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger: the engine makes its own
  EXPECT_FALSE(engine::sdl::TranslateSdlEvent(event, geometry).has_value());

  event = SDL_Event{};
  event.type = SDL_FINGERDOWN;
  event.tfinger.fingerId = 7;
  event.tfinger.x = 0.25f;
  event.tfinger.y = 0.25f;
  std::optional<PlatformEvent> finger = engine::sdl::TranslateSdlEvent(event, geometry);
  ASSERT_TRUE(finger.has_value());
  EXPECT_EQ(finger->type, PlatformEventType::TouchDown);
  EXPECT_EQ(finger->fingerId, 7);
  EXPECT_FLOAT_EQ(finger->x, 320);
  EXPECT_FLOAT_EQ(finger->y, 600);

  event = SDL_Event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = 1.5f;
  event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  std::optional<PlatformEvent> wheel = engine::sdl::TranslateSdlEvent(event, geometry);
  ASSERT_TRUE(wheel.has_value());
  EXPECT_FLOAT_EQ(wheel->wheelY, -1.5f);

  event = SDL_Event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_AC_BACK;
  event.key.repeat = 1;
  std::optional<PlatformEvent> key = engine::sdl::TranslateSdlEvent(event, geometry);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->key, engine::Key::Escape);
  EXPECT_TRUE(key->repeat);
}

// Drawing through a real (offscreen) SDL window and reading it back.
class SdlHeadlessDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WindowConfig config;
    config.width = 64;
    config.height = 32;
    config.headless = true;
    std::string error;
    ASSERT_TRUE(platform_.Init(config, error)) << error;
    ASSERT_EQ(renderer().OutputSize().width, 64);
    ASSERT_EQ(renderer().OutputSize().height, 32);
    renderer().BeginFrame();
    renderer().Clear(0, 0, 0, 1);
  }

  engine::Renderer& renderer() { return platform_.renderer(); }

  // A rectangle in engine pixels (bottom-left origin) as two triangles.
  void Quad(engine::TextureHandle texture, float x, float y, float w, float h, float r = 1,
            float g = 1, float b = 1, float a = 1) {
    const GeometryVertex vertices[4] = {{x, y + h, 0, 0, r, g, b, a},
                                        {x + w, y + h, 1, 0, r, g, b, a},
                                        {x + w, y, 1, 1, r, g, b, a},
                                        {x, y, 0, 1, r, g, b, a}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer().DrawGeometry(texture, vertices, 4, indices, 6);
  }

  engine::sdl::SdlPlatform platform_;
};

TEST_F(SdlHeadlessDrawing, BottomLeftVerticesLandOnTheBottomRows) {
  Quad(0, 0, 0, 16, 8, 1, 0, 0);
  const PixelImage image = renderer().ReadPixels();
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 32);
  EXPECT_EQ(PixelAt(image, 2, 31), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));  // bottom row
  EXPECT_EQ(PixelAt(image, 2, 24), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(image, 2, 22), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(image, 2, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));  // top row
  EXPECT_EQ(PixelAt(image, 20, 31), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(SdlHeadlessDrawing, ClipRectIsCountedFromTheBottomToo) {
  renderer().SetClipRect(IntRect{0, 0, 8, 4});
  Quad(0, 0, 0, 64, 32, 0, 1, 0);
  renderer().SetClipRect(std::nullopt);
  const PixelImage image = renderer().ReadPixels();
  EXPECT_EQ(PixelAt(image, 1, 31)[1], 255);
  EXPECT_EQ(PixelAt(image, 1, 28)[1], 255);
  EXPECT_EQ(PixelAt(image, 1, 26)[1], 0);
  EXPECT_EQ(PixelAt(image, 10, 31)[1], 0);
  EXPECT_EQ(PixelAt(image, 1, 0)[1], 0);

  renderer().SetClipRect(IntRect{0, 0, 0, 0});  // an empty clip shows nothing, not everything
  Quad(0, 0, 0, 64, 32, 0, 0, 1);
  EXPECT_EQ(PixelAt(renderer().ReadPixels(), 30, 10)[2], 0);
}

TEST_F(SdlHeadlessDrawing, TextureCoordinatesStartAtTheImagesTopLeft) {
  const engine::TextureHandle texture =
      renderer().CreateTexture(Checker(), engine::TextureFilter::Nearest);
  ASSERT_NE(texture, 0u);
  Quad(texture, 0, 0, 64, 32);
  const PixelImage image = renderer().ReadPixels();
  EXPECT_EQ(PixelAt(image, 8, 4), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));   // red, top-left
  EXPECT_EQ(PixelAt(image, 56, 4), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));  // green
  EXPECT_EQ(PixelAt(image, 8, 28), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));  // blue
  // White at half alpha over black blends to grey.
  EXPECT_NEAR(PixelAt(image, 56, 28)[0], 128, 2);
}

TEST_F(SdlHeadlessDrawing, RenderTargetsKeepTheSameOrientation) {
  const engine::TextureHandle target = renderer().CreateRenderTarget(16, 16);
  ASSERT_NE(target, 0u);
  renderer().SetRenderTarget(target);
  renderer().Clear(0, 0, 0, 1);
  Quad(0, 0, 0, 16, 4, 1, 1, 0);  // a yellow strip along the target's bottom
  const PixelImage inside = renderer().ReadPixels();
  ASSERT_EQ(inside.width, 16);
  EXPECT_EQ(PixelAt(inside, 3, 15)[0], 255);
  EXPECT_EQ(PixelAt(inside, 3, 0)[0], 0);
  EXPECT_EQ(renderer().OutputSize().width, 64);  // the window's, even while a target is bound

  renderer().SetRenderTarget(0);
  Quad(target, 0, 0, 32, 32);  // the target drawn upright onto the window's left half
  const PixelImage window = renderer().ReadPixels();
  EXPECT_EQ(PixelAt(window, 5, 30)[0], 255);
  EXPECT_EQ(PixelAt(window, 5, 2)[0], 0);
}

TEST_F(SdlHeadlessDrawing, BadIndicesDropOnlyTheirTriangles) {
  const GeometryVertex vertices[3] = {
      {0, 0, 0, 0, 1, 0, 0, 1}, {64, 0, 0, 0, 1, 0, 0, 1}, {0, 32, 0, 0, 1, 0, 0, 1}};
  const int indices[6] = {0, 1, 7, 0, 1, 2};
  renderer().DrawGeometry(0, vertices, 3, indices, 6);
  EXPECT_EQ(PixelAt(renderer().ReadPixels(), 2, 30)[0], 255);
  renderer().DrawGeometry(99, vertices, 3, indices, 6);  // unknown texture: nothing, no crash
}

// SDL's software rasteriser overflows on big triangles textured from far into a texture, and
// on corners far outside the window; the backend cuts such triangles first. These draw a
// window-sized picture from a small corner of a big atlas, as the dimmers and backdrops do.
class SdlHeadlessBigDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;
  static constexpr int kAtlasWidth = 1024;
  static constexpr int kAtlasHeight = 2048;
  // The picture's texels in the atlas: a 2 x 2 checker near the bottom-right corner.
  static constexpr int kSpriteX = 1000;
  static constexpr int kSpriteY = 2000;

  void SetUp() override {
    engine::WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    std::string error;
    ASSERT_TRUE(platform_.Init(config, error)) << error;
    renderer().BeginFrame();
    renderer().Clear(0, 0, 1, 1);
    // Transparent everywhere but the checker: a texel read from the wrong place shows nothing.
    PixelImage atlas{kAtlasWidth, kAtlasHeight, std::vector<std::uint8_t>(std::size_t{kAtlasWidth} * kAtlasHeight * 4, 0)};
    const std::array<std::array<std::uint8_t, 4>, 4> checker = {{{255, 0, 0, 255}, {0, 255, 0, 255},
                                                                 {255, 255, 0, 255}, {255, 255, 255, 255}}};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t at = ((kSpriteY + i / 2) * kAtlasWidth + kSpriteX + i % 2) * 4;
      for (std::size_t channel = 0; channel < 4; ++channel) atlas.rgba[at + channel] = checker[i][channel];
    }
    texture_ = renderer().CreateTexture(atlas, engine::TextureFilter::Nearest);
    ASSERT_NE(texture_, 0u);
  }

  engine::Renderer& renderer() { return platform_.renderer(); }

  // The checker (or its top-left texel alone) stretched over left..right x bottom..top, in
  // engine pixels.
  void DrawChecker(float left, float bottom, float right, float top, bool oneTexel, float alpha = 1) {
    const float u0 = static_cast<float>(kSpriteX) / kAtlasWidth;
    const float v0 = static_cast<float>(kSpriteY) / kAtlasHeight;
    const float texels = oneTexel ? 1.0f : 2.0f;
    const float u1 = (static_cast<float>(kSpriteX) + texels) / kAtlasWidth;
    const float v1 = (static_cast<float>(kSpriteY) + texels) / kAtlasHeight;
    // Laid out as the UI toolkit lays out a sprite's quad. (SDL draws some other layouts as a
    // plain stretched copy, which never had the fault.)
    const GeometryVertex vertices[4] = {{left, bottom, u0, v1, 1, 1, 1, alpha},
                                        {left, top, u0, v0, 1, 1, 1, alpha},
                                        {right, top, u1, v0, 1, 1, 1, alpha},
                                        {right, bottom, u1, v1, 1, 1, 1, alpha}};
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    renderer().DrawGeometry(texture_, vertices, 4, indices, 6);
  }

  engine::sdl::SdlPlatform platform_;
  engine::TextureHandle texture_ = 0;
};

TEST_F(SdlHeadlessBigDrawing, AWindowSizedQuadFromFarIntoTheAtlasKeepsItsPicture) {
  using Rgba = std::array<std::uint8_t, 4>;
  DrawChecker(-2, -2, kWidth + 2.0f, kHeight + 2.0f, false);
  const PixelImage image = renderer().ReadPixels();
  ASSERT_EQ(image.width, kWidth);
  // Rows from the top: red, green above yellow, white.
  for (int x = 0; x < kWidth; x += 37) {
    for (int row = 0; row < kHeight; row += 23) {
      if (std::abs(x - kWidth / 2) < 3 || std::abs(row - kHeight / 2) < 3) continue;  // the seams
      const bool rightHalf = x > kWidth / 2;
      const bool lowerHalf = row > kHeight / 2;
      const Rgba expected = lowerHalf ? (rightHalf ? Rgba{255, 255, 255, 255} : Rgba{255, 255, 0, 255})
                                      : (rightHalf ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255});
      ASSERT_EQ(PixelAt(image, x, row), expected) << x << "," << row;
    }
  }
}

// Cut corners get texture coordinates between texels, which SDL rounds to whole ones; one
// texel stretched this far shows the rounding nowhere.
TEST_F(SdlHeadlessBigDrawing, QuadsReachingFarOutsideTheWindowStillCoverIt) {
  const float cx = kWidth / 2.0f;
  const float cy = kHeight / 2.0f;
  for (const float reach : {3e3f, 1e5f, 3e7f}) {
    renderer().Clear(0, 0, 1, 1);
    DrawChecker(cx - reach, cy - reach, cx + reach, cy + reach, true);
    const PixelImage image = renderer().ReadPixels();
    for (int x = 0; x < kWidth; x += 37) {
      for (int row = 0; row < kHeight; row += 23) {
        ASSERT_EQ(PixelAt(image, x, row), (std::array<std::uint8_t, 4>{255, 0, 0, 255}))
            << "reach " << reach << " at " << x << "," << row;
      }
    }
  }
}

TEST_F(SdlHeadlessBigDrawing, AFullScreenDimmerDimsEveryPixelAlike) {
  DrawChecker(-2, -2, kWidth + 2.0f, kHeight + 2.0f, true, 0.45f);  // red at 45% over blue
  const PixelImage image = renderer().ReadPixels();
  for (int x = 0; x < kWidth; x += 31) {
    for (int row = 0; row < kHeight; row += 29) {
      const auto pixel = PixelAt(image, x, row);
      ASSERT_NEAR(pixel[0], 115, 2) << x << "," << row;
      ASSERT_NEAR(pixel[2], 140, 2) << x << "," << row;
    }
  }
}

TEST_F(SdlHeadlessBigDrawing, TrianglesWhollyOffScreenOrNotFiniteDrawNothingAndDoNotCrash) {
  DrawChecker(-5e6f, -5e6f, -4e6f, -4e6f, true);
  DrawChecker(0, 0, std::numeric_limits<float>::infinity(), kHeight, true);
  DrawChecker(0, 0, std::numeric_limits<float>::quiet_NaN(), kHeight, true);
  const PixelImage image = renderer().ReadPixels();
  for (int x = 0; x < kWidth; x += 97) {
    EXPECT_EQ(PixelAt(image, x, kHeight / 2), (std::array<std::uint8_t, 4>{0, 0, 255, 255})) << x;
  }
}

// A mono 16-bit PCM WAV file of the given length, silent.
std::vector<std::uint8_t> SilentWav(int samples) {
  std::vector<std::uint8_t> bytes;
  auto put32 = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&bytes](std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&bytes](const char* text) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
  tag("RIFF");
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(22050);
  put32(22050 * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  bytes.resize(bytes.size() + dataBytes, 0);
  return bytes;
}

TEST_F(SdlHeadlessDrawing, HeadlessSoundPlaysOnTheDummyDeviceAndRefusesJunk) {
  engine::AudioDevice& audio = platform_.audio();
  ASSERT_TRUE(audio.Available()) << platform_.audioError();
  EXPECT_EQ(audio.LoadSound({1, 2, 3, 4}), 0u);
  EXPECT_EQ(audio.PlaySound(0, 1.0f, false), -1);
  EXPECT_FALSE(audio.IsChannelPlaying(-3));
  audio.StopChannel(1000);
  EXPECT_EQ(audio.LoadMusic({}), 0u);
  audio.PlayMusic(42, true);
  EXPECT_FALSE(audio.IsMusicPlaying());

  const engine::SoundHandle sound = audio.LoadSound(SilentWav(22050));
  ASSERT_NE(sound, 0u);
  const int channel = audio.PlaySound(sound, 0.5f, true);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(audio.IsChannelPlaying(channel));
  audio.StopChannel(channel);
  EXPECT_FALSE(audio.IsChannelPlaying(channel));
}

}  // namespace
