#pragma once
// Springs a panel (and its scroll view) towards a local position: a little less of the way
// remains every frame, and once it is within half a unit it lands exactly there.

#include <functional>

#include "engine/component.h"
#include "engine/vector3.h"

namespace engine {
class GameObject;
}

namespace ui {

class SpringPanel : public engine::Component {
 public:
  engine::Vector3 target;
  float strength = 10;
  // Called once when the panel arrives.
  std::function<void()> onFinished;

  // Starts (or retargets) the spring on the panel's object.
  static SpringPanel* Begin(engine::GameObject* panelObject, const engine::Vector3& position,
                            float strength);

  void Update() override;
};

}  // namespace ui
