#include "ui/ui_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/ui_font.h"
#include "ui/ui_root.h"
#include "ui/ui_widget.h"

namespace ui {

std::vector<UIPanel*> UIPanel::list;

UIPanel::UIPanel() = default;

UIPanel::~UIPanel() {
  ++sPanelChanges;
  // Components go before their object's Transform, so it is still there to let go of us.
  if (mListening && gameObject() != nullptr) transform()->RemoveChangeListener(this);
  for (UIWidget* widget : mWidgets) {
    widget->mPanel = nullptr;
    widget->mQueued = false;
    widget->mPolled = false;
  }
  std::erase(list, this);
  // Glyph faces hold font handles of this engine's platform; with the last panel of a scene
  // gone they are dropped, so the next engine or scene starts clean.
  if (list.empty()) UIFont::ClearCache();
}

void UIPanel::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (mAlpha == alpha) return;
  mAlpha = alpha;
  // Widgets notice the new final alpha themselves when the panel next draws.
}

const std::vector<UIPanel*>& UIPanel::PanelsFromHere() const {
  const std::uint64_t parents = engine::GameObject::parentChanges();
  if (mChainParents == parents && mChainPanels == sPanelChanges) return mChain;
  mChainParents = parents;
  mChainPanels = sPanelChanges;
  mChain.assign(1, const_cast<UIPanel*>(this));
  for (engine::GameObject* object = gameObject()->parent(); object != nullptr; object = object->parent()) {
    if (auto* panel = object->GetComponent<UIPanel>()) mChain.push_back(panel);
  }
  return mChain;
}

float UIPanel::CalculateFinalAlpha() const {
  float alpha = 1;
  for (const UIPanel* panel : PanelsFromHere()) alpha *= panel->mAlpha;
  return alpha;
}

void UIPanel::SetDepth(int depth) {
  mDepth = depth;
}

void UIPanel::SetClipping(Clipping clipping) {
  if (mClipping == clipping) return;
  mClipping = clipping;
  mRebuild = true;
}

// A clip that moved or changed size is seen by the next update (which compares the clip it
// works out with the last one), and the batches are built again only when what is in sight
// changed.
void UIPanel::SetBaseClipRegion(const UIClipRegion& region) {
  if (mClipRegion == region) return;
  mClipRegion = region;
}

void UIPanel::SetClipOffset(const engine::Vector2& offset) {
  if (mClipOffset == offset) return;
  mClipOffset = offset;
}

bool UIPanel::hasCumulativeClipping() const {
  for (const UIPanel* panel : PanelsFromHere()) {
    if (panel->hasClipping()) return true;
  }
  return false;
}

UIClipRegion UIPanel::finalClipRegion() const {
  return {mClipRegion.x + mClipOffset.x, mClipRegion.y + mClipOffset.y, mClipRegion.width,
          mClipRegion.height};
}

Vector4 UIPanel::GetViewEdges() const {
  if (mClipping != Clipping::None) {
    UIClipRegion region = finalClipRegion();
    return {region.x - region.width * 0.5f, region.y - region.height * 0.5f,
            region.x + region.width * 0.5f, region.y + region.height * 0.5f};
  }
  // Without clipping the panel shows what its UI root shows: the screen in UI units.
  float height = 800;
  float width = 800;
  if (auto* root = gameObject()->GetComponentInParent<UIRoot>()) {
    height = static_cast<float>(root->activeHeight());
    width = height * root->aspect();
  } else if (engine::Engine* running = engine::Engine::Current()) {
    auto& screen = running->screen();
    width = screen.height() > 0
                ? height * static_cast<float>(screen.width()) / static_cast<float>(screen.height())
                : height;
  }
  return {mClipOffset.x - width * 0.5f, mClipOffset.y - height * 0.5f, mClipOffset.x + width * 0.5f,
          mClipOffset.y + height * 0.5f};
}

engine::Vector2 UIPanel::GetViewSize() const {
  Vector4 edges = GetViewEdges();
  return {edges.z - edges.x, edges.w - edges.y};
}

