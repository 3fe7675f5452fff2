#pragma once
// Keeps one copy of a persistent object. Of two objects that carry a PreemptiveObject and a
// component of the same other type, the one that was there first survives and the newcomer
// (the copy a second load of the scene brings in again) destroys itself.
//
// The check runs when the component is added, so add it after the object's other components.

#include <vector>

#include "engine/component.h"

namespace quillmap {

class PreemptiveObject : public engine::Component {
 public:
  explicit PreemptiveObject(bool surviveSceneChanges = true)
      : dontDestroyOnLoad(surviveSceneChanges) {}

  bool dontDestroyOnLoad;

  void Awake() override;

  // True when another preemptive object of the scene shares a component type with this one.
  bool CheckOtherPreemptives() const;
  // True when the lists share no component type other than PreemptiveObject (and Transform,
  // which every object has).
  static bool CheckMutualExclusive(const std::vector<engine::Component*>& objs1,
                                   const std::vector<engine::Component*>& objs2);
};

}  // namespace quillmap
