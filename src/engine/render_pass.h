#pragma once
// Draws every camera of the scene by depth: collects the render items of the providers it
// sees, sorts them, projects them to pixels and batches runs of the same texture, blend mode
// and clip into single DrawGeometry calls.
//
// Each batch of a frame is built in a slot kept for the next frame's batch at the same
// place. An item whose provider vouches that its content is unchanged (its contentVersion),
// drawn with the same placement and tint right after the same items as last time, finds its
// pixels already in the slot and is not projected again: a frame in which nothing moved
// copies no vertices at all.

#include <optional>
#include <vector>

#include "engine/platform.h"
#include "engine/render_provider.h"

namespace engine {

class Camera;
class Scene;
class BlurEffect;

class RenderPass {
 public:
  explicit RenderPass(Renderer& renderer) : renderer_(renderer) {}
  ~RenderPass();

  void Render(Scene& scene);
  // Draw calls of the last Render (blur passes included).
  int lastDrawCallCount() const { return drawCalls_; }
  int lastItemCount() const { return itemCount_; }
  // Items of the last Render whose kept pixels were drawn again without projecting them.
  int lastKeptItemCount() const { return keptItems_; }

  // Off, every item is projected every frame (to compare against in tests).
  bool keepProjectedItems = true;

  // The 2D part of the matrix from an item's space to pixels: x' = a*x + b*y + c,
  // y' = d*x + e*y + f.
  struct Affine2D {
    float a, b, c, d, e, f;
    bool operator==(const Affine2D&) const = default;
  };

 private:
  struct SortEntry {
    std::uint64_t key1;  // render queue, panel depth
    std::uint64_t key2;  // widget depth, order added
    int index;
  };
  // A scissor rectangle or none, compared and copied as plain ints (the batch loop does both
  // for every item).
  struct Scissor {
    bool on = false;
    IntRect rect{};
    bool operator==(const Scissor& o) const {
      return on == o.on && (!on || (rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
                                    rect.height == o.rect.height));
    }
    std::optional<IntRect> ToOptional() const { return on ? std::optional<IntRect>(rect) : std::nullopt; }
  };
  void RenderCamera(Scene& scene, Camera& camera, IntSize output);
  void RenderCameraWithBlur(Scene& scene, Camera& camera, BlurEffect& blur, IntSize output);
  void ClearViewport(const Camera& camera, IntSize output);
  void DrawItems(const Camera& camera, IntSize output, Scissor viewportClip);
  bool ItemIndicesValid(const RenderItem& item, const Camera& camera) const;
  // What decides an item's projected pixels.
  struct KeptItem {
    const GeometryVertex* vertices;
    const int* indices;
    int vertexCount;
    int indexCount;
    std::uint64_t contentVersion;
    Affine2D affine;
    Color tint;
    bool operator==(const KeptItem&) const = default;
  };
  // A batch as built, kept for the batch at the same place in the next frame.
  struct BatchSlot {
    std::vector<GeometryVertex> vertices;
    std::vector<int> indices;
    std::vector<KeptItem> items;
  };
  // True when the item's pixels are already where the batch being built needs them.
  bool TakeKept(const KeptItem& item);
  void AppendIndices(const RenderItem& item, int base);
  void Flush();
  void ApplyClip(const Scissor& clip);
  const int* QuadPattern(std::size_t indexCount);
  void DrawTexturedRect(TextureHandle texture, float x, float y, float w, float h, float alpha);
  TextureHandle EnsureTarget(int slot, int width, int height);

  Renderer& renderer_;
  RenderList list_;
  std::vector<Camera*> cameras_;
  std::vector<SortEntry> order_;
  // The batch being built goes into slots_[slot_] (grow-only buffers; the counts say how
  // much of them is in use); its first slotItem_ items are those of the slot's last frame
  // as long as slotIntact_.
  std::vector<BatchSlot> slots_;
  std::size_t slot_ = 0;
  std::size_t slotItem_ = 0;
  bool slotIntact_ = true;
  std::size_t batchVertexCount_ = 0;
  std::size_t batchIndexCount_ = 0;
  bool batchQuadsOnly_ = true;  // indices are then the shared quad pattern
  std::vector<int> quadPattern_;  // (0 1 2 2 3 0) (4 5 6 6 7 4) ...
  TextureHandle batchTexture_ = 0;
  BlendMode batchBlend_ = BlendMode::Alpha;
  Scissor batchClip_;
  // The scissor last handed to the renderer; unknown (clipApplied_ false) at a frame's start
  // and after a render-target switch.
  Scissor appliedClip_;
  bool clipApplied_ = false;
  std::optional<BlendMode> appliedBlend_;
  struct Target {
    TextureHandle handle = 0;
    int width = 0;
    int height = 0;
  };
  std::vector<Target> targets_;
  int drawCalls_ = 0;
  int itemCount_ = 0;
  int keptItems_ = 0;
};

}  // namespace engine