engine::Vector3 UIPanel::CalculateConstrainOffset(const engine::Vector2& min,
                                                  const engine::Vector2& max) const {
  Vector4 view = GetViewEdges();
  view.x += clipSoftness.x;
  view.z -= clipSoftness.x;
  view.y += clipSoftness.y;
  view.w -= clipSoftness.y;
  auto axis = [](float contentMin, float contentMax, float viewMin, float viewMax, bool keepHigh) {
    float contentSize = contentMax - contentMin;
    float viewSize = viewMax - viewMin;
    if (contentSize <= viewSize) {
      // Content smaller than the view stays against its left (or top) edge.
      return keepHigh ? viewMax - contentMax : viewMin - contentMin;
    }
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0.0f;
  };
  return {axis(min.x, max.x, view.x, view.z, false), axis(min.y, max.y, view.y, view.w, true), 0};
}

bool UIPanel::IsVisible(const engine::Vector3& worldPoint) const {
  if (mClipping == Clipping::None) return true;
  engine::Vector3 local = transform()->InverseTransformPoint(worldPoint);
  Vector4 view = GetViewEdges();
  return local.x >= view.x && local.x <= view.z && local.y >= view.y && local.y <= view.w;
}

void UIPanel::Refresh() {
  for (UIWidget* widget : mWidgets) widget->MarkAsChanged();
  mRebuild = true;
}

void UIPanel::OnTransformChanged(engine::Transform&) { mMovedCascade = engine::Transform::cascade(); }

