#pragma once
// The scenes `quillmap --scene NAME` can open, in the order they are offered; the first one
// opens when no name is given. Names are known before any window exists, so a wrong name
// ends the run before it starts.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct SceneEntry {
  std::string name;
  // Registers the scene's builder with the engine under `name`.
  std::function<void(engine::Engine&)> registerScene;
};

std::vector<SceneEntry> GameScenes();

}  // namespace app
