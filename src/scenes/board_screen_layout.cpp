/*
 * Works out the places of the board screen's widgets by plain arithmetic and then applies them to
 * the scene. Data runs one way: BoardScreenFrameFor turns pixel insets into UI units,
 * LayOutBoardScreen picks landscape or portrait and fills a BoardScreenPlaces, and Apply copies
 * each place to the widget registered for it through Place or PlaceSizeOnly. Update compares the
 * current area and frame with those last applied and calls Apply only when they differ. Every
 * Apply after the first also asks a running board to refit itself to the view.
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

WidgetPlace At(float x, float y, int width, int height) { return {{x, y}, width, height}; }

// A dark counter back with its icon at the left end and its text filling the rest.
void LayOutCounter(float x, float y, int backWidth, WidgetPlace& back, WidgetPlace& icon,
                   WidgetPlace& label) {
  back = At(x, y, backWidth, v::kCounterBackHeight);
  const float iconX = back.left() + 6 + static_cast<float>(v::kCounterIcon) / 2;
  icon = At(iconX, y, v::kCounterIcon, v::kCounterIcon);
  // The 18 is three gaps of 6: before the icon, between icon and text, and after the text, so the
  // label ends 6 units inside the back.
  const int labelWidth = backWidth - v::kCounterIcon - 18;
  label = At(icon.right() + 6 + static_cast<float>(labelWidth) / 2, y, labelWidth, v::kCounterBackHeight - 6);
}

// A button's side: its design size, or a fingertip when that is larger.
int TapSide(int design, const BoardScreenFrame& frame) {
  // Rounded up, so that the side is not a fraction short of a fingertip: a leastTap of 50.2 gives
  // at least 51.
  return std::max(design, static_cast<int>(std::ceil(frame.leastTap)));
}

// The order matters, as places build on earlier ones: the clock counter hangs off the pause
// button's left edge, the name takes what the two counters leave, the hint button stands on the
// flag button and zoom-in on zoom-out.
void LayOutLandscape(float w, float h, const BoardScreenFrame& frame, BoardScreenPlaces& p) {
  const float screenTop = h / 2;
  const float top = screenTop - frame.top;
  const float bottom = -h / 2 + frame.bottom;
  const float left = -w / 2 + frame.left;
  const float right = w / 2 - frame.right;
  const int barButton = TapSide(v::kBarButton, frame);
  // A short window's bar grows to hold a fingertip's pause button (popups keep clear of it).
  const int barHeight = std::max(v::kTopBarLandscape, static_cast<int>(std::ceil(frame.leastTap)) + 4);
  const auto bar = static_cast<float>(barHeight);
  const float barY = top - bar / 2;
  const float margin = v::kEdgeMargin;
  const int side = TapSide(v::kSideButton, frame);
  const int flag = TapSide(v::kFlagButton, frame);

  // The height includes the top inset, rounded up so that no gap opens: a bar of 50 with an inset
  // of 30.4 becomes 81.
  p.topBarHeight = barHeight + static_cast<int>(std::ceil(frame.top));
  // The bar's paper reaches up behind the system's bar; its controls sit below it.
  p.topBar = At(0, screenTop - static_cast<float>(p.topBarHeight) / 2, static_cast<int>(std::ceil(w)), p.topBarHeight);
  p.pauseButton = At(right - margin / 2 - static_cast<float>(barButton) / 2, barY, barButton, barButton);
  LayOutCounter(left + margin + v::kCounterBackWidth / 2.0f, barY, v::kCounterBackWidth, p.minesBack, p.minesIcon,
                p.minesLabel);
  LayOutCounter(p.pauseButton.left() - v::kButtonGap - v::kClockBackWidth / 2.0f, barY, v::kClockBackWidth,
                p.clockBack, p.clockIcon, p.clockLabel);
  const float centre = (left + right) / 2;
  // The name is centred, so the tighter side limits both halves. With 300 units free on the left,
  // 200 on the right and a gap of 10, each half gets 190 and the name 380.
  const float nameRoom = std::min(centre - p.minesBack.right(), p.clockBack.left() - centre) - v::kButtonGap;
  // At least 40 wide, even when the counters leave no room and nameRoom turns negative.
  p.nationName = At(centre, barY, std::max(40, static_cast<int>(2 * nameRoom)), v::kTopBarLandscape - 8);

  const float flagX = right - margin - static_cast<float>(flag) / 2;
  p.flagButton = At(flagX, bottom + margin + static_cast<float>(flag) / 2, flag, flag);
  p.hintButton = At(flagX, p.flagButton.top() + v::kButtonGap + static_cast<float>(side) / 2, side, side);
  const float zoomX = left + margin + static_cast<float>(side) / 2;
  p.zoomOutButton = At(zoomX, bottom + margin + static_cast<float>(side) / 2, side, side);
  p.zoomInButton = At(zoomX, p.zoomOutButton.top() + v::kButtonGap + static_cast<float>(side) / 2, side, side);
  p.longPressBar = At(centre, bottom + margin + v::kLongPressHeight / 2.0f, v::kLongPressWidth, v::kLongPressHeight);

  // Hint mode reuses the bar's place, and its exit button lands exactly where the pause button is.
  p.hintBar = p.topBar;
  p.hintExitButton = p.pauseButton;
  const float descRoom = p.hintExitButton.left() - v::kButtonGap - (left + margin);
  p.hintDesc = At(left + margin + descRoom / 2, barY, static_cast<int>(descRoom), v::kTopBarLandscape - 6);
}

// Upright, the counters and the nation's name fill the bar at the top, where the eye looks
// first; everything the thumb presses, pause included, is in one row along the bottom.
void LayOutPortrait(float w, float h, const BoardScreenFrame& frame, BoardScreenPlaces& p) {
  const float screenTop = h / 2;
  const float top = screenTop - frame.top;
  const float bottom = -h / 2 + frame.bottom;
  const float left = -w / 2 + frame.left;
  const float right = w / 2 - frame.right;
  const float centre = (left + right) / 2;
  const float width = right - left;
  const auto bar = static_cast<float>(v::kTopBarPortrait);
  const float margin = v::kEdgeMargin;
  // Both rows are measured from the safe top, not from the screen's edge. The name, 56 high and
  // centred 42 below it, spans 14 to 70 units below.
  const float firstRowY = top - 42;
  const float secondRowY = top - 108;
  const int side = TapSide(v::kSideButton, frame);
  const int flag = TapSide(v::kFlagButton, frame);
  const int barButton = TapSide(v::kPortraitBarButton, frame);

  p.topBarHeight = v::kTopBarPortrait + static_cast<int>(std::ceil(frame.top));
  p.topBar = At(0, screenTop - static_cast<float>(p.topBarHeight) / 2, static_cast<int>(std::ceil(w)), p.topBarHeight);
  p.nationName = At(centre, firstRowY, static_cast<int>(width - 2 * margin), 56);
  // Each counter is centred in its half of the safe width: at 800 units they sit 200 to either
  // side of the centre.
  LayOutCounter(centre - width / 4, secondRowY, v::kCounterBackWidth, p.minesBack, p.minesIcon, p.minesLabel);
  LayOutCounter(centre + width / 4, secondRowY, v::kClockBackWidth, p.clockBack, p.clockIcon, p.clockLabel);

  // Phones keep their lower edge for gestures: the row of play buttons sits a little higher.
  const float rowY = bottom + 2 * margin + static_cast<float>(flag) / 2;
  p.flagButton = At(right - margin - static_cast<float>(flag) / 2, rowY, flag, flag);
  p.hintButton = At(p.flagButton.left() - v::kButtonGap - static_cast<float>(side) / 2, rowY, side, side);
  p.zoomOutButton = At(left + margin + static_cast<float>(side) / 2, rowY, side, side);
  p.zoomInButton = At(p.zoomOutButton.right() + v::kButtonGap + static_cast<float>(side) / 2, rowY, side, side);
  // Midway between the inner edges of its neighbours, so both must be placed first. This is off
  // the screen's centre when the flag and zoom buttons differ in size.
  p.pauseButton = At((p.zoomInButton.right() + p.hintButton.left()) / 2, rowY, barButton, barButton);
  p.longPressBar = At(centre, p.flagButton.top() + v::kButtonGap + v::kLongPressHeight / 2.0f, v::kLongPressWidth,
                      v::kLongPressHeight);

  p.hintBar = p.topBar;
  const float barY = top - bar / 2;
  // The pause button is in the bottom row here, so the exit button needs its own place at the
  // right end of the bar.
  p.hintExitButton = At(right - margin - static_cast<float>(barButton) / 2, barY, barButton, barButton);
  const float descRoom = p.hintExitButton.left() - v::kButtonGap - (left + margin);
  p.hintDesc = At(left + margin + descRoom / 2, barY, static_cast<int>(descRoom), v::kTopBarPortrait - 20);
}

}  // namespace

// A new WidgetPlace in the struct must be added here by hand, or checks that go through this list
// will miss it. The minimap anchor is a point without a size and is not listed.
std::vector<WidgetPlace> BoardScreenPlaces::All() const {
  return {topBar,     nationName, minesBack,    minesIcon,     minesLabel,   clockBack,
          clockIcon,  clockLabel, pauseButton,  flagButton,    hintButton,   zoomInButton,
          zoomOutButton, longPressBar, hintBar, hintDesc,      hintExitButton};
}

BoardScreenPlaces LayOutBoardScreen(float width, float height, const BoardScreenFrame& frame) {
  BoardScreenPlaces places;
  // A square area counts as landscape.
  places.portrait = width < height;
  places.minimapAnchor = {-width / 2 + frame.left, height / 2 - frame.top};
  if (places.portrait) {
    LayOutPortrait(width, height, frame, places);
  } else {
    LayOutLandscape(width, height, frame, places);
  }
  return places;
}

BoardScreenFrame BoardScreenFrameFor(int screenWidth, int screenHeight, float uiHeight, int insetTop,
                                     int insetRight, int insetBottom, int insetLeft, float pixelsPerPoint) {
  BoardScreenFrame frame;
  // Without a usable size the frame stays all zero: no insets, and buttons keep their design
  // sizes.
  if (screenWidth <= 0 || screenHeight <= 0 || uiHeight <= 0) return frame;
  const float unitsPerPixel = uiHeight / static_cast<float>(screenHeight);
  frame.top = static_cast<float>(insetTop) * unitsPerPixel;
  frame.right = static_cast<float>(insetRight) * unitsPerPixel;
  frame.bottom = static_cast<float>(insetBottom) * unitsPerPixel;
  frame.left = static_cast<float>(insetLeft) * unitsPerPixel;
  // On a screen 1600 pixels tall with a UI of 800 units, a pixel is half a unit; at 2 pixels a
  // point the fingertip is 44 * 2 * 0.5 = 44 units. An unknown density counts as 1.
  frame.leastTap = kLeastTapPoints * (pixelsPerPoint > 0 ? pixelsPerPoint : 1) * unitsPerPixel;
  return frame;
}

// Stores which field of BoardScreenPlaces to read, not its value, so one entry serves every later
// layout. Nothing moves until the next Apply.
void BoardScreenLayout::Place(ui::UIWidget* widget, WidgetPlace BoardScreenPlaces::*place) {
  placed.push_back(Placed{widget, place, false, 0});
}

void BoardScreenLayout::PlaceSizeOnly(ui::UIWidget* widget, int inset, WidgetPlace BoardScreenPlaces::*place) {
  placed.push_back(Placed{widget, place, true, inset});
}

namespace {

void ApplyPlace(const BoardScreenLayout::Placed& entry, const WidgetPlace& place) {
  ui::UIWidget* widget = entry.widget.get();
  if (!entry.sizeOnly) widget->transform()->SetLocalPosition({place.centre.x, place.centre.y, 0});
  // The inset comes off the whole side, not off each edge: 60 less an inset of 20 is 40. The clamp
  // keeps a small place from giving a negative size.
  const int width = std::max(0, place.width - entry.inset);
  const int height = std::max(0, place.height - entry.inset);
  widget->SetDimensions(width, height);
  // The collider is resized along with the picture, so the touch area matches what is seen.
  if (auto* collider = widget->GetComponent<engine::BoxCollider>()) {
    collider->size = {static_cast<float>(width), static_cast<float>(height), 0};
  }
}

// The place of a size-only entry without one: its parent widget as it stands now.
std::optional<WidgetPlace> ParentPlace(const ui::UIWidget& widget) {
  const engine::GameObject* parent = widget.gameObject()->parent();
  const ui::UIWidget* outer = parent != nullptr ? parent->GetComponent<ui::UIWidget>() : nullptr;
  // Without a parent widget there is no size to follow, and Apply leaves the entry as it is.
  if (outer == nullptr) return std::nullopt;
  return WidgetPlace{{0, 0}, outer->width(), outer->height()};
}

}  // namespace

engine::Vector2 BoardScreenLayout::VisibleArea() const {
  const ui::UIRoot* root = uiRoot.get();
  // Without a UI root the camera's own units and the screen's aspect stand in. An active height of
  // 800 at an aspect of 1.5 gives 1200 by 800.
  const float height = root != nullptr ? static_cast<float>(root->activeHeight()) : engine::Camera::kUnitsPerSize;
  const float aspect = root != nullptr ? root->aspect() : engine()->screen().aspect();
  return {aspect * height, height};
}

BoardScreenFrame BoardScreenLayout::Frame() const {
  const engine::Screen& screen = engine()->screen();
  const engine::SafeArea safe = screen.safeArea();
  return BoardScreenFrameFor(screen.width(), screen.height(), VisibleArea().y, safe.top, safe.right, safe.bottom,
                             safe.left, screen.pixelsPerPoint());
}

namespace {

bool SameFrame(const BoardScreenFrame& a, const BoardScreenFrame& b) {
  // Exact comparison is enough: unchanged inputs give the same numbers again, and a tiny
  // difference costs just one more Apply.
  return a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.left == b.left &&
         a.leastTap == b.leastTap;
}

}  // namespace

void BoardScreenLayout::Update() {
  // Both are compared because the insets can change while the visible area stays the same, as when
  // a system bar appears.
  if (VisibleArea() != applied_ || !SameFrame(Frame(), appliedFrame_)) Apply();
}

void BoardScreenLayout::Apply() {
  const engine::Vector2 area = VisibleArea();
  // applied_ starts at -1, which marks the first layout. It has to be read before the next line
  // overwrites it.
  const bool resized = applied_.x >= 0;
  applied_ = area;
  appliedFrame_ = Frame();
  const BoardScreenPlaces places = LayOutBoardScreen(area.x, area.y, appliedFrame_);
  // Placed widgets first, so that size-only entries can follow their parents.
  for (const bool sizeOnly : {false, true}) {
    for (const Placed& entry : placed) {
      // Entries whose widget is gone are passed over. Within a pass they run in the order
      // registered, so a size-only widget that follows a size-only parent must be registered after
      // it.
      if (entry.sizeOnly != sizeOnly || !entry.widget) continue;
      if (entry.place != nullptr) {
        ApplyPlace(entry, places.*entry.place);
      } else if (std::optional<WidgetPlace> parent = ParentPlace(*entry.widget)) {
        ApplyPlace(entry, *parent);
      }
    }
  }
  if (minimapAnchor) minimapAnchor->transform()->SetLocalPosition({places.minimapAnchor.x, places.minimapAnchor.y, 0});
  const engine::Screen& screen = engine()->screen();
  if (backdrop) {
    if (auto size = quillmap::GameUIMamager::BackgroundSize(screen.width(), screen.height())) {
      backdrop->SetDimensions(size->first, size->second);
    }
  }
  if (resized) RefitBoard();
}

// The board measured its view when the game started; a new window shape changes the fit
// size, the scroll limits and the minimap's width.
void BoardScreenLayout::RefitBoard() const {
  quillmap::TileManager* board = quillmap::TileManager::Instance();
  const quillmap::GameManager* game = quillmap::GameManager::Instance();
  // Before a game has laid out its tiles there is nothing to fit.
  if (board == nullptr || game == nullptr || !game->isGameMode || board->tileDict.Count() == 0) return;
  if (auto* effects = board->cameraEffectController.get()) effects->RefreshVisibleArea();
  const float fit = board->GetFitCameraSize();
  // Only a view wider than the new fit is pulled in: with a fit of 1.5 a camera size of 2 becomes
  // 1.5, while a closer 0.8 is kept.
  if (board->CameraSize() > fit) board->SetCameraSize(fit);
  board->InitMinimap();
  board->MoveAndUpdateScrollBoundary(engine::Vector3::zero);
  board->UpdateMinimapRange();
}

}  // namespace scenes
