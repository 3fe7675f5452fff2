#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace engine {
namespace {

const std::vector<std::string> kTextExtensions{".txt", ".csv", ".json", ".bytes", ".xml"};
const std::vector<std::string> kTextureExtensions{".png", ".jpg", ".jpeg"};
const std::vector<std::string> kAudioExtensions{".wav", ".ogg", ".mp3"};
const std::vector<std::string> kAnyExtension{".bytes", ".txt", ".csv", ".json", ".png", ".jpg", ".jpeg",
                                             ".wav", ".ogg", ".mp3"};

// An empty file is a success with empty out; false means that it could not be opened or read.
bool ReadFile(const std::string& file, std::vector<std::uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Texts and images we ship are far below the limit; a file above it is a wrong or hostile
// one, and reading it whole would only waste memory.
bool WithinSizeLimit(const std::string& file, const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return true;  // the read that follows reports the real trouble
  // The limit itself still passes: 4 * 1024 * 1024 = 4194304 bytes load, one byte more is refused.
  if (size <= Resources::kMaxFileBytes) return true;
  Log::Error("Resources: refused '{}': {} bytes, more than the {} a resource may hold", path, size,
             Resources::kMaxFileBytes);
  return false;
}

}  // namespace

// The codec is kept as a plain pointer and not owned, so it must outlive its use here; with null,
// only textures fail to load. The caches are emptied because their keys are relative to the old
// folder.
void Resources::Configure(std::string assetsPath, ImageCodec* codec) {
  assetsPath_ = std::move(assetsPath);
  codec_ = codec;
  ClearCache();
}

// Judges the spelling alone and never touches the disk; links are dealt with in Resolve. ".." is
// compared with whole path parts, so "a/../b" is refused although it would stay inside, while
// "a..b" passes.
bool Resources::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::string Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
  if (!IsSafeRelativePath(path)) return "";
  std::error_code error;
  std::filesystem::path root(assetsPath_);
  std::filesystem::path base = root / path;
  auto usable = [&](const std::filesystem::path& candidate) {
    if (!std::filesystem::is_regular_file(candidate, error)) return false;
    // A link inside the assets that points out of them is not followed.
    auto canonicalRoot = std::filesystem::weakly_canonical(root, error);
    auto canonicalFile = std::filesystem::weakly_canonical(candidate, error);
    // With the root /g/assets, a file /g/save/x.txt gives ../save/x.txt, and the leading ".."
    // shows that it lies outside.
    auto rel = canonicalFile.lexically_relative(canonicalRoot);
    return !rel.empty() && *rel.begin() != "..";
  };
  for (const std::string& extension : extensions) {
    std::filesystem::path candidate = base;
    // += adds to the file name without a separator and replaces nothing: "map.v2" becomes
    // "map.v2.txt".
    candidate += extension;
    if (usable(candidate)) return candidate.string();
  }
  // Tried last, so for "a.png" a file "a.png.png" would win over "a.png" itself.
  if (base.has_extension() && usable(base)) return base.string();
  return "";
}

bool Resources::Exists(const std::string& path) const { return !Resolve(path, kAnyExtension).empty(); }

// Only successes are cached, so a file that appears later is still found. An empty file gives an
// empty string, not nullopt.
std::optional<std::string> Resources::TryLoadText(const std::string& path) {
  auto cached = texts_.find(path);
  if (cached != texts_.end()) return cached->second;
  std::string file = Resolve(path, kTextExtensions);
  if (file.empty() || !WithinSizeLimit(file, path)) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(file, bytes)) return std::nullopt;
  std::string text(bytes.begin(), bytes.end());
  texts_[path] = text;
  return text;
}

std::string Resources::LoadText(const std::string& path) {
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: refused '{}' (outside the assets folder)", path);
    return "";
  }
  auto text = TryLoadText(path);
  if (!text) {
    Log::Warning("Resources: no text resource '{}'", path);
    return "";
  }
  return *text;
}

// Not cached: each call reads the disk again, and the caller owns the result.
std::vector<std::uint8_t> Resources::LoadBytes(const std::string& path) {
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: refused '{}' (outside the assets folder)", path);
    return {};
  }
  std::string file = Resolve(path, kAnyExtension);
  std::vector<std::uint8_t> bytes;
  if (file.empty() || !ReadFile(file, bytes)) {
    Log::Warning("Resources: no resource '{}'", path);
    return {};
  }
  return bytes;
}

