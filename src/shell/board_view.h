#pragma once
// What the game manager needs of the board controller. TileManager implements it; a scene
// without a board has none, and the game manager then only logs that it cannot start a game.

#include "engine/engine.h"
#include "engine/scene.h"

namespace quillmap {

class Nation;
struct NationInfoData;

class IBoardView {
 public:
  virtual ~IBoardView() = default;

  // The board was shown or hidden (GameManager::isGameMode changed).
  virtual void UpdateGameMode() = 0;
  // Builds the nation's board from its map file and the row's grade and starts play.
  virtual void StartGame(Nation* nation, const NationInfoData& nationInfo) = 0;

  static IBoardView* Find(const engine::Scene& scene) {
    return scene.FindObjectOfType<IBoardView>(true);
  }
};

}  // namespace quillmap
