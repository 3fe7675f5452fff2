/*
 * Maps layer names to numbers and to bit masks through one process-wide table of 32 names. Lookups
 * and DefineLayer share that table, so a name must be defined before a mask is built from it.
 */
#include "engine/layer_mask.h"

#include <array>

namespace engine {
namespace {

constexpr int kFirstFreeLayer = 8;

std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (int i = 0; i < 32; ++i) {
    // The lowest index wins if two layers share a name.
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return LayerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const std::string& name : names) {
    int layer = NameToLayer(name);
    // Unknown names add no bit. "Water" (4) and "UI" (5) give 16 | 32 = 48.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

bool LayerMask::DefineLayer(int layer, const std::string& name) {
  // Layers 0 to 7 are refused, the unnamed ones among them too.
  if (layer < kFirstFreeLayer || layer >= 32 || name.empty()) return false;
  LayerNames()[static_cast<std::size_t>(layer)] = name;
  return true;
}

}  // namespace engine
