// One frame of 10,000 sprites in one panel, through the whole engine and the UI toolkit on the
// null platform, against a plain loop that keeps the same window-pixel vertex array, rewrites
// the quads of the sprites that moved and hands it to the same renderer. The argument says how
// many sprites move each frame: 0 (a still screen: the floor rewrites nothing), every 10th
// (the floor rewrites those), or all of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/layer_mask.h"
#include "engine/null_platform.h"
#include "support/ratio_reporter.h"
#include "ui/ui_atlas.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kColumns = 100;
constexpr int kSize = 8;
constexpr double kFrameTime = 1.0 / 30;

// Lays the sprites out in 100 rows of 100 around the origin, x from -500 to 490 and y from -350 to
// 343. Sprite 250 is in column 50 of row 2, at (0, -336). With the small circle added, the whole
// grid still fits a 1280 by 800 window centred on the origin.
engine::Vector3 HomeOf(int i) {
  return {static_cast<float>(i % kColumns) * 10 - 500, static_cast<float>(i / kColumns) * 7 - 350,
          0};
}

// Where a moving sprite is in a given frame: a small circle around its home.
engine::Vector3 PositionAt(int i, std::int64_t frame) {
  // Adding the index shifts each sprite's phase by one radian from the one before, so they don't
  // move in step. At 0.1 radian a frame, a circle takes about 63 frames.
  float phase = static_cast<float>(frame) * 0.1f + static_cast<float>(i);
  return HomeOf(i) + engine::Vector3{std::cos(phase) * 3, std::sin(phase) * 3, 0};
}

// Zero is tested first, which also keeps it out of the modulo. An argument of 10 moves 1,000 of
// the 10,000 sprites, and 1 moves them all.
bool Moves(int i, int movingEvery) {
  return movingEvery > 0 && i % movingEvery == 0;
}

// The figure and the floor both set up their platform through this class, so they meet the
// renderer with the same window size and the same recording setting.
class Platform {
 public:
  Platform() {
    std::string error;
    platform_.Init(engine::WindowConfig{.width = 1280, .height = 800, .headless = true}, error);
    platform_.nullRenderer().recordVertices = false;
  }
  engine::NullPlatform& get() { return platform_; }

 private:
  engine::NullPlatform platform_;
};

// A complete UI scene with a camera, a root, one panel and the sprites, built anew for each call
// of the benchmark function. Its files go to a temporary folder named after the process id, so
// programs running at the same time don't share one.
class SpriteWorld {
 public:
  SpriteWorld() {
    folder_ =
        std::filesystem::temp_directory_path() / ("quillmap-bench-ui-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    engine::EngineOptions options;
    options.assetsPath = QUILLMAP_ASSETS_DIR;
    options.dataPath = (folder_ / "data").string();
    options.configPath = (folder_ / "config").string();
    // A fixed time step and seed keep the frames the same from run to run.
    options.fixedDeltaTime = kFrameTime;
    options.seed = 1;
    engine_ = std::make_unique<engine::Engine>(platform_.get(), options);
    engine::Scene& scene = engine_->scene();
    int layer = engine::LayerMask::NameToLayer("UI");
    engine::GameObject* cameraObject = scene.CreateGameObject("UI Camera");
    cameraObject->SetLayer(layer);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The mask has just the bit of the UI layer set, which is why the root, the panel and the
    // sprites are all put on that layer.
    camera->cullingMask = 1 << layer;
    engine::GameObject* root = scene.CreateGameObject("UI Root");
    root->SetLayer(layer);
    root->AddComponent<ui::UIRoot>();
    engine::GameObject* panelObject = scene.CreateGameObject("Panel", root);
    panelObject->SetLayer(layer);
    panel_ = panelObject->AddComponent<ui::UIPanel>();
    // All sprites share this atlas and one sprite name; the benchmark later expects them in a
    // single draw call.
    auto atlas = ui::UIAtlas::CreateBuiltin();
    for (int i = 0; i < kSprites; ++i) {
      engine::GameObject* object = scene.CreateGameObject("Sprite", panelObject);
      object->SetLayer(layer);
      object->transform()->SetLocalPosition(HomeOf(i));
      auto* sprite = object->AddComponent<ui::UISprite>();
      sprite->SetAtlas(atlas);
      sprite->SetSpriteName("white");
      sprite->SetDimensions(kSize, kSize);
      // Seven shades of red by index, from 0 to 6/7. The floor computes the same colours.
      sprite->SetColor(engine::Color{static_cast<float>(i % 7) / 7, 0.5f, 1, 1});
      transforms_.push_back(object->transform());
    }
    // The first frame runs here so that its start-up work stays out of the timed loop.
    engine_->RunFrame();
  }
  ~SpriteWorld() {
    // The engine goes first, while its folder and platform still exist. Removing the folder with
    // an error code keeps a failed deletion from throwing out of the destructor.
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  engine::Engine& engine() { return *engine_; }
  engine::NullRenderer& renderer() { return platform_.get().nullRenderer(); }
  ui::UIPanel& panel() { return *panel_; }
  const std::vector<engine::Transform*>& transforms() const { return transforms_; }

 private:
  std::filesystem::path folder_;
  // Declared before the engine, which is built on it, so that it is also destroyed after it.
  Platform platform_;
  std::unique_ptr<engine::Engine> engine_;
  ui::UIPanel* panel_ = nullptr;
  std::vector<engine::Transform*> transforms_;
};

void BM_UiSprites10k(benchmark::State& state) {
  int movingEvery = static_cast<int>(state.range(0));
  SpriteWorld world;
  std::int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kSprites; ++i) {
      // Moving the sprites is part of the timed work, here and in the floor.
      if (Moves(i, movingEvery))
        world.transforms()[static_cast<size_t>(i)]->SetLocalPosition(PositionAt(i, frame));
    }
    world.engine().RunFrame();
  }
  const auto& calls = world.renderer().drawCalls();
  // The floor draws everything in one call, so any other count would make the ratio compare
  // different work. The error makes the reporter leave this run's time out.
  if (calls.size() != 1) state.SkipWithError("expected the sprites in one draw call");
  state.counters["draw_calls"] = static_cast<double>(calls.size());
  state.counters["refreshed"] = world.panel().lastChangedWidgetCount();
}

