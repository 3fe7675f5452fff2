#include "engine/render_pass.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/blur_effect.h"
#include "engine/callback_guard.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture2d.h"

namespace engine {
namespace {

IntRect Intersect(const IntRect& a, const IntRect& b) {
  int x0 = std::max(a.x, b.x);
  int y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width);
  int y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

using Affine2D = RenderPass::Affine2D;

Affine2D AffineOf(const Matrix4x4& m) { return {m.m[0][0], m.m[0][1], m.m[0][3], m.m[1][0], m.m[1][1], m.m[1][3]}; }

// Render queues and depths are ints; biasing them keeps the unsigned order of the keys.
std::uint64_t Bias(int value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) ^ 0x80000000u); }

// Window pixels of the item's vertices, tinted. A vertex is two groups of four floats
// (place and uv, colour): each group is worked on as one SSE register, which the compiler does
// not find on its own for this layout.
void ProjectVertices(const GeometryVertex* __restrict src, GeometryVertex* __restrict dst, int count,
                     const Affine2D& m, const Color& tint) {
  static_assert(sizeof(GeometryVertex) == 8 * sizeof(float), "two groups of four floats");
#if defined(__SSE2__)
  const __m128 tints = _mm_setr_ps(tint.r, tint.g, tint.b, tint.a);
  const bool white = tint == Color::white;
  const float* in = &src->x;
  float* out = &dst->x;
  if (m.b == 0 && m.d == 0) {
    // Neither turned nor sheared (every panel and camera of the game): x and y scale and
    // shift on their own, and the uvs ride along untouched in the same register.
    const __m128 scales = _mm_setr_ps(m.a, m.e, 1, 1);
    const __m128 shifts = _mm_setr_ps(m.c, m.f, 0, 0);
    for (int k = 0; k < count; ++k, in += 8, out += 8) {
      _mm_storeu_ps(out, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(in), scales), shifts));
      const __m128 colour = _mm_loadu_ps(in + 4);
      _mm_storeu_ps(out + 4, white ? colour : _mm_mul_ps(colour, tints));
    }
    return;
  }
  const __m128 xFactors = _mm_setr_ps(m.a, m.d, 0, 0);
  const __m128 yFactors = _mm_setr_ps(m.b, m.e, 0, 0);
  const __m128 offsets = _mm_setr_ps(m.c, m.f, 0, 0);
  const __m128 keepUv = _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, -1));
  for (int k = 0; k < count; ++k, in += 8, out += 8) {
    const __m128 place = _mm_loadu_ps(in);
    const __m128 xs = _mm_shuffle_ps(place, place, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 ys = _mm_shuffle_ps(place, place, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 moved = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, xFactors), _mm_mul_ps(ys, yFactors)), offsets);
    _mm_storeu_ps(out, _mm_or_ps(_mm_andnot_ps(keepUv, moved), _mm_and_ps(keepUv, place)));
    const __m128 colour = _mm_loadu_ps(in + 4);
    _mm_storeu_ps(out + 4, white ? colour : _mm_mul_ps(colour, tints));
  }
#else
  for (int k = 0; k < count; ++k) {
    const GeometryVertex& s = src[k];
    dst[k] = {m.a * s.x + m.b * s.y + m.c, m.d * s.x + m.e * s.y + m.f, s.u, s.v, s.r * tint.r, s.g * tint.g,
              s.b * tint.b, s.a * tint.a};
  }
#endif
}

// Makes room for `more` elements past `used`; growth is rare, so the copy of the defaults is too.
template <typename T>
T* Reserve(std::vector<T>& buffer, std::size_t used, std::size_t more) {
  if (buffer.size() < used + more) buffer.resize(std::max(used + more, buffer.size() * 2));
  return buffer.data() + used;
}

