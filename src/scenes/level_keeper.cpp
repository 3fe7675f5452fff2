/*
 * Guards the stored level: a value from 0 through LAST_LEVEL inclusive replaces it, -1 is only
 * logged.
 */
#include "scenes/level_keeper.h"

#include "engine/log.h"
#include "shell/e_level.h"

namespace scenes {

void LevelKeeper::SetCurrentLevel(int level) {
  if (level < 0 || level > quillmap::LAST_LEVEL) {
    engine::Log::Error("LevelKeeper: there is no level {}", level);
    return;
  }
  currentLevel_ = level;
}

}  // namespace scenes
