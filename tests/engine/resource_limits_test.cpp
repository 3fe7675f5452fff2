// Limits on what the resource loader and the image codec accept from files: PNG only, at most
// 4096 pixels a side (read from the header before decoding), and no text or texture file over
// 4 MiB.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_image_codec.h"

namespace engine::testing {
namespace {

using sdl::SdlImageCodec;
using Bytes = std::vector<std::uint8_t>;

// Fills all four channels with 0x7F, so pixels are half transparent too. The cast comes before the
// multiplications, so the byte count is worked out in size_t: 4096 x 1 gives 16384 bytes.
PixelImage Solid(int width, int height) {
  PixelImage image{width, height, {}};
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0x7F);
  return image;
}

// Encodes with the codec under test, so the cases need no image files on disk. A failed encode is
// recorded with EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns
// a value.
Bytes Png(int width, int height) {
  SdlImageCodec codec;
  Bytes png;
  std::string error;
  EXPECT_TRUE(codec.EncodePng(Solid(width, height), png, error)) << error;
  return png;
}

// PNG stores its integers with the most significant byte first; 4097 (0x1001) becomes 00 00 10 01.
// It overwrites in place, so the four bytes from `at` must already exist.
void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 24);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 16);
  bytes[at + 2] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 3] = static_cast<std::uint8_t>(value);
}

// A PNG whose header claims another size; its pixels (and checksum) no longer match, which
// only matters if the codec went on to decode it.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes png = Png(2, 2);
  // The width sits after the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
  // at byte 16. The height follows at 20.
  PutBigEndian32(png, 16, width);
  PutBigEndian32(png, 20, height);
  return png;
}

Bytes Bmp(int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(surface, nullptr);
  // The memory stream can't grow, so the buffer has to hold the whole file from the start. A 4 x 4
  // image needs 64 bytes of pixels plus the headers, far below these 65536.
  Bytes out(1 << 16);
  SDL_RWops* sink = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The last argument 0 keeps the stream open after saving, because its position is still needed
  // to learn how much was written.
  EXPECT_EQ(SDL_SaveBMP_RW(surface, sink, 0), 0);
  out.resize(static_cast<std::size_t>(SDL_RWtell(sink)));
  SDL_RWclose(sink);
  SDL_FreeSurface(surface);
  return out;
}

TEST(ImageCodecLimits, DecodesPngUpToTheLargestSide) {
  SdlImageCodec codec;
  // 4096 is tried on each axis in turn, since the limit is inclusive. The uneven 3 x 2 would show
  // width and height being swapped.
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{3, 2}, {4096, 1}, {1, 4096}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    PixelImage image;
    std::string error;
    ASSERT_TRUE(codec.Decode(Png(width, height), image, error)) << error;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
  }
}

TEST(ImageCodecLimits, RefusesWhatIsNotAPngOfAllowedSize) {
  struct RefusedCase {
    const char* name;
    Bytes bytes;
    // A part of the expected error text. Checking it makes sure a case is refused for its own
    // fault and not for some other one.
    const char* reason;
  };
  Bytes signatureOnly = Png(2, 2);
  signatureOnly.resize(8);
  Bytes headerNotFirst = Png(2, 2);
  // Byte 12 is the first letter of the first chunk's type, so IHDR turns into XHDR while its
  // length and data stay as they were.
  headerNotFirst[12] = 'X';
  // The IDAT chunk (the first after IHDR) claims far more bytes than the file holds.
  Bytes chunkPastEnd = Png(2, 2);
  // IHDR takes 25 bytes (4 length, 4 type, 13 data, 4 checksum), so the next chunk's length field
  // starts at 8 + 25 = 33.
  PutBigEndian32(chunkPastEnd, 33, 0x0D060000u);
  Bytes noEnd = Png(2, 2);
  noEnd.resize(noEnd.size() - 12);  // without its IEND chunk
  // The sizes that are too large start one past the limit, at 4097. The huge width 0xFFFFFFFF
  // would be -1 as a signed number and pass a plain upper limit, so it shows that the comparison
  // isn't fooled by the sign.
  const std::vector<RefusedCase> cases = {
      {"a BMP SDL could decode", Bmp(4, 4), "not a PNG file"},
      {"a JPEG start", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0},
       "not a PNG file"},
      {"empty", Bytes{}, "empty image file"},
      {"signature only", signatureOnly, "without an image header"},
      {"no IHDR first", headerNotFirst, "without an image header"},
      {"too wide", PngClaiming(4097, 1), "larger than 4096 x 4096"},
      {"too tall", PngClaiming(1, 4097), "larger than 4096 x 4096"},
      {"huge both ways", PngClaiming(0xFFFFFFFFu, 0x7FFFFFFFu), "larger than 4096 x 4096"},
      {"no width", PngClaiming(0, 16), "without pixels"},
      {"chunk longer than the file", chunkPastEnd, "runs past the end of the file"},
      {"cut before IEND", noEnd, "ends before its last chunk"},
  };
  SdlImageCodec codec;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    PixelImage image;
    std::string error;
    EXPECT_FALSE(codec.Decode(c.bytes, image, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(image.Empty());
  }
}

