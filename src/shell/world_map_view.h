#pragma once
// What the game manager, the board model and the player progress need of the world map
// controller. WorldMapManager implements it; it is found in the scene like any component, so
// a scene without a world map (the map editor, a test) simply has none and callers go on as
// if there were no world map.

#include "engine/engine.h"
#include "engine/scene.h"

namespace quillmap {

class IWorldMapView {
 public:
  virtual ~IWorldMapView() = default;

  // The difficulty level chosen on the world map (an ELevel value).
  virtual int GetCurrentLevel() const = 0;
  virtual void SetCurrentLevel(int level) = 0;

  // The board was shown or hidden (GameManager::isGameMode changed).
  virtual void UpdateGameMode() = 0;
  // Back from the board: refresh progress and fade the map back in.
  virtual void RestoreWorldMap() = 0;
  // Plays a pending first clear, if there is one.
  virtual void ProcessClearNationAnimation() = 0;

  // Inactive objects count: a hidden world map still holds the chosen level.
  static IWorldMapView* Find(const engine::Scene& scene) {
    return scene.FindObjectOfType<IWorldMapView>(true);
  }
  static IWorldMapView* FindInCurrentScene() {
    engine::Engine* running = engine::Engine::Current();
    return running != nullptr ? Find(running->scene()) : nullptr;
  }
};

}  // namespace quillmap
