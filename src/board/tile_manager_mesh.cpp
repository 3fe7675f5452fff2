// The board mesh with its outline, the minimap, and the reveal animation of a new game.

#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>

#include "board/tile_combine_table.h"
#include "board/tile_manager.h"
#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "ui/ui_widget.h"

namespace quillmap {

namespace {

// Draws the board as textured quads on a grid widened by one ring of positions on each side, which
// holds the outline around the outer cells. RebuildOutlinePlan stores which positions need a quad,
// and CreateMeshTile draws from that plan in one go. RevealRoutine instead adds positions through
// AddBoardQuad over several frames, and both ways must give the same final picture. The minimap
// draws the cells alone, without the ring, and its range sprite follows the camera size and the
// panel position.
constexpr const char* kRevealRoutine = "RevealRoutine";
const engine::Color kOutlineColor{0.5f, 0.5f, 0.5f, 1};
const engine::Color kCellColor{1, 1, 1, 1};

// The looks of one redraw by cell kind or outline pattern, resolved on first sight: a redraw
// copies a handful of looks into thousands of quads.
template <std::size_t N>
struct LookTable {
  // An entry means something only where known is true. The table must not outlive one redraw,
  // because looks depend on the tile mode and camera size of that moment.
  std::array<CustomMeshTile::QuadLook, N> looks;
  std::array<bool, N> known{};

