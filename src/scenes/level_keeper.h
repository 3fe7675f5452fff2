#pragma once
// Holds the difficulty level chosen for the scene's games while the scene has no world map
// of its own: the player's progress hands it the saved level at start-up, the board reads it
// when a game is won, and a board started straight from the command line sets it. Switching
// between board and map has nothing to show or hide here, and a pending first clear simply
// stays pending until a world map is there to play it.

#include "engine/component.h"
#include "shell/world_map_view.h"

namespace scenes {

class LevelKeeper : public engine::Component, public quillmap::IWorldMapView {
 public:
  int GetCurrentLevel() const override { return currentLevel_; }
  // Levels outside Easy..Crazy are refused (logged) and the level stays as it was.
  void SetCurrentLevel(int level) override;

  void UpdateGameMode() override {}
  void RestoreWorldMap() override {}
  void ProcessClearNationAnimation() override {}

 private:
  int currentLevel_ = 0;
};

}  // namespace scenes
