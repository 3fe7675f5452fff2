#include "ui/ui_widget.h"

#include <algorithm>
#include <cstring>

#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/ui_panel.h"

namespace ui {
namespace {

// Exact, bit for bit: any change at all must reach the batch, and this runs for every widget
// every frame.
bool SameMatrix(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
  std::uint64_t x[8], y[8];
  std::memcpy(x, a.m, sizeof x);
  std::memcpy(y, b.m, sizeof y);
  std::uint64_t difference = 0;
  for (int i = 0; i < 8; ++i) difference |= x[i] ^ y[i];
  return difference == 0;
}

// The same rotation and scale, whatever the translation.
bool SameLinearPart(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (a.m[row][column] != b.m[row][column]) return false;
    }
  }
  return true;
}

// The rotated and scaled point, before the translation.
engine::Vector3 Linear(const engine::Matrix4x4& m, const engine::Vector3& p) {
  return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z,
          m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z,
          m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z};
}

}  // namespace

std::uint64_t UIWidget::sHierarchyEpoch = 1;

UIWidget::UIWidget() = default;

UIWidget::~UIWidget() {
  if (mPanel != nullptr) mPanel->RemoveWidget(this);
  LeaveOrphans();
  // Components go before their object's Transform, so it is still there to let go of us.
  if (mListening && gameObject() != nullptr) gameObject()->transform()->RemoveChangeListener(this);
}

void UIWidget::OnTransformChanged(engine::Transform& changed) {
  // Always our own transform (a change above reaches us through it).
  mNotedPosition = changed.localPosition();
  mNotedLinearChanges = changed.linearChanges();
  // The panel itself (or something above it) moved: in the panel's units nothing did.
  if (mPanel != nullptr && mPanel->MovedInThisCascade()) return;
  // A plain move goes into the batch now, while this widget is in the cache anyway.
  if (mPanel != nullptr && !mQueued && mPanel->MoveNow(*this)) return;
  QueueForPanel();
}

void UIWidget::QueueForPanel() {
  if (mPanel == nullptr || mQueued) return;
  mQueued = true;
  mPanel->mDirtyWidgets.push_back(this);
}

void UIWidget::SetRefillCheck(bool check) {
  if (mRefillCheck == check) return;
  mRefillCheck = check;
  if (mPanel != nullptr) mPanel->mRescan = true;
}

engine::Vector2 UIWidget::PivotOffset(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft:
      return {0, 1};
    case Pivot::Top:
      return {0.5f, 1};
    case Pivot::TopRight:
      return {1, 1};
    case Pivot::Left:
      return {0, 0.5f};
    case Pivot::Center:
      return {0.5f, 0.5f};
    case Pivot::Right:
      return {1, 0.5f};
    case Pivot::BottomLeft:
      return {0, 0};
    case Pivot::Bottom:
      return {0.5f, 0};
    case Pivot::BottomRight:
      return {1, 0};
  }
  return {0.5f, 0.5f};
}

