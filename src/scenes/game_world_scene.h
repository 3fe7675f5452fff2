#pragma once
// "Game_World": the game scene. It holds the managers (game manager, player progress, replay
// recorder, event tracking, message bus, language, sound, ads, share, loading overlay), the
// backdrop, main and UI cameras, the board screen with its controls and effect layers, the
// hint-mode controls, the world map's (still empty) controls, and every popup and effect
// template, and wires every scene field of the board controller.
//
//   scenes::RegisterGameWorldScene(engine);             // the scene as the game opens it
//   scenes::RegisterGameWorldScene(engine, [](engine::Scene& s) { ... });  // plus extras

#include <functional>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace scenes {

inline constexpr const char* kGameWorldSceneName = "Game_World";

// Builds the scene's objects into an empty scene.
void BuildGameWorldScene(engine::Scene& scene);

// afterBuild runs once the scene is built (a direct start on a board adds its starter there).
void RegisterGameWorldScene(engine::Engine& engine, std::function<void(engine::Scene&)> afterBuild = {});

}  // namespace scenes
