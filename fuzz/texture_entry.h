#pragma once
// One texture file through Resources::LoadTexture with the SDL image codec, the call the game
// makes for every atlas and world texture: written into a resources folder of its own, loaded
// by name, decoded, and the cache cleared again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_image_codec.h"
#include "fuzz_check.h"

namespace quillmap::fuzz {

// A folder per process, removed when the process ends normally.
class TextureFolder {
 public:
  TextureFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("quillmap-fuzz-texture-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TextureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline int TextureEntry(const std::uint8_t* data, std::size_t size) {
  static TextureFolder folder;
  static engine::sdl::SdlImageCodec codec;
  static engine::Resources resources(folder.path().string(), &codec);
  engine::Log::Capture quiet;
  {
    std::ofstream file(folder.path() / "Fuzz.png", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    QUILLMAP_FUZZ_CHECK(file.good());
  }
  std::shared_ptr<engine::Texture2D> texture = resources.LoadTexture("Fuzz");
  if (texture) {
    QUILLMAP_FUZZ_CHECK(texture->width() > 0 && texture->height() > 0);
    QUILLMAP_FUZZ_CHECK(texture->width() <= static_cast<int>(engine::sdl::SdlImageCodec::kMaxSide));
    QUILLMAP_FUZZ_CHECK(texture->height() <=
                        static_cast<int>(engine::sdl::SdlImageCodec::kMaxSide));
  }
  texture.reset();
  resources.ClearCache();
  return 0;
}

}  // namespace quillmap::fuzz
