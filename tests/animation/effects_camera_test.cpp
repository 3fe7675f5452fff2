// The camera's zoom and shake.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "animation/camera_effect_controller.h"
#include "engine/camera.h"
#include "engine/transform.h"
#include "support/scene_harness.h"
#include "ui/ui_root.h"

namespace animation::testing {
namespace {

using engine::testing::SceneHarness;

// Drives a CameraEffectController in a small scene made of a UI root and a camera, then steps
// frames and reads back the camera's orthographic size, the engine's time scale and the
// controller's local position. Zooms are checked part-way and after their end, shakes by the
// widest offset seen and by the return to rest. The constructor wires the references and then
// steps once, so a test begins with a controller that has already run a frame. Camera size and
// time scale carry over between the steps of one test, so a loop over cases has to set them again.
class CameraEffectTest : public ::testing::Test {
 protected:
  CameraEffectTest() {
    engine::GameObject* root = h.scene().CreateGameObject("UI Root");
    uiRoot = root->AddComponent<ui::UIRoot>();
    engine::GameObject* rig = h.scene().CreateGameObject("Main Camera");
    camera = rig->AddComponent<engine::Camera>();
    camera->orthographicSize = 3.0f;
    controller = rig->AddComponent<CameraEffectController>();
    controller->uiRoot = uiRoot;
    controller->camera = camera;
    h.Step();
  }

  // The largest distance from rest seen while stepping, and whether it ended at rest.
  float ShakeAndMeasure(float distance, double seconds) {
    controller->Shake(distance);
    float widest = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
      h.Step();
      widest = std::max(widest, controller->transform()->localPosition().Length());
    }
    return widest;
  }

  SceneHarness h;
  ui::UIRoot* uiRoot = nullptr;
  engine::Camera* camera = nullptr;
  CameraEffectController* controller = nullptr;
};

TEST_F(CameraEffectTest, VisibleAreaFollowsTheRootAndTheCamera) {
  EXPECT_FLOAT_EQ(controller->height, static_cast<float>(uiRoot->activeHeight()));
  EXPECT_FLOAT_EQ(controller->width, camera->aspect() * controller->height);
  EXPECT_FLOAT_EQ(controller->width, 1280.0f);
}

TEST_F(CameraEffectTest, ZoomsReachTheirTargetAndResetTheTimeScale) {
  struct Case {
    const char* name;
    void (*zoom)(CameraEffectController&);
    float target;
    double seconds;
  };
  const Case cases[] = {
      {"zoom in a step", [](CameraEffectController& c) { c.ZoomIn(); }, 2.5f, 0.3},
      {"zoom out a step", [](CameraEffectController& c) { c.ZoomOut(); }, 3.5f, 0.3},
      {"to a size over a time", [](CameraEffectController& c) { c.ZoomOutTarget(1.0f, 0.5f); }, 1.0f, 0.5},
      {"to a size, same time", [](CameraEffectController& c) { c.ZoomInTarget(4.0f); }, 4.0f, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The step zooms are relative to the current size: without this reset, zooming out from the
    // 2.5 left by the first case would end at 3.0, not 3.5.
    camera->orthographicSize = 3.0f;
    h.engine().time().SetTimeScale(0.25f);
    c.zoom(*controller);
    h.StepSeconds(c.seconds * 0.25 / 2);  // scaled game time runs at a quarter
    EXPECT_NE(camera->orthographicSize, c.target);
    EXPECT_TRUE(controller->isZooming());
    // A 0.3 s zoom counted in game time takes 1.2 s of frames at quarter speed; four times the
    // duration plus 0.1 s covers that.
    h.StepSeconds(c.seconds * 4 + 0.1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.target);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(controller->isZooming());
  }
}

TEST_F(CameraEffectTest, ZeroDurationZoomIsImmediate) {
  h.engine().time().SetTimeScale(0.5f);
  controller->ZoomOutTarget(1.5f, 0.0f);
  // No frame is stepped after the call, so both the size and the time scale must be set inside it.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.5f);
  EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1.0f);
}

TEST_F(CameraEffectTest, ANewZoomStartsFromThePartlyZoomedSize) {
  controller->ZoomOutTarget(1.0f, 1.0f);
  h.StepSeconds(0.5);
  const float halfway = camera->orthographicSize;
  EXPECT_NEAR(halfway, 2.0f, 0.1f);
  controller->ZoomOutTarget(5.0f, 1.0f);
  h.Step();
  EXPECT_GT(camera->orthographicSize, halfway);
  // Going from about 2 to 5 in 1 s moves roughly 0.1 a frame, so the limit near 2.3 is ample,
  // while a start from the original 3 would land above it.
  EXPECT_LT(camera->orthographicSize, halfway + 0.3f) << "no jump back to the old start";
  h.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
}

TEST_F(CameraEffectTest, ShakesBumpByDistanceAndComeToRest) {
  struct Case {
    float distance;
    double lasts;  // seconds of bumps
  };
  for (const Case& c : {Case{10, 0.1}, Case{25, 0.3}, Case{50, 0.5}}) {
    SCOPED_TRACE(c.distance);
    const float widest = ShakeAndMeasure(c.distance, c.lasts + 0.2);
    EXPECT_GT(widest, c.distance * 0.5f);
    EXPECT_LE(widest, c.distance + 1e-3f);
    EXPECT_FALSE(controller->isShaking());
    EXPECT_NEAR(controller->transform()->localPosition().Length(), 0.0f, 1e-4f);
  }
}

TEST_F(CameraEffectTest, ShakeKeepsRealTimeAndZeroDoesNothing) {
  EXPECT_FLOAT_EQ(ShakeAndMeasure(0, 0.3), 0.0f);
  h.engine().time().SetTimeScale(2.0f);
  // One bump of 10 lasts 0.1 s of real time even at double speed.
  controller->Shake(10);
  // Two frames at 30 a second are 0.067 s, still inside the bump; counted at double speed they
  // would be 0.133 s and the bump would be over.
  h.Step(2);
  EXPECT_GT(controller->transform()->localPosition().Length(), 5.0f);
  h.Step(2);
  EXPECT_NEAR(controller->transform()->localPosition().Length(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace animation::testing
