#pragma once
// The game scene as the game builds it, on the real assets with the real picture codec, at a
// window size of the test's choosing: for tests that look at the world map or the board on
// the real data.
//
//   GameWorldHarness s(720, 1280);
//   s.h.StepUntil(...);  s.map->...;  s.PixelRect(widget)

#include "engine/rect.h"
#include "engine/sdl/sdl_image_codec.h"
#include "support/scene_harness.h"

namespace ui {
class UIWidget;
}
namespace quillmap {
class WorldMapManager;
}

namespace engine::testing {

class GameWorldHarness {
 public:
  GameWorldHarness(int width, int height);
  ~GameWorldHarness();

  // The pixel rectangle (left, bottom, width, height) a UI widget covers on screen.
  engine::Rect PixelRect(const ui::UIWidget& widget) const;

  engine::sdl::SdlImageCodec codec;
  SceneHarness h;
  quillmap::WorldMapManager* map = nullptr;

 private:
  static HarnessOptions Options(int width, int height);
};

}  // namespace engine::testing
