#pragma once
// A whole engine on the null platform, with fixed time and injected input, for tests that
// run real scenes: build objects in harness.scene(), Step() frames, tap, drag, read draws.
//
//   SceneHarness h;                       // 1280x800, fixed 1/30 s, seed 1
//   auto* go = h.scene().CreateGameObject("Board");
//   h.Step();
//   h.Tap(640, 400);                      // press this frame, release the next
//   EXPECT_EQ(h.drawCalls().size(), 3u);
//
// Pointer helpers use the mouse by default; set useTouch for finger events (finger 0, and
// Pinch uses fingers 0 and 1). Data and config folders are a fresh temporary folder removed
// when the harness goes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/null_platform.h"
#include "engine/vector2.h"

namespace engine::testing {

struct HarnessOptions {
  int width = 1280;
  int height = 800;
  double fixedDeltaTime = 1.0 / 30.0;
  std::uint64_t seed = 1;
  std::string assetsPath;  // empty: the game's assets folder
};

class SceneHarness {
 public:
  SceneHarness() : SceneHarness(HarnessOptions{}) {}
  explicit SceneHarness(HarnessOptions options);
  ~SceneHarness();

  NullPlatform& platform() { return platform_; }
  NullRenderer& renderer() { return platform_.nullRenderer(); }
  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  const std::filesystem::path& tempFolder() const { return temp_; }

  void Step(int frames = 1);
  // Steps until the condition holds or maxFrames pass; true when it held.
  template <typename Predicate>
  bool StepUntil(Predicate condition, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  void StepSeconds(double seconds);

  bool useTouch = false;
  // Runs after every frame the harness steps (a chaos run checks the game's invariants here).
  std::function<void()> afterFrame;

  // Each helper injects events and steps the frames it needs.
  void Tap(float x, float y);
  void RightClick(float x, float y);
  void Press(float x, float y, int button = 0);  // one frame
  void Move(float x, float y);                   // one frame
  void Release(float x, float y, int button = 0);  // one frame
  void Drag(Vector2 from, Vector2 to, int frames = 10);
  void LongPress(float x, float y, double seconds);
  void Pinch(Vector2 center, float startDistance, float endDistance, int frames = 10);
  void Wheel(float x, float y, float delta);
  void Key(engine::Key key);  // down one frame, up the next
  void KeyDown(engine::Key key);
  void KeyUp(engine::Key key);
  void Text(const std::string& utf8);
  // Queues an event for the next frame without stepping.
  void Inject(PlatformEvent event) { engine_->InjectEvent(std::move(event)); }
  void Resize(int width, int height);

  // Draw calls of the last frame (window and offscreen).
  const std::vector<RecordedDrawCall>& drawCalls() const { return platform_.nullRenderer().drawCalls(); }
  std::vector<const RecordedDrawCall*> windowDrawCalls() const { return platform_.nullRenderer().windowDrawCalls(); }

 private:
  void PointerDown(float x, float y, int button, std::int64_t finger);
  void PointerMove(float x, float y, std::int64_t finger);
  void PointerUp(float x, float y, int button, std::int64_t finger);

  std::filesystem::path temp_;
  NullPlatform platform_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
