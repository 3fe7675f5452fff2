/*
 * Puts names on the world map's nations and zones and decides which of them show at the current
 * zoom. LateUpdate builds the nation labels once the map has nations, then lays everything out
 * again whenever the number of screen pixels per map unit changes. Far out the zone names are
 * candidates, closer in the nation names, and the two kinds are not shown together. Names are
 * scaled against the zoom to keep their size on screen. Within a kind, one that would overlap a
 * name already placed is hidden, so list order is priority.
 */
#include "worldmap/nation_name_labels.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "ui/ui_atlas.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "worldmap/nation.h"
#include "worldmap/world_map_manager.h"
#include "worldmap/zone_object.h"

namespace quillmap {
namespace {

// Room around a nation's name inside its back, in label units.
constexpr float kBackPaddingX = 10;
// Both paddings also enlarge the rectangle PlaceNations tests, so the backs keep apart and not
// just the texts.
constexpr float kBackPaddingY = 4;
// A name "fits" a nation when it is at most this much wider than the nation's own size.
constexpr float kFitSlack = 1.15f;
// The middle of a large shape is found from about this many of its pixels.
constexpr int kCentreSamples = 40000;

// A count of 0 opaque pixels means there was nothing to measure, and BuildNames gives such a
// nation no name.
struct Shape {
  engine::Vector2 centre;  // from the texture's centre, in pixels
  float opaquePixels = 0;
};

// From the nation's mask: the shape picture's own pixels are let go once the renderer has them.
Shape MeasureShape(const Nation& nation) {
  const int width = nation.ShapeWidth();
  const int height = nation.ShapeHeight();
  Shape shape;
  if (width <= 0 || height <= 0) return shape;
  // Samples a grid instead of each pixel: 800 by 800 is 640000 pixels, 16 times the target, so the
  // step is 4. A small shape would give 0 and is raised to 1. The cast to double comes before the
  // multiplication, so the product cannot overflow an int.
  const int step = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(width) * height / kCentreSamples)));
  double sumX = 0;
  double sumY = 0;
  double count = 0;
  for (int y = 0; y < height; y += step) {
    for (int x = 0; x < width; x += step) {
      if (!nation.IsOpaqueAt(x, y)) continue;
      // The half moves the sample to the middle of its pixel.
      sumX += x + 0.5;
      sumY += y + 0.5;
      count += 1;
    }
  }
  // A mask with no opaque sample returns here, before the divisions by count.
  if (count == 0) return shape;
  // The average position less half the size. In a picture 100 wide whose opaque part is columns 0
  // to 49, the average is 25 and the centre comes out at -25.
  shape.centre = {static_cast<float>(sumX / count - width / 2.0), static_cast<float>(sumY / count - height / 2.0)};
  // Each sample stands for step by step pixels: 10000 hits at step 4 make 160000.
  shape.opaquePixels = static_cast<float>(count * step * step);
  return shape;
}

// The tolerance is relative, one part in ten thousand of the larger value: at 2 pixels per unit,
// changes up to 0.0002 are ignored.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(std::abs(a), std::abs(b)); }

// Touches the object only when its state differs, so a new layout does not switch names that stay
// as they are.
void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

void SetScale(engine::GameObject* object, float scale) {
  // Comparing x is enough because x and y are set to the same value. The object must not be null
  // here, unlike in SetShown.
  engine::Transform* transform = object->transform();
  if (transform->localScale().x != scale) transform->SetLocalScale({scale, scale, 1});
}

// A rectangle in map units: centre and half size.
struct MapRect {
  engine::Vector2 centre, half;
  // Rectangles that only share an edge do not overlap: with centres 10 apart and half sizes of 5
  // and 5, 10 < 10 is false.
  bool Overlaps(const MapRect& other) const {
    return std::abs(centre.x - other.centre.x) < half.x + other.half.x &&
           std::abs(centre.y - other.centre.y) < half.y + other.half.y;
  }
};

bool TouchesAny(const MapRect& rect, const std::vector<MapRect>& placed) {
  return std::any_of(placed.begin(), placed.end(), [&](const MapRect& other) { return rect.Overlaps(other); });
}

}  // namespace

// Projects two points 100 units apart and divides their distance on screen by 100, so the parent's
// own scale is included. Returns 0 without a camera or parent, which LateUpdate takes as no layout
// yet.
float NationNameLabels::PixelsPerMapUnit() const {
  const WorldMapManager* map = worldMap.get();
  const engine::Camera* camera = map != nullptr ? map->mainCamera.get() : nullptr;
  const engine::GameObject* parent = labelParent.get();
  if (camera == nullptr || parent == nullptr) return 0;
  const engine::Transform* transform = parent->transform();
  const engine::Vector3 origin = camera->WorldToScreenPoint(transform->TransformPoint({0, 0, 0}));
  const engine::Vector3 across = camera->WorldToScreenPoint(transform->TransformPoint({100, 0, 0}));
  return std::abs(across.x - origin.x) / 100.0f;
}

