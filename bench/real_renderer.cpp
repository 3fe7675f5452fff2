// Frames as the player's machine draws them: the real world data through SDL's own renderer,
// in a 1280x800 window. Argument 0 is SDL's software renderer in an offscreen window (every
// machine has it); argument 1 is SDL's OpenGL renderer in a real window, registered only when
// a display is there (DISPLAY, e.g. under Xvfb, where it runs on llvmpipe). Vsync is off, and
// every frame, figure or floor, ends with a present.
//
// - BM_RealMapRestFrame: a frame of the world map at rest after its intro, at the widest zoom,
//   its water still, drawn although nothing changed (as when something small over it, a
//   button's press, must be shown): the map comes from its composite in one copy.
// - BM_RealMapWaterFrame: the frame the map draws a few times a second at rest, when its water
//   steps: every patch of water moved a little, the layers above it from their composite, the
//   ocean and the water drawn as they come.
// - BM_RealMapScrollFrame: the map dragged a unit every frame: every layer drawn as it comes.
// - BM_RealBoardFrame: the largest board after its first click opened a big part of it and the
//   opening's effects have played out, drawn although nothing changed.
// Floor of each: one window-sized opaque picture drawn with the same renderer (clear, a copy
// of the picture, present): what the least frame that shows anything costs there.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/play_mode.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render_pass.h"
#include "engine/scene.h"
#include "engine/screen_capture.h"
#include "engine/sdl/sdl_platform.h"
#include "scenes/game_world_scene.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/ratio_reporter.h"
#include "ui/localization.h"
#include "ui/ui_font.h"
#include "ui/ui_scroll_view.h"
#include "worldmap/map_water_suface_effect.h"
#include "worldmap/world_map_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSoftware = 0;
constexpr int kOpenGl = 1;
constexpr const char* kLargestBoard = "Russia";
// The intro letter's close button, in window pixels from the bottom-left.
constexpr struct {
  float x, y;
} kLetterClose{885, 715};

