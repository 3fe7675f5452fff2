// The world map with the real world data, on the null platform with the real image codec and
// font rasterizer:
//
// - BM_WorldMapFrame: one frame of the map at rest at the widest zoom, every nation, outline,
//   continent, zone label and control on screen, through the whole engine and the UI toolkit.
//   Floor: the same number of textured quads, in the same draw calls on the same textures, in
//   vertex arrays written once and handed to the renderer: the render pass keeps what it
//   projected, so at rest the floor writes nothing again either.
// - BM_WorldMapScrollFrame: the same frame while the map is dragged a unit each frame (the
//   scroll view moves its panel and clip), so every batch is rebuilt and projected again.
//   Floor: the resting frame's, writing every quad again each frame. No target of its own.
// - BM_WorldMapStart: from an empty engine to the first rendered frame of the game scene (the
//   world map built from the layout and the tables, every nation started). Floor: reading and
//   decoding every picture that start decodes, with the codec alone, on as many threads as
//   the start decodes on.
//   Its counters include the peak resident memory of the start (peak_rss_mb) and the
//   resident memory once the scene is built and once its first frame is drawn.
//
// The frame's rss_mb is the footprint once the whole map has been drawn: the renderer takes
// its own copy of a texture when it first draws it, so it is well above the start's peak.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/null_platform.h"
#include "engine/render_pass.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "scenes/game_world_scene.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/ratio_reporter.h"
#include "ui/localization.h"
#include "ui/ui_font.h"
#include "ui/ui_scroll_view.h"
#include "worldmap/world_map_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameTime = 1.0 / 30;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// The SDL codec, counting what it decodes (the builder decodes on several threads).
class CountingCodec final : public engine::ImageCodec {
 public:
  bool Decode(const std::vector<std::uint8_t>& bytes, engine::PixelImage& out, std::string& error) override {
    const bool decoded = codec_.Decode(bytes, out, error);
    if (decoded) {
      ++images_;
      pixels_ += static_cast<std::uint64_t>(out.width) * static_cast<std::uint64_t>(out.height);
    }
    return decoded;
  }
  bool EncodePng(const engine::PixelImage& image, std::vector<std::uint8_t>& out, std::string& error) override {
    return codec_.EncodePng(image, out, error);
  }
  void Reset() {
    images_ = 0;
    pixels_ = 0;
  }
  int images() const { return images_; }
  std::uint64_t pixels() const { return pixels_; }

 private:
  engine::sdl::SdlImageCodec codec_;
  std::atomic<int> images_{0};
  std::atomic<std::uint64_t> pixels_{0};
};

// A fresh data folder per engine: every start is a first start.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("quillmap-bench-worldmap-" + name + "-" + std::to_string(getpid()));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder, ignored);
  return folder;
}

// Process-wide state the game keeps between scenes goes, so each start does all its work.
void ForgetProcessState() {
  quillmap::ObjectPool::Clear();
  quillmap::OptionManager::DropInstance();
  ui::UIFont::ClearCache();
  ui::Localization::Clear();
}

// The game scene on the null platform (lent the real codec and rasterizer).
class GameWorld {
 public:
  GameWorld(CountingCodec& codec, engine::sdl::SdlFontRasterizer& fonts, const fs::path& folder) {
    std::string error;
    platform_.Init(engine::WindowConfig{.width = kWindowWidth, .height = kWindowHeight, .headless = true}, error);
    platform_.UseImageCodec(&codec);
    platform_.UseFontRasterizer(&fonts);
    engine::EngineOptions options;
    options.assetsPath = QUILLMAP_ASSETS_DIR;
    options.dataPath = (folder / "data").string();
    options.configPath = (folder / "config").string();
    options.fixedDeltaTime = kFrameTime;
    options.seed = 1;
    engine_ = std::make_unique<engine::Engine>(platform_, options);
    engine_->resources().Configure(QUILLMAP_ASSETS_DIR, &codec);
    scenes::RegisterGameWorldScene(*engine_);
  }
  ~GameWorld() {
    engine_.reset();
    ForgetProcessState();
  }

  // Builds the scene and renders its first frame; notes the resident memory after each.
  bool Start(double* builtMb = nullptr, double* drawnMb = nullptr);

  engine::Engine& engine() { return *engine_; }
  engine::NullRenderer& renderer() { return platform_.nullRenderer(); }

 private:
  engine::NullPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

// Resident memory of the process now, in MB (VmRSS), or its peak (VmHWM).
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream fields(line.substr(prefix.size()));
    double kilobytes = 0;
    fields >> kilobytes;
    return kilobytes / 1024.0;
  }
  return 0;
}