IntRect RoundOut(float x0, float y0, float x1, float y1) {
  int left = static_cast<int>(std::floor(x0));
  int bottom = static_cast<int>(std::floor(y0));
  int right = static_cast<int>(std::ceil(x1));
  int top = static_cast<int>(std::ceil(y1));
  return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

// The pixel bounding box of a rectangle given in the space the matrix maps to pixels.
IntRect ProjectedBounds(const Rect& c, const Affine2D& m) {
  float xs[4] = {c.x, c.x, c.x + c.width, c.x + c.width};
  float ys[4] = {c.y, c.y + c.height, c.y + c.height, c.y};
  float minX = Mathf::Infinity, minY = Mathf::Infinity, maxX = -Mathf::Infinity, maxY = -Mathf::Infinity;
  for (int k = 0; k < 4; ++k) {
    float px = m.a * xs[k] + m.b * ys[k] + m.c;
    float py = m.d * xs[k] + m.e * ys[k] + m.f;
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  return RoundOut(minX, minY, maxX, maxY);
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// How many items ahead the draw loop asks for memory.
constexpr std::size_t kPrefetchAhead = 16;

}  // namespace

RenderPass::~RenderPass() {
  for (Target& target : targets_) {
    if (target.handle) renderer_.DestroyTexture(target.handle);
  }
  for (Composite& composite : composites_) {
    if (composite.cover) renderer_.DestroyTexture(composite.cover);
    if (composite.colour) renderer_.DestroyTexture(composite.colour);
  }
}

void RenderPass::Render(Scene& scene) {
  ops_.clear();
  steady_.clear();
  frameChanged_ = false;
  skippedFramePending_ = false;
  drawCalls_ = 0;
  itemCount_ = 0;
  keptItems_ = 0;
  slot_ = 0;
  slotItem_ = 0;
  slotIntact_ = true;
  list_.ResetArenas();
  appliedClip_ = {};
  clipApplied_ = false;
  appliedBlend_.reset();
  IntSize output = renderer_.OutputSize();
  Camera::CollectCameras(scene, cameras_);
  if (cameras_.empty()) Record(DrawOp::Clear(Color(0, 0, 0, 1)));
  for (Camera* camera : cameras_) {
    BlurEffect* blur = camera->blurEffect();
    if (blur && blur->isActiveAndEnabled() && blur->iterations > 0) {
      RenderCameraWithBlur(scene, *camera, *blur, output);
    } else {
      RenderCamera(scene, *camera, output);
    }
  }
  if (clipApplied_ && appliedClip_.on) Record(DrawOp::Clip());
  appliedClip_ = {};

  const std::uint64_t uploads = Texture2D::uploads();
  const bool same = !forceRedraw_ && !frameChanged_ && uploads == lastUploads_ && ops_ == lastOps_;
  lastUploads_ = uploads;
  forceRedraw_ = false;
  std::swap(ops_, lastOps_);
  std::swap(steady_, lastSteady_);
  if (same && skipUnchangedFrames) {
    lastFrameDrawn_ = false;
    skippedFramePending_ = true;
    return;
  }
  Execute(lastOps_, lastSteady_);
  lastFrameDrawn_ = true;
}

void RenderPass::DrawSkippedFrame() {
  if (!skippedFramePending_) return;
  skippedFramePending_ = false;
  Execute(lastOps_, lastSteady_);
  lastFrameDrawn_ = true;
}

void RenderPass::Execute(const std::vector<DrawOp>& ops, const std::vector<bool>& steady) {
  const std::optional<Run> run = compositeSteadyRuns ? FindCompositeRun(ops, steady) : std::nullopt;
  if (!run) {
    for (const DrawOp& op : ops) ExecuteOp(op);
    return;
  }
  for (std::size_t i = 0; i < run->first; ++i) ExecuteOp(ops[i]);
  DrawComposite(ops, *run);
  for (std::size_t i = run->last; i < ops.size(); ++i) ExecuteOp(ops[i]);
}

std::optional<RenderPass::Run> RenderPass::FindCompositeRun(const std::vector<DrawOp>& ops,
                                                            const std::vector<bool>& steady) const {
  // Runs of steady batches blended with Alpha, drawn into the window under one clip; Blend ops
  // choosing Alpha may sit between them. A run right after a clear of the window takes the
  // clear in (and the Clip and Blend ops between): its composite is then opaque. The one with
  // the most vertices wins.
  std::optional<Run> best;
  int bestVertices = 0;
  TextureHandle target = 0;
  BlendMode blend = BlendMode::Alpha;
  Scissor clip;
  Run current;
  int batches = 0;
  int vertices = 0;
  constexpr std::size_t kNoClear = static_cast<std::size_t>(-1);
  std::size_t clearAt = kNoClear;  // a clear of the window with nothing drawn since
  auto close = [&](std::size_t end) {
    if (batches >= minimumCompositeBatches && vertices > bestVertices) {
      best = current;
      best->last = end;
      bestVertices = vertices;
    }
    batches = 0;
    vertices = 0;
  };
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    const bool joins = target == 0 && op.kind == DrawOp::Kind::Batch && blend == BlendMode::Alpha && steady[i];
    if (joins) {
      if (batches == 0) {
        current = Run{i, i, clip, std::nullopt};
        if (clearAt != kNoClear) {
          current.first = clearAt;
          current.background = ops[clearAt].colour;
        }
      }
      clearAt = kNoClear;
      ++batches;
      vertices += op.vertexCount;
      continue;
    }
    if (op.kind == DrawOp::Kind::Blend && op.blend == BlendMode::Alpha && batches > 0) {
      blend = op.blend;
      continue;
    }
    close(i);
    const bool keepsClear = op.kind == DrawOp::Kind::Clip || op.kind == DrawOp::Kind::Blend;
    if (!keepsClear) clearAt = kNoClear;
    if (op.kind == DrawOp::Kind::Clear && target == 0) clearAt = i;
    if (op.kind == DrawOp::Kind::Target) target = op.texture;
    if (op.kind == DrawOp::Kind::Clip) clip = op.clip;
    if (op.kind == DrawOp::Kind::Blend) blend = op.blend;
  }
  close(ops.size());
  // A run ends on its last batch: Blend ops after it are the next ops' business.
  if (best) {
    while (best->last > best->first && ops[best->last - 1].kind != DrawOp::Kind::Batch) --best->last;
  }
  return best;
}

void RenderPass::DrawComposite(const std::vector<DrawOp>& ops, const Run& run) {
  const IntSize size = renderer_.OutputSize();
  std::vector<DrawOp> held(ops.begin() + static_cast<std::ptrdiff_t>(run.first),
                           ops.begin() + static_cast<std::ptrdiff_t>(run.last));
  std::vector<std::uint64_t> generations;
  for (const DrawOp& op : held) {
    if (op.kind == DrawOp::Kind::Batch) generations.push_back(slots_[op.slot].generation);
  }
  const std::uint64_t uploads = Texture2D::uploads();
  ++compositeUses_;
  Composite* found = nullptr;
  for (Composite& composite : composites_) {
    const bool holdsRun = composite.valid && composite.ops == held && composite.generations == generations &&
                          composite.clip == run.clip && composite.background == run.background &&
                          composite.size.width == size.width && composite.size.height == size.height &&
                          composite.uploads == uploads;
    if (holdsRun) found = &composite;
  }
  if (found == nullptr) {
    // The one drawn from longest ago makes room.
    found = &*std::min_element(composites_.begin(), composites_.end(),
                               [](const Composite& a, const Composite& b) { return a.lastUse < b.lastUse; });
    BuildComposite(*found, ops, run, size);
    if (!found->valid) {
      // No targets to be had: drawn as it comes.
      for (std::size_t i = run.first; i < run.last; ++i) ExecuteOp(ops[i]);
      return;
    }
    found->ops = std::move(held);
    found->generations = std::move(generations);
  }
  found->lastUse = compositeUses_;
  if (run.background) {
    // Opaque, the clear included: a plain copy over the whole window.
    renderer_.SetClipRect(std::nullopt);
    renderer_.SetBlendMode(BlendMode::Alpha);
    renderer_.DrawWholeTexture(found->colour);
    renderer_.SetClipRect(run.clip.ToOptional());
  } else {
    renderer_.SetBlendMode(BlendMode::Multiply);
    renderer_.DrawWholeTexture(found->cover);
    renderer_.SetBlendMode(BlendMode::Additive);
    renderer_.DrawWholeTexture(found->colour);
  }
  // The ops after the run expect what the run left: Alpha blending.
  renderer_.SetBlendMode(BlendMode::Alpha);
  ++compositeFramesDrawn_;
}

void RenderPass::BuildComposite(Composite& composite, const std::vector<DrawOp>& ops, const Run& run,
                                IntSize size) {
  composite.valid = false;
  if (size.width <= 0 || size.height <= 0) return;
  const bool sized = composite.size.width == size.width && composite.size.height == size.height;
  const bool coverNeeded = !run.background;
  if (!sized || !composite.colour || (coverNeeded && !composite.cover)) {
    if (composite.cover) renderer_.DestroyTexture(composite.cover);
    if (composite.colour) renderer_.DestroyTexture(composite.colour);
    composite.cover = 0;
    composite.colour = renderer_.CreateRenderTarget(size.width, size.height);
    if (coverNeeded) composite.cover = renderer_.CreateRenderTarget(size.width, size.height);
    composite.size = size;
  }
  if (!composite.colour || (coverNeeded && !composite.cover)) return;
  for (const bool black : {false, true}) {
    if (black && !coverNeeded) break;
    renderer_.SetRenderTarget(black ? composite.cover : composite.colour);
    renderer_.SetClipRect(std::nullopt);
    if (black) {
      renderer_.Clear(1, 1, 1, 1);
    } else if (run.background) {
      const Color& bg = *run.background;
      renderer_.Clear(bg.r, bg.g, bg.b, bg.a);
    } else {
      renderer_.Clear(0, 0, 0, 1);
    }
    renderer_.SetClipRect(run.clip.ToOptional());
    renderer_.SetBlendMode(BlendMode::Alpha);
    for (std::size_t i = run.first; i < run.last; ++i) {
      if (ops[i].kind == DrawOp::Kind::Batch) DrawBatch(ops[i], black);
    }
  }
  // Back to the window as the run found it.
  renderer_.SetRenderTarget(0);
  renderer_.SetClipRect(run.clip.ToOptional());
  composite.clip = run.clip;
  composite.background = run.background;
  composite.uploads = Texture2D::uploads();
  composite.valid = true;
  ++compositesBuilt_;
}

void RenderPass::DrawBatch(const DrawOp& op, bool black) {
  BatchSlot& slot = slots_[op.slot];
  const int* indices = op.quadsOnly ? QuadPattern(static_cast<std::size_t>(op.indexCount)) : slot.indices.data();
  const GeometryVertex* vertices = slot.vertices.data();
  if (black) {
    // The same coverage in black: what is left of white under it is 1 - coverage.
    blackVertices_.assign(slot.vertices.begin(), slot.vertices.begin() + op.vertexCount);
    for (GeometryVertex& v : blackVertices_) v.r = v.g = v.b = 0;
    vertices = blackVertices_.data();
  }
  renderer_.DrawGeometry(op.texture, vertices, op.vertexCount, indices, op.indexCount);
}

void RenderPass::ExecuteOp(const DrawOp& op) {
  static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
  {
    switch (op.kind) {
      case DrawOp::Kind::Clear: renderer_.Clear(op.colour.r, op.colour.g, op.colour.b, op.colour.a); break;
      case DrawOp::Kind::Fill: {
        const Color& c = op.colour;
        GeometryVertex quad[4] = {
            {op.x, op.y, 0, 0, c.r, c.g, c.b, c.a},
            {op.x, op.y + op.h, 0, 0, c.r, c.g, c.b, c.a},
            {op.x + op.w, op.y + op.h, 0, 0, c.r, c.g, c.b, c.a},
            {op.x + op.w, op.y, 0, 0, c.r, c.g, c.b, c.a},
        };
        renderer_.DrawGeometry(0, quad, 4, kQuad, 6);
        break;
      }
      case DrawOp::Kind::Target: renderer_.SetRenderTarget(op.texture); break;
      case DrawOp::Kind::Clip: renderer_.SetClipRect(op.clip.ToOptional()); break;
      case DrawOp::Kind::Blend: renderer_.SetBlendMode(op.blend); break;
      case DrawOp::Kind::Batch: DrawBatch(op, false); break;
      case DrawOp::Kind::Picture: {
        // uv (0, 0) is the top-left of the image: the bottom-left corner takes v = 1.
        const float a = op.colour.a;
        GeometryVertex quad[4] = {
            {op.x, op.y, 0, 1, 1, 1, 1, a},
            {op.x, op.y + op.h, 0, 0, 1, 1, 1, a},
            {op.x + op.w, op.y + op.h, 1, 0, 1, 1, 1, a},
            {op.x + op.w, op.y, 1, 1, 1, 1, 1, a},
        };
        renderer_.DrawGeometry(op.texture, quad, 4, kQuad, 6);
        break;
      }
    }
  }
}

void RenderPass::ClearViewport(const Camera& camera, IntSize output) {
  if (camera.clearFlags != CameraClearFlags::SolidColor) return;
  const Color& bg = camera.backgroundColor;
  Rect r = camera.pixelRect();
  bool whole = r.x <= 0.5f && r.y <= 0.5f && r.width >= static_cast<float>(output.width) - 0.5f &&
               r.height >= static_cast<float>(output.height) - 0.5f;
  if (whole) {
    Record(DrawOp::Clear(bg));
    return;
  }
  // Clearing ignores the scissor on some renderers: fill the viewport with a quad instead.
  if (clipApplied_ && appliedClip_.on) {
    Record(DrawOp::Clip());
    appliedClip_ = {};
  }
  Record(DrawOp::Blend(BlendMode::Alpha));
  appliedBlend_ = BlendMode::Alpha;
  Record(DrawOp::Quad(DrawOp::Kind::Fill, 0, r.x, r.y, r.width, r.height, bg));
  ++drawCalls_;
}

void RenderPass::RenderCamera(Scene& scene, Camera& camera, IntSize output) {
  ClearViewport(camera, output);
  list_.Begin(camera);
  const auto& providers = scene.renderProviders();
  for (std::size_t i = 0; i < providers.size(); ++i) {
    RenderProvider* provider = providers[i];
    if (!provider || !provider->isActiveAndEnabled()) continue;
    if ((camera.cullingMask & (1 << provider->gameObject()->layer())) == 0) continue;
    GuardedCall("Render", provider, [&] { provider->CollectRenderItems(list_); });
  }
  Rect r = camera.pixelRect();
  bool whole = r.x <= 0.5f && r.y <= 0.5f && r.width >= static_cast<float>(output.width) - 0.5f &&
               r.height >= static_cast<float>(output.height) - 0.5f;
  Scissor viewportClip;
  if (!whole) viewportClip = {true, RoundOut(r.x, r.y, r.x + r.width, r.y + r.height)};
  DrawItems(camera, output, viewportClip);
}

void RenderPass::DrawItems(const Camera& camera, IntSize output, Scissor viewportClip) {
  std::vector<RenderItem>& items = list_.items();
  itemCount_ += static_cast<int>(items.size());
  if (items.empty()) return;

  order_.resize(items.size());
  bool sorted = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const RenderItem& item = items[i];
    SortEntry& e = order_[i];
    e.key1 = Bias(item.renderQueue) << 32 | Bias(item.panelDepth);
    e.key2 = Bias(item.widgetDepth) << 32 | static_cast<std::uint64_t>(i);
    e.index = static_cast<int>(i);
    if (i > 0 && (order_[i - 1].key1 > e.key1 || (order_[i - 1].key1 == e.key1 && order_[i - 1].key2 > e.key2))) {
      sorted = false;
    }
  }
  // Providers usually hand their items over in order already; then there is nothing to sort.
  if (!sorted) {
    std::sort(order_.begin(), order_.end(), [](const SortEntry& a, const SortEntry& b) {
      return a.key1 != b.key1 ? a.key1 < b.key1 : a.key2 < b.key2;
    });
  }

  const Matrix4x4 worldToScreen = camera.worldToScreenMatrix();
  const Engine* running = Engine::Current();
  const std::uint64_t engineSerial = running != nullptr ? running->serial() : 0;
  const Matrix4x4* lastTransform = nullptr;
  Affine2D affine = AffineOf(worldToScreen);
  bool haveAffine = false;
  const IntRect bounds = viewportClip.on ? viewportClip.rect : IntRect{0, 0, output.width, output.height};
  Scissor itemClip;
  Rect lastClipRect;
  const Matrix4x4* lastClipTransform = nullptr;
  bool haveItemClip = false;

  for (std::size_t at = 0; at < order_.size(); ++at) {
    const RenderItem& item = items[static_cast<std::size_t>(order_[at].index)];
    // Items point all over the heap (every texture is an object of its own): ask for the next
    // ones' while this one is drawn.
    if (at + kPrefetchAhead < order_.size()) {
      const RenderItem& ahead = items[static_cast<std::size_t>(order_[at + kPrefetchAhead].index)];
      __builtin_prefetch(ahead.texture);
      __builtin_prefetch(ahead.vertices);
    }
    if (!item.vertices || item.vertexCount <= 0) continue;
    if (!haveAffine || item.transform != lastTransform) {
      affine = AffineOf(item.transform ? worldToScreen * *item.transform : worldToScreen);
      lastTransform = item.transform;
      haveAffine = true;
    }
    Scissor clip = viewportClip;
    if (item.clip) {
      // A panel's batches share its clip and transform: project it once for all of them.
      if (!haveItemClip || !SameRect(item.clipRect, lastClipRect) || item.transform != lastClipTransform) {
        itemClip = {true, Intersect(ProjectedBounds(item.clipRect, affine), bounds)};
        lastClipRect = item.clipRect;
        lastClipTransform = item.transform;
        haveItemClip = true;
      }
      clip = itemClip;
      if (clip.rect.width <= 0 || clip.rect.height <= 0) continue;  // nothing of it shows
    }
    TextureHandle texture = item.texture ? item.texture->GetHandle(renderer_, engineSerial) : 0;
    // A picture whose pixels went with an earlier renderer has nothing to show here; drawn
    // untextured it would be a plain box.
    if (texture == 0 && item.texture && item.texture->pixelsDropped()) continue;
    if (batchVertexCount_ > 0 && (texture != batchTexture_ || item.blend != batchBlend_ || !(clip == batchClip_))) {
      Flush();
    }
    batchTexture_ = texture;
    batchBlend_ = item.blend;
    batchClip_ = clip;
    if (item.indices && !ItemIndicesValid(item, camera)) continue;

    const KeptItem kept{item.vertices, item.indices,         item.vertexCount, item.indexCount,
                        item.contentVersion, affine, item.tint};
    const bool wasKept = TakeKept(kept);
    const int base = static_cast<int>(batchVertexCount_);
    BatchSlot& slot = slots_[slot_];
    if (!item.indices && item.vertexCount % 4 == 0 && batchQuadsOnly_) {
      // Quads after quads: the indices are the shared pattern, nothing to write.
      batchIndexCount_ += static_cast<std::size_t>(item.vertexCount / 4) * 6;
    } else if (wasKept) {
      // The same items as last time came before: the slot's indices are as they were.
      batchQuadsOnly_ = false;
      batchIndexCount_ += static_cast<std::size_t>(item.indices ? item.indexCount : item.vertexCount / 4 * 6);
    } else {
      AppendIndices(item, base);
    }
    if (wasKept) {
      batchVertexCount_ += static_cast<std::size_t>(item.vertexCount);
      continue;
    }
    GeometryVertex* dst = Reserve(slot.vertices, batchVertexCount_, static_cast<std::size_t>(item.vertexCount));
    batchVertexCount_ += static_cast<std::size_t>(item.vertexCount);
    ProjectVertices(item.vertices, dst, item.vertexCount, affine, item.tint);
  }
  Flush();
}

