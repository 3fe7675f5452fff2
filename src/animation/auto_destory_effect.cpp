/*
 * Each enabling starts a named routine that waits out duration, then passes its object to
 * ObjectPool::Destroy.
 */
#include "animation/auto_destory_effect.h"

#include "shell/object_pool.h"

namespace animation {

void AutoDestoryEffect::OnEnable() { StartRoutine("AutoDestroy", ReturnLater()); }

engine::Routine AutoDestoryEffect::ReturnLater() {
  co_await engine::Seconds{duration};
  quillmap::ObjectPool::Destroy(gameObject());
}

}  // namespace animation
