#pragma once
// A template (prefab): a named builder of an object tree. Scene::Instantiate runs it and names
// the root after the template; ObjectPool keys on that name.

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;

struct Template {
  std::string name;
  // Builds the tree under parent (which may be nullptr) and returns its root.
  std::function<GameObject*(Scene&, GameObject* parent)> build;
};

}  // namespace engine
