#pragma once
// Draws a Mesh with a Material at its object's transform. Sort key: the material's render
// queue, then sortingOrder (as the panel depth), then widget depth 0.

#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/render_provider.h"

namespace engine {

class MeshRenderer : public RenderProvider {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  int sortingOrder = 0;

  void CollectRenderItems(RenderList& list) override;
};

}  // namespace engine
