// The water seen through a camera steps on a shared beat, a few pixels at most, instead of
// being written every frame: most frames leave it as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "support/scene_harness.h"
#include "ui/ui_widget.h"
#include "worldmap/map_water_suface_effect.h"

namespace {

using quillmap::MapWaterSufaceEffect;

TEST(WaterSteps, SeenThroughACameraTheWaterStepsOnTheBeatByAboutAPixel) {
  engine::testing::SceneHarness h;
  // The map at its widest zoom: 3.5 units a pixel.
  auto* camera = h.scene().CreateGameObject("Camera")->AddComponent<engine::Camera>();
  camera->transform()->SetPosition({0, 0, -10});
  camera->orthographicSize = 3.5f;
  const float pixelsPerUnit = 1 / 3.5f;
  engine::GameObject* patches[2] = {h.scene().CreateGameObject("Water 0"), h.scene().CreateGameObject("Water 1")};
  for (engine::GameObject* patch : patches) {
    patch->SetActive(false);
    patch->AddComponent<ui::UIWidget>()->SetDimensions(400, 300);
    patch->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
    patch->AddComponent<MapWaterSufaceEffect>();
    patch->SetActive(true);
  }
  const double dt = 1.0 / 30.0;
  const int frames = 30 * 20;
  int framesWithAChange = 0;
  float largestMove = 0;
  float largestGrowth = 0;
  engine::Vector3 lastPlace[2] = {patches[0]->transform()->localPosition(), patches[1]->transform()->localPosition()};
  float lastScale[2] = {patches[0]->transform()->localScale().x, patches[1]->transform()->localScale().x};
  int offBeatChanges = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    h.Step();
    bool changed = false;
    for (int k = 0; k < 2; ++k) {
      const engine::Vector3 place = patches[k]->transform()->localPosition();
      const float scale = patches[k]->transform()->localScale().x;
      if (place == lastPlace[k] && scale == lastScale[k]) continue;
      changed = true;
      // A loop starts afresh from rest: that jump is the loop's, not a step's.
      if (place.Length() > 0.5f) {
        largestMove = std::max(largestMove, (place - lastPlace[k]).Length() * pixelsPerUnit);
      }
      if (std::abs(scale - MapWaterSufaceEffect::BASE_SCALE) > 1e-4f) {
        largestGrowth = std::max(largestGrowth, std::abs(scale - lastScale[k]) * 200 * pixelsPerUnit);
      }
      lastPlace[k] = place;
      lastScale[k] = scale;
    }
    if (!changed) continue;
    ++framesWithAChange;
    const double time = frame * dt;
    const double beat = MapWaterSufaceEffect::STEP_BEAT;
    if (std::abs(time / beat - std::round(time / beat)) * beat > dt) ++offBeatChanges;
  }
  // Two beats a second at the most, and a loop's end now and then.
  EXPECT_LE(framesWithAChange, 20 * 2 + 20 * 2) << "of " << frames;
  EXPECT_GT(framesWithAChange, 20) << "it still moves";
  EXPECT_LE(offBeatChanges, 20 * 2) << "only a loop's end falls between beats";
  EXPECT_LE(largestMove, 4.0f) << "pixels in one step";
  EXPECT_LE(largestGrowth, 4.0f) << "pixels an edge moves in one step";
}

}  // namespace
