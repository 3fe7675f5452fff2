#pragma once
// The world layout asset: where the ocean, the continents and every nation's picture sit on
// the world map, grouped by zone. A damaged layout builds what it can: unreadable entries are
// left out, and a number out of range reads as missing (0; a map side as 1).

#include <string>
#include <vector>

namespace scenes {

struct Picture {
  std::string texture;
  float x = 0, y = 0;
  int width = 0, height = 0;
};

struct ContinentEntry {
  std::string name;
  float x = 0, y = 0;
  Picture area, edge;
};

struct NationEntry {
  std::string name;
  float x = 0, y = 0;  // absolute
  int width = 0, height = 0;
};

struct ZoneEntry {
  std::string zone;
  float labelX = 0, labelY = 0;
  std::vector<NationEntry> nations;
};

struct WorldLayout {
  // No picture or position of the map is anywhere near these.
  static constexpr int kLargestSide = 1 << 16;
  static constexpr float kLargestPosition = 1e6f;

  int mapWidth = 4400, mapHeight = 2200;
  Picture ocean, introBack;
  std::vector<ContinentEntry> continents;
  std::vector<ZoneEntry> zones;
};

// False when the text is not a JSON object.
bool ParseLayout(const std::string& text, WorldLayout& layout);

}  // namespace scenes
