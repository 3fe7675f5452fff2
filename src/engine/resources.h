#pragma once
// The game's resources under the assets folder, by path without extension
// ("CSV/World/ZoneData"). Each kind tries its extensions in order (.txt .csv .json for text;
// .png .jpg for textures; .wav .ogg for sounds; everything for bytes). Results are cached.
// Missing files give empty/nullptr and one log line; paths that would leave the assets folder
// (absolute paths, "..") are refused, and so are text and texture files over kMaxFileBytes.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/texture2d.h"

namespace engine {

class ImageCodec;

class Resources {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

  Resources() = default;
  Resources(std::string assetsPath, ImageCodec* codec) { Configure(std::move(assetsPath), codec); }
  void Configure(std::string assetsPath, ImageCodec* codec);
  const std::string& assetsPath() const { return assetsPath_; }

  std::string LoadText(const std::string& path);
  std::vector<std::uint8_t> LoadBytes(const std::string& path);
  // The texture is cached, and can read its file again should its pixels be let go
  // (Texture2D::MarkNoLongerReadable) and a later engine's renderer draw it.
  std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
  // Starts decoding a texture on a thread of its own, so that the LoadTexture which will
  // want it later (a popup's atlas) finds its pixels ready instead of stopping a frame to
  // decode them. The file is read here; LoadTexture waits for a decode still under way.
  // Nothing happens for a texture already loaded or on its way.
  void PrefetchTexture(const std::string& path);
  // Reads and decodes a texture file without caching; false (logged) when it cannot.
  bool DecodeTexture(const std::string& path, PixelImage& out) const;
  std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
  // Without logging: does the resource exist (any of the extensions)?
  bool Exists(const std::string& path) const;
  // nullopt when missing (for callers that must tell "empty" from "absent").
  std::optional<std::string> TryLoadText(const std::string& path);

  // The file a path resolves to, or "" when it is missing or refused. extensions are tried in
  // order; a path that already names an existing file is taken as it stands.
  std::string Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
  // True when the path stays inside the assets folder.
  static bool IsSafeRelativePath(const std::string& path);

  void UnloadUnusedAssets();
  void ClearCache();

 private:
  bool ReadTextureFile(const std::string& path, std::vector<std::uint8_t>& bytes) const;
  bool DecodeTextureBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, PixelImage& out) const;

  std::string assetsPath_;
  ImageCodec* codec_ = nullptr;
  // Read but not yet decoded or not yet asked for; a decode that failed gives an empty image.
  std::map<std::string, std::future<PixelImage>> prefetched_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::weak_ptr<Texture2D>> textures_;
  std::map<std::string, std::shared_ptr<Texture2D>> textureHold_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine
