/*
 * Turns the size of the visible area into a rectangle for each map control and moves the
 * registered widgets there. The layout itself is plain arithmetic without scene access: the corner
 * controls and the nation panel are computed separately from the same width, height and portrait
 * flag. The component keeps a list of widgets, each tied to a field of the computed places, and
 * the last area it applied. Start applies the layout once; Update applies it again when the area
 * differs, then fits the scroll clip to the camera while the map animates.
 */
#include "scenes/world_map_screen_layout.h"

#include <algorithm>
#include <cmath>

#include "animation/camera_effect_controller.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_root.h"
#include "ui/ui_widget.h"
#include "worldmap/world_map_manager.h"

namespace scenes {
namespace {

constexpr int kButton = 84;
constexpr int kMenuButton = 72;
// In UI units: the margin separates controls from the screen edge, the gap separates neighbouring
// controls.
constexpr int kMargin = 20;
constexpr int kGap = 14;

WidgetPlace At(float x, float y, int width, int height) { return {{x, y}, width, height}; }

void LayOutCorners(float w, float h, WorldMapScreenPlaces& p) {
  const float left = -w / 2 + kMargin;
  const float right = w / 2 - kMargin;
  const float top = h / 2 - kMargin;
  const float bottom = -h / 2 + kMargin;
  const float half = kButton / 2.0f;

  p.optionButton = At(left + half, top - half, kButton, kButton);
  // The quick menu drops down under the option button.
  const int menuHeight = 4 * kMenuButton + 5 * kGap;
  // Four buttons with a gap above, below and between them need 4 * 72 + 5 * 14 = 358 units.
  p.quickMenuBack = At(p.optionButton.centre.x, p.optionButton.bottom() - kGap - menuHeight / 2.0f, kMenuButton + 2 * kGap,
                       menuHeight);
  // The array order is the order from top to bottom.
  WidgetPlace* menu[] = {&p.sfxButton, &p.vibrateButton, &p.languageButton, &p.fullscreenButton};
  float y = p.quickMenuBack.top() - kGap - kMenuButton / 2.0f;
  for (WidgetPlace* entry : menu) {
    *entry = At(p.optionButton.centre.x, y, kMenuButton, kMenuButton);
    y -= kMenuButton + kGap;
  }

  // The top right row is built from right to left, each button starting from the left edge of the
  // one before, so these statements must keep their order. Five buttons take 5 * 84 + 4 * 14 = 476
  // units.
  p.levelButton = At(right - half, top - half, kButton, kButton);
  // The mark is centred 10 units inside the button's corner, so with 34 units it sticks out by 7
  // on both sides.
  p.newMark = At(p.levelButton.right() - 10, p.levelButton.top() - 10, 34, 34);
  p.howToPlayButton = At(p.levelButton.left() - kGap - half, top - half, kButton, kButton);
  p.shareButton = At(p.howToPlayButton.left() - kGap - half, top - half, kButton, kButton);
  p.findNationButton = At(p.shareButton.left() - kGap - half, top - half, kButton, kButton);
  p.statisticsButton = At(p.findNationButton.left() - kGap - half, top - half, kButton, kButton);

  p.zoomOutButton = At(left + half, bottom + half, kButton, kButton);
  p.zoomInButton = At(left + half, p.zoomOutButton.top() + kGap + half, kButton, kButton);

  const int progressWidth = 220;
  p.progressBack = At(right - progressWidth / 2.0f, bottom + 26, progressWidth, 52);
  p.progressLabel = At(p.progressBack.centre.x, p.progressBack.centre.y, progressWidth - 20, 40);
  // The invitation is centred, so the room for progress and zoom is taken off both sides: at w =
  // 1000 that leaves 1000 - 2 * 344 = 312. Only landscape uses this value, with 160 as its
  // minimum.
  const int inviteWidth = static_cast<int>(std::min(420.0f, w - 2 * (progressWidth + 2 * kMargin + kButton)));
  // Portrait lifts the invitation one row, so its lower edge is a gap above the 52-unit progress
  // bar.
  const float inviteY = p.portrait ? bottom + 52 + kGap + 26 : bottom + 26;
  const int width = p.portrait ? static_cast<int>(std::min(420.0f, w - 2 * kMargin)) : std::max(160, inviteWidth);
  p.nationSelectBack = At(0, inviteY, width, 52);
  p.nationSelectLabel = At(0, inviteY, width - 24, 40);
}

void LayOutInfoPanel(float w, float h, WorldMapScreenPlaces& p) {
  // Rounding up and adding 4 makes the rectangle reach past every screen edge, also when the area
  // is fractional.
  p.screen = At(0, 0, static_cast<int>(std::ceil(w)) + 4, static_cast<int>(std::ceil(h)) + 4);
  const int frameWidth = p.portrait ? static_cast<int>(std::min(560.0f, w - 2 * kMargin)) : 400;
  const int frameHeight = p.portrait ? 420 : static_cast<int>(std::min(560.0f, h - 2 * kMargin));
  const float frameX = p.portrait ? 0 : -w / 2 + kMargin + frameWidth / 2.0f;
  // Upright, the panel sits on the bottom edge: what is above it is the nation's.
  const float frameY = p.portrait ? -h / 2 + kMargin + frameHeight / 2.0f : 0;
  p.infoFrame = At(frameX, frameY, frameWidth, frameHeight);
  const int rowWidth = frameWidth - 48;
  // The rows run down from the frame's top at fixed steps. The last one is centred 378 below it
  // and ends at 400, inside the 420-unit portrait frame.
  float y = p.infoFrame.top() - 50;
  p.infoName = At(frameX, y, rowWidth, 56);
  y -= 64;
  p.infoTiles = At(frameX, y, rowWidth, 40);
  y -= 48;
  p.infoMines = At(frameX, y, rowWidth, 40);
  y -= 60;
  for (WidgetPlace& rank : p.infoRank) {
    rank = At(frameX, y, rowWidth, 44);
    y -= 52;
  }
  p.infoLogicBoard = At(frameX, y, rowWidth, 44);
  p.infoCloseButton = At(p.infoFrame.right() - 30, p.infoFrame.top() - 30, 64, 64);
  // The start button keeps this y; its x follows the enlarged nation (code sets it).
  const float startY = p.portrait ? p.infoFrame.top() + kGap + 36 : -h / 2 + kMargin + 36;
  // Landscape: right of the panel, above the Start button. Portrait: above the Start button,
  // up to the top edge (the panel's dim covers the corner buttons meanwhile).
  const float freeLeft = p.portrait ? -w / 2 + kMargin : p.infoFrame.right() + kMargin;
  const float freeRight = w / 2 - kMargin;
  p.infoStartButton = At((freeLeft + freeRight) / 2, startY, 240, 72);
  const float freeBottom = p.infoStartButton.top() + kGap;
  const float freeTop = h / 2 - kMargin;
  // At 1280 x 720 the free room runs from x -200 to 620 and y -254 to 340, giving 820 x 594 around
  // (210, 43). The minimum of 60 keeps the size positive when the panel leaves hardly any room.
  p.framing = At((freeLeft + freeRight) / 2, (freeBottom + freeTop) / 2, static_cast<int>(std::max(freeRight - freeLeft, 60.0f)),
                 static_cast<int>(std::max(freeTop - freeBottom, 60.0f)));
}

}  // namespace

std::vector<WidgetPlace> WorldMapScreenPlaces::Controls() const {
  return {optionButton, sfxButton,     vibrateButton, fullscreenButton, languageButton, levelButton,
          howToPlayButton, shareButton, findNationButton, statisticsButton, zoomInButton, zoomOutButton,   progressBack,   nationSelectBack,
          infoFrame,    infoStartButton, infoCloseButton};
}

WorldMapScreenPlaces LayOutWorldMapScreen(float width, float height) {
  WorldMapScreenPlaces places;
  // Must be set before both layout steps, which read it. A square area counts as landscape.
  places.portrait = width < height;
  LayOutCorners(width, height, places);
  LayOutInfoPanel(width, height, places);
  return places;
}

// Only registers the widget; it moves at the next Apply. The member pointer is looked up in
// freshly computed places each time.
void WorldMapScreenLayout::Place(ui::UIWidget* widget, WidgetPlace WorldMapScreenPlaces::*place) {
  placed.push_back(Placed{widget, place, -1});
}

// A null place marks a best-time row, which Apply finds by its index.
void WorldMapScreenLayout::PlaceRank(ui::UIWidget* widget, int level) {
  placed.push_back(Placed{widget, nullptr, level});
}

engine::Vector2 WorldMapScreenLayout::VisibleArea() const {
  const ui::UIRoot* root = uiRoot.get();
  const float height = root != nullptr ? static_cast<float>(root->activeHeight()) : engine::Camera::kUnitsPerSize;
  const float aspect = root != nullptr ? root->aspect() : engine()->screen().aspect();
  return {aspect * height, height};
}

void WorldMapScreenLayout::Update() {
  if (VisibleArea() != applied_) Apply();
  FollowCameraDuringAnimation();
}

// The map keeps its clip to the camera's view itself, except while an animation plays; the
// intro opens on the whole map, so the clip must show all of it then too.
void WorldMapScreenLayout::FollowCameraDuringAnimation() const {
  const quillmap::WorldMapManager* map = worldMap.get();
  if (map == nullptr || !map->bPlayAni) return;
  ui::UIPanel* panel = map->scrollviewPanel.get();
  const engine::Camera* camera = map->mainCamera.get();
  if (panel == nullptr || camera == nullptr) return;
  const float size = camera->orthographicSize;
  const engine::Vector2 area = VisibleArea();
  // The clip grows with the camera: size 2 over a 1280 x 720 area gives 2560 x 1440. Fractions are
  // dropped, so a change below one unit leaves the panel alone.
  const ui::UIClipRegion region{0, 0, std::trunc(size * area.x), std::trunc(size * area.y)};
  if (panel->baseClipRegion() != region) panel->SetBaseClipRegion(region);
}

void WorldMapScreenLayout::Apply() {
  const engine::Vector2 area = VisibleArea();
  // Read before applied_ is overwritten: the initial -1 marks the first layout, which needs no
  // refit.
  const bool resized = applied_.x >= 0;
  applied_ = area;
  const WorldMapScreenPlaces places = LayOutWorldMapScreen(area.x, area.y);
  for (const Placed& entry : placed) {
    ui::UIWidget* widget = entry.widget.get();
    if (widget == nullptr) continue;
    // Ranks outside 0 to 2 are clamped, so level 5 would land on the third row.
    const WidgetPlace& place = entry.place != nullptr ? places.*entry.place : places.infoRank[std::clamp(entry.index, 0, 2)];
    widget->transform()->SetLocalPosition({place.centre.x, place.centre.y, 0});
    widget->SetDimensions(place.width, place.height);
    // The touch area has to follow the new size, or presses would still be tested against the old
    // one.
    if (auto* collider = widget->GetComponent<engine::BoxCollider>()) {
      collider->size = {static_cast<float>(place.width), static_cast<float>(place.height), 0};
    }
  }
  if (quillmap::WorldMapManager* map = worldMap.get()) {
    map->framingCentre = places.framing.centre;
    map->framingArea = {static_cast<float>(places.framing.width), static_cast<float>(places.framing.height)};
  }
  if (resized) RefitMap(area.y);
}

// The map measured its view when it started; a new window shape changes the visible area of
// the camera controller and the scroll panel's clip, which follows the camera's size.
void WorldMapScreenLayout::RefitMap(float visibleHeight) const {
  if (auto* effects = cameraEffectController.get()) effects->RefreshVisibleArea();
  quillmap::WorldMapManager* map = worldMap.get();
  if (map == nullptr) return;
  map->orignalScrollviewHeight = visibleHeight;
  // A different size than last frame makes the map fit its scroll rectangle again.
  map->prevCameraSize = -1;
}

}  // namespace scenes
