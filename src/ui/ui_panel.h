#pragma once
// A panel draws the widgets below it (down to the next panel): it orders them by depth,
// joins neighbours that share a texture into one batch of triangles, and keeps those batches
// until a widget changes, moves or comes and goes. It may clip its widgets to a rectangle
// (scroll views move that rectangle with the clip offset) and its alpha multiplies theirs.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/matrix4x4.h"
#include "engine/platform.h"
#include "engine/rect.h"
#include "engine/render_provider.h"
#include "engine/texture2d.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
#include "ui/ui_geometry.h"
#include "ui/ui_widget.h"

namespace ui {

class UIWidget;

// A rectangle by its centre and size, in the panel's local units.
struct UIClipRegion {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const UIClipRegion&) const = default;
};

// One batch: consecutive widgets (by depth) that share a texture.
// Vertices are in the panel's local units (the panel's transform places them), so moving a
// panel (scrolling) costs nothing; quads of four vertices, drawn as (0 1 2) (2 3 0). They lie
// in one buffer of the panel, batch after batch, so drawing reads them in one sweep; a span
// stays valid until the panel next rebuilds its batches.
struct UIDrawCall {
  std::shared_ptr<engine::Texture2D> texture;
  std::span<engine::GeometryVertex> verts;
  std::size_t vertexStart = 0;  // where verts begin in the panel's buffer
  int depthStart = 0;
  int depthEnd = 0;
  int widgetCount = 0;
  // What engine::RenderItem::contentVersion says of the batch: 0 once a vertex of it was
  // written, renewed when it is next handed over.
  std::uint64_t version = 0;
};

class UIPanel : public engine::RenderProvider, private engine::TransformChangeListener {
 public:
  enum class Clipping { None, SoftClip, ConstrainButDontClip };

  UIPanel();
  ~UIPanel() override;

  float alpha() const { return mAlpha; }
  void SetAlpha(float alpha);
  // alpha times that of every panel above this one.
  float CalculateFinalAlpha() const;

  int depth() const { return mDepth; }
  void SetDepth(int depth);
  // The render queue of every batch of this panel (within one queue, panels draw by depth and
  // then their widgets by depth). A mesh inside the panel may draw after it at queue + 1.
  int startingRenderQueue = 3000;

  Clipping clipping() const { return mClipping; }
  void SetClipping(Clipping clipping);
  const UIClipRegion& baseClipRegion() const { return mClipRegion; }
  void SetBaseClipRegion(const UIClipRegion& region);
  engine::Vector2 clipOffset() const { return mClipOffset; }
  void SetClipOffset(const engine::Vector2& offset);
  // Width of the band at each edge that scrolled content is kept out of. The edge itself is a
  // hard scissor: nothing fades there.
  engine::Vector2 clipSoftness;
  bool hasClipping() const { return mClipping == Clipping::SoftClip; }
  bool hasCumulativeClipping() const;

  // The clip rectangle with the offset applied (centre and size, local units).
  UIClipRegion finalClipRegion() const;
  // Edges (left, bottom, right, top) of what the panel shows, local units: the clip
  // rectangle, or the whole screen under the UI camera when it doesn't clip.
  Vector4 GetViewEdges() const;
  engine::Vector2 GetViewSize() const;
  float width() const { return GetViewSize().x; }
  float height() const { return GetViewSize().y; }

  // How far the bounds (min, max corners in the panel's local units) must move to lie within
  // the view; zero when they already do. A box smaller than the view is kept at its top-left.
  engine::Vector3 CalculateConstrainOffset(const engine::Vector2& min,
                                           const engine::Vector2& max) const;
  // Whether a point (world units) lies in the view.
  bool IsVisible(const engine::Vector3& worldPoint) const;

  // Rebuilds every widget before the next draw.
  void Refresh();
  void SortWidgetsLater() { mSortNeeded = true; }
  const std::vector<UIWidget*>& widgets() const { return mWidgets; }
  // Batches as of the last draw (built on demand).
  const std::vector<UIDrawCall>& drawCalls();
  int drawCallCount() { return static_cast<int>(drawCalls().size()); }
  // Widgets refilled or moved in the last update (for tests and profiling).
  int lastChangedWidgetCount() const { return mLastChangedCount; }

  // engine::RenderProvider
  void CollectRenderItems(engine::RenderList& renderList) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Every live panel, in creation order.
  static std::vector<UIPanel*> list;

 private:
  friend class UIWidget;

