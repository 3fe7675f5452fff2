#pragma once
// Layers 0..31 and their names. The built-in names are fixed; a scene may name the others.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
  static constexpr int Everything = ~0;
  static constexpr int Nothing = 0;
  static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  // "" for an unnamed layer.
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string> names);
  // Names one of the free layers (8..31); false when the index is out of range or built in.
  static bool DefineLayer(int layer, const std::string& name);
};

}  // namespace engine
