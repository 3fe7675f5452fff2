#pragma once
// The base of everything a panel draws: a rectangle of width x height UI units placed on its
// object by a pivot, with a colour, an alpha that multiplies down the widget tree, and a
// depth that orders it within its panel.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/matrix4x4.h"
#include "engine/platform.h"
#include "engine/ref.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
#include "ui/inline_vertices.h"
#include "ui/ui_geometry.h"

namespace ui {

class UIPanel;

class UIWidget : public engine::Component, private engine::TransformChangeListener {
 public:
  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  using OnPostFillCallback =
      std::function<void(UIWidget* widget, int bufferOffset, std::vector<engine::Vector3>& verts,
                         std::vector<engine::Vector2>& uvs, std::vector<engine::Color>& cols)>;

  UIWidget();
  ~UIWidget() override;

  Pivot pivot() const { return mPivot; }
  void SetPivot(Pivot pivot);
  // (0, 0) for bottom-left up to (1, 1) for top-right.
  engine::Vector2 pivotOffset() const { return PivotOffset(mPivot); }
  static engine::Vector2 PivotOffset(Pivot pivot);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  void SetWidth(int width) { SetDimensions(width, mHeight); }
  void SetHeight(int height) { SetDimensions(mWidth, height); }
  void SetDimensions(int width, int height);
  engine::Vector2 localSize() const {
    return {static_cast<float>(mWidth), static_cast<float>(mHeight)};
  }

  const engine::Color& color() const { return mColor; }
  void SetColor(const engine::Color& color);
  float alpha() const { return mColor.a; }
  void SetAlpha(float alpha);
  // alpha times the alpha of every widget above this one up to its panel (the panels' alpha
  // tints their batches on top of that).
  float CalculateFinalAlpha() const;
  float finalAlpha() const { return mFinalAlpha; }

  int depth() const { return mDepth; }
  void SetDepth(int depth);

  // Edges (left, bottom, right, top) of the drawn rectangle in local units.
  virtual Vector4 drawingDimensions() const;
  // Edges of the widget's rectangle (the same for plain widgets).
  Vector4 localCorners() const;
  // The colour handed to fills: colour with the final alpha.
  engine::Color drawingColor() const;

  virtual std::shared_ptr<engine::Texture2D> mainTexture() const { return nullptr; }
  // Appends this widget's quads in local units. The base draws nothing (a widget can be a
  // plain container that sizes a collider or carries alpha).
  virtual void OnFill(UIGeometry& geometry);

  // Asks the panel to fill this widget again before it next draws.
  void MarkAsChanged();
  bool isChanged() const { return mChanged; }

  UIPanel* panel() const { return mPanel; }
  // Finds the panel again (after a change of parent).
  void CreatePanel();

  // A box collider on the object follows the widget's rectangle when set.
  bool autoResizeBoxCollider = false;
  void ResizeCollider();

  OnPostFillCallback onPostFill;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Told whenever the widget is marked as changed.
  virtual void OnChanged() {}
  // Asked once a frame when SetRefillCheck(true) was called: true when something outside the widget
  // (a font texture) makes its geometry stale.
  virtual bool NeedsRefill() const { return false; }
  void SetRefillCheck(bool check);
  // Sizes the widget to its content from inside a fill, without asking for another fill.
  void ResizeToContent(int width, int height);

 private:
  friend class UIPanel;

  enum class GeometryChange { None, Moved, Refilled };

  // The transform tells us of every move, so the panel only looks at widgets that changed.
  void OnTransformChanged(engine::Transform& changed) override;
  void QueueForPanel();
  // Whether the panel must look at this widget every frame: its final alpha follows a parent
  // widget, or its geometry may go stale from outside (NeedsRefill).
  bool NeedsPolling() const { return mHasParentWidget || mRefillCheck; }

