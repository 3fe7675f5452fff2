// Frames that would show nothing new: the render pass skips them (no draw, no present), draws
// again as soon as anything shown changes, still delivers screenshots of them, and the engine
// tells the app loop how long it may wait for input afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <memory>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/mesh_renderer.h"
#include "engine/render_pass.h"
#include "engine/render_provider.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/screen_capture.h"
#include "engine/texture2d.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

// One quad that keeps its content version until the test changes it.
class VersionedQuad : public RenderProvider {
 public:
  float x = 0;
  Color tint = Color::white;
  Texture2D* texture = nullptr;
  void Change(float newX) {
    x = newX;
    version_ = RenderItem::NewContentVersion();
  }
  void CollectRenderItems(RenderList& list) override {
    GeometryVertex* v = list.AllocateVertices(4);
    v[0] = {x, 0, 0, 1, 1, 1, 1, 1};
    v[1] = {x, 10, 0, 0, 1, 1, 1, 1};
    v[2] = {x + 10, 10, 1, 0, 1, 1, 1, 1};
    v[3] = {x + 10, 0, 1, 1, 1, 1, 1, 1};
    RenderItem item;
    item.texture = texture;
    item.vertices = v;
    item.vertexCount = 4;
    item.tint = tint;
    item.contentVersion = version_;
    item.transform = &transform()->localToWorldMatrix();
    list.Add(item);
  }

 private:
  std::uint64_t version_ = RenderItem::NewContentVersion();
};

std::shared_ptr<Texture2D> Solid(std::uint8_t red) {
  PixelImage image;
  image.width = 2;
  image.height = 2;
  for (int i = 0; i < 4; ++i) image.rgba.insert(image.rgba.end(), {red, 0, 0, 255});
  return Texture2D::FromImage(std::move(image));
}

class QuietFrames : public ::testing::Test {
 protected:
  explicit QuietFrames(testing::HarnessOptions options = {}) : h(options) {}
  void SetUp() override {
    GameObject* cameraObject = h.scene().CreateGameObject("Camera");
    camera = cameraObject->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    quadObject = h.scene().CreateGameObject("Quad");
    quad = quadObject->AddComponent<VersionedQuad>();
    picture = Solid(200);
    quad->texture = picture.get();
    h.engine().renderPass().skipUnchangedFrames = true;
  }
  // Steps one frame; true when it reached the renderer (drawn and presented).
  bool StepDrew() {
    const int presentedBefore = h.renderer().frameCount();
    h.Step();
    const bool presented = h.renderer().frameCount() > presentedBefore;
    EXPECT_EQ(presented, h.engine().lastFrameDrawn());
    if (!presented) {
      EXPECT_TRUE(h.drawCalls().empty());
    }
    return presented;
  }

  testing::SceneHarness h;
  Camera* camera = nullptr;
  GameObject* quadObject = nullptr;
  VersionedQuad* quad = nullptr;
  std::shared_ptr<Texture2D> picture;
};

TEST_F(QuietFrames, AFrameAtRestIsNeitherDrawnNorPresentedAndAnyChangeDrawsAgain) {
  ASSERT_TRUE(StepDrew()) << "the first frame has nothing to go by";
  EXPECT_FALSE(StepDrew());
  EXPECT_FALSE(StepDrew());

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes{
      {"new content", [&] { quad->Change(20); }},
      {"another tint", [&] { quad->tint = Color(1, 1, 1, 0.5f); }},
      {"the object moved", [&] { quadObject->transform()->SetPosition({5, 0, 0}); }},
      {"the camera moved", [&] { camera->transform()->SetPosition({3, 0, -10}); }},
      {"another background", [&] { camera->backgroundColor = Color(0.2f, 0.3f, 0.4f, 1); }},
      {"the picture's pixels were changed", [&] {
         picture->SetPixel(0, 0, Color(0, 1, 0, 1));
         picture->Apply();
       }},
      {"the item is gone", [&] { quadObject->SetActive(false); }},
      {"and back", [&] { quadObject->SetActive(true); }},
      {"the window was resized", [&] { h.platform().ResizeWindow(1000, 700); }},
      {"the window was uncovered", [&] {
         PlatformEvent exposed;
         exposed.type = PlatformEventType::WindowExposed;
         h.platform().QueueEvent(exposed);
       }},
  };
  for (const Change& change : changes) {
    change.make();
    EXPECT_TRUE(StepDrew()) << change.what;
    EXPECT_FALSE(StepDrew()) << "at rest again after: " << change.what;
  }
}

