#pragma once
// "MapEditor": the tool the nations' boards are drawn with, a scene of its own that the game
// never opens (`quillmap --editor` does). The grid of guide cells lies over the nation's
// picture under the main camera, which scrolls and zooms; the fields, buttons and the last
// message sit in a column along the left and a band along the bottom under the UI camera.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace scenes {

inline constexpr const char* kMapEditorSceneName = "MapEditor";

// Builds the scene's objects into an empty scene.
void BuildMapEditorScene(engine::Scene& scene);

void RegisterMapEditorScene(engine::Engine& engine);

}  // namespace scenes