void NationNameLabels::LateUpdate() {
  // BuildNames may decline while the map has no nations, so it is tried again each frame until it
  // sets built_.
  if (!built_) BuildNames();
  if (!built_) return;
  const float pixelsPerUnit = PixelsPerMapUnit();
  // Overlaps are tested in map units, so moving the map without zooming changes none of them and
  // needs no new layout.
  if (pixelsPerUnit <= 0 || Near(pixelsPerUnit, placedAt_)) return;
  Place(pixelsPerUnit);
}

void NationNameLabels::BuildNames() {
  WorldMapManager* map = worldMap.get();
  engine::GameObject* parent = labelParent.get();
  if (map == nullptr || parent == nullptr || map->nationList.empty()) return;
  // Set before the loop, so names are built once. A nation without a picture at this moment is
  // passed over and not tried again.
  built_ = true;
  for (const engine::Ref<Nation>& ref : map->nationList) {
    Nation* nation = ref.get();
    ui::UITexture* shape = nation != nullptr ? nation->NationTexture() : nullptr;
    if (shape == nullptr || !shape->mainTexture()) continue;
    const Shape measured = MeasureShape(*nation);
    if (measured.opaquePixels <= 0) continue;

    NationName name;
    name.nation = nation;
    const engine::Vector3 at = nation->transform()->localPosition();
    // The shape's pixels are drawn at the widget's size.
    const float scaleX = static_cast<float>(shape->width()) / static_cast<float>(shape->mainTexture()->width());
    const float scaleY = static_cast<float>(shape->height()) / static_cast<float>(shape->mainTexture()->height());
    // A texture 400 wide drawn at 200 has a scale of 0.5, so a centre 40 pixels to the right lies
    // 20 units to the right. The nation's local position is used directly, so labelParent must
    // share the coordinates of the nations' parent.
    name.anchor = {at.x + measured.centre.x * scaleX, at.y + measured.centre.y * scaleY};
    // The side of a square with the shape's area: 160000 pixels at half scale both ways cover
    // 40000 square units, so 200.
    name.side = std::sqrt(measured.opaquePixels * scaleX * scaleY);

    // The holder carries the scale and the on/off state, so the text and its back change together.
    engine::GameObject* holder = scene()->CreateGameObject("Name " + nation->NationName(), parent);
    holder->SetLayer(parent->layer());
    holder->transform()->SetLocalPosition({name.anchor.x, name.anchor.y, 0});
    auto* label = scene()->CreateGameObject("Label", holder)->AddComponent<ui::UILabel>();
    label->gameObject()->SetLayer(parent->layer());
    label->SetFontSize(kFontSize);
    // Lets the label grow with its text, so the size read below is that of the whole name.
    label->SetOverflowMethod(ui::UILabel::Overflow::ResizeFreely);
    label->SetAlignment(ui::UILabel::Alignment::Center);
    label->SetColor(textColor);
    label->SetDepth(textDepth);
    label->SetLocalizationKey(nation->NationName());
    // Read once, after font size and text are set, and in unscaled label units. Later layouts
    // multiply it by their scale.
    name.printed = label->printedSize();
    // A label that printed nothing gets a square of one font size, so its rectangle is never
    // empty.
    if (name.printed.y <= 0) name.printed = {static_cast<float>(kFontSize), static_cast<float>(kFontSize)};
    if (atlas) {
      auto* back = scene()->CreateGameObject("Back", holder)->AddComponent<ui::UISprite>();
      back->gameObject()->SetLayer(parent->layer());
      back->SetAtlas(atlas);
      back->SetSpriteName(backSprite);
      back->SetType(ui::UISprite::Type::Sliced);
      back->SetColor(backColor);
      back->SetDepth(textDepth - 1);
      // Rounded up so the back does not fall short of the text: a width of 55.2 with 20 of padding
      // becomes 76.
      back->SetDimensions(static_cast<int>(std::ceil(name.printed.x + 2 * kBackPaddingX)),
                          static_cast<int>(std::ceil(name.printed.y + 2 * kBackPaddingY)));
      name.back = back;
    }
    name.holder = holder;
    name.label = label;
    // Stays hidden until a layout has chosen it and given it a scale.
    holder->SetActive(false);
    names_.push_back(std::move(name));
  }
  // Smaller nations first: where two names would meet, the small nation's is the one a
  // player could not otherwise read off the map.
  std::stable_sort(names_.begin(), names_.end(), [](const NationName& a, const NationName& b) { return a.side < b.side; });
  // Inactive zones are asked for as well. The order in which they are found becomes their priority
  // in PlaceZones.
  for (ZoneObject* zone : scene()->FindObjectsOfType<ZoneObject>(true)) {
    ui::UILabel* label = zone->nameLabel.get();
    if (label != nullptr) zones_.push_back({zone, label->printedSize()});
  }
}

void NationNameLabels::Place(float pixelsPerUnit) {
  placedAt_ = pixelsPerUnit;
  ++layoutCount_;
  // Decided before the two calls below, because both read it.
  zonesShown_ = pixelsPerUnit < zoneViewPixelsPerUnit;
  PlaceZones(pixelsPerUnit);
  PlaceNations(pixelsPerUnit);
}

