#pragma once
// The names written on the world map. Seen from afar the map names its zones; zoomed in far
// enough, every nation whose name has room shows it, localised, over the nation:
//
//   - names keep one size on the screen whatever the zoom (nationPixels and zonePixels tall,
//     never under kMinimumPixels), so they stay legible on any phone;
//   - zone names show while a map unit covers less than zoneViewPixelsPerUnit pixels, nation
//     names from there on; a nation's name shows once it fits within the nation, and from
//     tinyNamePixelsPerUnit on wherever it finds room;
//   - no two names overlap: smaller nations are placed first (the big ones around them are
//     easy to tell apart), a name that would touch one already placed stays hidden.
//
// The names are placed again only when the map's scale on the screen changes (a zoom or a new
// window shape); a scroll moves them with the map and a resting map changes nothing, so the
// names cost nothing at rest.

#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"

namespace engine {
class GameObject;
}

namespace ui {
class UIAtlas;
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class Nation;
class WorldMapManager;
class ZoneObject;

class NationNameLabels : public engine::Component {
 public:
  static constexpr float kMinimumPixels = 11;
  static constexpr int kFontSize = 24;

  // Scene.
  engine::Ref<WorldMapManager> worldMap;        // its nations and its camera
  engine::Ref<engine::GameObject> labelParent;  // in the map's panel, at the map's origin
  std::shared_ptr<ui::UIAtlas> atlas;           // for the backs behind the nation names
  std::string backSprite = "ui_text_back";
  engine::Color textColor = engine::Color::FromHex("FBF4E4");
  engine::Color backColor{0.08f, 0.1f, 0.16f, 0.55f};
  int textDepth = 14;
  float nationPixels = 15;
  float zonePixels = 20;
  float zoneViewPixelsPerUnit = 0.55f;
  float tinyNamePixelsPerUnit = 0.95f;

  // One nation's name: where it stands on the map (the middle of the nation's opaque pixels)
  // and how big the nation is (the side of a square of its area), in map units.
  struct NationName {
    engine::Ref<Nation> nation;
    engine::Ref<engine::GameObject> holder;
    engine::Ref<ui::UILabel> label;
    engine::Ref<ui::UISprite> back;
    engine::Vector2 anchor;
    float side = 0;
    engine::Vector2 printed;  // the text's size at scale 1, in the label's units
  };

  const std::vector<NationName>& names() const { return names_; }
  bool IsNameShown(const std::string& nationName) const;
  bool AreZoneNamesShown() const { return zonesShown_; }
  // How many screen pixels one map unit covers now.
  float PixelsPerMapUnit() const;
  // How many times the names were placed (they are placed only when the map's scale changes).
  int layoutCount() const { return layoutCount_; }
  // The screen rectangle (left, bottom, right, top) of a shown name or zone label.
  struct ScreenRect {
    float left, bottom, right, top;
    bool Overlaps(const ScreenRect& other) const {
      return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
  };
  std::vector<ScreenRect> ShownRects() const;

  void LateUpdate() override;

 private:
  void BuildNames();
  void Place(float pixelsPerUnit);
  void PlaceZones(float pixelsPerUnit);
  void PlaceNations(float pixelsPerUnit);
  ScreenRect RectOnScreen(const engine::GameObject& holder, engine::Vector2 halfSize) const;

  std::vector<NationName> names_;
  struct ZoneName {
    engine::Ref<ZoneObject> zone;
    engine::Vector2 printed;  // the label's text at scale 1
  };
  std::vector<ZoneName> zones_;
  bool built_ = false;
  bool zonesShown_ = true;
  float placedAt_ = -1;
  int layoutCount_ = 0;
};

}  // namespace quillmap
