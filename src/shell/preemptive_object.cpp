/*
 * On waking, compares its object's component types with those of the scene's other preemptive
 * objects, and destroys its own object when one type matches exactly.
 */
#include "shell/preemptive_object.h"

#include <typeinfo>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace quillmap {
namespace {

// Leaves out null entries and the two kinds that any two preemptive objects share; the casts leave
// out classes derived from those kinds as well.
bool Counts(const engine::Component* component) {
  return component != nullptr && dynamic_cast<const PreemptiveObject*>(component) == nullptr &&
         dynamic_cast<const engine::Transform*>(component) == nullptr;
}

}  // namespace

void PreemptiveObject::Awake() {
  if (dontDestroyOnLoad) scene()->DontDestroyOnLoad(gameObject());
  if (CheckOtherPreemptives()) scene()->Destroy(gameObject());
}

bool PreemptiveObject::CheckOtherPreemptives() const {
  const std::vector<engine::Component*> mine = gameObject()->components();
  for (PreemptiveObject* other : scene()->FindObjectsOfType<PreemptiveObject>()) {
    if (other == this) continue;
    if (!CheckMutualExclusive(mine, other->gameObject()->components())) return true;
  }
  return false;
}

bool PreemptiveObject::CheckMutualExclusive(const std::vector<engine::Component*>& objs1,
                                            const std::vector<engine::Component*>& objs2) {
  for (const engine::Component* a : objs1) {
    if (!Counts(a)) continue;
    for (const engine::Component* b : objs2) {
      // typeid on the dereferenced pointers compares the dynamic types exactly, so a component and
      // one of a derived class do not clash.
      if (Counts(b) && typeid(*a) == typeid(*b)) return false;
    }
  }
  return true;
}

}  // namespace quillmap
