#pragma once
// A texture and the table of named sprites packed into it. Atlases are read from
// assets/Atlas/<Name>.json beside <Name>.png:
//   { "image": "<Name>.png", "width": W, "height": H,
//     "sprites": { "<name>": { "x": 0, "y": 0, "w": 70, "h": 70, "border": [l, b, r, t] } } }

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/texture2d.h"
#include "ui/ui_sprite_data.h"

namespace ui {

class UIAtlas {
 public:
  UIAtlas() = default;
  UIAtlas(std::string name, std::shared_ptr<engine::Texture2D> texture);

  // Loads "Atlas/<name>" through the engine's resources. nullptr (and a log line) on failure.
  static std::shared_ptr<UIAtlas> Load(const std::string& name);
  // Starts decoding the image of "Atlas/<name>" on a thread (Resources::PrefetchTexture), so
  // that a Load later finds its pixels ready. Nothing when the sprite table is missing.
  static void PrefetchImage(const std::string& name);
  // Builds an atlas from a sprite table and its texture (which may be null in tests).
  static std::shared_ptr<UIAtlas> FromJson(const std::string& name, const std::string& json,
                                           std::shared_ptr<engine::Texture2D> texture,
                                           std::string& error);
  // A small atlas made in code: "white" (plain), "panel" (a rounded rectangle with 10-pixel
  // borders for slicing) and "circle". Used wherever the art isn't there yet.
  static std::shared_ptr<UIAtlas> CreateBuiltin();

  const std::string& name() const { return mName; }
  const std::shared_ptr<engine::Texture2D>& texture() const { return mTexture; }
  void SetTexture(std::shared_ptr<engine::Texture2D> texture) { mTexture = std::move(texture); }
  // Pixel size of the image the sprite rectangles refer to.
  int textureWidth() const;
  int textureHeight() const;
  float pixelSize = 1;

  void AddSprite(const UISpriteData& sprite);
  // nullptr when the atlas has no sprite of that name.
  const UISpriteData* GetSprite(const std::string& spriteName) const;
  std::vector<std::string> GetListOfSprites() const;

  // Says once per name that a widget asked for a sprite this atlas doesn't have.
  void ReportMissingSprite(const std::string& spriteName);

 private:
  std::string mName;
  std::shared_ptr<engine::Texture2D> mTexture;
  int mWidth = 0;
  int mHeight = 0;
  std::map<std::string, UISpriteData> mSprites;
  std::set<std::string> mReportedMissing;
};

}  // namespace ui