bool RenderPass::TakeKept(const KeptItem& item) {
  if (slot_ >= slots_.size()) slots_.resize(slot_ + 1);
  std::vector<KeptItem>& items = slots_[slot_].items;
  const bool same = keepProjectedItems && slotIntact_ && item.contentVersion != 0 && slotItem_ < items.size() &&
                    items[slotItem_] == item;
  if (same) {
    ++slotItem_;
    ++keptItems_;
    return true;
  }
  // From here on this batch differs from the slot's last one: what follows is projected.
  slotIntact_ = false;
  frameChanged_ = true;
  ++slots_[slot_].generation;
  items.resize(slotItem_);
  items.push_back(item);
  ++slotItem_;
  return false;
}

// Indices are checked before anything of the item is taken.
bool RenderPass::ItemIndicesValid(const RenderItem& item, const Camera& camera) const {
  bool valid = item.indexCount % 3 == 0;
  for (int k = 0; valid && k < item.indexCount; ++k) {
    valid = item.indices[k] >= 0 && item.indices[k] < item.vertexCount;
  }
  if (!valid) {
    Log::Error("RenderPass: an item for camera '{}' has triangles outside its vertices; skipped",
               camera.gameObject() ? camera.gameObject()->name() : std::string());
  }
  return valid;
}

