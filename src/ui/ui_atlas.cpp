/*
 * Turns a JSON sprite table and an image into a named set of sprite rectangles. Load reads the
 * table, has FromJson check and fill the atlas without a texture, and attaches the image last, so
 * a broken table costs no image load. PrefetchImage works out the same image path ahead of time to
 * let that later load find it ready. FromJson reports problems through its error string and a null
 * result, which Load turns into a log line. CreateBuiltin bypasses files and draws three simple
 * shapes into a texture in code.
 */
#include "ui/ui_atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"

namespace ui {

UIAtlas::UIAtlas(std::string name, std::shared_ptr<engine::Texture2D> texture)
    : mName(std::move(name)), mTexture(std::move(texture)) {}

// The real image wins over the size stated in the table, which serves only while there is no
// texture.
int UIAtlas::textureWidth() const {
  return mTexture ? mTexture->width() : mWidth;
}
int UIAtlas::textureHeight() const {
  return mTexture ? mTexture->height() : mHeight;
}

// A sprite of the same name is overwritten in place. Map nodes don't move, so pointers handed out
// by GetSprite stay valid and show the new data.
void UIAtlas::AddSprite(const UISpriteData& sprite) {
  mSprites[sprite.name] = sprite;
}

const UISpriteData* UIAtlas::GetSprite(const std::string& spriteName) const {
  auto found = mSprites.find(spriteName);
  return found != mSprites.end() ? &found->second : nullptr;
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
  std::vector<std::string> names;
  names.reserve(mSprites.size());
  for (const auto& [name, sprite] : mSprites) names.push_back(name);
  return names;
}

void UIAtlas::ReportMissingSprite(const std::string& spriteName) {
  // The insert fails for a name already in the set, which keeps a widget that asks every frame
  // from flooding the log.
  if (!mReportedMissing.insert(spriteName).second) return;
  engine::Log::Error("UIAtlas: \"" + mName + "\" has no sprite \"" + spriteName + "\"");
}

namespace {

// Atlas images are at most 4096 a side; a number far beyond that is no sprite's, and kept
// this small the sums of positions and sizes never overflow.
constexpr double kLargestAtlasNumber = 1 << 20;

// A whole number of pixels from a JSON number, range-checked before it is converted; a
// fraction is cut off as before. False for anything else.
bool PixelNumber(const nlohmann::json& value, int& number) {
  // Unsigned has to be tested first: the library's is_number_integer is true for unsigned values
  // too, and one above the signed 64-bit range would turn negative when read as int64.
  if (value.is_number_unsigned()) {
    const std::uint64_t whole = value.get<std::uint64_t>();
    if (whole > static_cast<std::uint64_t>(kLargestAtlasNumber)) return false;
    number = static_cast<int>(whole);
    return true;
  }
  if (value.is_number_integer()) {
    const std::int64_t whole = value.get<std::int64_t>();
    if (whole < -kLargestAtlasNumber || whole > kLargestAtlasNumber) return false;
    number = static_cast<int>(whole);
    return true;
  }
  if (!value.is_number_float()) return false;
  const double real = value.get<double>();
  // NaN passes both range comparisons, so finiteness is asked separately; converting a value that
  // int can't hold is undefined. After this check 12.9 becomes 12.
  if (!std::isfinite(real) || real < -kLargestAtlasNumber || real > kLargestAtlasNumber) return false;
  number = static_cast<int>(real);
  return true;
}

// Throws when the member is missing or unusable; FromJson catches it and adds the sprite's name to
// the message.
int PixelMember(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) throw std::runtime_error(std::string("no \"") + key + "\"");
  int number = 0;
  if (!PixelNumber(*found, number)) throw std::runtime_error(std::string("\"") + key + "\" is not a pixel number");
  return number;
}

// Gives 0 for a missing or unusable member, which FromJson treats as "no size stated".
int OptionalPixelMember(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  int number = 0;
  if (found != object.end() && !PixelNumber(*found, number)) return 0;
  return number;
}

}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::FromJson(const std::string& name, const std::string& json,
                                           std::shared_ptr<engine::Texture2D> texture,
                                           std::string& error) {
  // With exceptions switched off, malformed text comes back as a discarded value instead of a
  // throw.
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto atlas = std::make_shared<UIAtlas>(name, std::move(texture));
  atlas->mWidth = OptionalPixelMember(root, "width");
  atlas->mHeight = OptionalPixelMember(root, "height");
  auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_object()) {
    error = "no \"sprites\" table";
    return nullptr;
  }
  for (auto& [spriteName, entry] : sprites->items()) {
    if (!entry.is_object()) {
      error = "sprite \"" + spriteName + "\" is not an object";
      return nullptr;
    }
    UISpriteData sprite;
    sprite.name = spriteName;
    // Gathers the failures of all members into one error that names the sprite. A single bad
    // sprite rejects the whole atlas.
    try {
      sprite.x = PixelMember(entry, "x");
      sprite.y = PixelMember(entry, "y");
      sprite.width = PixelMember(entry, "w");
      sprite.height = PixelMember(entry, "h");
      if (auto border = entry.find("border"); border != entry.end()) {
        if (!border->is_array() || border->size() != 4) throw std::runtime_error("border needs four numbers");
        std::vector<int> values(4);
        for (std::size_t i = 0; i < 4; ++i) {
          if (!PixelNumber((*border)[i], values[i])) throw std::runtime_error("border needs four pixel numbers");
        }
        // The file's order is left, bottom, right, top: [4, 6, 5, 8] gives left 4, bottom 6, right
        // 5 and top 8.
        sprite.borderLeft = values[0];
        sprite.borderBottom = values[1];
        sprite.borderRight = values[2];
        sprite.borderTop = values[3];
      }
    } catch (const std::exception& e) {
      error = "sprite \"" + spriteName + "\": " + e.what();
      return nullptr;
    }
    if (sprite.width < 0 || sprite.height < 0) {
      error = "sprite \"" + spriteName + "\" has a negative size";
      return nullptr;
    }
    atlas->AddSprite(sprite);
  }
  // Compared only when a texture was passed in and the table states a width.
  if (atlas->mTexture && atlas->mWidth > 0 &&
      (atlas->mTexture->width() != atlas->mWidth || atlas->mTexture->height() != atlas->mHeight)) {
    engine::Log::Warning("UIAtlas: \"" + name +
                         "\" image size differs from its table; the image's is used");
  }
  return atlas;
}

