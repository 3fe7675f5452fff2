// A nation's shape mask: it answers what the picture's alpha said, counted from the bottom
// row, across the 64-pixel words it is kept in, and nothing outside the picture.

#include "worldmap/shape_mask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quillmap::testing {
namespace {

// 70 x 3, rows from the top; alpha set on the pixels listed (x, row from the top).
engine::PixelImage Picture(int width, int height, const std::vector<std::pair<int, int>>& covered,
                           std::uint8_t alpha = 255) {
  engine::PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
  for (const auto& [x, row] : covered) image.rgba[static_cast<size_t>((row * width + x) * 4 + 3)] = alpha;
  return image;
}

TEST(ShapeMask, AnswersTheAlphaOfEveryPixelCountedFromTheBottomRow) {
  // Corners, both sides of the word boundary at 64, and a faint pixel (alpha 1 counts).
  const std::vector<std::pair<int, int>> covered = {{0, 0}, {69, 0}, {63, 1}, {64, 1}, {0, 2}, {35, 2}};
  engine::PixelImage image = Picture(70, 3, covered);
  image.rgba[static_cast<size_t>((2 * 70 + 36) * 4 + 3)] = 1;
  const ShapeMask mask = ShapeMask::FromImage(image);
  ASSERT_EQ(mask.width(), 70);
  ASSERT_EQ(mask.height(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 70; ++x) {
      const bool opaque = image.rgba[static_cast<size_t>((row * 70 + x) * 4 + 3)] != 0;
      EXPECT_EQ(mask.IsOpaqueAt(x, 2 - row), opaque) << x << ", row " << row << " from the top";
    }
  }
  EXPECT_LE(mask.byteSize(), 3u * 2u * 8u) << "a bit per pixel, not a colour";
}

TEST(ShapeMask, IsFalseOutsideThePictureAndForAnEmptyOrDamagedImage) {
  const ShapeMask full = ShapeMask::FromImage(Picture(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  const std::vector<std::pair<int, int>> outside = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {2, 2}, {-5, -5}, {1000, 1}};
  for (const auto& [x, y] : outside) EXPECT_FALSE(full.IsOpaqueAt(x, y)) << x << ", " << y;
  EXPECT_TRUE(full.IsOpaqueAt(1, 1));

  engine::PixelImage damaged = Picture(4, 4, {{1, 1}});
  damaged.rgba.resize(10);
  for (const engine::PixelImage& image : {engine::PixelImage{}, damaged}) {
    const ShapeMask mask = ShapeMask::FromImage(image);
    EXPECT_TRUE(mask.empty());
    EXPECT_FALSE(mask.IsOpaqueAt(0, 0));
    EXPECT_FALSE(mask.IsOpaqueAt(1, 2));
  }
}

}  // namespace
}  // namespace quillmap::testing
