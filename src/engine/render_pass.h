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

#include <array>
#include <cstdint>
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

  // Builds the frame and draws it, unless skipUnchangedFrames is on and the frame would
  // show exactly what the last one drawn shows (then nothing reaches the renderer).
  void Render(Scene& scene);
  // False after a Render that left the window as it was.
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  // Draws a skipped frame after all (a screenshot needs its pixels in the target).
  void DrawSkippedFrame();
  // The next Render draws whatever it finds (the window was resized, uncovered or lost).
  void ForceRedraw() { forceRedraw_ = true; }
  // Off (the default), every Render draws. On, a frame identical to the last drawn one is
  // skipped: same draw calls, every batch drawn from the vertices kept from last time, no
  // picture uploaded since.
  bool skipUnchangedFrames = false;
  // On, the longest run of batches that stayed as they were is drawn once into offscreen
  // targets and from then on as two window-sized pictures, until any of it changes (see
  // DrawComposite). Off (the default), every batch is drawn every frame.
  bool compositeSteadyRuns = false;
  // Batches a run needs before it is worth two window-sized pictures.
  int minimumCompositeBatches = 3;
  // Frames drawn from the composite, and composites built, since the pass was made.
  int compositeFramesDrawn() const { return compositeFramesDrawn_; }
  int compositesBuilt() const { return compositesBuilt_; }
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
  // What a frame asks of the renderer, in order. A frame records its ops first and hands them
  // over at its end, so that one which asks for exactly what the last one asked for can be
  // skipped.
  struct DrawOp {
    enum class Kind : std::uint8_t { Clear, Fill, Target, Clip, Blend, Batch, Picture };
    Kind kind = Kind::Clear;
    BlendMode blend = BlendMode::Alpha;
    bool quadsOnly = false;
    TextureHandle texture = 0;  // Batch, Picture; Target: the target (0 the window)
    Scissor clip;
    float x = 0, y = 0, w = 0, h = 0;  // Fill, Picture
    Color colour;                       // Clear, Fill; Picture: alpha in colour.a
    std::size_t slot = 0;               // Batch
    int vertexCount = 0;
    int indexCount = 0;
    bool operator==(const DrawOp&) const = default;

    static DrawOp Of(Kind kind) {
      DrawOp op;
      op.kind = kind;
      return op;
    }
    static DrawOp Clear(Color colour) {
      DrawOp op = Of(Kind::Clear);
      op.colour = colour;
      return op;
    }
    static DrawOp Clip() { return Of(Kind::Clip); }
    static DrawOp Clip(Scissor clip) {
      DrawOp op = Of(Kind::Clip);
      op.clip = clip;
      return op;
    }
    static DrawOp Blend(BlendMode blend) {
      DrawOp op = Of(Kind::Blend);
      op.blend = blend;
      return op;
    }
    static DrawOp Target(TextureHandle target) {
      DrawOp op = Of(Kind::Target);
      op.texture = target;
      return op;
    }
    // A quad: a plain fill of `colour` without texture, or the whole of `texture` tinted.
    static DrawOp Quad(Kind kind, TextureHandle texture, float x, float y, float w, float h, Color colour) {
      DrawOp op = Of(kind);
      op.texture = texture;
      op.x = x;
      op.y = y;
      op.w = w;
      op.h = h;
      op.colour = colour;
      return op;
    }
  };
  void Record(const DrawOp& op, bool steady = false) {
    ops_.push_back(op);
    steady_.push_back(steady);
  }
  void Execute(const std::vector<DrawOp>& ops, const std::vector<bool>& steady);
  void ExecuteOp(const DrawOp& op);
  void DrawBatch(const DrawOp& op, bool black);
  // A run of ops [first, last) that may be drawn from a composite, and its clip.
  struct Run {
    std::size_t first = 0;
    std::size_t last = 0;
    Scissor clip;
    // Set when the run begins with a clear of the window to this colour.
    std::optional<Color> background;
  };
  std::optional<Run> FindCompositeRun(const std::vector<DrawOp>& ops, const std::vector<bool>& steady) const;
  void DrawComposite(const std::vector<DrawOp>& ops, const Run& run);
  struct Composite;
  void BuildComposite(Composite& composite, const std::vector<DrawOp>& ops, const Run& run, IntSize size);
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
    // The batch drawn from this slot last time, to tell a steady one.
    DrawOp lastBatch;
    bool hadBatch = false;
    // Grows whenever any vertex of the slot is projected anew.
    std::uint64_t generation = 0;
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
  std::vector<DrawOp> ops_;
  std::vector<DrawOp> lastOps_;
  // Per op: a batch drawn from last frame's vertices after the same batch last frame.
  std::vector<bool> steady_;
  std::vector<bool> lastSteady_;
  // What a composite holds: the run's layers drawn offscreen once. `cover` is what remains of
  // the layers under the run (1 - its coverage, in grey: the run over white, drawn black),
  // `colour` the run's colours weighted by their coverage (the run over black). Drawing cover
  // with Multiply and then colour with Additive gives what the run drawn with Alpha gives. A
  // run that begins with the window's clear needs no cover: `colour` is then the picture
  // itself, clear included.
  struct Composite {
    TextureHandle cover = 0;
    TextureHandle colour = 0;
    IntSize size;
    std::vector<DrawOp> ops;
    std::vector<std::uint64_t> generations;  // of the run's slots, in order
    Scissor clip;
    std::optional<Color> background;
    std::uint64_t uploads = 0;
    std::uint64_t lastUse = 0;
    bool valid = false;
  };
  // Two, so that a map at rest (all of it one run) and a map whose water just stepped (the
  // land above the water one run) do not build each other's composite over and over.
  std::array<Composite, 2> composites_;
  std::uint64_t compositeUses_ = 0;
  std::vector<GeometryVertex> blackVertices_;
  int compositeFramesDrawn_ = 0;
  int compositesBuilt_ = 0;
  // Something of this frame differs from the last one drawn (a batch projected anew, a target
  // made); with the ops and the uploads that decides whether the frame is drawn.
  bool frameChanged_ = true;
  bool forceRedraw_ = true;
  bool lastFrameDrawn_ = false;
  bool skippedFramePending_ = false;
  std::uint64_t lastUploads_ = 0;
  int drawCalls_ = 0;
  int itemCount_ = 0;
  int keptItems_ = 0;
};

}  // namespace engine