TEST_F(QuietFrames, AMeshAtRestIsQuietAndAnyWriteToItsArraysDrawsAgain) {
  auto* renderer = h.scene().CreateGameObject("Mesh")->AddComponent<MeshRenderer>();
  renderer->mesh = Mesh::Create();
  Mesh& mesh = *renderer->mesh;
  mesh.vertices = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
  mesh.triangles = {0, 1, 2, 2, 3, 0};
  mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh.colors = std::vector<Color>(4, Color::white);
  ASSERT_TRUE(StepDrew());
  EXPECT_FALSE(StepDrew());
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"a vertex moved", [&] { mesh.vertices[2].x = 12; }},
      {"a colour", [&] { mesh.colors[1] = Color(1, 0, 0, 1); }},
      {"a uv", [&] { mesh.uv[3] = {0.5f, 0}; }},
      {"the triangles", [&] { mesh.triangles.resize(3); }},
      {"the object moved", [&] { renderer->transform()->SetPosition({1, 0, 0}); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(StepDrew()) << what;
    EXPECT_FALSE(StepDrew()) << "at rest again after: " << what;
  }
  // What is drawn is the mesh as it is now.
  mesh.vertices[0].x = -5;
  h.engine().renderPass().skipUnchangedFrames = false;
  h.Step();
  const RecordedDrawCall* mine = nullptr;
  for (const RecordedDrawCall& call : h.drawCalls()) {
    if (call.texture == 0 && call.indexCount() == 3) mine = &call;
  }
  ASSERT_NE(mine, nullptr);
  const float left = std::min({mine->vertices[0].x, mine->vertices[1].x, mine->vertices[2].x});
  // A unit a pixel, the window's middle at 640; the object sits one unit right.
  EXPECT_FLOAT_EQ(left, 640 - 5 + 1) << "the moved vertex is drawn where it went";
}

TEST_F(QuietFrames, WithoutTheOptionEveryFrameIsDrawn) {
  h.engine().renderPass().skipUnchangedFrames = false;
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(StepDrew());
}

TEST_F(QuietFrames, AScreenshotOfAFrameAtRestHasTheFramesPixels) {
  StepDrew();
  ASSERT_FALSE(StepDrew());
  const std::filesystem::path shot = h.tempFolder() / "rest.png";
  h.engine().screenCapture().CaptureScreenshot(shot.string());
  EXPECT_TRUE(StepDrew()) << "drawn after all, for the picture";
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_FALSE(StepDrew());
}

// The app loop's wait after a frame, in wall-clock mode.
class QuietFrameWaits : public QuietFrames {
 protected:
  static testing::HarnessOptions WallClock() {
    testing::HarnessOptions options;
    options.fixedDeltaTime = 0;
    return options;
  }
  QuietFrameWaits() : QuietFrames(WallClock()) {}
  Engine::FrameWait WaitAfterFrame() {
    h.platform().AdvanceClock(1.0 / 30.0);
    const double start = h.platform().NowSeconds();
    h.Step();
    return h.engine().NextFrameWait(start);
  }
};

class Waiter : public Component {
 public:
  double seconds = 1;
  bool everyFrame = false;
  void Start() override { StartRoutine("Wait", everyFrame ? EveryFrame() : Once()); }

 private:
  Routine Once() { co_await Seconds{static_cast<float>(seconds)}; }
  Routine EveryFrame() {
    while (true) co_await NextFrame{};
  }
};

TEST_F(QuietFrameWaits, AfterAQuietFrameTheLoopWaitsForInputUntilTheNextTimedRoutineAtMostTheIdleWake) {
  const double pace = 1.0 / 30.0;
  const double idle = h.engine().options().idleWakeSeconds;
  Engine::FrameWait first = WaitAfterFrame();
  EXPECT_NEAR(first.sleepSeconds, pace, 1e-9);
  EXPECT_EQ(first.inputWaitSeconds, 0) << "a drawn frame only keeps the pace";

  Engine::FrameWait quiet = WaitAfterFrame();
  EXPECT_NEAR(quiet.total(), idle, 1e-9) << "nothing runs: up to the idle wake";

  auto* waiter = h.scene().CreateGameObject("Waiter")->AddComponent<Waiter>();
  waiter->seconds = 0.1;
  WaitAfterFrame();  // starts the routine
  Engine::FrameWait timed = WaitAfterFrame();
  EXPECT_GT(timed.inputWaitSeconds, 0);
  EXPECT_LT(timed.total(), 0.1) << "the routine is due within 0.1 s";

  h.engine().time().SetTimeScale(0);
  EXPECT_NEAR(WaitAfterFrame().total(), idle, 1e-9) << "frozen game time brings a scaled wait no closer";
  h.engine().time().SetTimeScale(1);

  waiter->seconds = 1;
  waiter->everyFrame = true;
  waiter->Start();
  Engine::FrameWait running = WaitAfterFrame();
  EXPECT_EQ(running.inputWaitSeconds, 0) << "a routine runs in the next frame";
  EXPECT_LE(running.sleepSeconds, pace);
}

TEST(QuietFrameWaitsFixedStep, FixedStepRunsDrawEveryFrameAndNeverWait) {
  testing::SceneHarness h;
  h.scene().CreateGameObject("Camera")->AddComponent<Camera>();
  for (int frame = 0; frame < 3; ++frame) {
    h.Step();
    EXPECT_TRUE(h.engine().lastFrameDrawn());
    const Engine::FrameWait wait = h.engine().NextFrameWait(h.platform().NowSeconds());
    EXPECT_EQ(wait.total(), 0);
  }
}

}  // namespace
}  // namespace engine
