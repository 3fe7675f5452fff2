#include "engine/sdl/sdl_image_codec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#if QUILLMAP_DECODE_WITH_LIBPNG
#include <png.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

namespace engine::sdl {
namespace {

// R, G, B, A bytes in memory on any machine: the byte order PixelImage keeps.
constexpr Uint32 kRgbaBytes = SDL_PIXELFORMAT_RGBA32;

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t ReadBigEndian32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         std::uint32_t{at[3]};
}

// Only PNG is decoded, and its size is read from the header before any pixel is: a file that
// claims a huge image must not make the decoder reserve memory for it.
bool CheckPngHeader(const std::vector<std::uint8_t>& bytes, std::string& error) {
  // Signature, then the IHDR chunk: length (13), type, width, height.
  constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;
  if (bytes.size() < kPngSignature.size() ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    error = "not a PNG file";
    return false;
  }
  if (bytes.size() < kHeaderBytes || ReadBigEndian32(&bytes[8]) != 13 ||
      std::memcmp(&bytes[12], "IHDR", 4) != 0) {
    error = "PNG file without an image header";
    return false;
  }
  const std::uint32_t width = ReadBigEndian32(&bytes[16]);
  const std::uint32_t height = ReadBigEndian32(&bytes[20]);
  if (width == 0 || height == 0) {
    error = "PNG image without pixels";
    return false;
  }
  if (width > SdlImageCodec::kMaxSide || height > SdlImageCodec::kMaxSide) {
    error = "PNG image of " + std::to_string(width) + " x " + std::to_string(height) +
            " is larger than " + std::to_string(SdlImageCodec::kMaxSide) + " x " +
            std::to_string(SdlImageCodec::kMaxSide);
    return false;
  }
  return true;
}

// Every chunk up to IEND must lie inside the file. libpng trusts a chunk's stated length and
// keeps asking for the missing bytes of one that runs past the end: a few hundred bytes
// claiming a chunk of hundreds of megabytes took seconds to be refused.
bool CheckPngChunks(const std::vector<std::uint8_t>& bytes, std::string& error) {
  constexpr std::size_t kChunkFrame = 4 + 4 + 4;  // length, type, checksum
  std::size_t at = kPngSignature.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < kChunkFrame) break;  // too short for one more chunk
    const std::size_t length = ReadBigEndian32(&bytes[at]);
    if (length > bytes.size() - at - kChunkFrame) {
      error = "PNG chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
    at += kChunkFrame + length;
  }
  error = "PNG file ends before its last chunk";
  return false;
}

#if QUILLMAP_DECODE_WITH_LIBPNG
// Straight into the image's own bytes with libpng (which SDL_image decodes PNG with too): one
// buffer of pixels touched per picture, where a decoded surface converted to RGBA and then
// copied out touched three. The map decodes tens of millions of pixels at start-up, on every
// core at once.
bool DecodePngRgba(const std::vector<std::uint8_t>& bytes, PixelImage& out, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    error = std::string("cannot decode image: ") + png.message;
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  PixelImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    error = std::string("cannot decode image: ") + png.message;
    png_image_free(&png);
    return false;
  }
  out = std::move(image);
  return true;
}

#else
// Through SDL_image (where there is no libpng of our own to link, the browser build): decoded,
// converted to RGBA and copied out row by row.
bool DecodePngRgba(const std::vector<std::uint8_t>& bytes, PixelImage& out, std::string& error) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, "PNG");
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
  const int rowBytes = rgba->w * 4;
  PixelImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rgba->h));
  if (SDL_LockSurface(rgba) != 0) {
    SDL_FreeSurface(rgba);
    error = "cannot read image pixels";
    return false;
  }
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int row = 0; row < rgba->h; ++row) {
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                source + static_cast<std::ptrdiff_t>(row) * rgba->pitch, rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out = std::move(image);
  return true;
}
#endif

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
  if (!CheckPngHeader(bytes, error) || !CheckPngChunks(bytes, error)) return false;
  return DecodePngRgba(bytes, out, error);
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
