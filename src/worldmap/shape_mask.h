#pragma once
// Which pixels of a nation's shape picture are covered: one bit per pixel, so the pick can
// ask after the picture's own pixels have gone to the renderer. A pixel counts as covered
// when its alpha is above zero, as it did when the pick read the picture itself.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform.h"

namespace quillmap {

class ShapeMask {
 public:
  ShapeMask() = default;
  // From an image with rows from the top, as files and Texture2D keep them. An image whose
  // pixels do not match its size gives an empty mask.
  static ShapeMask FromImage(const engine::PixelImage& image);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return bits_.empty(); }
  // x, y a pixel of the picture, y from the bottom row; false outside the picture.
  bool IsOpaqueAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const std::size_t at = static_cast<std::size_t>(y) * wordsPerRow_ + static_cast<std::size_t>(x) / 64;
    return (bits_[at] >> (static_cast<unsigned>(x) % 64)) & 1u;
  }
  // What the mask keeps in memory.
  std::size_t byteSize() const { return bits_.size() * sizeof(std::uint64_t); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t wordsPerRow_ = 0;
  std::vector<std::uint64_t> bits_;  // rows from the bottom
};

}  // namespace quillmap
