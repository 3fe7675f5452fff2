#pragma once
// The scene-scoped singleton base: the one T of the current scene, looked up on first use
// and again whenever the cached one has been destroyed (a scene change). It never makes one.
//
//   class GameManager : public SceneSingleton<GameManager> { ... };
//   GameManager* game = GameManager::Instance();   // nullptr when the scene has none

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene.h"

namespace quillmap {

// The scene the running engine shows; nullptr without an engine.
inline engine::Scene* CurrentScene() {
  engine::Engine* running = engine::Engine::Current();
  return running != nullptr ? &running->scene() : nullptr;
}

template <typename T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (!_instance) {
      engine::Scene* scene = CurrentScene();
      _instance = scene != nullptr ? scene->FindObjectOfType<T>() : nullptr;
    }
    return _instance.get();
  }

 private:
  // A destroyed instance reads as absent, so the next request searches the scene again.
  inline static engine::Ref<T> _instance;
};

}  // namespace quillmap
