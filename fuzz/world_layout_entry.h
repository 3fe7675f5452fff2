#pragma once
// One world layout through the reader the world map is built from. Whatever the text, every
// number that comes out is one the builder can use: finite positions and sides in range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "scenes/world_layout.h"

namespace quillmap::fuzz {

inline bool UsablePosition(float value) {
  // A nation's place is its zone's anchor plus its own offset: twice the bound at most.
  return std::isfinite(value) && std::fabs(value) <= 2 * scenes::WorldLayout::kLargestPosition;
}

inline bool UsablePicture(const scenes::Picture& picture) {
  return UsablePosition(picture.x) && UsablePosition(picture.y) && picture.width >= 0 &&
         picture.width <= scenes::WorldLayout::kLargestSide && picture.height >= 0 &&
         picture.height <= scenes::WorldLayout::kLargestSide;
}

inline int WorldLayoutEntry(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  scenes::WorldLayout layout;
  if (!scenes::ParseLayout(text, layout)) return 0;
  QUILLMAP_FUZZ_CHECK(layout.mapWidth >= 1 && layout.mapWidth <= scenes::WorldLayout::kLargestSide);
  QUILLMAP_FUZZ_CHECK(layout.mapHeight >= 1 && layout.mapHeight <= scenes::WorldLayout::kLargestSide);
  QUILLMAP_FUZZ_CHECK(UsablePicture(layout.ocean) && UsablePicture(layout.introBack));
  for (const scenes::ContinentEntry& continent : layout.continents) {
    QUILLMAP_FUZZ_CHECK(!continent.name.empty());
    QUILLMAP_FUZZ_CHECK(UsablePosition(continent.x) && UsablePosition(continent.y));
    QUILLMAP_FUZZ_CHECK(UsablePicture(continent.area) && UsablePicture(continent.edge));
  }
  for (const scenes::ZoneEntry& zone : layout.zones) {
    QUILLMAP_FUZZ_CHECK(UsablePosition(zone.labelX) && UsablePosition(zone.labelY));
    for (const scenes::NationEntry& nation : zone.nations) {
      QUILLMAP_FUZZ_CHECK(!nation.name.empty());
      QUILLMAP_FUZZ_CHECK(UsablePosition(nation.x) && UsablePosition(nation.y));
      QUILLMAP_FUZZ_CHECK(nation.width >= 0 && nation.width <= scenes::WorldLayout::kLargestSide);
      QUILLMAP_FUZZ_CHECK(nation.height >= 0 && nation.height <= scenes::WorldLayout::kLargestSide);
    }
  }
  return 0;
}

}  // namespace quillmap::fuzz