  // Called by the panel once a frame. panelMoved says the panel's own transform changed
  // since the last call.
  GeometryChange UpdateGeometry(const engine::Matrix4x4& worldToPanel, bool panelMoved,
                                std::int64_t frame);
  // Shifts the kept rotated and scaled vertices to a new translation (panel units).
  GeometryChange MoveTo(const engine::Vector3& to) {
    if (to == mTranslation) return GeometryChange::None;
    mTranslation = to;
    return GeometryChange::Moved;
  }
  // The usual animation told apart without a call: a widget right under its panel's object,
  // in a hierarchy nobody changed, whose content, rotation and scale are as they were, so
  // that its only news can be its local position. (Its alpha cannot have changed unseen:
  // without a parent widget the final alpha is its own, and setting that marks it changed.) Does what the panel check and
  // UpdateGeometry would and returns true then; false leaves the widget to the long way.
  bool QuickMove(const engine::GameObject* panelObject, std::uint64_t parents,
                 GeometryChange& change) {
    if (mChanged || !mHasMatrix || !mDirectChild || !mChainResolved || mHasParentWidget ||
        mRefillCheck || mFirstLink != panelObject || mCheckedEpoch != sHierarchyEpoch ||
        mCheckedParents != parents || mNotedLinearChanges != mLinearChanges) {
      return false;
    }
    // Queued by its transform, which told us where it is now: the transform itself is not
    // read again (its hasChanged stays set; the long way clears it next time it looks).
    mLastWorldStale = true;
    change = MoveTo(mNotedPosition);
    return true;
  }
  void AttachToPanel(UIPanel* panel);
  // The texture the filled geometry is drawn from: a picture packed into a page is drawn
  // from the page (its uvs moved there), so that its neighbours on the page share the batch.
  void ChooseFillTexture();
  // The fill was made for a page the picture is no longer in, or before it was packed.
  bool FillTextureIsStale() const;
  // The objects from this one's parent up to the nearest widget or panel are remembered and
  // checked by pointer every frame, so a change of parent anywhere between is noticed
  // without searching components.
  bool HierarchyChanged() const;
  // The widget or panel that ended the chain was removed from its object.
  bool ChainEndIsGone() const;
  void ResolveHierarchy();
  // Revalidates the chain when it (or any widget's panel anywhere) changed since the last
  // look; true when the panel should be checked again.
  bool NeedsPanelCheck();
  // The panel this widget should belong to now.
  UIPanel* ExpectedPanel() const;
  float FinalAlphaForFrame(std::int64_t frame);
  // Enabled widgets outside every panel: they look for one again once their parents change
  // (checked once a frame by the panels, so quiet widgets cost nothing per frame).
  // A widget leaves the list by emptying its slot; the holes close once a frame, so many
  // widgets going at once (a scene torn down) cost no search each.
  static std::vector<UIWidget*> sOrphans;
  static std::size_t sOrphanHoles;
  static void AdoptOrphans();
  static void CloseOrphanHoles();
  void JoinOrphans();
  void LeaveOrphans();

  // What drawing a widget that only moved reads and writes, from its transform's call to the
  // panel's patch: two cache lines. The first is all the transform's call touches.
  alignas(64) UIPanel* mPanel = nullptr;
  // mChain[0], beside the fields above, so the usual one-link chain costs no extra cache
  // line to check.
  engine::GameObject* mFirstLink = nullptr;
  std::uint64_t mCheckedEpoch = 0;
  std::uint64_t mCheckedParents = 0;  // engine::GameObject::parentChanges() at that check
  std::uint32_t mLinearChanges = 0;  // the transform's count when the linear part was taken
  // What the transform said at its last change, so a move is drawn without reading it.
  std::uint32_t mNotedLinearChanges = 0;
  engine::Vector3 mNotedPosition;
  bool mChanged = true;
  bool mHasMatrix = false;
  bool mChainResolved = false;
  bool mHasParentWidget = false;
  bool mRefillCheck = false;
  bool mQueued = false;     // in the panel's list of widgets to look at
  bool mPolled = false;     // in the panel's list of widgets looked at every frame
  bool mListening = false;  // registered with the transform
  bool mChainReachesRoot = false;
  bool mMovedOnly = false;
  // The object's parent is the panel's own object: panel units are then the transform's
  // local units, and a move needs no matrices at all.
  bool mDirectChild = false;
  // mLastWorld holds an old translation (moves worked out without matrices since).
  bool mLastWorldStale = false;
  // The second line: where the widget is drawn. Where the panel last put this widget's
  // vertices (-1: not drawn).
  int mBatchIndex = -1;
  int mBatchOffset = 0;
  int mBatchCount = 0;
  // The vertices in the panel's units are mLinearVerts[i] + mTranslation: rotated and scaled
  // once, so a widget that only moves changes nothing but its translation.
  engine::Vector3 mTranslation;
  InlineVertices mLinearVerts;

  // Read for every widget the panel looks at the long way.
  engine::Transform* mTransform = nullptr;
  engine::Color mColor{1, 1, 1, 1};
  float mFinalAlpha = -1;
  std::shared_ptr<engine::Texture2D> mFillTexture;
  std::vector<engine::GameObject*> mChain;
  engine::Matrix4x4 mLastWorld;
  // Its translation column is brought up to date from mTranslation only when compared.
  engine::Matrix4x4 mLastRelative;

  Pivot mPivot = Pivot::Center;
  int mWidth = 100;
  int mHeight = 100;
  int mDepth = 0;

  engine::Ref<UIWidget> mParentWidget;
  engine::Ref<UIPanel> mChainPanel;
  // Grows whenever any widget finds new parents or changes panel.
  static std::uint64_t sHierarchyEpoch;
  std::int64_t mAlphaFrame = -1;
  float mFrameAlpha = 1;

  // Filled geometry in local units.
  UIGeometry mLocal;
  int mRegistrationOrder = 0;
  int mOrphanSlot = -1;  // where this widget is in sOrphans (-1: not there)
};

}  // namespace ui