bool Resources::ReadTextureFile(const std::string& path, std::vector<std::uint8_t>& bytes) const {
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: refused '{}' (outside the assets folder)", path);
    return false;
  }
  std::string file = Resolve(path, kTextureExtensions);
  if (!file.empty() && !WithinSizeLimit(file, path)) return false;
  if (file.empty() || !ReadFile(file, bytes)) {
    Log::Warning("Resources: no texture '{}'", path);
    return false;
  }
  return true;
}

bool Resources::DecodeTextureBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                   PixelImage& out) const {
  if (!codec_) {
    Log::Error("Resources: no image decoder for '{}'", path);
    return false;
  }
  PixelImage image;
  std::string error;
  if (!codec_->Decode(bytes, image, error) || image.Empty()) {
    Log::Error("Resources: cannot decode texture '{}': {}", path, error);
    return false;
  }
  out = std::move(image);
  return true;
}

bool Resources::DecodeTexture(const std::string& path, PixelImage& out) const {
  std::vector<std::uint8_t> bytes;
  return ReadTextureFile(path, bytes) && DecodeTextureBytes(path, bytes, out);
}

void Resources::PrefetchTexture(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: a decode "ahead" would never run, and the load that
  // waits for it would wait for good. The picture is decoded when it is first loaded.
  (void)path;
  return;
#endif
  if (prefetched_.count(path) != 0) return;
  if (auto cached = textures_.find(path); cached != textures_.end() && !cached->second.expired()) return;
  std::vector<std::uint8_t> bytes;
  if (!ReadTextureFile(path, bytes) || !codec_) return;  // LoadTexture will say why
  // The thread only decodes (the codecs decode on several threads at once for the map);
  // what it has to say is said on this thread, by LoadTexture, if it failed.
  ImageCodec* codec = codec_;
  prefetched_[path] = std::async(std::launch::async, [codec, bytes = std::move(bytes)] {
    PixelImage image;
    std::string error;
    if (!codec->Decode(bytes, image, error)) image = PixelImage{};
    return image;
  });
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& path) {
  auto cached = textures_.find(path);
  if (cached != textures_.end()) {
    if (auto alive = cached->second.lock()) return alive;
  }
  PixelImage image;
  if (auto ahead = prefetched_.find(path); ahead != prefetched_.end()) {
    image = ahead->second.get();
    prefetched_.erase(ahead);
  }
  // A decode ahead that failed is tried again here, where its error is logged.
  if (image.Empty() && !DecodeTexture(path, image)) return nullptr;
  auto texture = std::make_shared<Texture2D>(std::move(image));
  texture->name = std::filesystem::path(path).filename().string();
  // Read through whichever engine runs when it is needed: this one may be gone by then.
  texture->SetPixelSource([path](PixelImage& out) {
    Engine* running = Engine::Current();
    return running != nullptr && running->resources().DecodeTexture(path, out);
  });
  textures_[path] = texture;
  textureHold_[path] = texture;
  return texture;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: refused '{}' (outside the assets folder)", path);
    return nullptr;
  }
  auto cached = clips_.find(path);
  if (cached != clips_.end()) return cached->second;
  std::string file = Resolve(path, kAudioExtensions);
  std::vector<std::uint8_t> bytes;
  if (file.empty() || !ReadFile(file, bytes)) {
    Log::Warning("Resources: no sound '{}'", path);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::filesystem::path(path).filename().string(), std::move(bytes));
  // Held by a shared pointer, so a clip stays cached until ClearCache; UnloadUnusedAssets leaves
  // it alone.
  clips_[path] = clip;
  return clip;
}

void Resources::UnloadUnusedAssets() {
  // Textures nobody else holds go; the weak entries of live ones stay for reuse.
  for (auto it = textureHold_.begin(); it != textureHold_.end();) {
    // A count of 1 is the hold's own reference. erase returns the next entry, which keeps the loop
    // going after a removal.
    it = it->second.use_count() <= 1 ? textureHold_.erase(it) : std::next(it);
  }
  texts_.clear();
}

void Resources::ClearCache() {
  prefetched_.clear();  // waits for decodes still under way
  texts_.clear();
  textures_.clear();
  textureHold_.clear();
  clips_.clear();
}

}  // namespace engine