// Opens the window with the renderer the argument names; false (with the reason) when it
// cannot be had here.
bool OpenWindow(engine::sdl::SdlPlatform& platform, int renderer, std::string& error) {
  engine::WindowConfig config;
  config.width = kWidth;
  config.height = kHeight;
  config.resizable = false;
  setenv("SDL_RENDER_VSYNC", "0", 1);
  if (renderer == kSoftware) {
    config.headless = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("SDL_RENDER_DRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (platform.Init(config, error)) return true;
  // A video driver other than the last one is now and then refused at the first try.
  SDL_Quit();
  return platform.Init(config, error);
}

void ForgetProcessState() {
  quillmap::ObjectPool::Clear();
  quillmap::OptionManager::DropInstance();
  ui::UIFont::ClearCache();
  ui::Localization::Clear();
}

fs::path FreshFolder(const std::string& name) {
  const fs::path folder =
      fs::temp_directory_path() / ("quillmap-bench-real-" + name + "-" + std::to_string(getpid()));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder, ignored);
  return folder;
}

// The game on a real window: the world map, or a board when a nation is named.
class RealGame {
 public:
  RealGame(int renderer, const std::string& nation) : folder_(FreshFolder(nation.empty() ? "map" : nation)) {
    if (!OpenWindow(platform_, renderer, error_)) return;
    engine::EngineOptions options;
    options.assetsPath = QUILLMAP_ASSETS_DIR;
    options.dataPath = (folder_ / "data").string();
    options.configPath = (folder_ / "config").string();
    options.fixedDeltaTime = 1.0 / 30.0;
    options.seed = 1;
    engine_ = std::make_unique<engine::Engine>(platform_, options);
    // As the game draws in a window (fixed-step runs leave it off to keep their pictures).
    engine_->renderPass().compositeSteadyRuns = true;
    scenes::RegisterGameWorldScene(*engine_);
    if (!nation.empty()) {
      app::PlayRequest request;
      request.nationKey = nation;
      app::RegisterPlayScene(*engine_, request);
    }
    opened_ = engine_->LoadSceneNow(scenes::kGameWorldSceneName);
  }
  ~RealGame() {
    engine_.reset();
    platform_.Shutdown();
    ForgetProcessState();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  bool opened() const { return opened_; }
  const std::string& error() const { return error_; }
  engine::Engine& engine() { return *engine_; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame();
  }
  // A frame drawn although nothing changed.
  void ForcedFrame() {
    engine_->renderPass().ForceRedraw();
    engine_->RunFrame();
  }
  void Click(float x, float y) {
    engine::PlatformEvent down;
    down.type = engine::PlatformEventType::MouseDown;
    down.x = x;
    down.y = y;
    engine::PlatformEvent up = down;
    up.type = engine::PlatformEventType::MouseUp;
    engine_->InjectEvent(down);
    engine_->RunFrame();
    engine_->InjectEvent(up);
    engine_->RunFrame();
  }

 private:
  fs::path folder_;
  engine::sdl::SdlPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  std::string error_;
  bool opened_ = false;
};

// The map after its intro at the widest zoom, settled; null (and the state skipped) otherwise.
quillmap::WorldMapManager* SettledMap(RealGame& game, benchmark::State& state) {
  if (!game.opened()) {
    state.SkipWithError(("no window: " + game.error()).c_str());
    return nullptr;
  }
  // The intro plays, then a first start opens the intro letter: its close button puts it away.
  game.Frames(450);
  game.Click(kLetterClose.x, kLetterClose.y);
  game.Frames(90);
  quillmap::WorldMapManager* map = quillmap::WorldMapManager::Instance();
  if (map == nullptr || map->bPlayAni || !map->mainCamera) {
    state.SkipWithError("the world map did not finish its intro");
    return nullptr;
  }
  map->mainCamera->orthographicSize = map->maxZoomOutSize;
  game.Frames(60);
  return map;
}

// With BENCH_SHOTS naming a folder, the frame a figure repeats is saved there first (to see
// what is measured).
void Photograph(RealGame& game, const benchmark::State& state, const char* figure) {
  const char* folder = std::getenv("BENCH_SHOTS");
  if (folder == nullptr || folder[0] == '\0') return;
  const std::string name = std::string(figure) + "_" + std::to_string(state.range(0)) + ".png";
  game.engine().screenCapture().CaptureScreenshot((fs::path(folder) / name).string());
  game.ForcedFrame();
}

// The water's patches; their own steps stopped, so that nothing on the map moves by itself.
std::vector<quillmap::MapWaterSufaceEffect*> StillWater(RealGame& game) {
  std::vector<quillmap::MapWaterSufaceEffect*> patches;
  for (int index = 0;; ++index) {
    engine::GameObject* object = game.engine().scene().Find("Water " + std::to_string(index));
    auto* patch = object != nullptr ? object->GetComponent<quillmap::MapWaterSufaceEffect>() : nullptr;
    if (patch == nullptr) break;
    patch->StopAllRoutines();
    patches.push_back(patch);
  }
  return patches;
}

void Counters(benchmark::State& state, RealGame& game) {
  engine::RenderPass& pass = game.engine().renderPass();
  state.counters["draw_calls"] = pass.lastDrawCallCount();
  state.counters["composites_built"] = pass.compositesBuilt();
  state.counters["composite_frames"] = pass.compositeFramesDrawn();
}

void BM_RealMapRestFrame(benchmark::State& state) {
  RealGame game(static_cast<int>(state.range(0)), "");
  if (SettledMap(game, state) == nullptr) return;
  StillWater(game);
  game.Frames(2);
  Photograph(game, state, "map_rest");
  game.ForcedFrame();
  for (auto _ : state) game.ForcedFrame();
  Counters(state, game);
}

void BM_RealMapWaterFrame(benchmark::State& state) {
  RealGame game(static_cast<int>(state.range(0)), "");
  if (SettledMap(game, state) == nullptr) return;
  const std::vector<quillmap::MapWaterSufaceEffect*> patches = StillWater(game);
  if (patches.empty()) {
    state.SkipWithError("no water on the map");
    return;
  }
  game.Frames(2);
  Photograph(game, state, "map_water");
  float step = 4;
  for (auto _ : state) {
    for (quillmap::MapWaterSufaceEffect* patch : patches) {
      engine::Transform* place = patch->transform();
      place->SetLocalPosition(place->localPosition() + engine::Vector3{step, 0, 0});
    }
    step = -step;
    game.engine().RunFrame();
  }
  Counters(state, game);
}

void BM_RealMapScrollFrame(benchmark::State& state) {
  RealGame game(static_cast<int>(state.range(0)), "");
  quillmap::WorldMapManager* map = SettledMap(game, state);
  if (map == nullptr || !map->scrollView) {
    if (map != nullptr) state.SkipWithError("no scroll view");
    return;
  }
  float step = 1;
  for (auto _ : state) {
    map->scrollView->MoveRelative({step, 0, 0});
    step = -step;
    game.engine().RunFrame();
  }
  Counters(state, game);
}

void BM_RealBoardFrame(benchmark::State& state) {
  RealGame game(static_cast<int>(state.range(0)), kLargestBoard);
  if (!game.opened()) {
    state.SkipWithError(("no window or no board: " + game.error()).c_str());
    return;
  }
  // The first tap on the whole board zooms in on it, the next one opens a safe patch around
  // it; the opening's effects play out over a few seconds.
  game.Frames(150);
  game.Click(kWidth / 2.0f, kHeight / 2.0f);
  game.Frames(90);
  game.Click(kWidth / 2.0f, kHeight / 2.0f);
  game.Frames(30 * 8);
  Photograph(game, state, "board");
  game.ForcedFrame();
  for (auto _ : state) game.ForcedFrame();
  Counters(state, game);
}

// One opaque window-sized picture with the same renderer.
void FullWindowLayer(benchmark::State& state) {
  engine::sdl::SdlPlatform platform;
  std::string error;
  if (!OpenWindow(platform, static_cast<int>(state.range(0)), error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  engine::Renderer& renderer = platform.renderer();
  engine::PixelImage picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    picture.rgba[i] = static_cast<std::uint8_t>(i / 4 % 251);
    picture.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 / kWidth % 253);
    picture.rgba[i + 2] = 128;
    picture.rgba[i + 3] = 255;
  }
  const engine::TextureHandle texture = renderer.CreateTexture(picture, engine::TextureFilter::Linear);
  // Drawn the quickest way the renderer has, a copy of the same size (what the composite's own
  // copy costs); as two textured triangles it would be a slower floor on the software renderer.
  for (auto _ : state) {
    renderer.BeginFrame();
    renderer.Clear(0, 0, 0, 1);
    renderer.DrawWholeTexture(texture);
    renderer.Present();
  }
  renderer.DestroyTexture(texture);
  platform.Shutdown();
}

void BM_RealMapRestFrameFloor(benchmark::State& state) { FullWindowLayer(state); }
void BM_RealMapWaterFrameFloor(benchmark::State& state) { FullWindowLayer(state); }
void BM_RealMapScrollFrameFloor(benchmark::State& state) { FullWindowLayer(state); }
void BM_RealBoardFrameFloor(benchmark::State& state) { FullWindowLayer(state); }

// The software renderer everywhere; OpenGL only where there is a display to open it on.
void RegisterFigures() {
  const bool display = std::getenv("DISPLAY") != nullptr && std::getenv("DISPLAY")[0] != '\0';
  for (auto figure : {std::pair{"BM_RealMapRestFrame", &BM_RealMapRestFrame},
                      std::pair{"BM_RealMapWaterFrame", &BM_RealMapWaterFrame},
                      std::pair{"BM_RealMapScrollFrame", &BM_RealMapScrollFrame},
                      std::pair{"BM_RealBoardFrame", &BM_RealBoardFrame}}) {
    // Each repetition first plays the map's intro through the real renderer: three are enough.
    auto* benchmark = benchmark::RegisterBenchmark(figure.first, figure.second);
    // A fixed count, so that the repetitions of one figure can be taken together whatever
    // the machine's load did to each.
    benchmark->Arg(kSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->Iterations(20);
    if (display) benchmark->Arg(kOpenGl);
  }
  for (auto floor : {std::pair{"BM_RealMapRestFrameFloor", &BM_RealMapRestFrameFloor},
                     std::pair{"BM_RealMapWaterFrameFloor", &BM_RealMapWaterFrameFloor},
                     std::pair{"BM_RealMapScrollFrameFloor", &BM_RealMapScrollFrameFloor},
                     std::pair{"BM_RealBoardFrameFloor", &BM_RealBoardFrameFloor}}) {
    auto* benchmark = benchmark::RegisterBenchmark(floor.first, floor.second);
    benchmark->Arg(kSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->Iterations(20);
    if (display) benchmark->Arg(kOpenGl);
  }
}

const bool registered = (RegisterFigures(), true);

}  // namespace

QUILLMAP_TARGET(BM_RealMapRestFrame, 2.0);
QUILLMAP_TARGET(BM_RealMapWaterFrame, 2.0);
QUILLMAP_TARGET(BM_RealBoardFrame, 2.0);
