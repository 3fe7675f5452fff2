#include "engine/sdl/sdl_image_codec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <limits>

namespace engine::sdl {
namespace {

// R, G, B, A bytes in memory on any machine: the byte order PixelImage keeps.
constexpr Uint32 kRgbaBytes = SDL_PIXELFORMAT_RGBA32;

bool CopySurfaceRows(SDL_Surface* surface, PixelImage& out) {
  const int rowBytes = surface->w * 4;
  out.width = surface->w;
  out.height = surface->h;
  out.rgba.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(surface->h));
  if (SDL_LockSurface(surface) != 0) return false;
  const auto* source = static_cast<const std::uint8_t*>(surface->pixels);
  for (int row = 0; row < surface->h; ++row) {
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                source + static_cast<std::ptrdiff_t>(row) * surface->pitch, rowBytes);
  }
  SDL_UnlockSurface(surface);
  return true;
}

}  // namespace

bool SdlImageCodec::Decode(const std::vector<std::uint8_t>& bytes, PixelImage& out,
                           std::string& error) {
  if (bytes.empty()) {
    error = "empty image file";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "image file too large";
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* decoded = IMG_Load_RW(stream, 1);
  if (decoded == nullptr) {
    error = std::string("cannot decode image: ") + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, kRgbaBytes, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    error = std::string("cannot convert image: ") + SDL_GetError();
    return false;
  }
  const bool copied = CopySurfaceRows(rgba, out);
  SDL_FreeSurface(rgba);
  if (!copied) error = "cannot read image pixels";
  return copied;
}

bool SdlImageCodec::EncodePng(const PixelImage& image, std::vector<std::uint8_t>& out,
                              std::string& error) {
  if (image.Empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "image has no pixels or the wrong number of bytes";
    return false;
  }
  // The surface only borrows the pixels; SDL_image reads them while writing.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, kRgbaBytes);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // Grows as SDL_image writes; a dynamic RWops keeps us off the file system.
  std::vector<std::uint8_t> buffer;
  SDL_RWops* sink = SDL_AllocRW();
  if (sink == nullptr) {
    SDL_FreeSurface(surface);
    error = SDL_GetError();
    return false;
  }
  sink->hidden.unknown.data1 = &buffer;
  sink->size = [](SDL_RWops* rw) -> Sint64 {
    return static_cast<Sint64>(
        static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
  };
  sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(
        static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
  };
  sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    auto* target = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    target->insert(target->end(), begin, begin + size * count);
    return count;
  };
  sink->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  const int result = IMG_SavePNG_RW(surface, sink, 1);
  SDL_FreeSurface(surface);
  if (result != 0) {
    error = std::string("cannot encode PNG: ") + IMG_GetError();
    return false;
  }
  out = std::move(buffer);
  return true;
}

}  // namespace engine::sdl
