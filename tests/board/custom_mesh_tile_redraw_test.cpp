// Redraws write only the parts of a quad that changed since the last one. Whatever changed in
// between (cells, mode, zoom, grid settings, sprite ids, a reveal half done, another board), a
// redraw must leave the board and minimap meshes exactly as a fresh builder draws them.

#include <functional>

#include "board_fixture.h"

namespace quillmap::testing {
namespace {

// Each check draws twice: the board redraws into its long-lived meshes, and a new builder draws
// the same cells from nothing. Any difference is something the redraw left stale.
class MeshRedrawTest : public BoardFixture {
 protected:
  // Copies the settings that shape a quad, but none of the quads, so the new builder starts empty
  // with the same atlas, cell size and margins.
  CustomMeshTile& FreshBuilder(const CustomMeshTile& like) {
    CustomMeshTile& fresh = *h.scene().CreateGameObject("Fresh")->AddComponent<CustomMeshTile>();
    fresh.atlas = like.atlas;
    fresh.width = like.width;
    fresh.height = like.height;
    fresh.maxCols = like.maxCols;
    fresh.maxRows = like.maxRows;
    fresh.vertexMagicNumber = like.vertexMagicNumber;
    fresh.uvMagicNumber = like.uvMagicNumber;
    return fresh;
  }

  // Every position of the ringed grid, x outer and y inner, one quad at a time by sprite name.
  CustomMeshTile& ExpectedBoard() {
    CustomMeshTile& expected = FreshBuilder(*mesh);
    // The loops run one position past the board on each side, for the grid ring around it. Adding
    // 1 moves position -1 to column 0. The nesting must match the board's own, since the lists are
    // compared in order.
    for (int x = -1; x <= board->max_col; ++x) {
      for (int y = -1; y <= board->max_row; ++y) {
        const auto column = static_cast<float>(x + 1);
        const auto row = static_cast<float>(y + 1);
        // A cell is drawn white; an empty position with a neighbouring cell gets a grey grid
        // piece; a position with neither gets no quad. The cell's name is asked for without a
        // camera size, so it follows the scene's zoom like the board does.
        if (const Tile* tile = board->tileDict.Find(C(x, y))) {
          expected.AddBackgroundMesh(column, row, tile->GetTileSpriteName(board->tileMode, false, false),
                                     engine::Color{1, 1, 1, 1});
        } else if (auto key = board->GetNeighborTileIndexString(C(x, y))) {
          expected.AddBackgroundMesh(column, row, "grid_" + board->combineDict.at(*key),
                                     engine::Color{0.5f, 0.5f, 0.5f, 1});
        }
      }
    }
    return expected;
  }

  // The minimap has no ring, so coordinates are used unshifted, and its names are asked for in
  // normal mode whatever mode the board is in.
  CustomMeshTile& ExpectedMinimap() {
    CustomMeshTile& expected = FreshBuilder(*minimapMesh);
    for (const Tile& tile : board->tileDict) {
      expected.AddBackgroundMesh(tile.Coords().x, tile.Coords().y,
                                 tile.GetTileSpriteName(ETileMode::Normal, true, false), engine::Color{1, 1, 1, 1});
    }
    return expected;
  }

  static void ExpectSame(const CustomMeshTile& drawn, const CustomMeshTile& expected, const std::string& context) {
    // One side is what was pushed to the engine's mesh, the other the builder's own lists, so a
    // redraw that updates its lists but forgets to push them fails too.
    const engine::Mesh& pushed = *drawn.mesh();
    EXPECT_EQ(pushed.vertices, expected.vertexList) << context;
    EXPECT_EQ(pushed.uv, expected.uvList) << context;
    EXPECT_EQ(pushed.colors, expected.meshColorList) << context;
    EXPECT_EQ(pushed.triangles, expected.triangleList) << context;
  }

  void RedrawAndCheck(const std::string& context) {
    // The redraws come first, so the expected builders copy the mesh settings as the redraw leaves
    // them.
    board->CreateMeshTile();
    board->CreateMinimapMeshTile();
    ExpectSame(*mesh, ExpectedBoard(), "board, " + context);
    ExpectSame(*minimapMesh, ExpectedMinimap(), "minimap, " + context);
  }

  void SetAll(ETileState state) {
    for (Tile& tile : board->tileDict) tile.SetState(state);
  }
};

TEST_F(MeshRedrawTest, ARedrawAfterEachChangeDrawsWhatAFreshBuilderDraws) {
  Start(MakeMap({"oxoom", "ooxoo", "xmooo", "oooxo"}));
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"as started", [] {}},
      {"drawn again unchanged", [] {}},
      {"a few cells open, flagged, questioned",
       [&] {
         At(0, 0).SetState(ETileState::Open);
         At(2, 1).SetState(ETileState::Open);
         At(4, 3).SetState(ETileState::Flag);
         At(1, 1).SetState(ETileState::Question);
       }},
      {"every cell open", [&] { SetAll(ETileState::Open); }},
      {"every cell closed again", [&] { SetAll(ETileState::Lock); }},
      {"flag mode", [&] { board->tileMode = ETileMode::Flag; }},
      {"normal mode, zoomed out to the small sprites",
       [&] {
         board->tileMode = ETileMode::Normal;
         camera->orthographicSize = 3.5f;
       }},
      {"grown quads", [&] { mesh->vertexMagicNumber = 0.5f; }},
      {"wider cells", [&] { board->tileWidth = 50; }},
      {"other texture margins (every sprite id given anew)",
       [&] {
         mesh->uvMagicNumber = 0.25f;
         minimapMesh->uvMagicNumber = 0.25f;
       }},
      {"another atlas object", [&] {
         atlas = LoadBoardAtlas();
         mesh->atlas = atlas;
         minimapMesh->atlas = atlas;
       }},
  };
  // The steps build on each other and nothing is undone: the wider cells, for example, are drawn
  // while still zoomed out and with grown quads.
  for (const Step& step : steps) {
    step.change();
    RedrawAndCheck(step.what);
  }
}

TEST_F(MeshRedrawTest, ARedrawAfterAHalfDoneRevealOrAnotherBoardDrawsWhatAFreshBuilderDraws) {
  Start(MakeRectMap(9, 6));
  SetAll(ETileState::Open);
  RedrawAndCheck("a full board");

  // The reveal draws a growing part of the grid quad by quad; a redraw in the middle of it
  // takes over the same storage.
  NationInfoData info;
  info.name = "Testland";
  info.grade = 0;
  board->StartGame(nullptr, info, MakeRectMap(9, 6));
  h.Step();
  h.Step();
  // If the reveal were already over, the redraw below would start from a complete mesh and the
  // half-done case would go untested.
  ASSERT_TRUE(board->IsRevealRunning());
  board->StopAllRoutines();
  RedrawAndCheck("after part of a reveal");

  // Going from 54 cells down to three, any quad left over from the old board would make the lists
  // too long.
  Start(MakeMap({"oo", "xo"}));
  RedrawAndCheck("a smaller board");
  Start(MakeMap({"ooxoo", "oxxxo", "ooooo"}));
  RedrawAndCheck("a bigger board of another shape");
  // Clearing leaves no quads to compare against, so the next redraw has to write everything again
  // and not just what changed.
  for (CustomMeshTile* m : {mesh, minimapMesh}) {
    m->Clear();
    m->DrawMesh();
    EXPECT_EQ(m->quadCount(), 0);
  }
  RedrawAndCheck("after the meshes were cleared");
}

}  // namespace
}  // namespace quillmap::testing