void UIPanel::Awake() {
  ++sPanelChanges;
  if (!mListening) {
    transform()->AddChangeListener(this);
    mListening = true;
  }
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void UIPanel::OnEnable() {
  mRebuild = true;
  // Widgets that woke before this panel existed (or under another panel) move over.
  for (UIWidget* widget : gameObject()->GetComponentsInChildren<UIWidget>()) widget->CreatePanel();
}

void UIPanel::OnDisable() {
  mDrawCalls.clear();
  mVertices.clear();
}

void UIPanel::OnDestroy() {
  ++sPanelChanges;
  // Every widget leaves at once: one by one, each would search the lists for itself.
  std::vector<UIWidget*> widgets;
  widgets.swap(mWidgets);
  for (UIWidget* widget : mDirtyWidgets) widget->mQueued = false;
  for (UIWidget* widget : mPolledWidgets) widget->mPolled = false;
  mDirtyWidgets.clear();
  mPolledWidgets.clear();
  mFollowers.clear();
  for (UIWidget* widget : widgets) widget->AttachToPanel(nullptr);
  std::erase(list, this);
}

void UIPanel::AddWidget(UIWidget* widget) {
  widget->mRegistrationOrder = mNextRegistration++;
  mWidgets.push_back(widget);
  mSortNeeded = true;
  mRebuild = true;
}

void UIPanel::RemoveWidget(UIWidget* widget) {
  auto found = std::find(mWidgets.begin(), mWidgets.end(), widget);
  if (found == mWidgets.end()) return;
  mWidgets.erase(found);
  if (widget->mQueued) {
    std::erase(mDirtyWidgets, widget);
    widget->mQueued = false;
  }
  if (widget->mPolled) {
    std::erase(mPolledWidgets, widget);
    widget->mPolled = false;
  }
  std::erase_if(mFollowers, [widget](const Follower& f) { return f.parent == widget || f.widget == widget; });
  mRebuild = true;
}

void UIPanel::UpdateWidgets() {
  engine::Engine* running = engine::Engine::Current();
  std::int64_t frame = running != nullptr ? running->time().frameCount() : -1;
  if (frame >= 0 && frame == mUpdatedFrame) return;
  mUpdatedFrame = frame;
  static std::int64_t orphansFrame = -1;
  if (frame < 0 || frame != orphansFrame) {
    orphansFrame = frame;
    UIWidget::AdoptOrphans();
  }
  if (mSortNeeded) {
    std::stable_sort(mWidgets.begin(), mWidgets.end(), [](const UIWidget* a, const UIWidget* b) {
      if (a->depth() != b->depth()) return a->depth() < b->depth();
      return a->mRegistrationOrder < b->mRegistrationOrder;
    });
    mSortNeeded = false;
    mRebuild = true;
  }
  if (mPagePlacements != engine::Texture2D::pagePlacements()) {
    // Pictures joined or left pages since: widgets drawing them are filled again.
    mPagePlacements = engine::Texture2D::pagePlacements();
    for (UIWidget* widget : mWidgets) {
      if (widget->FillTextureIsStale()) widget->MarkAsChanged();
    }
  }
  const engine::Matrix4x4& matrix = transform()->localToWorldMatrix();
  bool moved = !mHasMatrix || std::memcmp(matrix.m, mLastMatrix.m, sizeof(matrix.m)) != 0;
  if (moved) {
    mLastMatrix = matrix;
    mHasMatrix = true;
    mWorldToPanel = matrix.Inverse();
  }
  const engine::Matrix4x4& worldToPanel = mWorldToPanel;
  std::optional<engine::Rect> clip = LocalClipRect();
  if (clip != mLastClip) {
    // A clip that only moved (a scroll) keeps the batches unless a widget comes into or goes
    // out of sight; one switched on or off changes what every batch holds.
    if (clip.has_value() != mLastClip.has_value()) mRebuild = true;
    mCullCheck = true;
    mLastClip = clip;
  }
  mChangedCount = mMovedSinceUpdate;
  mMovedSinceUpdate = 0;
  mStrays.clear();
  // A panel that moved takes its widgets along: they keep their place in its units (their
  // transforms' news of the move were not passed on), so the move alone is no reason to look.
  bool full = mRebuild || mRescan || mScannedEpoch != UIWidget::sHierarchyEpoch;
  // What was pushed before this walk is handled by it; pushes during it wait for the next.
  mWorkList.swap(mDirtyWidgets);
  mDirtyWidgets.clear();
  if (full) {
    for (UIWidget* widget : mWorkList) widget->mQueued = false;
    ScanAllWidgets(worldToPanel, moved, frame);
  } else {
    AddFollowersOfChanged();
    for (UIWidget* widget : mPolledWidgets) CheckWidget(*widget, worldToPanel, moved, frame);
    // One pass over the changed widgets, each read once while it is in the cache; the next
    // few are fetched ahead, as they lie wherever their objects were made.
    const size_t count = mWorkList.size();
    UIWidget* const* work = mWorkList.data();
    const engine::GameObject* panelObject = gameObject();
    const std::uint64_t parents = engine::GameObject::parentChanges();
    for (size_t i = 0; i < count; ++i) {
      if (i + 2 * kLookAhead < count) {
        const UIWidget* later = work[i + 2 * kLookAhead];
        __builtin_prefetch(&later->mPanel);
        __builtin_prefetch(&later->mTranslation);
      }
      UIWidget& widget = *work[i];
      widget.mQueued = false;
      if (widget.mPanel != this || widget.mPolled) continue;
      UIWidget::GeometryChange change;
      if (widget.QuickMove(panelObject, parents, change)) {
        TakeChange(widget, change);
      } else {
        CheckWidget(widget, worldToPanel, moved, frame);
      }
    }
    // Strays leave in the order the full walk would have met them.
    std::stable_sort(mStrays.begin(), mStrays.end(), [](const UIWidget* a, const UIWidget* b) {
      if (a->depth() != b->depth()) return a->depth() < b->depth();
      return a->mRegistrationOrder < b->mRegistrationOrder;
    });
  }
  mWorkList.clear();
  mLastChangedCount = mChangedCount;
  for (UIWidget* widget : mStrays) widget->AttachToPanel(widget->ExpectedPanel());
  if (!mStrays.empty()) mRebuild = true;
  if (mCullCheck && !mRebuild) mRebuild = SightChanged();
  mCullCheck = false;
  if (mRebuild) {
    RebuildDrawCalls();
    mRebuild = false;
  }
}

void UIPanel::ScanAllWidgets(const engine::Matrix4x4& worldToPanel, bool moved, std::int64_t frame) {
  mScannedEpoch = UIWidget::sHierarchyEpoch;
  mRescan = false;
  for (UIWidget* widget : mPolledWidgets) widget->mPolled = false;
  mPolledWidgets.clear();
  mFollowers.clear();
  for (UIWidget* widget : mWidgets) {
    CheckWidget(*widget, worldToPanel, moved, frame);
    if (!widget->NeedsPolling() || widget->mPanel != this) continue;
    if (UIWidget* parent = LocalAlphaParent(*widget)) {
      mFollowers.push_back({parent, widget});
      continue;
    }
    widget->mPolled = true;
    mPolledWidgets.push_back(widget);
  }
  std::sort(mFollowers.begin(), mFollowers.end(),
            [](const Follower& a, const Follower& b) { return std::less<>()(a.parent, b.parent); });
}

UIWidget* UIPanel::LocalAlphaParent(const UIWidget& widget) const {
  if (widget.mRefillCheck || !widget.mChainResolved) return nullptr;
  UIWidget* parent = widget.mParentWidget.get();
  // Every widget up the chain must be ours: a change of its alpha then reaches this panel.
  for (UIWidget* at = parent; at != nullptr; at = at->mParentWidget.get()) {
    if (at->mPanel != this || !at->mChainResolved) return nullptr;
    if (!at->mHasParentWidget) return parent;
  }
  return nullptr;
}

void UIPanel::AddFollowersOfChanged() {
  if (mFollowers.empty()) return;
  // By index: the followers found are appended, and theirs are found in turn.
  for (size_t i = 0; i < mWorkList.size(); ++i) {
    UIWidget* changed = mWorkList[i];
    auto first = std::lower_bound(mFollowers.begin(), mFollowers.end(), changed,
                                  [](const Follower& f, const UIWidget* key) { return std::less<>()(f.parent, key); });
    for (auto it = first; it != mFollowers.end() && it->parent == changed; ++it) {
      if (it->widget->mQueued) continue;
      it->widget->mQueued = true;
      mWorkList.push_back(it->widget);
    }
  }
}

void UIPanel::CheckWidget(UIWidget& widget, const engine::Matrix4x4& worldToPanel, bool moved,
                          std::int64_t frame) {
  // A widget whose parents changed may now belong to another panel (or to none).
  if (widget.NeedsPanelCheck() && widget.ExpectedPanel() != this) {
    mStrays.push_back(&widget);
    return;
  }
  TakeChange(widget, widget.UpdateGeometry(worldToPanel, moved, frame));
}

bool UIPanel::MoveNow(UIWidget& widget) {
  // Batches about to be built again, or a clip that a move may take the widget out of: the
  // update decides.
  if (mRebuild || mLastClip || widget.mBatchIndex < 0 ||
      static_cast<size_t>(widget.mBatchIndex) >= mDrawCalls.size()) {
    return false;
  }
  UIWidget::GeometryChange change;
  if (!widget.QuickMove(gameObject(), engine::GameObject::parentChanges(), change)) return false;
  if (change == UIWidget::GeometryChange::Moved) {
    PatchPositions(widget);
    ++mMovedSinceUpdate;
  }
  return true;
}

void UIPanel::TakeChange(UIWidget& widget, UIWidget::GeometryChange change) {
  if (change == UIWidget::GeometryChange::None) return;
  widget.mMovedOnly = change == UIWidget::GeometryChange::Moved;
  ++mChangedCount;
  // Rewritten in its batch at once; once the batches are to be built again, nothing is.
  if (mRebuild) return;
  if (CanPatch(widget)) {
    Patch(widget);
  } else {
    mRebuild = true;
  }
}

bool UIPanel::SightChanged() const {
  for (const UIWidget* widget : mWidgets) {
    const bool shows = !widget->mLinearVerts.empty() && !IsWidgetCulled(*widget, mLastClip);
    if (shows != (widget->mBatchIndex >= 0)) return true;
  }
  return false;
}

bool UIPanel::CanPatch(const UIWidget& widget) const {
  // A drawn widget that only moved keeps the texture and vertex count its batch holds, and
  // without a clip it stays in sight.
  if (widget.mMovedOnly && widget.mBatchIndex >= 0 && !mLastClip) return true;
  const size_t count = widget.mLinearVerts.size();
  bool culled = count == 0 || IsWidgetCulled(widget, mLastClip);
  // Still out of sight: nothing to draw either way.
  if (widget.mBatchIndex < 0) return culled;
  if (culled) return false;
  const UIDrawCall& call = mDrawCalls[static_cast<size_t>(widget.mBatchIndex)];
  return call.texture == widget.mFillTexture &&
         static_cast<size_t>(widget.mBatchOffset) + count <= call.verts.size() &&
         static_cast<int>(count) == widget.mBatchCount;
}

void UIPanel::Patch(UIWidget& widget) {
  if (widget.mBatchIndex < 0) return;
  if (widget.mMovedOnly) {
    PatchPositions(widget);
    return;
  }
  UIDrawCall& call = mDrawCalls[static_cast<size_t>(widget.mBatchIndex)];
  WriteVertices(widget, call.verts.data() + widget.mBatchOffset);
  call.version = 0;
}

void UIPanel::PatchPositions(UIWidget& widget) {
  // Moved only: uvs and colours in the batch are still right.
  UIDrawCall& call = mDrawCalls[static_cast<size_t>(widget.mBatchIndex)];
  call.version = 0;
  engine::GeometryVertex* out = call.verts.data() + widget.mBatchOffset;
  const engine::Vector2* linear = widget.mLinearVerts.data();
  const engine::Vector3& to = widget.mTranslation;
  const size_t count = widget.mLinearVerts.size();
  for (size_t i = 0; i < count; ++i) {
    out[i].x = linear[i].x + to.x;
    out[i].y = linear[i].y + to.y;
  }
}

void UIPanel::WriteVertices(const UIWidget& widget, engine::GeometryVertex* out) {
  const UIGeometry& local = widget.mLocal;
  const engine::Vector3& to = widget.mTranslation;
  size_t count = widget.mLinearVerts.size();
  for (size_t i = 0; i < count; ++i) {
    const engine::Vector2& p = widget.mLinearVerts[i];
    const engine::Vector2& uv = local.uvs[i];
    const engine::Color& c = local.cols[i];
    // Our uvs point up from the bottom row; the renderer counts from the top row.
    out[i] = engine::GeometryVertex{p.x + to.x, p.y + to.y, uv.x, 1.0f - uv.y, c.r, c.g, c.b, c.a};
  }
}

std::optional<engine::Rect> UIPanel::LocalClipRect() const {
  std::optional<engine::Rect> clip;
  engine::Matrix4x4 worldToPanel;
  bool haveInverse = false;
  for (const UIPanel* panel : PanelsFromHere()) {
    if (!panel->hasClipping()) continue;
    UIClipRegion region = panel->finalClipRegion();
    engine::Vector3 a{region.x - region.width * 0.5f, region.y - region.height * 0.5f, 0};
    engine::Vector3 b{region.x + region.width * 0.5f, region.y + region.height * 0.5f, 0};
    if (panel != this) {
      // A clipping panel above this one: bring its rectangle into this panel's units.
      if (!haveInverse) {
        worldToPanel = transform()->localToWorldMatrix().Inverse();
        haveInverse = true;
      }
      const engine::Matrix4x4& toWorld = panel->transform()->localToWorldMatrix();
      a = worldToPanel.MultiplyPoint(toWorld.MultiplyPoint(a));
      b = worldToPanel.MultiplyPoint(toWorld.MultiplyPoint(b));
    }
    engine::Rect rect = engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y),
                                                 std::max(a.x, b.x), std::max(a.y, b.y));
    if (!clip) {
      clip = rect;
      continue;
    }
    // Nested clipping panels show only what every one of them shows.
    float left = std::max(clip->xMin(), rect.xMin());
    float bottom = std::max(clip->yMin(), rect.yMin());
    float right = std::max(left, std::min(clip->xMax(), rect.xMax()));
    float top = std::max(bottom, std::min(clip->yMax(), rect.yMax()));
    clip = engine::Rect::MinMaxRect(left, bottom, right, top);
  }
  return clip;
}

