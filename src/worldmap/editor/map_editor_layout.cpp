/*
 * Turns the visible area into a position and size for the map editor's controls, then moves the
 * scene's widgets there. The arithmetic is a plain function of width and height that touches no
 * scene object. The component keeps a list that pairs a widget with a member pointer into the
 * computed result, and walks it whenever the area differs from the one last applied. An entry has
 * to be in that list before Start to be part of the first pass.
 */
#include "worldmap/editor/map_editor_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/ui_root.h"
#include "ui/ui_widget.h"
#include "worldmap/editor/map_edit_manager.h"

namespace quillmap {
namespace {

constexpr int kMargin = 10;
constexpr int kCaptionHeight = 24;
constexpr int kFieldHeight = 40;
constexpr int kFieldGap = 8;
constexpr int kTextButtonWidth = 120;
constexpr int kButtonHeight = 60;
constexpr int kButtonGap = 12;
constexpr int kMessageHeight = 40;

EditorPlace At(float x, float y, int width, int height) { return {{x, y}, width, height}; }

// A caption with its field under it, from the top of the column down; the next top.
float LayOutField(float top, float x, int width, EditorPlace& caption, EditorPlace& field) {
  // From a top of 350 the caption spans 350 to 326, the field 326 to 286, and the next top is 278:
  // 72 units for each pair.
  caption = At(x, top - kCaptionHeight / 2.0f, width, kCaptionHeight);
  field = At(x, caption.bottom() - kFieldHeight / 2.0f, width, kFieldHeight);
  return field.bottom() - kFieldGap;
}

}  // namespace

// The list is kept by hand, so a place added to the struct has to be added here as well.
std::vector<EditorPlace> MapEditorPlaces::Controls() const {
  return {nameCaption,    nameField,     colsCaption,     colsField,    rowsCaption,  rowsField,
          difficultyCaption, difficultyField, pictureCaption, pictureField, tilesCaption, tilesValue,
          keyHelp,        loadButton,    newButton,       saveButton,   zoomInButton, zoomOutButton,
          message};
}

MapEditorPlaces LayOutMapEditor(float width, float height) {
  MapEditorPlaces p;
  p.portrait = width < height;
  const float left = -width / 2;
  const float right = width / 2;
  const float top = height / 2;
  const float bottom = -height / 2;
  const auto band = static_cast<float>(MapEditorPlaces::BAND);

  // Rounded up, so that a fractional height leaves no uncovered strip at the edge. The side panel
  // takes the bottom left corner, and the bottom panel starts to the right of it.
  p.sidePanel = At(left + band / 2, 0, MapEditorPlaces::BAND, static_cast<int>(std::ceil(height)));
  const float bandWidth = width - band;
  p.bottomPanel = At(left + band + bandWidth / 2, bottom + band / 2, static_cast<int>(std::ceil(bandWidth)),
                     MapEditorPlaces::BAND);

  // The column.
  const float columnX = left + band / 2;
  const int columnWidth = MapEditorPlaces::BAND - 2 * kMargin;
  float next = top - kMargin;
  next = LayOutField(next, columnX, columnWidth, p.nameCaption, p.nameField);
  next = LayOutField(next, columnX, columnWidth, p.colsCaption, p.colsField);
  next = LayOutField(next, columnX, columnWidth, p.rowsCaption, p.rowsField);
  next = LayOutField(next, columnX, columnWidth, p.difficultyCaption, p.difficultyField);
  next = LayOutField(next, columnX, columnWidth, p.pictureCaption, p.pictureField);
  next = LayOutField(next, columnX, columnWidth, p.tilesCaption, p.tilesValue);
  const float helpBottom = bottom + kMargin;
  // The key help gets what the six fields leave over: at a height of 720 they end at -82, so 268
  // units remain above the margin at -350. The clamp keeps the height from going negative in a low
  // window.
  const int helpHeight = std::max(0, static_cast<int>(next - helpBottom));
  p.keyHelp = At(columnX, helpBottom + helpHeight / 2.0f, columnWidth, helpHeight);

  // The band: the buttons in a row along its top half, the message under them.
  const float buttonY = bottom + band - kMargin - kButtonHeight / 2.0f;
  // The text buttons run from the left, the zoom buttons from the right edge inward, so a wider
  // window only widens the gap between the two groups.
  float x = left + band + kMargin;
  for (EditorPlace* button : {&p.loadButton, &p.newButton, &p.saveButton}) {
    *button = At(x + kTextButtonWidth / 2.0f, buttonY, kTextButtonWidth, kButtonHeight);
    x = button->right() + kButtonGap;
  }
  p.zoomOutButton = At(right - kMargin - kButtonHeight / 2.0f, buttonY, kButtonHeight, kButtonHeight);
  p.zoomInButton = At(p.zoomOutButton.left() - kButtonGap - kButtonHeight / 2.0f, buttonY, kButtonHeight,
                      kButtonHeight);
  const int messageWidth = std::max(0, static_cast<int>(bandWidth) - 2 * kMargin);
  p.message = At(left + band + bandWidth / 2, bottom + kMargin + kMessageHeight / 2.0f, messageWidth, kMessageHeight);
  return p;
}

void MapEditorLayout::Place(ui::UIWidget* widget, EditorPlace MapEditorPlaces::*place, Fit fit, int inset) {
  // Only records the entry. One added after Start stays where it is until the visible area next
  // changes.
  placed.push_back({widget, place, fit, inset});
}

engine::Vector2 MapEditorLayout::VisibleArea() const {
  const ui::UIRoot* root = uiRoot.get();
  // Without a root the area is empty, which makes Apply leave the widgets alone; once a root is
  // there the area differs and Update lays them out.
  if (root == nullptr) return {0, 0};
  const auto height = static_cast<float>(root->activeHeight());
  return {height * root->aspect(), height};
}

void MapEditorLayout::Update() {
  if (VisibleArea() != applied_) Apply();
}

void MapEditorLayout::Apply() {
  // Stored before the check, so that an empty area counts as applied and Update doesn't call again
  // every frame.
  applied_ = VisibleArea();
  if (applied_.x <= 0 || applied_.y <= 0) return;
  const MapEditorPlaces places = LayOutMapEditor(applied_.x, applied_.y);
  for (const Placed& entry : placed) {
    ui::UIWidget* widget = entry.widget.get();
    if (widget == nullptr || entry.place == nullptr) continue;
    const EditorPlace& place = places.*entry.place;
    // The inset comes off both sides: a 140-unit place with an inset of 8 gives a width of 124.
    const int width = std::max(0, place.width - 2 * entry.inset);
    const int height = std::max(0, place.height - 2 * entry.inset);
    widget->SetDimensions(width, height);
    // SizeOnly matches neither branch, so its position stays untouched.
    if (entry.fit == Fit::Whole) {
      widget->transform()->SetLocalPosition({place.centre.x, place.centre.y, 0});
    } else if (entry.fit == Fit::PinLeft) {
      widget->transform()->SetLocalPosition({place.left() + static_cast<float>(entry.inset), place.centre.y, 0});
    }
    // The collider follows the widget's new size, otherwise the area that takes taps would keep
    // the old one.
    if (auto* collider = widget->GetComponent<engine::BoxCollider>()) {
      collider->size = {static_cast<float>(width), static_cast<float>(height), 0};
    }
  }
  if (MapEditManager* target = editor.get()) target->SetScrollviewHeight(applied_.y);
}

}  // namespace quillmap
