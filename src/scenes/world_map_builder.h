#pragma once
// Builds the world map into the game scene from the world layout (assets/Layout/World.json)
// and the nation table: the ocean and its water, the continents, every nation (shape, box,
// outline under "WorldEdge"), the zone labels, the logo and intro backdrop, the map's
// controls, the nation panel, and the WorldMapManager with every scene field filled.
//
// Nation and continent pictures are decoded ahead on worker threads and handed to their
// widgets, so start-up costs about one pass of decoding spread over the cores.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/nation_info_data.h"

namespace animation {
class CameraEffectController;
}

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace ui {
class UIAtlas;
class UIRoot;
}  // namespace ui

namespace quillmap {
class NationInfoUI;
class WorldMapManager;
}  // namespace quillmap

namespace scenes {

class WorldMapScreenLayout;

struct WorldMapBuildInputs {
  engine::GameObject* uiRoot = nullptr;  // the UI root object; the map hangs under worldMapUI
  ui::UIRoot* uiRootComponent = nullptr;
  // The root the game manager shows on the map and hides on the board; everything of the
  // map goes under it.
  engine::GameObject* worldMapUI = nullptr;
  engine::GameObject* popupParent = nullptr;
  engine::Camera* mainCamera = nullptr;
  engine::Camera* uiCamera = nullptr;
  animation::CameraEffectController* cameraEffects = nullptr;
  std::shared_ptr<ui::UIAtlas> uiAtlas;
  // Made beforehand (so the player's progress finds it) on an inactive object; filled and
  // activated here. Without one a new object is made.
  quillmap::WorldMapManager* manager = nullptr;
  std::string layoutPath = "Layout/World";
  std::string dataSetFolder = "World";
  // The nation table to build from; nullptr: the scene's game manager's.
  const std::map<std::string, quillmap::NationInfoData>* nationTable = nullptr;
  // Threads decoding the pictures; 0 takes the machine's cores (at most 8), 1 decodes here.
  int decodeThreads = 0;
};

struct WorldMapBuildResult {
  quillmap::WorldMapManager* manager = nullptr;
  quillmap::NationInfoUI* nationInfoUI = nullptr;
  engine::GameObject* worldMapParent = nullptr;
  engine::GameObject* continentParent = nullptr;
  WorldMapScreenLayout* layout = nullptr;
  int nationCount = 0;
  std::vector<std::string> skippedNations;  // on the map but without a row or a shape
  bool layoutLoaded = false;
};

WorldMapBuildResult BuildWorldMap(engine::Scene& scene, const WorldMapBuildInputs& inputs);

}  // namespace scenes
