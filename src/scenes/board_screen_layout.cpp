/*
 * Computes a place for each control from the visible area alone, then applies the places to the
 * scene's widgets. LayOutBoardScreen picks the portrait or landscape routine and touches no
 * widget, so it can be checked without a scene. Place and PlaceSizeOnly only record entries; Apply
 * walks them, and Update calls it again when VisibleArea differs from applied_. A later Apply also
 * ends in RefitBoard, which brings a running game's camera and minimap in line with the new shape.
 */
#include "scenes/board_screen_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "animation/camera_effect_controller.h"
#include "board/tile_manager.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "scenes/scene_values.h"
#include "shell/game_manager.h"
#include "shell/game_ui_mamager.h"
#include "ui/ui_root.h"
#include "ui/ui_widget.h"

namespace scenes {
namespace {

namespace v = values;

// x and y are the centre of the place, not a corner, which is why the callers below keep adding
// half a width or height.
WidgetPlace At(float x, float y, int width, int height) { return {{x, y}, width, height}; }

// A dark counter back with its icon at the left end and its text filling the rest.
void LayOutCounter(float x, float y, int backWidth, WidgetPlace& back, WidgetPlace& icon,
                   WidgetPlace& label) {
  back = At(x, y, backWidth, v::kCounterBackHeight);
  const float iconX = back.left() + 6 + static_cast<float>(v::kCounterIcon) / 2;
  icon = At(iconX, y, v::kCounterIcon, v::kCounterIcon);
  // The 18 is three gaps of 6: left of the icon, between icon and text, and right of the text. The
  // label therefore ends 6 units inside the back's right edge.
  const int labelWidth = backWidth - v::kCounterIcon - 18;
  label = At(icon.right() + 6 + static_cast<float>(labelWidth) / 2, y, labelWidth, v::kCounterBackHeight - 6);
}

void LayOutLandscape(float w, float h, BoardScreenPlaces& p) {
  const float top = h / 2;
  const float bottom = -h / 2;
  const float left = -w / 2;
  const float right = w / 2;
  const auto bar = static_cast<float>(v::kTopBarLandscape);
  const float barY = top - bar / 2;
  const float margin = v::kEdgeMargin;

  p.topBarHeight = v::kTopBarLandscape;
  // Rounded up, so that a fractional width such as 888.9 gives a bar of 889 and leaves no
  // uncovered strip at the side.
  p.topBar = At(0, barY, static_cast<int>(std::ceil(w)), v::kTopBarLandscape);
  p.pauseButton = At(right - margin / 2 - v::kBarButton / 2.0f, barY, v::kBarButton, v::kBarButton);
  LayOutCounter(left + margin + v::kCounterBackWidth / 2.0f, barY, v::kCounterBackWidth, p.minesBack, p.minesIcon,
                p.minesLabel);
  // Measured from the pause button's left edge, so the pause button has to be placed first.
  LayOutCounter(p.pauseButton.left() - v::kButtonGap - v::kClockBackWidth / 2.0f, barY, v::kClockBackWidth,
                p.clockBack, p.clockIcon, p.clockLabel);
  // The name is centred on x 0, so the nearer neighbour limits both sides. With the mine counter
  // ending at -200 and the clock starting at 150, each side gets 150 less the gap, and the width
  // is twice that.
  const float nameRoom = std::min(-p.minesBack.right(), p.clockBack.left()) - v::kButtonGap;
  // On a very narrow area the room can fall to zero or below; the floor of 40 keeps the width
  // positive.
  p.nationName = At(0, barY, std::max(40, static_cast<int>(2 * nameRoom)), v::kTopBarLandscape - 8);

  const float flagX = right - margin - v::kFlagButton / 2.0f;
  p.flagButton = At(flagX, bottom + margin + v::kFlagButton / 2.0f, v::kFlagButton, v::kFlagButton);
  // Stacked on the flag button with the same centre x, so it follows when that button moves or
  // changes size.
  p.hintButton = At(flagX, p.flagButton.top() + v::kButtonGap + v::kSideButton / 2.0f, v::kSideButton, v::kSideButton);
  const float zoomX = left + margin + v::kSideButton / 2.0f;
  p.zoomOutButton = At(zoomX, bottom + margin + v::kSideButton / 2.0f, v::kSideButton, v::kSideButton);
  p.zoomInButton = At(zoomX, p.zoomOutButton.top() + v::kButtonGap + v::kSideButton / 2.0f, v::kSideButton,
                      v::kSideButton);
  p.longPressBar = At(0, bottom + margin + v::kLongPressHeight / 2.0f, v::kLongPressWidth, v::kLongPressHeight);

  // Hint mode reuses the places of the top bar and the pause button, so its exit button appears
  // exactly where the pause button was.
  p.hintBar = p.topBar;
  p.hintExitButton = p.pauseButton;
  // The text runs from the left margin to one gap short of the exit button, and its centre is half
  // that room in from the margin.
  const float descRoom = p.hintExitButton.left() - v::kButtonGap - (left + margin);
  p.hintDesc = At(left + margin + descRoom / 2, barY, static_cast<int>(descRoom), v::kTopBarLandscape - 6);
}

void LayOutPortrait(float w, float h, BoardScreenPlaces& p) {
  const float top = h / 2;
  const float bottom = -h / 2;
  const float left = -w / 2;
  const float right = w / 2;
  const auto bar = static_cast<float>(v::kTopBarPortrait);
  const float margin = v::kEdgeMargin;
  // The two rows lie 42 and 108 units below the top, evenly about 75, the middle of a 150-unit
  // bar. A change of bar height needs new offsets here.
  const float firstRowY = top - 42;
  const float secondRowY = top - 108;

  p.topBarHeight = v::kTopBarPortrait;
  p.topBar = At(0, top - bar / 2, static_cast<int>(std::ceil(w)), v::kTopBarPortrait);
  p.pauseButton = At(right - margin - v::kPortraitBarButton / 2.0f, firstRowY, v::kPortraitBarButton,
                     v::kPortraitBarButton);
  // Only the pause button shares this row, so its left edge sets the room on the right and the
  // left side gets the same, keeping the name centred.
  const float nameRoom = p.pauseButton.left() - v::kButtonGap;
  p.nationName = At(0, firstRowY, static_cast<int>(2 * nameRoom), 56);
  // Each counter is centred in its own half of the width, so the two stay symmetric however wide
  // the screen is.
  LayOutCounter(-w / 4, secondRowY, v::kCounterBackWidth, p.minesBack, p.minesIcon, p.minesLabel);
  LayOutCounter(w / 4, secondRowY, v::kClockBackWidth, p.clockBack, p.clockIcon, p.clockLabel);

  // Phones keep their lower edge for gestures: the row of play buttons sits a little higher.
  const float rowY = bottom + 2 * margin + v::kFlagButton / 2.0f;
  p.flagButton = At(right - margin - v::kFlagButton / 2.0f, rowY, v::kFlagButton, v::kFlagButton);
  p.hintButton = At(p.flagButton.left() - v::kButtonGap - v::kSideButton / 2.0f, rowY, v::kSideButton,
                    v::kSideButton);
  p.zoomOutButton = At(left + margin + v::kSideButton / 2.0f, rowY, v::kSideButton, v::kSideButton);
  p.zoomInButton = At(p.zoomOutButton.right() + v::kButtonGap + v::kSideButton / 2.0f, rowY, v::kSideButton,
                      v::kSideButton);
  // Sits above the row of buttons instead of between them as in landscape, because the row takes
  // up the narrow width.
  p.longPressBar = At(0, p.flagButton.top() + v::kButtonGap + v::kLongPressHeight / 2.0f, v::kLongPressWidth,
                      v::kLongPressHeight);

  p.hintBar = p.topBar;
  // Centred in the full height of the bar, unlike the pause button, which belongs to the first
  // row.
  p.hintExitButton = At(right - margin - v::kPortraitBarButton / 2.0f, top - bar / 2, v::kPortraitBarButton,
                        v::kPortraitBarButton);
  const float descRoom = p.hintExitButton.left() - v::kButtonGap - (left + margin);
  p.hintDesc = At(left + margin + descRoom / 2, top - bar / 2, static_cast<int>(descRoom), v::kTopBarPortrait - 20);
}

}  // namespace

std::vector<WidgetPlace> BoardScreenPlaces::All() const {
  // The list is kept by hand: a place added to the struct but not here is left out of the checks.
  return {topBar,     nationName, minesBack,    minesIcon,     minesLabel,   clockBack,
          clockIcon,  clockLabel, pauseButton,  flagButton,    hintButton,   zoomInButton,
          zoomOutButton, longPressBar, hintBar, hintDesc,      hintExitButton};
}

BoardScreenPlaces LayOutBoardScreen(float width, float height) {
  BoardScreenPlaces places;
  // A square area counts as landscape, since the width must be strictly smaller.
  places.portrait = width < height;
  places.minimapAnchor = {-width / 2, height / 2};
  if (places.portrait) {
    LayOutPortrait(width, height, places);
  } else {
    LayOutLandscape(width, height, places);
  }
  return places;
}

void BoardScreenLayout::Place(ui::UIWidget* widget, WidgetPlace BoardScreenPlaces::*place) {
  // Nothing moves yet; the entry takes effect at the next Apply.
  placed.push_back(Placed{widget, place, false, 0});
}

void BoardScreenLayout::PlaceSizeOnly(ui::UIWidget* widget, int inset, WidgetPlace BoardScreenPlaces::*place) {
  placed.push_back(Placed{widget, place, true, inset});
}

namespace {

void ApplyPlace(const BoardScreenLayout::Placed& entry, const WidgetPlace& place) {
  // Used without a null check, because Apply skips entries whose widget is gone.
  ui::UIWidget* widget = entry.widget.get();
  if (!entry.sizeOnly) widget->transform()->SetLocalPosition({place.centre.x, place.centre.y, 0});
  // The inset is taken off the whole width and height, not off each side: 60 less an inset of 20
  // gives 40. An inset larger than the place gives 0 instead of a negative size.
  const int width = std::max(0, place.width - entry.inset);
  const int height = std::max(0, place.height - entry.inset);
  widget->SetDimensions(width, height);
  // Only a collider on the widget's own object is resized, so that the area that takes presses
  // matches what is drawn.
  if (auto* collider = widget->GetComponent<engine::BoxCollider>()) {
    collider->size = {static_cast<float>(width), static_cast<float>(height), 0};
  }
}

// The place of a size-only entry without one: its parent widget as it stands now.
std::optional<WidgetPlace> ParentPlace(const ui::UIWidget& widget) {
  // The parent's size is read as it is at this moment. If the parent is itself a size-only entry,
  // it has to come earlier in placed, or the child gets its old size.
  const engine::GameObject* parent = widget.gameObject()->parent();
  const ui::UIWidget* outer = parent != nullptr ? parent->GetComponent<ui::UIWidget>() : nullptr;
  if (outer == nullptr) return std::nullopt;
  return WidgetPlace{{0, 0}, outer->width(), outer->height()};
}

}  // namespace

engine::Vector2 BoardScreenLayout::VisibleArea() const {
  const ui::UIRoot* root = uiRoot.get();
  // Without a UI root the height falls back to the camera's unit constant and the aspect to the
  // screen's, so a layout is still possible.
  const float height = root != nullptr ? static_cast<float>(root->activeHeight()) : engine::Camera::kUnitsPerSize;
  const float aspect = root != nullptr ? root->aspect() : engine()->screen().aspect();
  return {aspect * height, height};
}

void BoardScreenLayout::Update() {
  // Compared on each frame, so no resize event is needed and an unchanged window costs only the
  // comparison.
  if (VisibleArea() != applied_) Apply();
}

void BoardScreenLayout::Apply() {
  const engine::Vector2 area = VisibleArea();
  // Read before applied_ is overwritten. It starts at -1, so the first Apply counts as the initial
  // layout and does not refit the board.
  const bool resized = applied_.x >= 0;
  applied_ = area;
  const BoardScreenPlaces places = LayOutBoardScreen(area.x, area.y);
  // Placed widgets first, so that size-only entries can follow their parents.
  for (const bool sizeOnly : {false, true}) {
    for (const Placed& entry : placed) {
      if (entry.sizeOnly != sizeOnly || !entry.widget) continue;
      if (entry.place != nullptr) {
        // The entry holds a pointer to a member, not a place, so the same entry picks its value
        // out of whichever layout was just computed.
        ApplyPlace(entry, places.*entry.place);
      } else if (std::optional<WidgetPlace> parent = ParentPlace(*entry.widget)) {
        ApplyPlace(entry, *parent);
      }
    }
  }
  if (minimapAnchor) minimapAnchor->transform()->SetLocalPosition({places.minimapAnchor.x, places.minimapAnchor.y, 0});
  const engine::Screen& screen = engine()->screen();
  if (backdrop) {
    // Takes the screen's own width and height, not the area in UI units; when no size comes back
    // the backdrop keeps the one it has.
    if (auto size = quillmap::GameUIMamager::BackgroundSize(screen.width(), screen.height())) {
      backdrop->SetDimensions(size->first, size->second);
    }
  }
  // Comes last, so the board is refitted with the widgets and the minimap anchor already in their
  // new places.
  if (resized) RefitBoard();
}

// The board measured its view when the game started; a new window shape changes the fit
// size, the scroll limits and the minimap's width.
void BoardScreenLayout::RefitBoard() const {
  quillmap::TileManager* board = quillmap::TileManager::Instance();
  const quillmap::GameManager* game = quillmap::GameManager::Instance();
  // Outside a game, or with no tiles on the board, there is no view to correct.
  if (board == nullptr || game == nullptr || !game->isGameMode || board->tileDict.Count() == 0) return;
  if (auto* effects = board->cameraEffectController.get()) effects->RefreshVisibleArea();
  const float fit = board->GetFitCameraSize();
  // The size is only ever lowered: with a fit of 10, a camera at 12 comes down to 10, while one
  // zoomed in to 8 keeps the player's zoom.
  if (board->CameraSize() > fit) board->SetCameraSize(fit);
  board->InitMinimap();
  // A move by zero shifts nothing and is made for the scroll limits, which depend on the camera
  // size settled above.
  board->MoveAndUpdateScrollBoundary(engine::Vector3::zero);
  board->UpdateMinimapRange();
}

}  // namespace scenes
