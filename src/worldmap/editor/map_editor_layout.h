#pragma once
// Where the map editor's controls go, as a function of the visible area in UI units (origin
// at the centre, y up). The grid's scroll view keeps clear of a 160-unit column along the
// left edge and a 160-unit band along the bottom, so the controls live there: the map's
// fields (name, columns, rows, difficulty, picture), its cell count and the key help down the
// column; the load, new and save buttons, the zoom buttons and the last message in the band.
// Landscape and portrait share the plan; portrait simply has a taller column.
//
// MapEditorLayout puts the scene's widgets there, and again whenever the window changes
// shape, telling the editor the new height its scroll rectangle is measured from.

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"

namespace ui {
class UIRoot;
class UIWidget;
}  // namespace ui

namespace quillmap {

class MapEditManager;

struct EditorPlace {
  engine::Vector2 centre;
  int width = 0;
  int height = 0;

  float left() const { return centre.x - static_cast<float>(width) / 2; }
  float right() const { return centre.x + static_cast<float>(width) / 2; }
  float bottom() const { return centre.y - static_cast<float>(height) / 2; }
  float top() const { return centre.y + static_cast<float>(height) / 2; }
};

struct MapEditorPlaces {
  static constexpr int BAND = 160;  // the scroll view's margin at the left and the bottom

  bool portrait = false;
  EditorPlace sidePanel;
  EditorPlace bottomPanel;
  EditorPlace nameCaption, nameField;
  EditorPlace colsCaption, colsField;
  EditorPlace rowsCaption, rowsField;
  EditorPlace difficultyCaption, difficultyField;
  EditorPlace pictureCaption, pictureField;
  EditorPlace tilesCaption, tilesValue;
  EditorPlace keyHelp;
  EditorPlace loadButton, newButton, saveButton;
  EditorPlace zoomInButton, zoomOutButton;
  EditorPlace message;

  // Every place above but the two panels, for checks that nothing overlaps or leaves the screen.
  std::vector<EditorPlace> Controls() const;
};

// width and height: the visible area in UI units. Portrait when narrower than tall.
MapEditorPlaces LayOutMapEditor(float width, float height);

class MapEditorLayout : public engine::Component {
 public:
  enum class Fit {
    Whole,     // the widget takes the place's centre and size
    SizeOnly,  // keeps its position (centred on its parent), takes the size less the inset
    PinLeft,   // its left edge at the place's left edge plus the inset (a left-pivoted text)
  };
  struct Placed {
    engine::Ref<ui::UIWidget> widget;
    EditorPlace MapEditorPlaces::*place = nullptr;
    Fit fit = Fit::Whole;
    int inset = 0;
  };

  engine::Ref<ui::UIRoot> uiRoot;
  engine::Ref<MapEditManager> editor;
  std::vector<Placed> placed;

  void Place(ui::UIWidget* widget, EditorPlace MapEditorPlaces::*place, Fit fit = Fit::Whole, int inset = 0);

  // The visible area in UI units, as the UI root sees it now.
  engine::Vector2 VisibleArea() const;
  void Apply();

  void Start() override { Apply(); }
  void Update() override;

 private:
  engine::Vector2 applied_{-1, -1};
};

}  // namespace quillmap
