/*
 * Packs an image's alpha channel into rows of 64-bit words, turned over so that row 0 is the
 * picture's bottom one.
 */
#include "worldmap/shape_mask.h"

namespace quillmap {

ShapeMask ShapeMask::FromImage(const engine::PixelImage& image) {
  ShapeMask mask;
  if (image.Empty() || image.width <= 0 || image.height <= 0) return mask;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t height = static_cast<std::size_t>(image.height);
  // Keeps the alpha reads below inside the buffer.
  if (image.rgba.size() != width * height * 4) return mask;
  mask.width_ = image.width;
  mask.height_ = image.height;
  // Rounded up, since each row starts on a new word: 65 pixels take two.
  mask.wordsPerRow_ = (width + 63) / 64;
  mask.bits_.assign(mask.wordsPerRow_ * height, 0);
  for (std::size_t row = 0; row < height; ++row) {
    const std::uint8_t* alpha = image.rgba.data() + row * width * 4 + 3;
    // Files keep rows from the top; the mask counts them from the bottom.
    std::uint64_t* bits = mask.bits_.data() + (height - 1 - row) * mask.wordsPerRow_;
    for (std::size_t x = 0; x < width; ++x) {
      if (alpha[x * 4] != 0) bits[x / 64] |= std::uint64_t{1} << (x % 64);
    }
  }
  return mask;
}

}  // namespace quillmap
