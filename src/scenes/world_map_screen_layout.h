#pragma once
// Where the world map's controls go, as a function of the visible area in UI units (origin at
// the centre, y up). Landscape: the option button and its menu at the top left, the level,
// help and share buttons at the top right, zoom at the bottom left, progress and the pick
// invitation along the bottom; the nation panel on the left, the picked nation framed right
// of it. Portrait keeps the same corners with the panel along the bottom and the picked
// nation framed above its Start button.
//
// WorldMapScreenLayout puts the scene's widgets there, and again whenever the window changes
// shape; it also tells the map's scroll view and camera controller the new visible area.

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "scenes/board_screen_layout.h"

namespace animation {
class CameraEffectController;
}

namespace ui {
class UIRoot;
class UIWidget;
}  // namespace ui

namespace quillmap {
class WorldMapManager;
}

namespace scenes {

struct WorldMapScreenPlaces {
  bool portrait = false;
  WidgetPlace optionButton;
  WidgetPlace quickMenuBack;
  WidgetPlace sfxButton, vibrateButton, fullscreenButton, languageButton;
  WidgetPlace levelButton, newMark, howToPlayButton, shareButton;
  WidgetPlace findNationButton;
  WidgetPlace statisticsButton;
  WidgetPlace zoomInButton, zoomOutButton;
  WidgetPlace progressBack, progressLabel;
  WidgetPlace nationSelectBack, nationSelectLabel;
  // The nation panel (its shape stands right of the centre, where the map frames the nation).
  WidgetPlace screen;
  WidgetPlace infoFrame, infoName, infoTiles, infoMines;
  WidgetPlace infoRank[3];
  WidgetPlace infoLogicBoard;  // the logic board switch, under the best times
  WidgetPlace infoStartButton, infoCloseButton;
  // The room the info panel and its Start button leave free: a picked nation is framed in it.
  WidgetPlace framing;

  std::vector<WidgetPlace> Controls() const;
};

WorldMapScreenPlaces LayOutWorldMapScreen(float width, float height);

class WorldMapScreenLayout : public engine::Component {
 public:
  struct Placed {
    engine::Ref<ui::UIWidget> widget;
    WidgetPlace WorldMapScreenPlaces::*place = nullptr;
    int index = -1;  // for infoRank
  };

  engine::Ref<ui::UIRoot> uiRoot;
  engine::Ref<animation::CameraEffectController> cameraEffectController;
  engine::Ref<quillmap::WorldMapManager> worldMap;
  std::vector<Placed> placed;

  void Place(ui::UIWidget* widget, WidgetPlace WorldMapScreenPlaces::*place);
  void PlaceRank(ui::UIWidget* widget, int level);

  engine::Vector2 VisibleArea() const;
  void Apply();

  void Start() override { Apply(); }
  void Update() override;

 private:
  void RefitMap(float visibleHeight) const;
  void FollowCameraDuringAnimation() const;
  engine::Vector2 applied_{-1, -1};
};

}  // namespace scenes