// The batch stops being quads only: its indices so far are written out, then the item's.
void RenderPass::AppendIndices(const RenderItem& item, int base) {
  std::vector<int>& indices = slots_[slot_].indices;
  if (batchQuadsOnly_ && batchIndexCount_ > 0) {
    std::copy_n(QuadPattern(batchIndexCount_), batchIndexCount_, Reserve(indices, 0, batchIndexCount_));
  }
  batchQuadsOnly_ = false;
  if (item.indices) {
    int* out = Reserve(indices, batchIndexCount_, static_cast<std::size_t>(item.indexCount));
    batchIndexCount_ += static_cast<std::size_t>(item.indexCount);
    for (int k = 0; k < item.indexCount; ++k) out[k] = base + item.indices[k];
    return;
  }
  const int quads = item.vertexCount / 4;
  int* out = Reserve(indices, batchIndexCount_, static_cast<std::size_t>(quads) * 6);
  batchIndexCount_ += static_cast<std::size_t>(quads) * 6;
  for (int q = 0; q < quads; ++q) {
    const int v = base + q * 4;
    out[0] = v;
    out[1] = v + 1;
    out[2] = v + 2;
    out[3] = v + 2;
    out[4] = v + 3;
    out[5] = v;
    out += 6;
  }
}

void RenderPass::ApplyClip(const Scissor& clip) {
  if (clipApplied_ && appliedClip_ == clip) return;
  Record(DrawOp::Clip(clip));
  appliedClip_ = clip;
  clipApplied_ = true;
}

