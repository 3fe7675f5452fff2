/*
 * Runs a full Engine on the headless platform inside its own temporary folder and turns test
 * gestures into PlatformEvents. The private pointer functions only build and queue an event. The
 * gestures then call Step, so the events are in the queue when the next RunFrame starts. useTouch
 * is read again for each pointer event, so it has to stay the same from a press to its release.
 */
#include "support/scene_harness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <system_error>

namespace engine::testing {
namespace {

// The process id keeps test processes running side by side apart, and the counter does the same
// for several harnesses within one process.
std::filesystem::path MakeTempFolder() {
  static std::atomic<int> counter{0};
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("quillmap-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code error;
  // Process ids get reused, so a run that died early may have left a folder of this name. It is
  // emptied first, and the error_code overloads report failure without throwing.
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  return folder;
}

std::string DefaultAssets() {
#ifdef QUILLMAP_ASSETS_DIR
  return QUILLMAP_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace

// temp_ is declared before the platform and the engine, so the folder exists by the time the body
// derives the data and config paths from it. The platform is initialised before the engine is
// built on it.
SceneHarness::SceneHarness(HarnessOptions options) : temp_(MakeTempFolder()) {
  WindowConfig window;
  window.width = options.width;
  window.height = options.height;
  window.headless = true;
  std::string error;
  platform_.Init(window, error);
  EngineOptions engineOptions;
  engineOptions.assetsPath = options.assetsPath.empty() ? DefaultAssets() : options.assetsPath;
  engineOptions.dataPath = (temp_ / "data").string();
  engineOptions.configPath = (temp_ / "config").string();
  engineOptions.fixedDeltaTime = options.fixedDeltaTime;
  engineOptions.seed = options.seed;
  engine_ = std::make_unique<Engine>(platform_, engineOptions);
}

SceneHarness::~SceneHarness() {
  // The engine goes first because its data and config folders lie inside temp_. Left to member
  // destruction, it would outlive the folder removed below.
  engine_.reset();
  std::error_code error;
  std::filesystem::remove_all(temp_, error);
}

void SceneHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_->RunFrame();
    // Gestures step through here too, so a ten-frame drag calls the hook after every one of its
    // frames.
    if (afterFrame) afterFrame();
  }
}

void SceneHarness::StepSeconds(double seconds) {
  double dt = engine_->time().fixedStep() ? engine_->time().fixedDeltaTime() : 1.0 / 30.0;
  // Rounds up to whole frames: at 1/30 s, 0.5 s gives 15 frames and 0.51 s gives 16. The small
  // subtraction keeps a quotient that lands a hair above a whole number from costing an extra
  // frame.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
  Step(std::max(frames, 0));
}

// Touch events carry the finger and drop the button, mouse events the other way round.
void SceneHarness::PointerDown(float x, float y, int button, std::int64_t finger) {
  PlatformEvent e;
  e.x = x;
  e.y = y;
  if (useTouch) {
    e.type = PlatformEventType::TouchDown;
    e.fingerId = finger;
  } else {
    e.type = PlatformEventType::MouseDown;
    e.button = button;
  }
  Inject(e);
}

void SceneHarness::PointerMove(float x, float y, std::int64_t finger) {
  PlatformEvent e;
  e.x = x;
  e.y = y;
  e.type = useTouch ? PlatformEventType::TouchMove : PlatformEventType::MouseMove;
  e.fingerId = finger;
  Inject(e);
}

void SceneHarness::PointerUp(float x, float y, int button, std::int64_t finger) {
  PlatformEvent e;
  e.x = x;
  e.y = y;
  if (useTouch) {
    e.type = PlatformEventType::TouchUp;
    e.fingerId = finger;
  } else {
    e.type = PlatformEventType::MouseUp;
    e.button = button;
  }
  Inject(e);
}

void SceneHarness::Tap(float x, float y) {
  Press(x, y);
  Release(x, y);
}

void SceneHarness::RightClick(float x, float y) {
  Press(x, y, 1);
  Release(x, y, 1);
}

void SceneHarness::Press(float x, float y, int button) {
  PointerDown(x, y, button, 0);
  Step();
}

void SceneHarness::Move(float x, float y) {
  PointerMove(x, y, 0);
  Step();
}

void SceneHarness::Release(float x, float y, int button) {
  PointerUp(x, y, button, 0);
  Step();
}

void SceneHarness::Drag(Vector2 from, Vector2 to, int frames) {
  frames = std::max(frames, 1);
  Press(from.x, from.y);
  for (int i = 1; i <= frames; ++i) {
    // Starts at i = 1 because Press already placed the pointer at `from`. Going from 0 to 100 in
    // 10 frames visits 10, 20 and so on up to 100, so the release happens where the last move
    // ended.
    Vector2 at = Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames));
    Move(at.x, at.y);
  }
  Release(to.x, to.y);
}

void SceneHarness::LongPress(float x, float y, double seconds) {
  Press(x, y);
  StepSeconds(seconds);
  Release(x, y);
}

void SceneHarness::Pinch(Vector2 center, float startDistance, float endDistance, int frames) {
  frames = std::max(frames, 1);
  // Queues one event per finger, both for the same frame, half the distance to each side of the
  // center: 100 around x = 640 gives 590 and 690. These are touch events whatever useTouch says.
  auto fingers = [&](float distance, PlatformEventType type) {
    for (int f = 0; f < 2; ++f) {
      PlatformEvent e;
      e.type = type;
      e.fingerId = f;
      e.x = center.x + (f == 0 ? -distance : distance) * 0.5f;
      e.y = center.y;
      Inject(e);
    }
  };
  fingers(startDistance, PlatformEventType::TouchDown);
  Step();
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    fingers(startDistance + (endDistance - startDistance) * t, PlatformEventType::TouchMove);
    Step();
  }
  fingers(endDistance, PlatformEventType::TouchUp);
  Step();
}

void SceneHarness::Wheel(float x, float y, float delta) {
  PlatformEvent move;
  move.type = PlatformEventType::MouseMove;
  move.x = x;
  move.y = y;
  // The pointer is moved first so that it is already at the spot when the wheel event of the same
  // frame arrives.
  Inject(move);
  PlatformEvent e;
  e.type = PlatformEventType::MouseWheel;
  e.x = x;
  e.y = y;
  e.wheelY = delta;
  Inject(e);
  Step();
}

// Inside the class, plain Key names the member function, so the enum has to be written
// engine::Key.
void SceneHarness::KeyDown(engine::Key key) {
  PlatformEvent e;
  e.type = PlatformEventType::KeyDown;
  e.key = key;
  Inject(e);
  Step();
}

void SceneHarness::KeyUp(engine::Key key) {
  PlatformEvent e;
  e.type = PlatformEventType::KeyUp;
  e.key = key;
  Inject(e);
  Step();
}

void SceneHarness::Key(engine::Key key) {
  KeyDown(key);
  KeyUp(key);
}

void SceneHarness::Text(const std::string& utf8) {
  PlatformEvent e;
  e.type = PlatformEventType::TextInput;
  e.text = utf8;
  Inject(e);
  Step();
}

void SceneHarness::Resize(int width, int height) {
  platform_.ResizeWindow(width, height);
  Step();
}

}  // namespace engine::testing
