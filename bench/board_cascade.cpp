// The board's heaviest moves on the largest nation of the table: one click whose cascade
// opens every cell it can reach, followed by the board and minimap redraws, and a redraw on
// its own. Each is measured against a floor: the same flood fill over a flat array of the
// same cells, and the same number of quads written straight into a mesh.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/custom_mesh_tile.h"
#include "board/map_loader.h"
#include "board/raw_map_data.h"
#include "board/tile_manager.h"
#include "engine/csv_reader.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/null_platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "shell/game_manager.h"
#include "shell/nation_info_data.h"
#include "support/ratio_reporter.h"
#include "ui/ui_atlas.h"
#include "ui/ui_panel.h"

namespace {

using quillmap::TileManager;

std::string LargestNation(engine::Resources& resources) {
  std::optional<engine::CsvTable> table = engine::CsvReader::LoadResource("CSV/World/NationInfoData");
  std::string largest;
  int cells = -1;
  if (!table) return largest;
  for (const quillmap::NationInfoData& row : quillmap::NationInfoData::FromCsv(*table, "NationInfoData")) {
    if (row.tile > cells && resources.Exists("Json/World/" + row.name)) {
      cells = row.tile;
      largest = row.name;
    }
  }
  return largest;
}

// An engine on the null platform with a board of the largest nation, every mine taken away so
// that one click cascades over the whole connected shape.
class BoardBench {
 public:
  BoardBench() {
    engine::WindowConfig window;
    window.width = 1280;
    window.height = 800;
    window.headless = true;
    std::string error;
    platform_.Init(window, error);
    platform_.nullRenderer().recordVertices = false;
    engine::EngineOptions options;
    options.assetsPath = QUILLMAP_ASSETS_DIR;
    options.dataPath = (std::filesystem::temp_directory_path() / "quillmap-bench-board").string();
    options.configPath = options.dataPath;
    options.fixedDeltaTime = 1.0 / 30.0;
    options.seed = 1;
    engine_ = std::make_unique<engine::Engine>(platform_, options);

    engine::Scene& scene = engine_->scene();
    // The game manager names the data set the map files are read from.
    engine::GameObject* managers = scene.CreateGameObject("Managers");
    managers->AddComponent<quillmap::GameManager>();
    const std::string atlasJson = engine_->resources().LoadText("Atlas/Board");
    atlas_ = ui::UIAtlas::FromJson("Board", atlasJson, nullptr, error);

    engine::GameObject* panel = scene.CreateGameObject("BoardPanel");
    panel->AddComponent<ui::UIPanel>();
    auto* mesh = scene.CreateGameObject("BoardMesh", panel)->AddComponent<quillmap::CustomMeshTile>();
    auto* minimap = scene.CreateGameObject("MinimapMesh", panel)->AddComponent<quillmap::CustomMeshTile>();
    mesh->atlas = atlas_;
    minimap->atlas = atlas_;
    board_ = scene.CreateGameObject("TileManager")->AddComponent<TileManager>();
    board_->cMesh = mesh;
    board_->cMeshMinimap = minimap;
    board_->forcedRevealKind = 1;

    nation_ = LargestNation(engine_->resources());
    std::optional<quillmap::RawMapData> map = quillmap::LoadRawMapData("World", nation_);
    if (!map) return;
    for (char& c : map->rawTileData) {
      if (c == 'm') c = 'o';
    }
    map->tileCount = -1;
    mineFreeMap_ = std::move(*map);
    StartMineFree();
    start_ = board_->tileDict.empty() ? engine::Vector2{} : board_->tileDict[board_->tileDict.Count() / 2].Coords();
  }

  // The board every figure but the start works on: the largest nation without its mines, all
  // cells closed and drawn. Each figure sets it up itself, so they can run in any order.
  void StartMineFree() {
    quillmap::NationInfoData info;
    info.name = nation_;
    info.grade = 0;  // fixed mines, and the map now has none
    board_->StartGame(nullptr, info, mineFreeMap_);
    board_->StopAllRoutines();
    board_->CreateMeshTile();
    board_->CreateMinimapMeshTile();
  }

  bool ready() const { return board_ != nullptr && !board_->tileDict.empty(); }
  TileManager& board() { return *board_; }
  engine::Vector2 start() const { return start_; }
  const std::shared_ptr<ui::UIAtlas>& atlas() const { return atlas_; }
  const std::string& nation() const { return nation_; }

  void CloseAll() { SetAll(quillmap::ETileState::Lock); }
  void SetAll(quillmap::ETileState state) {
    for (quillmap::Tile& tile : board_->tileDict) tile.SetState(state);
  }

