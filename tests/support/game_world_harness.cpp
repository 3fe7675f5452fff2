/*
 * Brings up the game world scene in a test engine and measures its widgets in screen pixels. The
 * constructor clears state shared between tests, installs the image codec, loads the scene and
 * steps once before it fetches the map, whose UI camera PixelRect needs.
 */
#include "support/game_world_harness.h"

#include "engine/camera.h"
#include "engine/transform.h"
#include "scenes/game_world_scene.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "ui/ui_widget.h"
#include "worldmap/world_map_manager.h"

#include <gtest/gtest.h>

namespace engine::testing {

GameWorldHarness::GameWorldHarness(int width, int height) : h(Options(width, height)) {
  quillmap::ObjectPool::Clear();
  quillmap::OptionManager::DropInstance();
  h.platform().UseImageCodec(&codec);
  h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
  scenes::RegisterGameWorldScene(h.engine());
  // A constructor cannot use ASSERT_TRUE, which returns a value-less result, so after a failed
  // load the remaining lines still run.
  EXPECT_TRUE(h.engine().LoadSceneNow(scenes::kGameWorldSceneName));
  h.Step();
  map = quillmap::WorldMapManager::Instance();
}

// This body runs before the members are destroyed, so the pool is emptied while the engine in h
// still exists.
GameWorldHarness::~GameWorldHarness() { quillmap::ObjectPool::Clear(); }

HarnessOptions GameWorldHarness::Options(int width, int height) {
  HarnessOptions options;
  options.width = width;
  options.height = height;
  return options;
}

// Only two opposite corners are projected, so the result fits unrotated widgets: (100, 40) and
// (300, 90) give {100, 40, 200, 50}.
engine::Rect GameWorldHarness::PixelRect(const ui::UIWidget& widget) const {
  const ui::Vector4 corners = widget.localCorners();
  const engine::Transform* at = widget.transform();
  const engine::Vector3 low = map->uiCamera->WorldToScreenPoint(at->TransformPoint({corners.x, corners.y, 0}));
  const engine::Vector3 high = map->uiCamera->WorldToScreenPoint(at->TransformPoint({corners.z, corners.w, 0}));
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace engine::testing