bool UIPanel::IsWidgetCulled(const UIWidget& widget,
                             const std::optional<engine::Rect>& clip) const {
  if (!clip || widget.mLinearVerts.empty()) return false;
  const engine::Vector3& to = widget.mTranslation;
  float left = widget.mLinearVerts[0].x + to.x, right = left;
  float bottom = widget.mLinearVerts[0].y + to.y, top = bottom;
  for (const engine::Vector2& v : widget.mLinearVerts) {
    left = std::min(left, v.x + to.x);
    right = std::max(right, v.x + to.x);
    bottom = std::min(bottom, v.y + to.y);
    top = std::max(top, v.y + to.y);
  }
  return right < clip->xMin() || left > clip->xMax() || top < clip->yMin() || bottom > clip->yMax();
}

void UIPanel::RebuildDrawCalls() {
  mDrawCalls.clear();
  mVertices.clear();
  for (UIWidget* widget : mWidgets) {
    widget->mBatchIndex = -1;
    if (widget->mLinearVerts.empty() || IsWidgetCulled(*widget, mLastClip)) continue;
    if (mDrawCalls.empty() || widget->mFillTexture != mDrawCalls.back().texture) {
      UIDrawCall& started = mDrawCalls.emplace_back();
      started.texture = widget->mFillTexture;
      started.vertexStart = mVertices.size();
      started.depthStart = widget->depth();
    }
    UIDrawCall& current = mDrawCalls.back();
    size_t count = widget->mLinearVerts.size();
    size_t at = mVertices.size();
    mVertices.resize(at + count);
    WriteVertices(*widget, mVertices.data() + at);
    widget->mBatchIndex = static_cast<int>(mDrawCalls.size() - 1);
    widget->mBatchOffset = static_cast<int>(at - current.vertexStart);
    widget->mBatchCount = static_cast<int>(count);
    current.depthEnd = widget->depth();
    ++current.widgetCount;
  }
  // The buffer is complete: only now do the spans into it stay put.
  for (size_t i = 0; i < mDrawCalls.size(); ++i) {
    size_t end = i + 1 < mDrawCalls.size() ? mDrawCalls[i + 1].vertexStart : mVertices.size();
    mDrawCalls[i].verts = {mVertices.data() + mDrawCalls[i].vertexStart, end - mDrawCalls[i].vertexStart};
    mDrawCalls[i].version = 0;
  }
}

