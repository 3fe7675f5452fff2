#include "app/game_scenes.h"

#include "scenes/game_world_scene.h"
#include "scenes/map_editor_scene.h"
#include "scenes/showcase_scene.h"

namespace app {

std::vector<SceneEntry> GameScenes() {
  // The game's own scene leads: a plain start opens on the world map's intro.
  return {
      {scenes::kGameWorldSceneName, [](engine::Engine& engine) { scenes::RegisterGameWorldScene(engine); }},
      {scenes::kShowcaseSceneName, scenes::RegisterShowcaseScene},
      {scenes::kMapEditorSceneName, scenes::RegisterMapEditorScene},
  };
}

}  // namespace app
