#pragma once
// PNG decoding (with libpng, straight into the image) and encoding (through SDL_image). Works without a window or SDL_Init, so tests
// running on the null platform can borrow it for real image files. Decoding takes PNG only
// (the signature is checked first) and refuses an image wider or taller than kMaxSide before
// decoding a pixel of it.

#include "engine/platform.h"

namespace engine::sdl {

class SdlImageCodec final : public ImageCodec {
 public:
  static constexpr std::uint32_t kMaxSide = 4096;

  bool Decode(const std::vector<std::uint8_t>& bytes, PixelImage& out, std::string& error) override;
  bool EncodePng(const PixelImage& image, std::vector<std::uint8_t>& out,
                 std::string& error) override;
};

}  // namespace engine::sdl
