#include "app/game_scenes.h"

#include "scenes/game_world_scene.h"
#include "scenes/showcase_scene.h"

namespace app {

std::vector<SceneEntry> GameScenes() {
  // The showcase leads until the game's own scene takes its place at the front.
  return {
      {scenes::kShowcaseSceneName, scenes::RegisterShowcaseScene},
      {scenes::kGameWorldSceneName, [](engine::Engine& engine) { scenes::RegisterGameWorldScene(engine); }},
  };
}

}  // namespace app