  // Notes the cascade that moved the panel: its widgets, reached by the same cascade after it,
  // moved with it and keep their place in its units.
  void OnTransformChanged(engine::Transform& changed) override;
  bool MovedInThisCascade() const { return mMovedCascade == engine::Transform::cascade(); }
  void AddWidget(UIWidget* widget);
  void RemoveWidget(UIWidget* widget);
  void UpdateWidgets();
  // Looks at one widget (full says every widget is being looked at this frame); strays and
  // changed widgets are collected for after the walk.
  void CheckWidget(UIWidget& widget, const engine::Matrix4x4& worldToPanel, bool moved,
                   std::int64_t frame);
  // A widget told of its transform's change: when that can only be a move and its batch is
  // current, the move is written at once and true returned; false leaves it to the update.
  bool MoveNow(UIWidget& widget);
  // Counts a widget's change and rewrites its vertices in its batch when it can.
  void TakeChange(UIWidget& widget, UIWidget::GeometryChange change);
  // Looks at every widget and sorts out which must be looked at every frame from here on.
  void ScanAllWidgets(const engine::Matrix4x4& worldToPanel, bool moved, std::int64_t frame);
  // The parent widget a widget's final alpha follows, when that alone could change it unseen
  // and every widget up its chain is this panel's; else nullptr (it is then polled).
  UIWidget* LocalAlphaParent(const UIWidget& widget) const;
  // Adds to the work list the widgets whose alpha follows one on it, down the tree.
  void AddFollowersOfChanged();
  void RebuildDrawCalls();
  // Whether a changed widget can be rewritten where it lies in its batch.
  bool CanPatch(const UIWidget& widget) const;
  // Whether, with the clip as it is now, a widget would come into or go out of sight.
  bool SightChanged() const;
  void Patch(UIWidget& widget);
  // Rewrites only the positions of a widget that has been drawn and only moved.
  void PatchPositions(UIWidget& widget);
  static void WriteVertices(const UIWidget& widget, engine::GeometryVertex* out);
  // This panel and every panel above it, nearest first; looked for again only once an object
  // anywhere got a new parent or a panel came or went.
  const std::vector<UIPanel*>& PanelsFromHere() const;
  // The clip rectangle in this panel's local units (nested clipping panels intersected).
  std::optional<engine::Rect> LocalClipRect() const;
  bool IsWidgetCulled(const UIWidget& widget, const std::optional<engine::Rect>& clip) const;

  float mAlpha = 1;
  int mDepth = 0;
  Clipping mClipping = Clipping::None;
  UIClipRegion mClipRegion;
  engine::Vector2 mClipOffset;
  std::vector<UIWidget*> mWidgets;
  std::vector<UIDrawCall> mDrawCalls;
  std::vector<engine::GeometryVertex> mVertices;  // every batch's vertices, in batch order
  int mChangedCount = 0;  // widgets refilled or moved in this update
  int mMovedSinceUpdate = 0;  // widgets MoveNow wrote since the last update
  // How far ahead of the widget being looked at the next ones are fetched.
  static constexpr size_t kLookAhead = 4;
  std::vector<UIWidget*> mStrays;
  // Widgets whose transform or content changed since the last update (pushed by them), and
  // those that must be looked at every frame anyway (a label whose font may change under it,
  // a widget under a parent outside this panel). A quiet frame touches no other widget.
  std::vector<UIWidget*> mDirtyWidgets;
  std::vector<UIWidget*> mPolledWidgets;
  std::vector<UIWidget*> mWorkList;
  // A widget whose only outside dependence is its parent's alpha is not polled: it is looked
  // at in the frames its parent (or one above) is. Sorted by parent.
  struct Follower {
    UIWidget* parent;
    UIWidget* widget;
  };
  std::vector<Follower> mFollowers;
  // Every widget is looked at when something the lists cannot tell changed: a new parent or
  // panel anywhere (the hierarchy epoch), the panel moved, a rebuild.
  std::uint64_t mScannedEpoch = 0;
  bool mRescan = true;
  bool mSortNeeded = true;
  bool mRebuild = true;
  std::int64_t mUpdatedFrame = -1;
  engine::Matrix4x4 mLastMatrix;
  engine::Matrix4x4 mWorldToPanel;  // the inverse of mLastMatrix
  bool mHasMatrix = false;
  std::optional<engine::Rect> mLastClip;
  int mLastChangedCount = 0;
  mutable std::vector<UIPanel*> mChain;
  mutable std::uint64_t mChainParents = 0;
  mutable std::uint64_t mChainPanels = 0;
  // Grows whenever a panel is made or goes.
  static inline std::uint64_t sPanelChanges = 1;
  int mNextRegistration = 0;
  std::uint64_t mPagePlacements = 0;
  std::uint64_t mMovedCascade = 0;
  bool mListening = false;
  // The clip moved: whether any widget comes into or goes out of sight is seen after the walk.
  bool mCullCheck = false;  // engine::Texture2D::pagePlacements() at the last look
};

}  // namespace ui
