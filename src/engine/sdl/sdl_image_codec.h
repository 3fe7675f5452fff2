#pragma once
// PNG/JPEG decoding and PNG encoding through SDL_image. Works without a window or SDL_Init,
// so tests running on the null platform can borrow it for real image files.

#include "engine/platform.h"

namespace engine::sdl {

class SdlImageCodec final : public ImageCodec {
 public:
  bool Decode(const std::vector<std::uint8_t>& bytes, PixelImage& out, std::string& error) override;
  bool EncodePng(const PixelImage& image, std::vector<std::uint8_t>& out,
                 std::string& error) override;
};

}  // namespace engine::sdl
