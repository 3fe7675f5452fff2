#pragma once
// Cuts a large, mostly transparent picture (a continent, spread over the map with the sea
// between its parts) into square tiles and keeps only those that can show anything: a
// tile is kept when its pixels or the ring of pixels around it have some alpha, so a linear
// filter sampling anywhere over a left-out tile would have read nothing but transparency.
//
// Every kept tile carries a one-pixel frame of its real neighbours (the edge pixel again
// where the picture ends, as a texture of its own would clamp), so tiles drawn side by side
// filter across their seams as the whole picture did. Draw a tile's inner part (innerUv).

#include <vector>

#include "engine/platform.h"
#include "engine/rect.h"

namespace engine {

struct PictureTile {
  // (width + 2) x (height + 2) pixels, rows from the top: the tile and its frame.
  PixelImage pixels;
  // Where the tile lies in the picture, rows from the top, without the frame.
  IntRect place;
  // The tile without its frame, in uvs of `pixels` (0..1 from the bottom-left).
  Rect innerUv() const;
};

struct PictureTiles {
  int width = 0;
  int height = 0;
  std::vector<PictureTile> tiles;  // left to right, top to bottom
};

// side >= 1; an image whose pixels do not match its size gives no tiles.
PictureTiles CutIntoTiles(const PixelImage& image, int side);

// A part of a picture kept in a smaller image: where it lies in the picture and in the image
// (both rows from the top, without the frame the image keeps around it).
struct PicturePart {
  IntRect inPicture;
  IntRect inImage;
};

struct PictureParts {
  PixelImage image;
  std::vector<PicturePart> parts;
};

// The kept tiles side by side in rows (with their frames) in one image about as wide as it
// is tall: what a picture that is mostly empty boxes needs to keep of itself.
PictureParts GatherTiles(PictureTiles tiles);

}  // namespace engine