 private:
  engine::NullPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<ui::UIAtlas> atlas_;
  TileManager* board_ = nullptr;
  std::string nation_;
  quillmap::RawMapData mineFreeMap_;
  engine::Vector2 start_;
};

BoardBench& Bench() {
  static BoardBench bench;
  return bench;
}

// The least a redraw must do: one quad per drawn position, written straight into a mesh, with
// its texture rectangle from a table.
class QuadFloor {
 public:
  explicit QuadFloor(BoardBench& bench) {
    TileManager& board = bench.board();
    cols_ = board.max_col;
    rows_ = board.max_row;
    cell_.assign(static_cast<std::size_t>(cols_ * rows_), 0);
    for (const quillmap::Tile& tile : board.tileDict) {
      cell_[Index(static_cast<int>(tile.Coords().x), static_cast<int>(tile.Coords().y))] = 1;
    }
    // Every drawn position of the ringed grid: cells and the outline beside them.
    for (int x = -1; x <= cols_; ++x) {
      for (int y = -1; y <= rows_; ++y) {
        if (Has(x, y) || HasNeighbour(x, y)) boardQuads_.push_back({x, y});
      }
    }
    const ui::UISpriteData* sprite = bench.atlas()->GetSprite("block_0");
    const float tw = static_cast<float>(bench.atlas()->textureWidth());
    const float th = static_cast<float>(bench.atlas()->textureHeight());
    uvMin_ = {static_cast<float>(sprite->x) / tw, static_cast<float>(sprite->y) / th};
    uvMax_ = {static_cast<float>(sprite->x + sprite->width) / tw, static_cast<float>(sprite->y + sprite->height) / th};
  }

  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * cols_ + x); }
  bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < cols_ && y < rows_ && cell_[Index(x, y)] != 0; }
  bool HasNeighbour(int x, int y) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if ((dx != 0 || dy != 0) && Has(x + dx, y + dy)) return true;
    return false;
  }

  void Fill(engine::Mesh& mesh, int quads, float size) const {
    mesh.vertices.resize(static_cast<std::size_t>(quads) * 4);
    mesh.uv.resize(static_cast<std::size_t>(quads) * 4);
    mesh.colors.resize(static_cast<std::size_t>(quads) * 4);
    mesh.triangles.resize(static_cast<std::size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q) {
      const auto& [x, y] = boardQuads_[static_cast<std::size_t>(q) % boardQuads_.size()];
      const float left = static_cast<float>(x) * size, bottom = static_cast<float>(y) * size;
      const std::size_t v = static_cast<std::size_t>(q) * 4;
      mesh.vertices[v] = {left, bottom, 0};
      mesh.vertices[v + 1] = {left + size, bottom, 0};
      mesh.vertices[v + 2] = {left, bottom + size, 0};
      mesh.vertices[v + 3] = {left + size, bottom + size, 0};
      mesh.uv[v] = uvMin_;
      mesh.uv[v + 1] = {uvMax_.x, uvMin_.y};
      mesh.uv[v + 2] = {uvMin_.x, uvMax_.y};
      mesh.uv[v + 3] = uvMax_;
      for (std::size_t c = 0; c < 4; ++c) mesh.colors[v + c] = engine::Color{1, 1, 1, 1};
      const std::size_t t = static_cast<std::size_t>(q) * 6;
      const int n = static_cast<int>(v) + 4;
      mesh.triangles[t] = n - 4;
      mesh.triangles[t + 1] = n - 2;
      mesh.triangles[t + 2] = n - 3;
      mesh.triangles[t + 3] = n - 2;
      mesh.triangles[t + 4] = n - 1;
      mesh.triangles[t + 5] = n - 3;
    }
  }

  // An explicit-stack flood fill from start over cells without mines; the cells it opened.
  int FloodFill(std::vector<std::uint8_t>& open, int startX, int startY) const {
    std::vector<std::pair<int, int>> stack{{startX, startY}};
    open[Index(startX, startY)] = 1;
    int opened = 1;
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          if ((dx == 0 && dy == 0) || !Has(x + dx, y + dy)) continue;
          std::uint8_t& mark = open[Index(x + dx, y + dy)];
          if (mark) continue;
          mark = 1;
          ++opened;
          stack.push_back({x + dx, y + dy});
        }
      }
    }
    return opened;
  }

  int boardQuadCount() const { return static_cast<int>(boardQuads_.size()); }
  int cellCount() const {
    int n = 0;
    for (std::uint8_t c : cell_) n += c;
    return n;
  }

 private:
  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> cell_;
  std::vector<std::pair<int, int>> boardQuads_;
  engine::Vector2 uvMin_, uvMax_;
};