namespace {

// The image a sprite table names ("image"), its atlas's own name by default.
std::string ImageFileName(const std::string& name, const std::string& json) {
  // Malformed text is no object either, so it falls through to the default name.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_object()) {
    const auto named = root.find("image");
    if (named != root.end() && named->is_string()) return named->get<std::string>();
  }
  return name + ".png";
}

// Resource paths carry no extension: "Hud.png" becomes "Atlas/Hud". Only the last extension goes,
// and generic_string keeps forward slashes on every platform. PrefetchImage and Load must both
// build the path here, or the prefetched image would not be the one loaded.
std::string ImageResourcePath(const std::string& image) {
  return "Atlas/" + std::filesystem::path(image).replace_extension().generic_string();
}

}  // namespace

void UIAtlas::PrefetchImage(const std::string& name) {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return;
  const std::optional<std::string> json = running->resources().TryLoadText("Atlas/" + name);
  if (!json) return;  // Load says so
  running->resources().PrefetchTexture(ImageResourcePath(ImageFileName(name, *json)));
}

std::shared_ptr<UIAtlas> UIAtlas::Load(const std::string& name) {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) {
    engine::Log::Error("UIAtlas: no engine to load \"" + name + "\" from");
    return nullptr;
  }
  engine::Resources& resources = running->resources();
  std::optional<std::string> json = resources.TryLoadText("Atlas/" + name);
  if (!json) {
    engine::Log::Error("UIAtlas: no sprite table Atlas/" + name + ".json");
    return nullptr;
  }
  std::string error;
  // No texture yet: the table is checked before the image is touched.
  auto atlas = FromJson(name, *json, nullptr, error);
  if (!atlas) {
    engine::Log::Error("UIAtlas: Atlas/" + name + ".json: " + error);
    return nullptr;
  }
  const std::string image = ImageFileName(name, *json);
  auto texture = resources.LoadTexture(ImageResourcePath(image));
  if (!texture) {
    engine::Log::Error("UIAtlas: \"" + name + "\" has no image Atlas/" + image);
    return nullptr;
  }
  texture->name = name;
  // An atlas is only ever drawn: its pixels go once the renderer has its copy (and are read
  // from the file again should a later engine draw this atlas).
  texture->MarkNoLongerReadable();
  atlas->SetTexture(std::move(texture));
  return atlas;
}

namespace {

// Coverage of a pixel by a shape given its signed distance (negative inside).
float Coverage(float distance) {
  // Spreads the edge over one pixel: a distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or
  // more gives 0.
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Measures from the nearest point of the box shrunk by radius, then takes radius off, which rounds
// the corners. For the 32x32 panel with radius 8, the corner pixel's centre (0.5, 0.5) is about
// 10.6 from (8, 8), so 2.6 outside, while (16.5, 0.5) is 7.5 from (16.5, 8), so 0.5 inside and
// fully covered. The radius must not exceed half of either side, as clamp needs its lower bound
// not above its upper one.
float RoundedBoxDistance(float px, float py, float left, float bottom, float right, float top,
                         float radius) {
  float cx = std::clamp(px, left + radius, right - radius);
  float cy = std::clamp(py, bottom + radius, top - radius);
  return std::hypot(px - cx, py - cy) - radius;
}

}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::CreateBuiltin() {
  constexpr int kWidth = 128;
  constexpr int kHeight = 64;
  engine::PixelImage image;
  image.width = kWidth;
  image.height = kHeight;
  image.rgba.assign(static_cast<size_t>(kWidth * kHeight * 4), 0);
  // Writes white and puts the shape in alpha alone, so edge pixels keep a white colour instead of
  // darkening. Pixel (16, 0) starts at byte 64.
  auto put = [&](int x, int y, float alpha) {
    size_t at = static_cast<size_t>((y * kWidth + x) * 4);
    image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = 255;
    image.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
  };
  // "white": a 16x16 block drawn from its inner 12x12, so filtering never reaches the edge.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) put(x, y, 1);
  // "panel": a 32x32 rounded rectangle (radius 8) at (16, 0), sliced by 10-pixel borders.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      put(16 + x, y, Coverage(RoundedBoxDistance(x + 0.5f, y + 0.5f, 0, 0, 32, 32, 8)));
  // "circle": a 64x64 disc at (64, 0), large enough to stay round when drawn big.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      put(64 + x, y, Coverage(std::hypot(x + 0.5f - 32, y + 0.5f - 32) - 31.5f));
  auto texture = engine::Texture2D::FromImage(std::move(image));
  texture->name = "Builtin";
  auto atlas = std::make_shared<UIAtlas>("Builtin", texture);
  atlas->AddSprite({"white", 2, 2, 12, 12, 0, 0, 0, 0});
  // The 10-pixel borders are wider than the radius of 8, so the rounded corners lie wholly inside
  // the corner pieces.
  atlas->AddSprite({"panel", 16, 0, 32, 32, 10, 10, 10, 10});
  atlas->AddSprite({"circle", 64, 0, 64, 64, 0, 0, 0, 0});
  return atlas;
}

}  // namespace ui
