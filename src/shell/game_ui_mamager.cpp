/*
 * Fits the background sprite to the screen once, at Start, and leaves it alone when there is no
 * sprite or no usable screen size.
 */
#include "shell/game_ui_mamager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen.h"

namespace quillmap {

void GameUIMamager::Start() {
  if (!bgSprite) return;
  const engine::Screen& screen = engine()->screen();
  const std::optional<std::pair<int, int>> size = BackgroundSize(screen.width(), screen.height());
  if (!size) {
    engine::Log::Warning("GameUIMamager: the screen reports {}x{}; background left as it is",
                         screen.width(), screen.height());
    return;
  }
  bgSprite->SetDimensions(size->first, size->second);
}

std::optional<std::pair<int, int>> GameUIMamager::BackgroundSize(int screenWidth,
                                                                 int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
  // Multiplying before dividing keeps the ratio in integers: 1080x1920 gives 1920 * 800 / 1080 =
  // 1422, so 800x1422.
  if (screenHeight > screenWidth) return std::pair{800, screenHeight * 800 / screenWidth};
  // A square screen lands here as well: 1000x1000 gives 800x802, and 1920x1080 gives 1422x802.
  return std::pair{screenWidth * 800 / screenHeight, 802};
}

}  // namespace quillmap
