#pragma once
// Draws a Mesh with a Material at its object's transform. Sort key: the material's render
// queue, then sortingOrder (as the panel depth), then widget depth 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/matrix4x4.h"
#include "engine/mesh.h"
#include "engine/render_provider.h"

namespace engine {

class MeshRenderer : public RenderProvider {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  int sortingOrder = 0;

  void CollectRenderItems(RenderList& list) override;

 private:
  // Whether the mesh and its place are those the kept vertices were built from.
  bool SameAsBuilt(const Mesh& mesh, const Matrix4x4& toWorld) const;
  void Build(const Mesh& mesh, const Matrix4x4& toWorld);

  // The vertices and triangles handed over last time, with what they were built from: a mesh
  // that stays as it was is handed over again under the same content version, so that a frame
  // at rest projects and draws nothing new of it. (Game code writes a mesh's arrays directly,
  // so a copy of them is what tells a change.)
  std::vector<GeometryVertex> built_;
  std::vector<int> builtIndices_;
  std::vector<Vector3> builtFrom_;
  std::vector<int> builtTriangles_;
  std::vector<Vector2> builtUv_;
  std::vector<Color> builtColors_;
  Matrix4x4 builtToWorld_;
  const Mesh* builtMesh_ = nullptr;
  std::uint64_t version_ = 0;
};

}  // namespace engine