  template <typename Resolve>
  const CustomMeshTile::QuadLook& Get(std::size_t at, Resolve&& resolve) {
    // Runs resolve at most once per index. The index is not range checked, so callers must keep it
    // below N.
    if (!known[at]) {
      looks[at] = resolve();
      known[at] = true;
    }
    return looks[at];
  }
};
constexpr std::size_t kCellKinds = 17;
// Four edges and four corners, each present or absent, give 16 * 16 = 256 patterns.
constexpr std::size_t kOutlinePatterns = 256;

}  // namespace

// Adds one constant for each neighbouring cell that exists, with y growing upwards. Edges are
// returned and corners go to the out parameter, which is overwritten whatever it held.
int TileManager::NeighbourPattern(int x, int y, int& corners) const {
  int edges = 0;
  if (HasCell(x, y + 1)) edges += TileCombineTable::EDGE_UP;
  if (HasCell(x + 1, y)) edges += TileCombineTable::EDGE_RIGHT;
  if (HasCell(x, y - 1)) edges += TileCombineTable::EDGE_DOWN;
  if (HasCell(x - 1, y)) edges += TileCombineTable::EDGE_LEFT;
  corners = 0;
  if (HasCell(x - 1, y + 1)) corners += TileCombineTable::CORNER_UP_LEFT;
  if (HasCell(x + 1, y + 1)) corners += TileCombineTable::CORNER_UP_RIGHT;
  if (HasCell(x + 1, y - 1)) corners += TileCombineTable::CORNER_DOWN_RIGHT;
  if (HasCell(x - 1, y - 1)) corners += TileCombineTable::CORNER_DOWN_LEFT;
  return edges;
}

// Depends only on which positions hold cells, not on their state, so flags and openings need no
// new plan. A map of 3 columns and 2 rows is walked as 5 * 4 = 20 positions.
void TileManager::RebuildOutlinePlan() {
  const int width = max_col + 2;
  const int height = max_row + 2;
  outlinePlan_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  boardQuads_.clear();
  for (int x = -1; x <= max_col; ++x) {
    for (int y = -1; y <= max_row; ++y) {
      const auto column = static_cast<float>(x + 1);
      const auto row = static_cast<float>(y + 1);
      const int cell = tileDict.IndexOf(x, y);
      if (cell >= 0) {
        // Cell quads carry the cell's index and outline quads carry -1, which is how
        // CreateMeshTile tells them apart. The plan entry of a cell stays 0.
        boardQuads_.push_back({column, row, cell, 0});
        continue;
      }
      int corners = 0;
      const int edges = NeighbourPattern(x, y, corners);
      // Edges fill the upper four bits and corners the lower four: edges 3 and corners 5 give 3 *
      // 16 + 5 = 53. The largest value, 255, still fits the stored byte.
      const int pattern = edges * 16 + corners;
      // Positions are stored column by column, and OutlinePattern must use the same formula. With
      // 2 rows the height is 4, so (0, 1) sits at 1 * 4 + 2 = 6.
      outlinePlan_[static_cast<std::size_t>((x + 1) * height + (y + 1))] = static_cast<std::uint8_t>(pattern);
      // Pattern 0 means that no cell touches this position, so it gets no quad.
      if (pattern != 0) boardQuads_.push_back({column, row, -1, pattern});
    }
  }
  plannedCols_ = max_col;
  plannedRows_ = max_row;
  plannedCells_ = tileDict.Count();
}

int TileManager::OutlinePattern(int x, int y) const {
  const int height = max_row + 2;
  const std::size_t at = static_cast<std::size_t>((x + 1) * height + (y + 1));
  // The coordinates are tested as well as the index, because a y outside the ring would land in
  // the next column: with height 4, (0, 3) and (1, -1) both give 8. Anything outside the plan is
  // worked out afresh below.
  if (x >= -1 && y >= -1 && x <= max_col && y <= max_row && at < outlinePlan_.size()) return outlinePlan_[at];
  int corners = 0;
  const int edges = NeighbourPattern(x, y, corners);
  return edges * 16 + corners;
}

std::optional<std::string> TileManager::GetNeighborTileIndexString(const engine::Vector2& originCoords) const {
  int corners = 0;
  const int edges = NeighbourPattern(static_cast<int>(originCoords.x), static_cast<int>(originCoords.y), corners);
  // No neighbour at all means no outline, so there is no key to build.
  if (edges == 0 && corners == 0) return std::nullopt;
  return TileCombineTable::Key(edges, corners);
}

void TileManager::SetUpBoardMesh(CustomMeshTile& mesh) const {
  mesh.Clear();
  mesh.SetRenderQueue(BOARD_RENDER_QUEUE);
  mesh.width = static_cast<float>(tileWidth);
  mesh.height = static_cast<float>(tileHeight);
  // The two extra columns are the ring, matching the shift by one that the board's quads get.
  mesh.maxCols = static_cast<float>(rawMapData.cols + 2);
  mesh.maxRows = static_cast<float>(rawMapData.rows + 2);
}

// The name depends on the mode, the minimap flag and the camera size as well as the tile, so an id
// found here holds only while those stay the same.
int TileManager::ResolveCellSprite(CustomMeshTile& mesh, const SpriteIdCache& cache, const Tile& tile) const {
  return mesh.SpriteId(tile.GetTileSpriteName(cache.mode, cache.minimap, false, cache.cameraSize));
}

TileManager::SpriteIdCache TileManager::BoardSpriteCache() const {
  SpriteIdCache cache;
  cache.mode = tileMode;
  // The size is read once per cache, so all quads of one redraw agree on it. It stays empty when
  // there is no main camera.
  cache.cameraSize = MainCamera() != nullptr ? std::optional<float>(CameraSize()) : std::nullopt;
  return cache;
}

// One grid position of the ringed grid: a cell's sprite, or the outline next to cells.
void TileManager::AddBoardQuad(CustomMeshTile& mesh, SpriteIdCache& cache, int x, int y) {
  // Shifted by one so that the ring's corner (-1, -1) lands on column 0, row 0.
  const auto column = static_cast<float>(x + 1);
  const auto row = static_cast<float>(y + 1);
  const int index = tileDict.IndexOf(x, y);
  if (index >= 0) {
    mesh.AddBackgroundMesh(column, row, CellSpriteId(mesh, cache, tileDict[index]), kCellColor);
    return;
  }
  // The same sprite as "grid_" + combineDict[GetNeighborTileIndexString], without building
  // the key.
  const int pattern = OutlinePattern(x, y);
  if (pattern == 0) return;
  mesh.AddBackgroundMesh(column, row, OutlineSpriteId(mesh, cache, pattern), kOutlineColor);
}

void TileManager::PushEmptyNumberMesh() {
  if (!cMeshNumber) return;
  // The setup clears the mesh and no quads follow, so the draw below replaces whatever it showed
  // with nothing.
  SetUpBoardMesh(*cMeshNumber);
  cMeshNumber->DrawMesh();
}

void TileManager::FinishBoardMesh() {
  if (!cMesh) return;
  auto* collider = cMesh->GetComponent<engine::BoxCollider>();
  if (collider == nullptr) return;
  // The collider covers the cells without the outline ring: 10 columns of width 50 give 500, not
  // 600. The widget takes its size from the collider, so a mesh without a collider leaves the
  // widget alone too.
  collider->size = engine::Vector3{static_cast<float>(tileWidth * rawMapData.cols),
                                   static_cast<float>(tileHeight * rawMapData.rows), 0};
  if (auto* widget = cMesh->GetComponent<ui::UIWidget>()) {
    widget->SetDimensions(static_cast<int>(collider->size.x), static_cast<int>(collider->size.y));
  }
}

void TileManager::CreateMeshTile() {
  if (!cMesh) return;
  CustomMeshTile& mesh = *cMesh;
  SetUpBoardMesh(mesh);
  // The plan must match the current map before its quads are used, since they hold indexes into
  // tileDict.
  if (!BoardPlanFits()) RebuildOutlinePlan();
  // The same quads AddBoardQuad gives every position of the ringed grid, in the same order,
  // without walking the empty positions or growing the lists one element at a time.
  static_assert(kCellKinds == SpriteIdCache::CELL_KINDS);
  static_assert(kOutlinePatterns == std::tuple_size_v<decltype(SpriteIdCache::outline)>);
  SpriteIdCache cache = BoardSpriteCache();
  LookTable<kCellKinds> cellLooks;
  LookTable<kOutlinePatterns> outlineLooks;
  // The announced count equals the number of Add calls below, one for each planned quad.
  CustomMeshTile::QuadWriter quads = mesh.BeginQuads(static_cast<int>(boardQuads_.size()));
  for (const PlannedQuad& quad : boardQuads_) {
    if (quad.cell >= 0) {
      const Tile& tile = tileDict[quad.cell];
      // The first tile of a kind settles the look for the whole redraw, so tiles with equal
      // CellSpriteKind must look alike. A new visual difference needs a kind of its own.
      quads.Add(quad.column, quad.row, cellLooks.Get(static_cast<std::size_t>(CellSpriteKind(tile)), [&] {
        return mesh.LookOf(CellSpriteId(mesh, cache, tile), kCellColor);
      }));
    } else {
      quads.Add(quad.column, quad.row, outlineLooks.Get(static_cast<std::size_t>(quad.pattern), [&] {
        return mesh.LookOf(OutlineSpriteId(mesh, cache, quad.pattern), kOutlineColor);
      }));
    }
  }
  quads.Finish();
  mesh.DrawMesh();
  PushEmptyNumberMesh();
  FinishBoardMesh();
}

void TileManager::ClearAllMeshes() {
  for (CustomMeshTile* mesh : {cMesh.get(), cMeshNumber.get(), cMeshMinimap.get()}) {
    if (mesh == nullptr) continue;
    // Clearing alone is not enough here: the draw that follows hands over the emptied mesh.
    mesh->Clear();
    mesh->DrawMesh();
  }
}

// ---- Minimap ----

void TileManager::InitMinimap() {
  // This size is the yardstick for the whole minimap. UpdateMinimapRange later compares the
  // current camera size with it.
  const float fit = GetFitCameraSize();
  minimapCameraOrthographicSize = fit;
  const float meshWidth = cMesh ? cMesh->width : static_cast<float>(tileWidth);
  const float meshHeight = cMesh ? cMesh->height : static_cast<float>(tileHeight);
  // A tile 50 wide with a fit size of 2 becomes 50 / 2 * 0.25 = 6.25 wide. UpdateMinimapRange
  // divides by the same fit size and by 4, so the two scales must change together.
  minimapTileWidth = meshWidth / fit * 0.25f;
  minimapTileHeight = meshHeight / fit * 0.25f;
  const int wi = static_cast<int>(ViewWidth());
  const int hs = static_cast<int>(ViewHeight()) - static_cast<int>(TopBarHeight());
  // Keeps the proportions of the view below the top bar: 720 by 1280 with a bar of 80 gives 720 /
  // 1200, or 0.6 of the minimap height. Multiplying first keeps the integer division from cutting
  // the ratio to 0.
  const int width = hs > 0 ? (wi * MINIMAP_HEIGHT) / hs : 0;
  for (ui::UISprite* sprite : {minimapBgSprite.get(), minimapRangeSprite.get()}) {
    if (sprite != nullptr) sprite->SetDimensions(width, MINIMAP_HEIGHT);
  }
  if (minimapPanel) {
    minimapPanel->transform()->SetLocalPosition(
        engine::Vector3{static_cast<float>(width / 2 + 40), -140.0f, 0.0f});
  }
  // Comes last because it copies the tile size worked out above.
  CreateMinimapMeshTile();
}

void TileManager::CreateMinimapMeshTile() {
  if (!cMeshMinimap) return;
  CustomMeshTile& mesh = *cMeshMinimap;
  mesh.Clear();
  mesh.SetRenderQueue(BOARD_RENDER_QUEUE);
  mesh.width = minimapTileWidth;
  mesh.height = minimapTileHeight;
  // There is no ring here, so tile coordinates are used unshifted and the size is the bare map.
  mesh.maxCols = static_cast<float>(rawMapData.cols);
  mesh.maxRows = static_cast<float>(rawMapData.rows);
  // The flag mode's look is the board's own: the minimap keeps drawing closed cells closed.
  SpriteIdCache cache;
  cache.minimap = true;
  LookTable<kCellKinds> looks;
  CustomMeshTile::QuadWriter quads = mesh.BeginQuads(tileDict.Count());
  for (const Tile& tile : tileDict) {
    quads.Add(tile.Coords().x, tile.Coords().y, looks.Get(static_cast<std::size_t>(CellSpriteKind(tile)), [&] {
      return mesh.LookOf(CellSpriteId(mesh, cache, tile), kCellColor);
    }));
  }
  quads.Finish();
  mesh.DrawMesh();
}

void TileManager::UpdateMinimapRange() {
  const float s = CameraSize();
  const float f = minimapCameraOrthographicSize;
  // The fit size is the divisor below, so nothing is updated until it is positive.
  if (f <= 0) return;
  if (minimapRangeSprite) {
    const float bgWidth = minimapBgSprite ? static_cast<float>(minimapBgSprite->width()) : 0;
    const float bgHeight = minimapBgSprite ? static_cast<float>(minimapBgSprite->height()) : 0;
    // The frame is the background scaled by s / f: at half the fit size it is half as wide and
    // half as high.
    minimapRangeSprite->SetDimensions(static_cast<int>(s * bgWidth / f), static_cast<int>(s * bgHeight / f));
    const engine::Vector3 panel = PanelLocalPosition();
    // Only the top bar term is scaled: a bar of 80 at size 0.5 adds 80 * 0.5 / 2 = 20 to the
    // panel's y.
    const engine::Vector3 shifted = panel + engine::Vector3{0, TopBarHeight(), 0} * s / 2;
    // The sign flips because moving the panel left brings the right part of the board into view. A
    // shifted x of 400 with f = 2 gives -(400 / 2 / 4) = -50.
    minimapRangeSprite->transform()->SetLocalPosition(-(shifted / f / 4));
  }
  if (minimapPanel) {
    // At the fit size or beyond, the minimap is hidden. SetActive is called only when the state
    // really changes.
    const bool shown = s < f;
    if (minimapPanel->activeSelf() != shown) minimapPanel->SetActive(shown);
  }
}

// ---- Reveal ----

bool TileManager::IsRevealRunning() const { return IsRoutineRunning(kRevealRoutine); }

void TileManager::StartRevealAnimation() {
  int kind = engine()->random().Range(0, REVEAL_KIND_COUNT);
  // A forced kind outside the range is ignored and the random one stands. The random draw is made
  // either way, so forcing a kind does not shift later random numbers.
  if (forcedRevealKind && *forcedRevealKind >= 0 && *forcedRevealKind < REVEAL_KIND_COUNT) {
    kind = *forcedRevealKind;
  }
  lastRevealKind = kind;
  if (!cMesh) return;
  if (!StartRoutine(kRevealRoutine, RevealRoutine(kind))) {
    // The owner is inactive (or the reveal ended at once): draw the board as it stands.
    CreateMeshTile();
  }
}

// Each step clears the mesh and draws everything revealed so far again, so progress lives in the
// targets or in drawList, never in the mesh.
engine::Routine TileManager::RevealRoutine(int kind) {
  int targetColumn = 0;
  int targetRow = 0;
  std::vector<std::pair<int, int>> candidates;
  candidates.reserve(static_cast<std::size_t>((max_col + 2) * (max_row + 2)));
  for (int x = -1; x <= max_col; ++x) {
    for (int y = -1; y <= max_row; ++y) candidates.emplace_back(x, y);
  }
  std::vector<std::pair<int, int>> drawList;
  drawList.reserve(candidates.size());
  engine::Random& random = engine()->random();

  SpriteIdCache cache;
  const auto beginStep = [&]() -> CustomMeshTile* {
    PushEmptyNumberMesh();
    if (!cMesh) return nullptr;
    SetUpBoardMesh(*cMesh);
    // Taken anew on each step, since the mode or the camera size may change while the routine
    // waits for a frame.
    cache = BoardSpriteCache();
    return cMesh.get();
  };
  const auto drawRect = [&](CustomMeshTile& mesh, int lastColumn, int lastRow) {
    // The targets grow by two and can pass the board's edge, so they are clamped to the ring here.
    for (int x = -1; x <= std::min(lastColumn, max_col); ++x) {
      for (int y = -1; y <= std::min(lastRow, max_row); ++y) AddBoardQuad(mesh, cache, x, y);
    }
  };

  while (true) {
    CustomMeshTile* mesh = beginStep();
    // The mesh can be gone after a wait; the routine then ends without the finishing step.
    if (mesh == nullptr) co_return;
    bool more = false;
    switch (kind) {
      case 0:  // a growing square from the bottom-left corner
        drawRect(*mesh, targetColumn, targetRow);
        // Goes on until both targets have passed the board, so the ring at max_col and max_row is
        // drawn as well. On a 3 by 3 map the targets 0, 2 and 4 take three steps.
        more = max_col >= targetColumn || max_row >= targetRow;
        break;
      case 1:  // columns from left to right
        targetRow = max_row;
        drawRect(*mesh, targetColumn, max_row);
        more = max_col >= targetColumn;
        break;
      case 2:  // rows from bottom to top
        targetColumn = max_col;
        drawRect(*mesh, max_col, targetRow);
        more = max_row >= targetRow;
        break;
      default: {  // a random dissolve; at least one position a frame, so small maps end too
        // A map of 10 by 8 cells moves 80 / 10 = 8 positions a step; its 12 * 10 = 120 ringed
        // positions are done in 15 steps.
        const int batch = std::max(1, (max_row * max_col) / 10);
        for (int moved = 0; moved < batch && !candidates.empty(); ++moved) {
          const int pick = random.Range(0, static_cast<int>(candidates.size()));
          drawList.push_back(candidates[static_cast<std::size_t>(pick)]);
          // Removing the pick keeps a position from being drawn twice and guarantees that the list
          // runs out.
          candidates.erase(candidates.begin() + pick);
        }
        for (const auto& [x, y] : drawList) AddBoardQuad(*mesh, cache, x, y);
        more = !candidates.empty();
        break;
      }
    }
    mesh->DrawMesh();
    if (!more) break;
    if (kind == 0) {
      targetColumn += 2;
      targetRow += 2;
    } else if (kind == 1) {
      targetColumn += 2;
    } else if (kind == 2) {
      targetRow += 2;
    }
    co_await engine::NextFrame{};
  }
  // The collider and widget get their size only once the reveal has run to its end.
  FinishBoardMesh();
}

}  // namespace quillmap
