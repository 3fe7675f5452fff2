#pragma once
// Where the board screen's controls go, as a function of the visible area in UI units
// (origin at the centre, y up). Landscape keeps one thin bar along the top (the board's own
// 50-unit top bar) with the counters and the pause button, the play buttons in the bottom
// corners; portrait has the board's 150-unit bar with the nation name above the counters and
// the play buttons in a row along the bottom, within reach of a thumb.
//
// BoardScreenLayout puts the scene's widgets there, and again whenever the window changes
// shape, telling the board to fit its scroll limits and minimap to the new view.

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"

namespace engine {
class GameObject;
}

namespace ui {
class UIRoot;
class UIWidget;
}  // namespace ui

namespace scenes {

struct WidgetPlace {
  engine::Vector2 centre;
  int width = 0;
  int height = 0;

  float left() const { return centre.x - static_cast<float>(width) / 2; }
  float right() const { return centre.x + static_cast<float>(width) / 2; }
  float bottom() const { return centre.y - static_cast<float>(height) / 2; }
  float top() const { return centre.y + static_cast<float>(height) / 2; }
};

struct BoardScreenPlaces {
  bool portrait = false;
  int topBarHeight = 0;
  WidgetPlace topBar;
  WidgetPlace nationName;
  WidgetPlace minesBack, minesIcon, minesLabel;
  WidgetPlace clockBack, clockIcon, clockLabel;
  WidgetPlace pauseButton;
  WidgetPlace flagButton;
  WidgetPlace hintButton;
  WidgetPlace zoomInButton;
  WidgetPlace zoomOutButton;
  WidgetPlace longPressBar;
  WidgetPlace hintBar;
  WidgetPlace hintDesc;
  WidgetPlace hintExitButton;
  // The minimap hangs from the screen's top-left corner (the board places it from there).
  engine::Vector2 minimapAnchor;

  // Every place above, for checks that they stay on the screen.
  std::vector<WidgetPlace> All() const;
};

// What the layout keeps clear of and how big a tap target must be, in UI units.
struct BoardScreenFrame {
  // The safe area's insets (the system's and the browser's bars, a notch).
  float top = 0, right = 0, bottom = 0, left = 0;
  // The least side of a button: a fingertip (44 points) in UI units.
  float leastTap = 0;
};

// width and height: the visible area in UI units. Portrait when narrower than tall. The bars'
// backgrounds still reach the screen's edges; their controls stay inside the safe area.
BoardScreenPlaces LayOutBoardScreen(float width, float height, const BoardScreenFrame& frame = {});

// The frame for a screen of this many pixels, a UI this many units tall, these insets and
// this many pixels a point.
BoardScreenFrame BoardScreenFrameFor(int screenWidth, int screenHeight, float uiHeight, int insetTop,
                                     int insetRight, int insetBottom, int insetLeft, float pixelsPerPoint);

// A fingertip: the least side of anything a player taps, in window points.
inline constexpr float kLeastTapPoints = 44;

class BoardScreenLayout : public engine::Component {
 public:
  // The widget placed at a place, and its collider (when it has one) sized with it.
  // A size-only entry keeps its position and takes the size of its place (or, without one,
  // of its parent widget) less inset: icons on buttons, a bar's fill.
  struct Placed {
    engine::Ref<ui::UIWidget> widget;
    WidgetPlace BoardScreenPlaces::*place = nullptr;
    bool sizeOnly = false;
    int inset = 0;
  };

  engine::Ref<ui::UIRoot> uiRoot;
  std::vector<Placed> placed;
  engine::Ref<engine::GameObject> minimapAnchor;
  // The backdrop sprite, sized like GameUIMamager does it (here again after every resize).
  engine::Ref<ui::UIWidget> backdrop;

  void Place(ui::UIWidget* widget, WidgetPlace BoardScreenPlaces::*place);
  void PlaceSizeOnly(ui::UIWidget* widget, int inset, WidgetPlace BoardScreenPlaces::*place = nullptr);

  // The visible area in UI units, as the UI root sees it now.
  engine::Vector2 VisibleArea() const;
  // The safe area and the fingertip, in the same units.
  BoardScreenFrame Frame() const;
  void Apply();

  void Start() override { Apply(); }
  void Update() override;

 private:
  void RefitBoard() const;

  engine::Vector2 applied_{-1, -1};
  BoardScreenFrame appliedFrame_;
};

}  // namespace scenes
