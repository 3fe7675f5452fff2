// Cutting a mostly transparent picture into tiles: only tiles that could show anything are
// kept, each framed by its real neighbours, so drawn side by side they filter as the whole.

#include "engine/picture_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace engine::testing {
namespace {

// Every pixel's red is its x and green its row (rows from the top); alpha 0 but where listed.
PixelImage Picture(int width, int height, const std::set<std::pair<int, int>>& opaque) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width * height * 4));
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &image.rgba[static_cast<size_t>((row * width + x) * 4)];
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(row);
      pixel[2] = 7;
      pixel[3] = opaque.count({x, row}) ? 200 : 0;
    }
  }
  return image;
}

std::set<std::pair<int, int>> KeptCorners(const PictureTiles& cut) {
  std::set<std::pair<int, int>> corners;
  for (const PictureTile& tile : cut.tiles) corners.insert({tile.place.x, tile.place.y});
  return corners;
}

TEST(PictureTiles, KeepsTheTilesThatShowAnythingOrTouchWhatDoes) {
  // 40 x 30 in tiles of 10: four columns, three rows.
  const struct {
    const char* name;
    std::set<std::pair<int, int>> opaque;
    std::set<std::pair<int, int>> kept;
  } cases[] = {
      {"nothing", {}, {}},
      {"a pixel inside a tile", {{15, 15}}, {{10, 10}}},
      // A pixel on a tile's edge: its neighbour's filter reaches it, so the neighbour stays.
      {"a pixel on a vertical seam", {{19, 5}}, {{10, 0}, {20, 0}}},
      {"a pixel on a corner", {{9, 9}}, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
      {"the last pixel", {{39, 29}}, {{30, 20}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureTiles cut = CutIntoTiles(Picture(40, 30, c.opaque), 10);
    EXPECT_EQ(cut.width, 40);
    EXPECT_EQ(cut.height, 30);
    EXPECT_EQ(KeptCorners(cut), c.kept);
  }
}

TEST(PictureTiles, EachTileIsFramedByItsRealNeighboursAndClampedAtThePicturesEdge) {
  // 25 x 12 in tiles of 10: the last column and row are short.
  std::set<std::pair<int, int>> all;
  for (int row = 0; row < 12; ++row) {
    for (int x = 0; x < 25; ++x) all.insert({x, row});
  }
  const PixelImage image = Picture(25, 12, all);
  const PictureTiles cut = CutIntoTiles(image, 10);
  ASSERT_EQ(cut.tiles.size(), 6u);
  for (const PictureTile& tile : cut.tiles) {
    SCOPED_TRACE(::testing::Message() << tile.place.x << ", " << tile.place.y);
    EXPECT_EQ(tile.place.width, tile.place.x == 20 ? 5 : 10);
    EXPECT_EQ(tile.place.height, tile.place.y == 10 ? 2 : 10);
    ASSERT_EQ(tile.pixels.width, tile.place.width + 2);
    ASSERT_EQ(tile.pixels.height, tile.place.height + 2);
    ASSERT_EQ(tile.pixels.rgba.size(), static_cast<size_t>(tile.pixels.width * tile.pixels.height * 4));
    for (int row = 0; row < tile.pixels.height; ++row) {
      for (int x = 0; x < tile.pixels.width; ++x) {
        const int fromX = std::clamp(tile.place.x - 1 + x, 0, 24);
        const int fromRow = std::clamp(tile.place.y - 1 + row, 0, 11);
        const std::uint8_t* got = &tile.pixels.rgba[static_cast<size_t>((row * tile.pixels.width + x) * 4)];
        const std::uint8_t* want = &image.rgba[static_cast<size_t>((fromRow * 25 + fromX) * 4)];
        ASSERT_TRUE(std::equal(got, got + 4, want)) << "framed pixel " << x << ", " << row;
      }
    }
    const Rect inner = tile.innerUv();
    EXPECT_FLOAT_EQ(inner.x * static_cast<float>(tile.pixels.width), 1.0f);
    EXPECT_FLOAT_EQ(inner.y * static_cast<float>(tile.pixels.height), 1.0f);
    EXPECT_FLOAT_EQ(inner.width * static_cast<float>(tile.pixels.width), static_cast<float>(tile.place.width));
    EXPECT_FLOAT_EQ(inner.height * static_cast<float>(tile.pixels.height), static_cast<float>(tile.place.height));
  }
}

TEST(PictureTiles, ADamagedOrEmptyImageGivesNoTiles) {
  PixelImage damaged = Picture(8, 8, {{1, 1}});
  damaged.rgba.resize(20);
  EXPECT_TRUE(CutIntoTiles(damaged, 4).tiles.empty());
  EXPECT_TRUE(CutIntoTiles(PixelImage{}, 4).tiles.empty());
  EXPECT_TRUE(CutIntoTiles(Picture(8, 8, {{1, 1}}), 0).tiles.empty());
}

}  // namespace
}  // namespace engine::testing
