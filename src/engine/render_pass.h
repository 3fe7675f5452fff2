#pragma once
// Draws every camera of the scene by depth: collects the render items of the providers it
// sees, sorts them, projects them to pixels and batches runs of the same texture, blend mode
// and clip into single DrawGeometry calls.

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
  // Grow-only scratch for the batch being built; the counts say how much of it is in use.
  std::vector<GeometryVertex> batchVertices_;
  std::vector<int> batchIndices_;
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
};

}  // namespace engine