void UIWidget::SetPivot(Pivot pivot) {
  if (mPivot == pivot) return;
  mPivot = pivot;
  MarkAsChanged();
  if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::SetDimensions(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == mWidth && height == mHeight) return;
  mWidth = width;
  mHeight = height;
  MarkAsChanged();
  if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::ResizeToContent(int width, int height) {
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::SetColor(const engine::Color& color) {
  if (mColor == color) return;
  mColor = color;
  MarkAsChanged();
}

void UIWidget::SetAlpha(float alpha) {
  mAlphaFrame = -1;
  if (mColor.a == alpha) return;
  mColor.a = alpha;
  MarkAsChanged();
}

void UIWidget::SetDepth(int depth) {
  if (mDepth == depth) return;
  mDepth = depth;
  if (mPanel != nullptr) mPanel->SortWidgetsLater();
  MarkAsChanged();
}

float UIWidget::CalculateFinalAlpha() const {
  float alpha = mColor.a;
  for (engine::GameObject* object = gameObject()->parent(); object != nullptr;
       object = object->parent()) {
    if (auto* widget = object->GetComponent<UIWidget>()) {
      alpha *= widget->alpha();
    }
    // The panel's own alpha is applied to its batches as a whole.
    if (object->GetComponent<UIPanel>() != nullptr) return alpha;
  }
  return alpha;
}

Vector4 UIWidget::localCorners() const {
  engine::Vector2 offset = pivotOffset();
  float left = -offset.x * static_cast<float>(mWidth);
  float bottom = -offset.y * static_cast<float>(mHeight);
  return {left, bottom, left + static_cast<float>(mWidth), bottom + static_cast<float>(mHeight)};
}

Vector4 UIWidget::drawingDimensions() const {
  return localCorners();
}

engine::Color UIWidget::drawingColor() const {
  engine::Color colour = mColor;
  colour.a = mFinalAlpha >= 0 ? mFinalAlpha : CalculateFinalAlpha();
  return colour;
}

void UIWidget::OnFill(UIGeometry&) {}

void UIWidget::MarkAsChanged() {
  mChanged = true;
  QueueForPanel();
  OnChanged();
}

void UIWidget::ResizeCollider() {
  auto* collider = GetComponent<engine::BoxCollider>();
  if (collider == nullptr) return;
  Vector4 corners = localCorners();
  collider->center =
      engine::Vector3{(corners.x + corners.z) * 0.5f, (corners.y + corners.w) * 0.5f, 0};
  collider->size = engine::Vector3{corners.z - corners.x, corners.w - corners.y, 0};
}

void UIWidget::Awake() {
  mTransform = transform();
  if (autoResizeBoxCollider) ResizeCollider();
}

std::vector<UIWidget*> UIWidget::sOrphans;
std::size_t UIWidget::sOrphanHoles = 0;

void UIWidget::JoinOrphans() {
  if (mOrphanSlot >= 0) return;
  mOrphanSlot = static_cast<int>(sOrphans.size());
  sOrphans.push_back(this);
}

void UIWidget::LeaveOrphans() {
  if (mOrphanSlot < 0) return;
  sOrphans[static_cast<size_t>(mOrphanSlot)] = nullptr;
  mOrphanSlot = -1;
  // Closed up here too when no panel has looked for a while and holes are most of the list.
  if (++sOrphanHoles > 64 && sOrphanHoles * 2 > sOrphans.size()) CloseOrphanHoles();
}

void UIWidget::CloseOrphanHoles() {
  // The holes left by widgets that found a panel or went, closed up in order.
  std::erase(sOrphans, nullptr);
  for (size_t i = 0; i < sOrphans.size(); ++i) sOrphans[i]->mOrphanSlot = static_cast<int>(i);
  sOrphanHoles = 0;
}

void UIWidget::AdoptOrphans() {
  if (sOrphanHoles > 0) CloseOrphanHoles();
  std::vector<UIWidget*> found;
  for (UIWidget* orphan : sOrphans) {
    if (orphan->NeedsPanelCheck() && orphan->ExpectedPanel() != nullptr) found.push_back(orphan);
  }
  for (UIWidget* orphan : found) orphan->AttachToPanel(orphan->ExpectedPanel());
}

void UIWidget::OnEnable() {
  mChanged = true;
  CreatePanel();
}

void UIWidget::OnDisable() {
  AttachToPanel(nullptr);
  LeaveOrphans();
}

void UIWidget::OnDestroy() {
  AttachToPanel(nullptr);
  LeaveOrphans();
}

void UIWidget::CreatePanel() {
  ResolveHierarchy();
  AttachToPanel(ExpectedPanel());
}

void UIWidget::ResolveHierarchy() {
  mChain.clear();
  mFirstLink = nullptr;
  mParentWidget = nullptr;
  mHasParentWidget = false;
  mChainPanel = nullptr;
  mChainReachesRoot = false;
  mDirectChild = false;
  mChainResolved = true;
  ++sHierarchyEpoch;
  // A widget on a panel's own object belongs to that panel and to nothing above it.
  if (auto* own = GetComponent<UIPanel>()) {
    mChainPanel = own;
    return;
  }
  for (engine::GameObject* object = gameObject()->parent(); object != nullptr;
       object = object->parent()) {
    mChain.push_back(object);
    mFirstLink = mChain.front();
    if (auto* widget = object->GetComponent<UIWidget>()) {
      mParentWidget = widget;
      mHasParentWidget = true;
      return;
    }
    if (auto* panel = object->GetComponent<UIPanel>()) {
      mChainPanel = panel;
      mDirectChild = mChain.size() == 1;
      return;
    }
  }
  mChainReachesRoot = true;
}

bool UIWidget::HierarchyChanged() const {
  if (!mChainResolved) return true;
  const engine::GameObject* at = gameObject();
  if (mChain.size() == 1 && !mChainReachesRoot) return at->parent() != mFirstLink;
  for (engine::GameObject* link : mChain) {
    if (at->parent() != link) return true;
    at = link;
  }
  return mChainReachesRoot && at->parent() != nullptr;
}

bool UIWidget::ChainEndIsGone() const {
  if (mChainReachesRoot) return false;
  return mParentWidget.get() == nullptr && mChainPanel.get() == nullptr;
}

bool UIWidget::NeedsPanelCheck() {
  // A new parent anywhere above marks the transform changed, so a quiet one needs no walk.
  // No object anywhere got a new parent since the last look: the chain stands either way.
  engine::Transform* own = mTransform != nullptr ? mTransform : transform();
  const std::uint64_t parents = engine::GameObject::parentChanges();
  if (mChainResolved && mCheckedEpoch == sHierarchyEpoch &&
      (!own->hasChanged || mCheckedParents == parents)) {
    return false;
  }
  bool changed = HierarchyChanged();
  mCheckedParents = parents;
  if (!changed && mCheckedEpoch == sHierarchyEpoch) return false;
  if (changed || ChainEndIsGone()) ResolveHierarchy();
  mCheckedEpoch = sHierarchyEpoch;
  return true;
}

UIPanel* UIWidget::ExpectedPanel() const {
  if (UIWidget* parent = mParentWidget.get()) {
    return parent->mChainResolved ? parent->ExpectedPanel()
                                  : parent->GetComponentInParent<UIPanel>();
  }
  return mChainPanel.get();
}

float UIWidget::FinalAlphaForFrame(std::int64_t frame) {
  if (!mHasParentWidget) return mColor.a;
  if (frame >= 0 && mAlphaFrame == frame) return mFrameAlpha;
  mAlphaFrame = frame;
  UIWidget* parent = mParentWidget.get();
  if (parent != nullptr && !parent->mChainResolved) parent->ResolveHierarchy();
  mFrameAlpha = mColor.a * (parent != nullptr ? parent->FinalAlphaForFrame(frame) : 1.0f);
  return mFrameAlpha;
}

void UIWidget::AttachToPanel(UIPanel* panel) {
  if (panel != mPanel) {
    if (mPanel != nullptr) mPanel->RemoveWidget(this);
    mPanel = panel;
    mHasMatrix = false;
    mChanged = true;
    mBatchIndex = -1;
    // Widgets below this one may have to follow it to its new panel.
    ++sHierarchyEpoch;
    if (mPanel != nullptr) mPanel->AddWidget(this);
  }
  if (mPanel != nullptr && !mListening && gameObject() != nullptr) {
    gameObject()->transform()->AddChangeListener(this);
    mListening = true;
  }
  if (mPanel == nullptr && isActiveAndEnabled()) {
    JoinOrphans();
  } else {
    LeaveOrphans();
  }
}

namespace {

// The page a picture is drawn from, or none when it is drawn on its own.
const std::shared_ptr<engine::Texture2D>* DrawingPage(const engine::Texture2D& picture) {
  const std::shared_ptr<engine::Texture2D>& page = picture.page();
  return page && page->filterMode == picture.filterMode ? &page : nullptr;
}

}  // namespace

void UIWidget::ChooseFillTexture() {
  mFillTexture = mLocal.verts.empty() ? nullptr : mainTexture();
  if (!mFillTexture) return;
  const std::shared_ptr<engine::Texture2D>* page = DrawingPage(*mFillTexture);
  if (page == nullptr) return;
  // The picture's own 0..1 is its rectangle in the page; beyond its edges a texture of its
  // own would clamp, so the page's uvs stop at the rectangle too.
  const engine::Rect& place = mFillTexture->pageRect();
  for (engine::Vector2& uv : mLocal.uvs) {
    uv.x = place.x + std::clamp(uv.x, 0.0f, 1.0f) * place.width;
    uv.y = place.y + std::clamp(uv.y, 0.0f, 1.0f) * place.height;
  }
  mFillTexture = *page;
}

bool UIWidget::FillTextureIsStale() const {
  if (mLocal.verts.empty()) return false;
  const std::shared_ptr<engine::Texture2D> picture = mainTexture();
  if (!picture) return false;
  const std::shared_ptr<engine::Texture2D>* page = DrawingPage(*picture);
  return mFillTexture != (page != nullptr ? *page : picture);
}

UIWidget::GeometryChange UIWidget::UpdateGeometry(const engine::Matrix4x4& worldToPanel,
                                                  bool panelMoved, std::int64_t frame) {
  float finalAlpha = FinalAlphaForFrame(frame);
  bool refill = mChanged || finalAlpha != mFinalAlpha || (mRefillCheck && NeedsRefill());
  if (refill) {
    mFinalAlpha = finalAlpha;
    mChanged = false;
    mLocal.Clear();
    if (finalAlpha > 0.001f) OnFill(mLocal);
    ChooseFillTexture();
  }
  // Transforms flag every change of their own or above; the UI is the one that watches the
  // flag on widget objects, so it clears it once the change is drawn.
  engine::Transform* own = mTransform != nullptr ? mTransform : transform();
  bool kept = !refill && mHasMatrix && !panelMoved;
  if (kept && !own->hasChanged) return GeometryChange::None;
  own->hasChanged = false;
  if (kept && mDirectChild && own->linearChanges() == mLinearChanges &&
      mFirstLink == mPanel->gameObject()) {
    // Directly under the panel, turned and scaled as before: the panel's units are the
    // transform's local ones, so the new place is the local position itself.
    mLastWorldStale = true;
    return MoveTo(own->localPosition());
  }
  const engine::Matrix4x4& world = own->localToWorldMatrix();
  if (kept && !mLastWorldStale && SameMatrix(world, mLastWorld)) return GeometryChange::None;
  if (kept && SameLinearPart(world, mLastWorld)) {
    // Only moved (the usual animation): rotation and scale are as before, so the vertices
    // are the rotated and scaled ones kept from last time plus the new translation.
    mLastWorld = world;
    mLastWorldStale = false;
    mLinearChanges = own->linearChanges();
    return MoveTo(Linear(worldToPanel, world.GetPosition()) + worldToPanel.GetPosition());
  }
  mLastWorld = world;
  mLastWorldStale = false;
  mLinearChanges = own->linearChanges();
  engine::Matrix4x4 relative = worldToPanel * world;
  mLastRelative.m[0][3] = mTranslation.x;
  mLastRelative.m[1][3] = mTranslation.y;
  mLastRelative.m[2][3] = mTranslation.z;
  if (!refill && mHasMatrix && SameMatrix(relative, mLastRelative)) return GeometryChange::None;
  mLastRelative = relative;
  mHasMatrix = true;
  mTranslation = relative.GetPosition();
  size_t count = mLocal.verts.size();
  mLinearVerts.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const engine::Vector3 turned = Linear(relative, mLocal.verts[i]);
    mLinearVerts[i] = {turned.x, turned.y};
  }
  return refill ? GeometryChange::Refilled : GeometryChange::Moved;
}

}  // namespace ui
