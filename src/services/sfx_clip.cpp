/*
 * Recycles sound records through one shared queue, oldest first, making new ones when it is empty.
 */
#include "services/sfx_clip.h"

#include <algorithm>

namespace quillmap {

std::shared_ptr<SFXClip> SFXClip::Init() {
  if (pool.empty()) return std::make_shared<SFXClip>();
  std::shared_ptr<SFXClip> record = std::move(pool.front());
  pool.pop_front();
  return record;
}

void SFXClip::Release(const std::shared_ptr<SFXClip>& record) {
  if (!record) return;
  record->name.clear();
  record->index = 0;
  record->clip.reset();
  record->volume = 1.0f;
  record->loop = false;
  // A record released again while still queued is not added twice, or Init could hand it to two
  // callers.
  if (std::find(pool.begin(), pool.end(), record) == pool.end()) pool.push_back(record);
}

}  // namespace quillmap