void NationNameLabels::PlaceZones(float pixelsPerUnit) {
  std::vector<MapRect> placed;
  for (const ZoneName& entry : zones_) {
    ZoneObject* zone = entry.zone.get();
    ui::UILabel* label = zone != nullptr ? zone->nameLabel.get() : nullptr;
    if (label == nullptr) continue;
    engine::GameObject* object = label->gameObject();
    // The close view still walks through the zones, since each name has to be switched off.
    if (!zonesShown_) {
      SetShown(object, false);
      continue;
    }
    const float fontSize = static_cast<float>(std::max(1, label->fontSize()));
    // Divides out the zoom and the font size. For 30 pixels at 0.5 pixels per unit and font size
    // 40, the scale is 30 / 20 = 1.5, and 40 * 1.5 * 0.5 is 30 pixels again.
    const float scale = std::max(zonePixels, kMinimumPixels) / (pixelsPerUnit * fontSize);
    const engine::Vector2 printed = entry.printed;
    const engine::Vector3 at = zone->transform()->localPosition() + object->transform()->localPosition();
    const MapRect rect{{at.x, at.y}, {printed.x * scale / 2, printed.y * scale / 2}};
    // Only names that are shown go into the list, so a hidden one reserves no room.
    const bool shown = !TouchesAny(rect, placed);
    if (shown) {
      placed.push_back(rect);
      SetScale(object, scale);
    }
    SetShown(object, shown);
  }
}

void NationNameLabels::PlaceNations(float pixelsPerUnit) {
  std::vector<MapRect> placed;
  const float scale = std::max(nationPixels, kMinimumPixels) / (pixelsPerUnit * static_cast<float>(kFontSize));
  // From this zoom on a name may be wider than its nation; it still must not overlap another name.
  const bool anywhere = pixelsPerUnit >= tinyNamePixelsPerUnit;
  for (NationName& name : names_) {
    engine::GameObject* holder = name.holder.get();
    if (holder == nullptr) continue;
    bool shown = false;
    // In the far view shown stays false, which hides the nation names.
    if (!zonesShown_) {
      const float width = name.printed.x * scale;
      // The width is in map units and leaves out the back's padding. A nation with a side of 100
      // takes a name up to 115 wide.
      const bool fits = width <= name.side * kFitSlack;
      // The padding is scaled too, because the back shrinks and grows with its holder.
      const MapRect rect{name.anchor,
                         {(name.printed.x / 2 + kBackPaddingX) * scale, (name.printed.y / 2 + kBackPaddingY) * scale}};
      shown = (fits || anywhere) && !TouchesAny(rect, placed);
      if (shown) placed.push_back(rect);
    }
    if (shown) SetScale(holder, scale);
    SetShown(holder, shown);
  }
}

bool NationNameLabels::IsNameShown(const std::string& nationName) const {
  return std::any_of(names_.begin(), names_.end(), [&](const NationName& name) {
    const Nation* nation = name.nation.get();
    // Asks for the state in the hierarchy, so a name also counts as hidden when its parent is
    // switched off.
    return nation != nullptr && nation->NationName() == nationName && name.holder && name.holder->activeInHierarchy();
  });
}

NationNameLabels::ScreenRect NationNameLabels::RectOnScreen(const engine::GameObject& holder,
                                                            engine::Vector2 halfSize) const {
  // Does not check the map or camera itself; ShownRects does that before it calls.
  const engine::Camera* camera = worldMap->mainCamera.get();
  const engine::Transform* transform = holder.transform();
  const engine::Vector3 low = camera->WorldToScreenPoint(transform->TransformPoint({-halfSize.x, -halfSize.y, 0}));
  const engine::Vector3 high = camera->WorldToScreenPoint(transform->TransformPoint({halfSize.x, halfSize.y, 0}));
  // Sorting the corners keeps low below high even if the projection flips an axis.
  return {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x), std::max(low.y, high.y)};
}

std::vector<NationNameLabels::ScreenRect> NationNameLabels::ShownRects() const {
  std::vector<ScreenRect> rects;
  if (!worldMap || !worldMap->mainCamera) return rects;
  for (const NationName& name : names_) {
    if (!name.holder || !name.holder->activeInHierarchy()) continue;
    // Half the printed size, so the rectangle covers the text without its back's padding. The
    // holder's scale is applied in RectOnScreen.
    rects.push_back(RectOnScreen(*name.holder, {name.printed.x / 2, name.printed.y / 2}));
  }
  for (const ZoneName& entry : zones_) {
    const ui::UILabel* label = entry.zone ? entry.zone->nameLabel.get() : nullptr;
    if (label == nullptr || !label->gameObject()->activeInHierarchy()) continue;
    rects.push_back(RectOnScreen(*label->gameObject(), {entry.printed.x / 2, entry.printed.y / 2}));
  }
  return rects;
}

}  // namespace quillmap