bool GameWorld::Start(double* builtMb, double* drawnMb) {
  if (!engine_->LoadSceneNow(scenes::kGameWorldSceneName)) return false;
  if (builtMb != nullptr) *builtMb = StatusMb("VmRSS");
  engine_->RunFrame();
  if (drawnMb != nullptr) *drawnMb = StatusMb("VmRSS");
  return true;
}

// ---- A frame at the widest zoom ----

// One quad of a recorded frame, as the floor rebuilds it: a rectangle with its uvs and colour.
struct Quad {
  float left, bottom, right, top;
  float u0, v0, u1, v1;
  float r, g, b, a;
};

struct Call {
  engine::TextureHandle texture = 0;
  std::optional<engine::IntRect> clip;
  std::vector<Quad> quads;
};

// The window draw calls of the last frame, quad by quad (two triangles of every six indices).
std::vector<Call> RecordedCalls(const engine::NullRenderer& renderer) {
  std::vector<Call> calls;
  for (const engine::RecordedDrawCall* recorded : renderer.windowDrawCalls()) {
    Call call{recorded->texture, recorded->clip, {}};
    for (size_t i = 0; i + 5 < recorded->indices.size(); i += 6) {
      Quad quad{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f, 1, 1, 1, 1};
      for (size_t k = 0; k < 6; ++k) {
        const engine::GeometryVertex& v = recorded->vertices[static_cast<size_t>(recorded->indices[i + k])];
        quad.left = std::min(quad.left, v.x);
        quad.right = std::max(quad.right, v.x);
        quad.bottom = std::min(quad.bottom, v.y);
        quad.top = std::max(quad.top, v.y);
        quad.u0 = std::min(quad.u0, v.u);
        quad.u1 = std::max(quad.u1, v.u);
        quad.v0 = std::min(quad.v0, v.v);
        quad.v1 = std::max(quad.v1, v.v);
        quad.r = v.r, quad.g = v.g, quad.b = v.b, quad.a = v.a;
      }
      call.quads.push_back(quad);
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

int QuadCount(const std::vector<Call>& calls) {
  int quads = 0;
  for (const Call& call : calls) quads += static_cast<int>(call.quads.size());
  return quads;
}

// The map after its intro, zoomed out as far as the zoom controls go, settled.
class WidestMap {
 public:
  WidestMap() : world_(codec_, fonts_, FreshFolder("frame")) {
    if (!world_.Start()) return;
    map_ = quillmap::WorldMapManager::Instance();
    if (map_ == nullptr) return;
    for (int frame = 0; frame < 600 && map_->bPlayAni; ++frame) world_.engine().RunFrame();
    if (engine::Camera* camera = map_->mainCamera.get()) camera->orthographicSize = map_->maxZoomOutSize;
    for (int frame = 0; frame < 30; ++frame) world_.engine().RunFrame();
    ready_ = !map_->bPlayAni;
  }

  bool ready() const { return ready_; }
  engine::Engine& engine() { return world_.engine(); }
  engine::NullRenderer& renderer() { return world_.renderer(); }
  int nationCount() const { return map_ != nullptr ? static_cast<int>(map_->nationList.size()) : 0; }
  ui::UIScrollView* scrollView() const { return map_ != nullptr ? map_->scrollView.get() : nullptr; }
  float cameraSize() const { return map_ != nullptr && map_->mainCamera ? map_->mainCamera->orthographicSize : 0; }

 private:
  CountingCodec codec_;
  engine::sdl::SdlFontRasterizer fonts_;
  GameWorld world_;
  quillmap::WorldMapManager* map_ = nullptr;
  bool ready_ = false;
};

// The frame the figure drew, kept for its floor (the world itself goes with the figure, so
// that the start's peak memory below is its own).
std::vector<Call>& RecordedFrame() {
  static std::vector<Call> calls;
  return calls;
}

void RecordFrame(WidestMap& map) {
  map.renderer().recordVertices = true;
  map.engine().RunFrame();
  RecordedFrame() = RecordedCalls(map.renderer());
  map.renderer().recordVertices = false;
}

void BM_WorldMapFrame(benchmark::State& state) {
  WidestMap map;
  if (!map.ready()) {
    state.SkipWithError("the world map did not finish its intro");
    return;
  }
  RecordFrame(map);
  const std::vector<Call>& recorded = RecordedFrame();
  // Every nation has a shape and an outline on screen, at the least.
  if (QuadCount(recorded) < 2 * map.nationCount()) {
    state.SkipWithError("fewer quads on screen than nations and outlines");
    return;
  }
  for (auto _ : state) map.engine().RunFrame();
  state.counters["nations"] = map.nationCount();
  state.counters["quads"] = QuadCount(recorded);
  state.counters["draw_calls"] = static_cast<double>(recorded.size());
  state.counters["kept_items"] = map.engine().renderPass().lastKeptItemCount();
  state.counters["items"] = map.engine().renderPass().lastItemCount();
  state.counters["camera_size"] = map.cameraSize();
  state.counters["rss_mb"] = StatusMb("VmRSS");
}

void BM_WorldMapScrollFrame(benchmark::State& state) {
  WidestMap map;
  ui::UIScrollView* scroll = map.scrollView();
  if (!map.ready() || scroll == nullptr) {
    state.SkipWithError("the world map did not finish its intro");
    return;
  }
  float step = 1;
  for (auto _ : state) {
    // Back and forth, so that the map stays where it was on average.
    scroll->MoveRelative({step, 0, 0});
    step = -step;
    map.engine().RunFrame();
  }
  state.counters["kept_items"] = map.engine().renderPass().lastKeptItemCount();
  state.counters["items"] = map.engine().renderPass().lastItemCount();
}



void FrameFloor(benchmark::State& state, bool rewrite) {
  if (RecordedFrame().empty()) {
    WidestMap map;  // the floor run on its own
    if (map.ready()) RecordFrame(map);
  }
  const std::vector<Call>& recorded = RecordedFrame();
  engine::NullPlatform platform;
  std::string error;
  platform.Init(engine::WindowConfig{.width = kWindowWidth, .height = kWindowHeight, .headless = true}, error);
  engine::NullRenderer& renderer = platform.nullRenderer();
  renderer.recordVertices = false;
  engine::PixelImage pixel;
  pixel.width = pixel.height = 1;
  pixel.rgba = {255, 255, 255, 255};
  std::vector<engine::TextureHandle> textures;
  std::vector<std::vector<engine::GeometryVertex>> vertices;
  std::vector<std::vector<int>> indices;
  for (const Call& call : recorded) {
    textures.push_back(renderer.CreateTexture(pixel, engine::TextureFilter::Linear));
    vertices.emplace_back(call.quads.size() * 4);
    std::vector<int>& list = indices.emplace_back(call.quads.size() * 6);
    for (size_t q = 0; q < call.quads.size(); ++q) {
      const int v = static_cast<int>(q * 4);
      int* out = &list[q * 6];
      out[0] = v, out[1] = v + 1, out[2] = v + 2, out[3] = v + 2, out[4] = v + 3, out[5] = v;
    }
  }
  auto writeQuads = [&](std::size_t c) {
    engine::GeometryVertex* out = vertices[c].data();
    for (const Quad& q : recorded[c].quads) {
      out[0] = {q.left, q.bottom, q.u0, q.v1, q.r, q.g, q.b, q.a};
      out[1] = {q.left, q.top, q.u0, q.v0, q.r, q.g, q.b, q.a};
      out[2] = {q.right, q.top, q.u1, q.v0, q.r, q.g, q.b, q.a};
      out[3] = {q.right, q.bottom, q.u1, q.v1, q.r, q.g, q.b, q.a};
      out += 4;
    }
  };
  // At rest the figure draws what it projected before: so does the floor, which writes its
  // quads once. A moving frame writes every quad again.
  for (size_t c = 0; c < recorded.size(); ++c) writeQuads(c);
  for (auto _ : state) {
    renderer.BeginFrame();
    renderer.Clear(0, 0, 0, 1);
    for (size_t c = 0; c < recorded.size(); ++c) {
      const Call& call = recorded[c];
      if (rewrite) writeQuads(c);
      renderer.SetClipRect(call.clip);
      renderer.DrawGeometry(textures[c], vertices[c].data(), static_cast<int>(vertices[c].size()), indices[c].data(),
                            static_cast<int>(indices[c].size()));
    }
    renderer.Present();
    benchmark::DoNotOptimize(vertices.data());
  }
  state.counters["quads"] = QuadCount(recorded);
}

void BM_WorldMapFrameFloor(benchmark::State& state) { FrameFloor(state, /*rewrite=*/false); }
// The scrolled frame draws the same quads, every one of them written again.
void BM_WorldMapScrollFrameFloor(benchmark::State& state) { FrameFloor(state, /*rewrite=*/true); }

// ---- Start to the first frame ----

// Linux lets a process reset its peak to what it holds now, so the start's peak is its own
// and not the frame benchmark's before it. False when the kernel refuses.
bool ResetPeakMemory() {
  malloc_trim(0);
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  refs.flush();
  return static_cast<bool>(refs);
}

// Every picture the game scene decodes at start: the layout's ocean, intro backdrop and
// continents, each nation's shape and outline, the UI and board atlases and the logo (the
// story atlases wait for their popups).
std::vector<std::string> PicturesOfTheMap() {
  std::vector<std::string> paths;
  const fs::path assets = QUILLMAP_ASSETS_DIR;
  std::ifstream layoutFile(assets / "Layout" / "World.json");
  const nlohmann::json layout = nlohmann::json::parse(layoutFile, nullptr, false);
  if (!layout.is_object()) return paths;
  const auto add = [&](const nlohmann::json& picture) {
    if (picture.is_object() && picture.contains("texture")) paths.push_back(picture["texture"].get<std::string>());
  };
  add(layout["ocean"]);
  add(layout["introBack"]);
  for (const nlohmann::json& continent : layout["continents"]) {
    add(continent["area"]);
    add(continent["edge"]);
  }
  for (const nlohmann::json& zone : layout["zones"]) {
    for (const nlohmann::json& nation : zone["nations"]) {
      const std::string key = nation["name"].get<std::string>();
      paths.push_back("Texture/World/Cover/" + key);
      paths.push_back("Texture/World/Edge/" + key);
    }
  }
  for (const char* atlas : {"Atlas/UI", "Atlas/Board"}) paths.emplace_back(atlas);
  paths.emplace_back("Texture/UI/Logo");
  return paths;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// How many pictures the start decoded, for its floor to show beside its own count.
int& StartImages() {
  static int images = 0;
  return images;
}

void BM_WorldMapStart(benchmark::State& state) {
  CountingCodec codec;
  engine::sdl::SdlFontRasterizer fonts;
  const fs::path folder = FreshFolder("start");
  const bool peakResets = ResetPeakMemory();
  int nations = 0;
  double builtMb = 0, drawnMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    codec.Reset();
    {
      std::error_code ignored;
      fs::remove_all(folder / "data", ignored);
    }
    auto world = std::make_unique<GameWorld>(codec, fonts, folder);
    state.ResumeTiming();
    if (!world->Start(&builtMb, &drawnMb)) {
      state.SkipWithError("the game scene did not build");
      break;
    }
    state.PauseTiming();
    const quillmap::WorldMapManager* map = quillmap::WorldMapManager::Instance();
    nations = map != nullptr ? static_cast<int>(map->nationList.size()) : 0;
    world.reset();
    state.ResumeTiming();
  }
  StartImages() = codec.images();
  state.counters["nations"] = nations;
  state.counters["images"] = codec.images();
  state.counters["mpixels"] = static_cast<double>(codec.pixels()) / 1e6;
  state.counters["peak_rss_mb"] = StatusMb("VmHWM");
  state.counters["built_rss_mb"] = builtMb;
  state.counters["drawn_rss_mb"] = drawnMb;
  state.counters["peak_is_own"] = peakResets ? 1 : 0;
}

void BM_WorldMapStartFloor(benchmark::State& state) {
  const fs::path assets = QUILLMAP_ASSETS_DIR;
  std::vector<fs::path> files;
  for (const std::string& path : PicturesOfTheMap()) {
    const fs::path png = assets / (path + ".png");
    if (fs::exists(png)) files.push_back(png);
  }
  CountingCodec codec;
  // As many threads as the game's start decodes on (the cores, up to 8), each taking the next
  // file: the start is held to the same decoding, not to a single-threaded one.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  for (auto _ : state) {
    codec.Reset();
    std::atomic<std::size_t> next{0};
    auto decodeSome = [&] {
      for (std::size_t at = next++; at < files.size(); at = next++) {
        engine::PixelImage image;
        std::string error;
        codec.Decode(ReadFile(files[at]), image, error);
        benchmark::DoNotOptimize(image.rgba.data());
      }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(decodeSome);
    decodeSome();
    for (std::thread& thread : pool) thread.join();
  }
  state.counters["threads"] = threads;
  state.counters["images"] = codec.images();
  state.counters["mpixels"] = static_cast<double>(codec.pixels()) / 1e6;
  state.counters["start_images"] = StartImages();
}

// The start runs first: its peak memory is then its own, not what an earlier world left
// behind in the allocator.
BENCHMARK(BM_WorldMapStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldMapStartFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
QUILLMAP_TARGET(BM_WorldMapStart, 1.5);
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapFrameFloor)->Unit(benchmark::kMicrosecond);
QUILLMAP_TARGET(BM_WorldMapFrame, 2.0);
BENCHMARK(BM_WorldMapScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapScrollFrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
