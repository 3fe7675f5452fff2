#pragma once
// What a widget fills: quads of four vertices each (bottom-left, top-left, top-right,
// bottom-right), in the widget's local units, with texture coordinates whose v axis points
// up (0 = the bottom row of the texture) and one colour per vertex.

#include <vector>

#include "engine/color.h"
#include "engine/vector2.h"
#include "engine/vector3.h"

namespace ui {

// A rectangle by its edges: x = left, y = bottom, z = right, w = top.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

struct UIGeometry {
  std::vector<engine::Vector3> verts;
  std::vector<engine::Vector2> uvs;
  std::vector<engine::Color> cols;

  void Clear() {
    verts.clear();
    uvs.clear();
    cols.clear();
  }
  bool hasVertices() const { return !verts.empty(); }
  int quadCount() const { return static_cast<int>(verts.size() / 4); }

  // One quad from edges (left, bottom, right, top) and a uv rectangle of the same layout.
  void AddQuad(const Vector4& position, const Vector4& uv, const engine::Color& colour) {
    verts.push_back({position.x, position.y, 0});
    verts.push_back({position.x, position.w, 0});
    verts.push_back({position.z, position.w, 0});
    verts.push_back({position.z, position.y, 0});
    uvs.push_back({uv.x, uv.y});
    uvs.push_back({uv.x, uv.w});
    uvs.push_back({uv.z, uv.w});
    uvs.push_back({uv.z, uv.y});
    for (int i = 0; i < 4; ++i) cols.push_back(colour);
  }
};

}  // namespace ui
