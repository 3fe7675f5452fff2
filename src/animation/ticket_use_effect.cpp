#include "animation/ticket_use_effect.h"

#include "engine/game_object.h"
#include "shell/object_pool.h"

namespace animation {

void TicketUseEffect::OnDisable() {
  engine::GameObject* object = gameObject();
  // Going back to the pool switches the object off again; and an object on its way out with
  // its scene has no pool to go back to.
  if (returning_ || object == nullptr || object->isPendingDestroy()) return;
  returning_ = true;
  quillmap::ObjectPool::Destroy(object);
  returning_ = false;
}

}  // namespace animation
