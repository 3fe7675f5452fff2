#pragma once
// Triangles with per-vertex uv and colour. uv (0, 0) is the bottom-left of the texture (as
// Texture2D::GetPixel counts). Missing uv or colours read as (0, 0) and white.

#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/vector2.h"
#include "engine/vector3.h"

namespace engine {

class Mesh {
 public:
  static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // triples into vertices
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::string name;

  void Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    colors.clear();
  }
  // A hint that the mesh changes often; kept for the game's calls, costs nothing here.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }

 private:
  bool dynamic_ = false;
};

}  // namespace engine
