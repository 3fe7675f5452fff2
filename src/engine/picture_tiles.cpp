/*
 * Cuts a picture into framed tiles, dropping those that would show nothing, and can pack the kept
 * ones into one smaller image. CutIntoTiles walks the picture in steps of one side, asks
 * ShowsAnything about each tile with its ring, and has CopyFramed copy the pixels. GatherTiles
 * takes that result, lays the framed tiles out in rows, then copies them and notes where each
 * inner part went.
 */
#include "engine/picture_tiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Any alpha in the rectangle (clamped to the image)?
bool ShowsAnything(const PixelImage& image, int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image.width);
  bottom = std::min(bottom, image.height);
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* pixel = image.rgba.data() + (static_cast<std::size_t>(row) * image.width + left) * 4;
    for (int x = left; x < right; ++x, pixel += 4) {
      if (pixel[3] != 0) return true;
    }
  }
  return false;
}

PixelImage CopyFramed(const PixelImage& image, const IntRect& place) {
  PixelImage out;
  out.width = place.width + 2;
  out.height = place.height + 2;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int row = 0; row < out.height; ++row) {
    // Above the first row and below the last, the clamp repeats the picture's edge row, corners
    // included.
    const int from = std::clamp(place.y - 1 + row, 0, image.height - 1);
    const std::uint8_t* source = image.rgba.data() + static_cast<std::size_t>(from) * image.width * 4;
    std::uint8_t* target = out.rgba.data() + static_cast<std::size_t>(row) * out.width * 4;
    const int left = place.x - 1;
    // The span inside the picture in one copy; a clamped column at either end.
    const int first = std::max(left, 0);
    // With a picture 10 wide, a tile at x 8 of width 2 has left 7, first 7 and last 10: three
    // pixels are copied, and the fourth column repeats pixel 9.
    const int last = std::min(place.x + place.width + 1, image.width);
    std::memcpy(target + static_cast<std::size_t>(first - left) * 4, source + static_cast<std::size_t>(first) * 4,
                static_cast<std::size_t>(last - first) * 4);
    if (left < 0) std::memcpy(target, source, 4);
    if (last < place.x + place.width + 1) {
      std::memcpy(target + static_cast<std::size_t>(out.width - 1) * 4, source + static_cast<std::size_t>(image.width - 1) * 4, 4);
    }
  }
  return out;
}

}  // namespace

Rect PictureTile::innerUv() const {
  const float width = static_cast<float>(pixels.width);
  const float height = static_cast<float>(pixels.height);
  // The frame is equally thick on all sides, so the offsets hold from the top or the bottom. A 4x4
  // tile has 6x6 pixels: its inner part starts at 1/6 and spans 4/6.
  return Rect(1.0f / width, 1.0f / height, static_cast<float>(place.width) / width,
              static_cast<float>(place.height) / height);
}

PictureTiles CutIntoTiles(const PixelImage& image, int side) {
  PictureTiles cut;
  if (image.Empty() || side < 1 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return cut;
  }
  cut.width = image.width;
  cut.height = image.height;
  for (int top = 0; top < image.height; top += side) {
    for (int left = 0; left < image.width; left += side) {
      // The last column and row may be smaller: width 10 with side 4 gives tiles 4, 4 and 2 wide.
      const IntRect place{left, top, std::min(side, image.width - left), std::min(side, image.height - top)};
      // The rectangle reaches one pixel past the tile on each side, so a transparent tile beside a
      // visible pixel is kept. At the picture's edge ShowsAnything clamps it.
      if (!ShowsAnything(image, left - 1, top - 1, left + place.width + 1, top + place.height + 1)) continue;
      cut.tiles.push_back({CopyFramed(image, place), place});
    }
  }
  return cut;
}

PictureParts GatherTiles(PictureTiles tiles) {
  PictureParts gathered;
  if (tiles.tiles.empty()) return gathered;
  // Areas and widths include the frames. Five 6x6 tiles have area 180, so the row limit grows 6,
  // 12, 18 and stops as 18 * 18 covers it: rows of three and two, an image 18x12.
  std::size_t area = 0;
  int widest = 0;
  for (const PictureTile& tile : tiles.tiles) {
    area += static_cast<std::size_t>(tile.pixels.width) * static_cast<std::size_t>(tile.pixels.height);
    widest = std::max(widest, tile.pixels.width);
  }
  // Rows of tiles (shelves) no wider than the square of the same area.
  int rowLimit = widest;
  while (static_cast<std::size_t>(rowLimit) * static_cast<std::size_t>(rowLimit) < area) rowLimit += widest;
  std::vector<IntRect> framed;
  framed.reserve(tiles.tiles.size());
  int x = 0, y = 0, rowHeight = 0, width = 0;
  for (const PictureTile& tile : tiles.tiles) {
    // The limit is never below the widest tile, so each tile fits in a row of its own.
    if (x > 0 && x + tile.pixels.width > rowLimit) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    framed.push_back({x, y, tile.pixels.width, tile.pixels.height});
    x += tile.pixels.width;
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, tile.pixels.height);
  }
  PixelImage& image = gathered.image;
  image.width = width;
  image.height = y + rowHeight;
  // Zero fill leaves the gaps beside short rows and under low tiles transparent.
  image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
  for (std::size_t i = 0; i < tiles.tiles.size(); ++i) {
    const PictureTile& tile = tiles.tiles[i];
    const IntRect& at = framed[i];
    const std::size_t rowBytes = static_cast<std::size_t>(tile.pixels.width) * 4;
    for (int row = 0; row < tile.pixels.height; ++row) {
      std::memcpy(image.rgba.data() + (static_cast<std::size_t>(at.y + row) * image.width + at.x) * 4,
                  tile.pixels.rgba.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    // Adding 1 steps over the frame: a framed tile at (6, 0) has its inner part at (7, 1).
    gathered.parts.push_back({tile.place, {at.x + 1, at.y + 1, tile.place.width, tile.place.height}});
  }
  return gathered;
}

}  // namespace engine
