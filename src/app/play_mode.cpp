/*
 * Maps a level name to its ELevel number and registers the game scene with a setup callback. The
 * callback adds the direct board start first and then, only when the request carries a replay
 * text, the replay start. It captures the request by value, so it does not depend on the caller's
 * object still existing when the scene is set up.
 */
#include "app/play_mode.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/engine.h"
#include "scenes/game_world_scene.h"
#include "scenes/start_board_directly.h"
#include "scenes/start_replay_directly.h"
#include "shell/e_level.h"

namespace app {

std::optional<int> ParseLevelName(std::string_view name) {
  std::string lower(name);
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "easy") return static_cast<int>(quillmap::ELevel::Easy);
  if (lower == "hard") return static_cast<int>(quillmap::ELevel::Hard);
  if (lower == "crazy") return static_cast<int>(quillmap::ELevel::Crazy);
  return std::nullopt;
}

std::string LevelNameError(std::string_view name) {
  if (ParseLevelName(name)) return "";
  return "--level " + std::string(name) + ": expected easy, hard or crazy";
}

void RegisterPlayScene(engine::Engine& engine, const PlayRequest& request) {
  scenes::RegisterGameWorldScene(engine, [request](engine::Scene& scene) {
    scenes::AddStartBoardDirectly(scene, request.nationKey, request.level);
    if (request.replayText) {
      scenes::AddStartReplayDirectly(scene, request.nationKey, *request.replayText, request.replaySource,
                                     request.quitWhenReplayDone);
    }
  });
}

}  // namespace app