void RenderPass::Flush() {
  if (batchVertexCount_ == 0 || batchIndexCount_ == 0) {
    // Nothing drawn: the slot waits for the next batch, which cannot rely on it.
    if (slot_ < slots_.size()) slots_[slot_].items.clear();
    batchVertexCount_ = 0;
    batchIndexCount_ = 0;
    batchQuadsOnly_ = true;
    slotItem_ = 0;
    slotIntact_ = true;
    return;
  }
  BatchSlot& slot = slots_[slot_];
  // Items past those drawn this time belong to last frame's batch only.
  slot.items.resize(slotItem_);
  ApplyClip(batchClip_);
  if (!appliedBlend_ || *appliedBlend_ != batchBlend_) {
    Record(DrawOp::Blend(batchBlend_));
    appliedBlend_ = batchBlend_;
  }
  DrawOp batch = DrawOp::Of(DrawOp::Kind::Batch);
  batch.quadsOnly = batchQuadsOnly_;
  batch.texture = batchTexture_;
  batch.slot = slot_;
  batch.vertexCount = static_cast<int>(batchVertexCount_);
  batch.indexCount = static_cast<int>(batchIndexCount_);
  // Steady: drawn from last frame's vertices, and last frame's batch here was this one.
  const bool steady = slotIntact_ && slot.hadBatch && slot.lastBatch == batch;
  slot.lastBatch = batch;
  slot.hadBatch = true;
  Record(batch, steady);
  ++drawCalls_;
  batchVertexCount_ = 0;
  batchIndexCount_ = 0;
  batchQuadsOnly_ = true;
  ++slot_;
  slotItem_ = 0;
  slotIntact_ = true;
}