const std::vector<UIDrawCall>& UIPanel::drawCalls() {
  UpdateWidgets();
  return mDrawCalls;
}

void UIPanel::CollectRenderItems(engine::RenderList& renderList) {
  UpdateWidgets();
  float panelAlpha = CalculateFinalAlpha();
  if (panelAlpha <= 0.001f) return;
  // Every batch shares the panel's place, clip and tint; only its span and texture differ.
  engine::RenderItem item;
  item.renderQueue = startingRenderQueue;
  item.panelDepth = mDepth;
  item.transform = &transform()->localToWorldMatrix();
  // The panel's alpha tints its batches, so fading a whole panel refills nothing.
  item.tint = engine::Color{1, 1, 1, panelAlpha};
  if (mLastClip) {
    item.clip = true;
    item.clipRect = *mLastClip;
  }
  for (UIDrawCall& call : mDrawCalls) {
    // Written since the last draw: a version never handed over before.
    if (call.version == 0) call.version = engine::RenderItem::NewContentVersion();
    item.widgetDepth = call.depthStart;
    item.texture = call.texture.get();
    item.vertices = call.verts.data();
    item.vertexCount = static_cast<int>(call.verts.size());
    item.contentVersion = call.version;
    renderList.Add(item);
  }
}

}  // namespace ui