// The least a frame of these sprites needs: every sprite's quad in window pixels, with its
// uvs and colour, in one array handed to the renderer in one call; only the quads of moving
// sprites are written again.
void BM_UiSprites10kFloor(benchmark::State& state) {
  int movingEvery = static_cast<int>(state.range(0));
  Platform platform;
  engine::Renderer& renderer = platform.get().renderer();
  auto atlas = ui::UIAtlas::CreateBuiltin();
  const ui::UISpriteData* white = atlas->GetSprite("white");
  float texWidth = static_cast<float>(atlas->textureWidth());
  float texHeight = static_cast<float>(atlas->textureHeight());
  float u0 = static_cast<float>(white->x) / texWidth,
        u1 = static_cast<float>(white->x + white->width) / texWidth;
  float v0 = static_cast<float>(white->y) / texHeight,
        v1 = static_cast<float>(white->y + white->height) / texHeight;
  engine::TextureHandle texture =
      renderer.CreateTexture(atlas->texture()->image(), engine::TextureFilter::Linear);
  std::vector<engine::Vector3> positions(kSprites);
  for (int i = 0; i < kSprites; ++i) positions[static_cast<size_t>(i)] = HomeOf(i);
  std::vector<engine::GeometryVertex> vertices(static_cast<size_t>(kSprites) * 4);
  std::vector<int> indices(static_cast<size_t>(kSprites) * 6);
  for (int q = 0; q < kSprites; ++q) {
    int v = q * 4;
    int* out = &indices[static_cast<size_t>(q) * 6];
    out[0] = v, out[1] = v + 1, out[2] = v + 2, out[3] = v + 2, out[4] = v + 3, out[5] = v;
  }
  std::int64_t frame = 0;
  const float half = kSize * 0.5f;
  auto writeQuad = [&](int i) {
    const engine::Vector3& p = positions[static_cast<size_t>(i)];
    float x = p.x + 640, y = p.y + 400;
    float r = static_cast<float>(i % 7) / 7;
    engine::GeometryVertex* quad = &vertices[static_cast<size_t>(i) * 4];
    quad[0] = {x - half, y - half, u0, v1, r, 0.5f, 1, 1};
    quad[1] = {x - half, y + half, u0, v0, r, 0.5f, 1, 1};
    quad[2] = {x + half, y + half, u1, v0, r, 0.5f, 1, 1};
    quad[3] = {x + half, y - half, u1, v1, r, 0.5f, 1, 1};
  };
  // The quads of sprites that do not move stay as they were written once, as the panel keeps
  // them: a frame rewrites only the moving ones (at rest, none).
  for (int i = 0; i < kSprites; ++i) writeQuad(i);
  for (auto _ : state) {
    ++frame;
    renderer.BeginFrame();
    renderer.Clear(0, 0, 0, 1);
    for (int i = 0; i < kSprites; ++i) {
      if (!Moves(i, movingEvery)) continue;
      positions[static_cast<size_t>(i)] = PositionAt(i, frame);
      writeQuad(i);
    }
    renderer.DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()),
                          indices.data(), static_cast<int>(indices.size()));
    renderer.Present();
    benchmark::DoNotOptimize(vertices.data());
  }
}

// Both need the same arguments, since a figure finds its floor by the full name, argument
// included.
BENCHMARK(BM_UiSprites10k)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiSprites10kFloor)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
// Applies to each of the three arguments separately.
QUILLMAP_TARGET(BM_UiSprites10k, 2.0);

}  // namespace