const int* RenderPass::QuadPattern(std::size_t indexCount) {
  std::size_t have = quadPattern_.size();
  if (have < indexCount) {
    std::size_t want = std::max(indexCount, have * 2);
    want = (want + 5) / 6 * 6;
    quadPattern_.resize(want);
    for (std::size_t i = have; i < want; i += 6) {
      const int v = static_cast<int>(i / 6 * 4);
      int* out = quadPattern_.data() + i;
      out[0] = v;
      out[1] = v + 1;
      out[2] = v + 2;
      out[3] = v + 2;
      out[4] = v + 3;
      out[5] = v;
    }
  }
  return quadPattern_.data();
}

TextureHandle RenderPass::EnsureTarget(int slot, int width, int height) {
  if (static_cast<int>(targets_.size()) <= slot) targets_.resize(static_cast<std::size_t>(slot) + 1);
  Target& target = targets_[static_cast<std::size_t>(slot)];
  if (target.handle && target.width == width && target.height == height) return target.handle;
  if (target.handle) renderer_.DestroyTexture(target.handle);
  target = {renderer_.CreateRenderTarget(width, height), width, height};
  frameChanged_ = true;
  return target.handle;
}

void RenderPass::DrawTexturedRect(TextureHandle texture, float x, float y, float w, float h, float alpha) {
  Record(DrawOp::Quad(DrawOp::Kind::Picture, texture, x, y, w, h, Color(1, 1, 1, alpha)));
  ++drawCalls_;
}