void BM_BoardCascadeLargest(benchmark::State& state) {
  BoardBench& bench = Bench();
  if (!bench.ready()) {
    state.SkipWithError("no map for the largest nation");
    return;
  }
  bench.StartMineFree();
  engine::Log::Capture quiet;  // the click's two debug lines
  TileManager& board = bench.board();
  for (auto _ : state) {
    bench.CloseAll();
    board.rules.EndFirstOpeningProtection();
    board.CheckClickedTile(bench.start());
    board.CreateMeshTile();
    board.CreateMinimapMeshTile();
    benchmark::DoNotOptimize(board.openCoordsCount);
    quiet.Clear();
  }
  state.counters["opened"] = board.openCoordsCount;
  state.counters["cells"] = board.tileDict.Count();
  state.SetLabel(bench.nation());
}

void BM_BoardCascadeLargestFloor(benchmark::State& state) {
  BoardBench& bench = Bench();
  if (!bench.ready()) {
    state.SkipWithError("no map for the largest nation");
    return;
  }
  static const QuadFloor floor(bench);
  engine::Mesh boardMesh;
  engine::Mesh minimapMesh;
  std::vector<std::uint8_t> open;
  const int startX = static_cast<int>(bench.start().x);
  const int startY = static_cast<int>(bench.start().y);
  int opened = 0;
  for (auto _ : state) {
    open.assign(static_cast<std::size_t>(bench.board().max_col * bench.board().max_row), 0);
    opened = floor.FloodFill(open, startX, startY);
    floor.Fill(boardMesh, floor.boardQuadCount(), 70);
    floor.Fill(minimapMesh, floor.cellCount(), 4);
    benchmark::DoNotOptimize(opened);
    benchmark::DoNotOptimize(boardMesh.vertices.data());
    benchmark::DoNotOptimize(minimapMesh.vertices.data());
  }
  state.counters["opened"] = opened;
}

void BM_BoardRedraw(benchmark::State& state) {
  BoardBench& bench = Bench();
  if (!bench.ready()) {
    state.SkipWithError("no map for the largest nation");
    return;
  }
  // Every redraw follows a change of every cell: all closed, then all open as the cascade
  // leaves them, and back. So each redraw draws every cell's quad on the board and the minimap
  // with another sprite than the last; only the outline stays as it was. (The state flips are
  // timed too; the floor has none.)
  bench.StartMineFree();
  TileManager& board = bench.board();
  bool open = false;
  for (auto _ : state) {
    open = !open;
    bench.SetAll(open ? quillmap::ETileState::Open : quillmap::ETileState::Lock);
    board.CreateMeshTile();
    board.CreateMinimapMeshTile();
    benchmark::DoNotOptimize(board.cMesh->quadCount());
  }
  state.counters["quads"] = board.cMesh->quadCount() + board.cMeshMinimap->quadCount();
}

void BM_BoardRedrawFloor(benchmark::State& state) {
  BoardBench& bench = Bench();
  if (!bench.ready()) {
    state.SkipWithError("no map for the largest nation");
    return;
  }
  static const QuadFloor floor(bench);
  engine::Mesh boardMesh;
  engine::Mesh minimapMesh;
  for (auto _ : state) {
    floor.Fill(boardMesh, floor.boardQuadCount(), 70);
    floor.Fill(minimapMesh, floor.cellCount(), 4);
    benchmark::DoNotOptimize(boardMesh.vertices.data());
    benchmark::DoNotOptimize(minimapMesh.vertices.data());
  }
  state.counters["quads"] = floor.boardQuadCount() + floor.cellCount();
}

// Starting the largest nation's game: its map read from the (cached) resource text, the cells
// built, the mines placed, the first reveal frame and the minimap drawn. The floor is reading
// the map file's JSON alone, the one step no start can skip.
void BM_BoardStart(benchmark::State& state) {
  BoardBench& bench = Bench();
  if (!bench.ready()) {
    state.SkipWithError("no map for the largest nation");
    return;
  }
  TileManager& board = bench.board();
  quillmap::NationInfoData info;
  info.name = bench.nation();
  info.grade = 5;
  for (auto _ : state) {
    board.StartGame(nullptr, info);
    benchmark::DoNotOptimize(board.mine_count);
  }
  board.StopAllRoutines();
  state.counters["mines"] = board.mine_count;
}

void BM_BoardStartFloor(benchmark::State& state) {
  BoardBench& bench = Bench();
  if (!bench.ready()) {
    state.SkipWithError("no map for the largest nation");
    return;
  }
  engine::Engine* running = engine::Engine::Current();
  const std::string path = quillmap::RawMapDataPath("World", bench.nation());
  for (auto _ : state) {
    std::optional<quillmap::RawMapData> map = quillmap::RawMapData::FromJson(running->resources().LoadText(path), path);
    benchmark::DoNotOptimize(map);
  }
}

}  // namespace

BENCHMARK(BM_BoardCascadeLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardCascadeLargestFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRedrawFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardStartFloor)->Unit(benchmark::kMicrosecond);
QUILLMAP_TARGET(BM_BoardCascadeLargest, 4.0);
QUILLMAP_TARGET(BM_BoardRedraw, 2.0);
