#pragma once
// How anything drawable hands its triangles to the render pass.
//
// A RenderProvider is a component (a UI panel, a MeshRenderer) that, for every camera whose
// culling mask contains its object's layer, adds RenderItems to a RenderList. An item is a
// span of textured, vertex-coloured triangles with a sort key; the pass sorts the items of a
// camera (render queue, then panel depth, then widget depth, then the order they were added),
// projects them to pixels and merges consecutive items with the same texture, blend mode and
// clip into one Renderer::DrawGeometry call.
//
// Items are cheap: the vertex and index spans are not copied when added, only when the pass
// draws, so a provider may keep its geometry between frames and hand over the same span each
// frame (with the transform it is relative to). Spans and transforms must stay valid until
// the camera has drawn (the end of the render phase); for per-frame geometry use
// RenderList::AllocateVertices/AllocateIndices, which are valid that long.
//
// Vertex x, y are in the space of `transform` (world space when it is null); u, v follow the
// renderer's rule: (0, 0) is the top-left texel of the image.
//
// A provider that keeps its geometry may also say when it has not changed: an item handed
// over with the same nonzero contentVersion as the frame before promises the same vertices
// and indices, and the pass then draws the pixels it projected last time when nothing else
// about the item (its place, tint, neighbours in the batch) changed either. Take a fresh
// version from NewContentVersion() for every change; 0 means "project me every frame".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/matrix4x4.h"
#include "engine/platform.h"
#include "engine/rect.h"

namespace engine {

class Camera;
class Texture2D;

struct RenderItem {
  int renderQueue = 3000;
  int panelDepth = 0;
  int widgetDepth = 0;
  Texture2D* texture = nullptr;  // nullptr: vertex colour only
  BlendMode blend = BlendMode::Alpha;
  const GeometryVertex* vertices = nullptr;
  int vertexCount = 0;
  // Triples into vertices. nullptr: every 4 vertices are a quad drawn as (0 1 2) (2 3 0).
  const int* indices = nullptr;
  int indexCount = 0;
  const Matrix4x4* transform = nullptr;
  // Scissor, in the same space as the vertices (projected to its pixel bounding box).
  bool clip = false;
  Rect clipRect;
  Color tint{1, 1, 1, 1};  // multiplied into every vertex colour
  std::uint64_t contentVersion = 0;

  // Never the same twice in a process (and never 0).
  static std::uint64_t NewContentVersion() { return ++sLastContentVersion; }

 private:
  static inline std::uint64_t sLastContentVersion = 0;
};

// A chunked scratch store whose blocks never move, so pointers into it stay valid.
template <typename T>
class FrameArena {
 public:
  T* Allocate(int count);
  void Reset() {
    block_ = 0;
    used_ = 0;
  }

 private:
  static constexpr int kBlock = 1 << 15;
  struct Block {
    std::unique_ptr<T[]> data;
    int capacity;
  };
  std::vector<Block> blocks_;
  std::size_t block_ = 0;
  int used_ = 0;
};

template <typename T>
T* FrameArena<T>::Allocate(int count) {
  if (count <= 0) return nullptr;
  while (block_ < blocks_.size()) {
    Block& b = blocks_[block_];
    if (b.capacity - used_ >= count) {
      T* at = b.data.get() + used_;
      used_ += count;
      return at;
    }
    ++block_;
    used_ = 0;
  }
  int capacity = count > kBlock ? count : kBlock;
  blocks_.push_back(Block{std::make_unique<T[]>(static_cast<std::size_t>(capacity)), capacity});
  block_ = blocks_.size() - 1;
  used_ = count;
  return blocks_.back().data.get();
}

class RenderList {
 public:
  void Add(const RenderItem& item) {
    if (item.vertexCount > 0) items_.push_back(item);
  }
  GeometryVertex* AllocateVertices(int count) { return vertexArena_.Allocate(count); }
  int* AllocateIndices(int count) { return indexArena_.Allocate(count); }
  Matrix4x4* AllocateMatrix() { return matrixArena_.Allocate(1); }

  // The camera being drawn.
  const Camera& camera() const { return *camera_; }

  // For the render pass.
  void Begin(const Camera& camera) {
    camera_ = &camera;
    items_.clear();
  }
  void ResetArenas() {
    vertexArena_.Reset();
    indexArena_.Reset();
    matrixArena_.Reset();
  }
  std::vector<RenderItem>& items() { return items_; }

 private:
  const Camera* camera_ = nullptr;
  std::vector<RenderItem> items_;
  FrameArena<GeometryVertex> vertexArena_;
  FrameArena<int> indexArena_;
  FrameArena<Matrix4x4> matrixArena_;
};

class RenderProvider : public Component {
 public:
  // Called once per camera per frame while active-and-enabled and in the camera's mask.
  virtual void CollectRenderItems(RenderList& list) = 0;
};

using IRenderProvider = RenderProvider;

}  // namespace engine
