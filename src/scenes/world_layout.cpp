/*
 * Turns the layout's JSON text into a WorldLayout. ParseLayout walks the tree and reads fields
 * through small helpers that answer a missing or mistyped value with zero, an empty string or an
 * empty container, so damage costs one field or entry, not the whole load. The helpers hand out
 * references into the parsed tree, which must outlive them.
 */
#include "scenes/world_layout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace scenes {
namespace {

using Json = nlohmann::json;

// Every number is checked in double before it becomes a float or an int: 1e30 or an
// infinity would not fit, and converting it would be undefined.
double Finite(const Json& object, const char* key, double largest) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return 0.0;
  const double value = found->get<double>();
  // Out of range gives 0, not the nearest limit: a side of 70000 exceeds 65536 and reads as 0.
  return std::isfinite(value) && std::fabs(value) <= largest ? value : 0.0;
}

float Position(const Json& object, const char* key) {
  return static_cast<float>(Finite(object, key, WorldLayout::kLargestPosition));
}

int Side(const Json& object, const char* key) {
  // The cast drops fractions (12.9 gives 12), and a negative side becomes 0.
  return std::max(0, static_cast<int>(Finite(object, key, WorldLayout::kLargestSide)));
}

std::string Text(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Picture ReadPicture(const Json& object) {
  Picture picture;
  if (!object.is_object()) return picture;
  picture.texture = Text(object, "texture");
  picture.x = Position(object, "x");
  picture.y = Position(object, "y");
  picture.width = Side(object, "width");
  picture.height = Side(object, "height");
  return picture;
}

const Json& Member(const Json& object, const char* key) {
  // Static, because the caller gets a reference that must stay valid after the return.
  static const Json kNull;
  const auto found = object.find(key);
  return found != object.end() ? *found : kNull;
}

const Json& ArrayOrEmpty(const Json& value) {
  static const Json kEmpty = Json::array();
  return value.is_array() ? value : kEmpty;
}

}  // namespace

bool ParseLayout(const std::string& text, WorldLayout& layout) {
  // With exceptions off, bad text yields a discarded value, which the object check rejects before
  // layout is touched.
  const Json root = Json::parse(text, nullptr, false);
  if (!root.is_object()) return false;
  // A missing side gives 1 here, not the struct's default.
  layout.mapWidth = std::max(1, Side(root, "mapWidth"));
  layout.mapHeight = std::max(1, Side(root, "mapHeight"));
  layout.ocean = ReadPicture(Member(root, "ocean"));
  layout.introBack = ReadPicture(Member(root, "introBack"));
  for (const Json& entry : ArrayOrEmpty(Member(root, "continents"))) {
    if (!entry.is_object()) continue;
    ContinentEntry continent{Text(entry, "name"), Position(entry, "x"), Position(entry, "y"),
                             ReadPicture(Member(entry, "area")), ReadPicture(Member(entry, "edge"))};
    if (!continent.name.empty()) layout.continents.push_back(std::move(continent));
  }
  for (const Json& entry : ArrayOrEmpty(Member(root, "zones"))) {
    if (!entry.is_object()) continue;
    ZoneEntry zone{Text(entry, "zone"), Position(entry, "labelX"), Position(entry, "labelY"), {}};
    // Nation positions are stored relative to the zone's anchor: anchor 100 and offset -30 place
    // it at 70.
    const float anchorX = Position(entry, "x");
    const float anchorY = Position(entry, "y");
    for (const Json& nation : ArrayOrEmpty(Member(entry, "nations"))) {
      if (!nation.is_object()) continue;
      NationEntry placed{Text(nation, "name"), anchorX + Position(nation, "x"), anchorY + Position(nation, "y"),
                         Side(nation, "width"), Side(nation, "height")};
      if (!placed.name.empty()) zone.nations.push_back(std::move(placed));
    }
    // A zone is kept even without a name or nations.
    layout.zones.push_back(std::move(zone));
  }
  return true;
}

}  // namespace scenes