void RenderPass::RenderCameraWithBlur(Scene& scene, Camera& camera, BlurEffect& blur, IntSize output) {
  const int width = std::max(1, output.width);
  const int height = std::max(1, output.height);
  TextureHandle sharp = EnsureTarget(0, width, height);
  if (!sharp) {
    RenderCamera(scene, camera, output);
    return;
  }
  // The camera as usual, into the offscreen target.
  Record(DrawOp::Target(sharp));
  Record(DrawOp::Clip());
  appliedClip_ = {};
  clipApplied_ = true;
  if (camera.clearFlags != CameraClearFlags::SolidColor) Record(DrawOp::Clear(Color(0, 0, 0, 0)));
  RenderCamera(scene, camera, output);
  if (appliedClip_.on) Record(DrawOp::Clip());
  appliedClip_ = {};

  Record(DrawOp::Blend(BlendMode::Alpha));
  appliedBlend_ = BlendMode::Alpha;
  // Each pass averages four offset copies: drawn with alpha 1, 1/2, 1/3, 1/4 they weigh the same.
  auto blurInto = [&](TextureHandle source, int w, int h, float offset) {
    Record(DrawOp::Clear(Color(0, 0, 0, 0)));
    const float dx[4] = {-offset, offset, -offset, offset};
    const float dy[4] = {-offset, -offset, offset, offset};
    for (int k = 0; k < 4; ++k) {
      DrawTexturedRect(source, dx[k], dy[k], static_cast<float>(w), static_cast<float>(h), 1.0f / static_cast<float>(k + 1));
    }
  };
  const int iterations = std::min(blur.iterations, 8);
  std::vector<IntSize> sizes{{width, height}};
  TextureHandle source = sharp;
  for (int i = 1; i <= iterations; ++i) {
    IntSize next{std::max(1, sizes.back().width / 2), std::max(1, sizes.back().height / 2)};
    TextureHandle target = EnsureTarget(i, next.width, next.height);
    if (!target) break;
    Record(DrawOp::Target(target));
    blurInto(source, next.width, next.height, blur.blurSize * 0.5f);
    sizes.push_back(next);
    source = target;
  }
  // Back up through the smaller targets (the sharp one, slot 0, is never overwritten with
  // its own blur: the last step goes to the window).
  for (int i = static_cast<int>(sizes.size()) - 2; i >= 1; --i) {
    TextureHandle target = EnsureTarget(8 + i, sizes[static_cast<std::size_t>(i)].width, sizes[static_cast<std::size_t>(i)].height);
    if (!target) break;
    Record(DrawOp::Target(target));
    blurInto(source, sizes[static_cast<std::size_t>(i)].width, sizes[static_cast<std::size_t>(i)].height, blur.blurSize * 0.5f);
    source = target;
  }
  Record(DrawOp::Target(0));
  Rect r = camera.pixelRect();
  Scissor viewport;
  bool whole = r.x <= 0.5f && r.y <= 0.5f && r.width >= static_cast<float>(width) - 0.5f &&
               r.height >= static_cast<float>(height) - 0.5f;
  if (!whole) {
    viewport = {true, RoundOut(r.x, r.y, r.x + r.width, r.y + r.height)};
    Record(DrawOp::Clip(viewport));
  }
  appliedClip_ = viewport;
  clipApplied_ = true;
  DrawTexturedRect(source, 0, 0, static_cast<float>(width), static_cast<float>(height), 1.0f);
}

}  // namespace engine