// Gives each test a folder named after it, with a loader rooted there. Member order matters:
// resources_ is built from folder_ and the address of codec_, so both must be declared before it,
// and they outlive it on destruction.
class ResourceSizeLimit : public ::testing::Test {
 protected:
  ResourceSizeLimit()
      : folder_(std::filesystem::temp_directory_path() /
                ("quillmap-resource-limits-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        resources_(folder_.string(), &codec_) {
    std::filesystem::create_directories(folder_);
  }
  ~ResourceSizeLimit() override { std::filesystem::remove_all(folder_); }

  void Write(const std::string& name, const Bytes& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder_;
  SdlImageCodec codec_;
  Resources resources_;
};

TEST_F(ResourceSizeLimit, TextsUpToTheLimitLoadAndLargerOnesAreRefused) {
  // Exactly the limit must load and one byte more must not, which pins the comparison to "greater
  // than".
  Write("AtLimit.txt", Bytes(Resources::kMaxFileBytes, 'a'));
  Write("OverLimit.json", Bytes(Resources::kMaxFileBytes + 1, '['));
  Log::Capture log;
  std::optional<std::string> atLimit = resources_.TryLoadText("AtLimit");
  ASSERT_TRUE(atLimit.has_value());
  EXPECT_EQ(atLimit->size(), Resources::kMaxFileBytes);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // The two calls report the same refusal differently: TryLoadText gives no value, while LoadText
  // gives an empty string, which a caller can't tell from an empty file.
  EXPECT_FALSE(resources_.TryLoadText("OverLimit").has_value());
  EXPECT_EQ(resources_.LoadText("OverLimit"), "");
  EXPECT_TRUE(log.Contains("refused 'OverLimit'"));
}

TEST_F(ResourceSizeLimit, TextureFilesOverTheLimitAreRefusedBeforeDecoding) {
  Bytes padded = Png(2, 2);  // a valid PNG with a tail that takes it over the limit
  // The zeros come after the last chunk, so the picture data itself stays intact and the file size
  // is the reason for the refusal.
  padded.resize(Resources::kMaxFileBytes + 1, 0);
  Write("Padded.png", padded);
  Write("Small.png", Png(5, 3));
  Log::Capture log;
  EXPECT_EQ(resources_.LoadTexture("Padded"), nullptr);
  EXPECT_TRUE(log.Contains("refused 'Padded'"));
  // A small texture from the same folder still loads, so the refusal above depends on the file and
  // leaves the loader usable.
  std::shared_ptr<Texture2D> small = resources_.LoadTexture("Small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width(), 5);
}

TEST_F(ResourceSizeLimit, AJpegNamedTextureIsNotDecoded) {
  Write("Photo.jpg", Bmp(2, 2));  // not a PNG, whatever its name says
  Log::Capture log;
  // The name without extension does find the .jpg file. It is the content that gets refused, as
  // the logged reason shows.
  EXPECT_EQ(resources_.LoadTexture("Photo"), nullptr);
  EXPECT_TRUE(log.Contains("not a PNG file"));
}

// A texture decoded ahead on its own thread loads as the same picture a plain load reads,
// and once loaded is the cached one: a later prefetch does not decode it again.
TEST_F(ResourceSizeLimit, APrefetchedTextureLoadsAsItsFileReads) {
  PixelImage gradient{7, 3, {}};
  for (int i = 0; i < 7 * 3 * 4; ++i) gradient.rgba.push_back(static_cast<std::uint8_t>(i * 9));
  Bytes png;
  std::string error;
  ASSERT_TRUE(codec_.EncodePng(gradient, png, error)) << error;
  Write("Gradient.png", png);

  resources_.PrefetchTexture("Gradient");
  resources_.PrefetchTexture("Gradient");  // already on its way
  std::shared_ptr<Texture2D> ahead = resources_.LoadTexture("Gradient");
  ASSERT_NE(ahead, nullptr);
  EXPECT_EQ(ahead->image().width, 7);
  EXPECT_EQ(ahead->image().height, 3);
  EXPECT_EQ(ahead->image().rgba, gradient.rgba);

  resources_.PrefetchTexture("Gradient");
  EXPECT_EQ(resources_.LoadTexture("Gradient"), ahead);
  Resources plain(folder_.string(), &codec_);
  EXPECT_EQ(plain.LoadTexture("Gradient")->image().rgba, ahead->image().rgba);
}

// What a prefetch cannot read or decode loads as nothing, with the same words a plain load
// logs; the refusals hold for a prefetch too.
TEST_F(ResourceSizeLimit, APrefetchThatFailsLoadsNothingAndSaysWhy) {
  Bytes damaged = Png(4, 4);
  damaged.resize(damaged.size() / 2);
  Write("Damaged.png", damaged);
  Bytes padded = Png(2, 2);
  padded.resize(Resources::kMaxFileBytes + 1, 0);
  Write("Padded.png", padded);
  struct FailedCase {
    const char* path;
    const char* said;
  };
  for (const FailedCase& failed : {FailedCase{"Damaged", "cannot decode texture 'Damaged'"},
                                   FailedCase{"Missing", "no texture 'Missing'"},
                                   FailedCase{"Padded", "refused 'Padded'"},
                                   FailedCase{"../Outside", "refused '../Outside'"}}) {
    SCOPED_TRACE(failed.path);
    resources_.PrefetchTexture(failed.path);
    Log::Capture log;
    EXPECT_EQ(resources_.LoadTexture(failed.path), nullptr);
    EXPECT_TRUE(log.Contains(failed.said));
  }
}

// Clearing the cache while a decode is under way waits for it and drops it.
TEST_F(ResourceSizeLimit, ClearingTheCacheDropsAPrefetch) {
  Write("Small.png", Png(5, 3));
  resources_.PrefetchTexture("Small");
  resources_.ClearCache();
  std::filesystem::remove(folder_ / "Small.png");
  Log::Capture log;
  EXPECT_EQ(resources_.LoadTexture("Small"), nullptr);
}

}  // namespace
}  // namespace engine::testing
