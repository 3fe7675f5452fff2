#pragma once
// A world map that only knows its level, for what the board, the progress and the nations ask
// of it; its other calls do nothing (a test that watches them overrides them).

#include "engine/component.h"
#include "shell/world_map_view.h"

namespace quillmap::testing {

class LevelWorldMap : public engine::Component, public IWorldMapView {
 public:
  int currentLevel = 0;
  int GetCurrentLevel() const override { return currentLevel; }
  void SetCurrentLevel(int value) override { currentLevel = value; }
  void UpdateGameMode() override {}
  void RestoreWorldMap() override {}
  void ProcessClearNationAnimation() override {}
};

}  // namespace quillmap::testing
