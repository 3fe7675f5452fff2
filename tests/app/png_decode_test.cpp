// The game decodes PNG itself, straight into the picture's bytes. Every picture it ships
// must come out exactly as SDL_image (which the rest of SDL trusts) reads it: grey, palette,
// interlaced and RGBA files alike.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sdl/sdl_image_codec.h"

namespace {

// SDL_image's reading of the file, as RGBA bytes, rows from the top.
bool ReadWithSdlImage(const std::vector<std::uint8_t>& bytes, engine::PixelImage& out) {
  // The stream reads straight from the vector's memory without copying it, so bytes must stay
  // alive until the decode below is done. The 1 passed to IMG_LoadTyped_RW hands the stream over
  // to be closed there, on failure as well, which is why nothing here closes it.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, "PNG");
  if (decoded == nullptr) return false;
  // The decoded surface keeps a format that suits the file, such as palette indices or three-byte
  // RGB. RGBA32 names the byte order R, G, B, A in memory on any machine, so the result can be
  // compared byte for byte.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row) {
    // Rows are copied one at a time because a surface's pitch may be larger than width * 4; one
    // big copy would then carry padding into the picture.
    std::memcpy(out.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

TEST(PngDecoding, EveryShippedPictureDecodesAsSdlImageReadsIt) {
  engine::sdl::SdlImageCodec codec;
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QUILLMAP_ASSETS_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::PixelImage ours, theirs;
    std::string error;
    ASSERT_TRUE(codec.Decode(bytes, ours, error)) << error;
    ASSERT_TRUE(ReadWithSdlImage(bytes, theirs));
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole pictures; the trace
    // above names the file.
    EXPECT_TRUE(ours.rgba == theirs.rgba);
    ++checked;
  }
  // Without a minimum count, an empty or wrong assets folder would pass with nothing compared.
  EXPECT_GT(checked, 400) << "the world's pictures, atlases and logo";
}

TEST(PngDecoding, PaletteRgbAndRgbaFilesComeOutAsRgba) {
  // Files SDL_image writes from surfaces of other formats, read back by our decoder.
  struct Case {
    const char* name;
    Uint32 format;
  };
  const Case cases[] = {{"palette", SDL_PIXELFORMAT_INDEX8}, {"rgb", SDL_PIXELFORMAT_RGB24}, {"rgba", SDL_PIXELFORMAT_RGBA32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, SDL_BITSPERPIXEL(c.format), c.format);
    ASSERT_NE(surface, nullptr);
    // Of the three formats only INDEX8 has a palette.
    if (surface->format->palette != nullptr) {
      SDL_Color colours[3] = {{10, 20, 30, 255}, {200, 100, 50, 255}, {0, 255, 0, 255}};
      SDL_SetPaletteColors(surface->format->palette, colours, 0, 3);
    }
    SDL_LockSurface(surface);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // Runs over whole rows, padding included. Palette pixels cycle through 0, 1, 2 to stay within
    // the three colours set above. In the RGBA case the first alpha byte is 3 * 37 = 111, so
    // partly transparent pixels are covered too.
    for (int i = 0; i < surface->pitch * surface->h; ++i) {
      pixels[i] = static_cast<std::uint8_t>(surface->format->palette != nullptr ? i % 3 : (i * 37) % 256);
    }
    SDL_UnlockSurface(surface);
    const std::string path = ::testing::TempDir() + "/decode_" + c.name + ".png";
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::PixelImage ours, theirs;
    std::string error;
    engine::sdl::SdlImageCodec codec;
    ASSERT_TRUE(codec.Decode(bytes, ours, error)) << error;
    ASSERT_TRUE(ReadWithSdlImage(bytes, theirs));
    // Checked against the numbers the surface was made with, as two decoders could agree on a
    // wrong size.
    EXPECT_EQ(ours.width, 5);
    EXPECT_EQ(ours.height, 3);
    EXPECT_TRUE(ours.rgba == theirs.rgba);
    std::filesystem::remove(path);
  }
}

}  // namespace
