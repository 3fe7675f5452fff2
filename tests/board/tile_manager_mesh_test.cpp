// The cell mesh: the outline table, the sprites each position draws, the minimap, the reveal
// animation's frames, and a sprite missing from the atlas.

#include <set>

#include "board/tile_combine_table.h"
#include "board_fixture.h"

namespace quillmap::testing {
namespace {

// Keys hold two four-bit numbers, sides first and corners second, in the order sides * 16 +
// corners, so "1_1" is at 17. The value drops the two corners that touch a set side: side 1 drops
// corners 1 and 2, side 2 drops 2 and 4, side 4 drops 4 and 8, side 8 drops 8 and 1. For "1_15"
// that leaves 15 - 3 = 12. With no side set, the corners stay as they are.
TEST(TileCombineTableTest, CornersShowOnlyBetweenTwoOpenEdges) {
  const auto keys = TileCombineTable::Keys();
  const auto values = TileCombineTable::Values();
  EXPECT_EQ(keys[0], "0_0");
  EXPECT_EQ(keys[17], "1_1");
  EXPECT_EQ(keys[255], "15_15");
  auto valueOf = [&](const std::string& key) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return values[i];
    }
    return std::string("?");
  };
  struct Case { const char* key; const char* value; };
  for (const Case c : {Case{"1_15", "1_12"}, Case{"5_7", "5_0"}, Case{"0_9", "0_9"},
                       Case{"10_15", "10_0"}, Case{"2_15", "2_9"}, Case{"15_15", "15_0"},
                       Case{"0_0", "0_0"}, Case{"8_6", "8_6"}}) {
    EXPECT_EQ(valueOf(c.key), c.value) << c.key;
  }
  // By number of sides set, the distinct values are 16 for none, 4 x 4 for one, 4 x 2 for two
  // adjacent, 2 for two opposite, 4 for three and 1 for four. That makes 47, or 46 without the
  // empty "0_0".
  std::set<std::string> distinct(values.begin(), values.end());
  distinct.erase("0_0");
  EXPECT_EQ(distinct.size(), 46u);
}

// Identifies the sprite behind a quad by its texture rectangle: a quad's coordinates from the
// pushed mesh must equal those a separate builder gives for the expected sprite name.
class BoardMeshTest : public BoardFixture {
 protected:
  // The texture rectangle a sprite gets, from a mesh builder of its own.
  std::vector<engine::Vector2> UVOf(const std::string& sprite) {
    // The position and colour passed here do not matter, since the result is the four texture
    // coordinates alone. They are read from the builder's own list, before anything is pushed to a
    // mesh.
    CustomMeshTile& probe = *h.scene().CreateGameObject("Probe")->AddComponent<CustomMeshTile>();
    probe.atlas = atlas;
    probe.AddBackgroundMesh(0, 0, sprite, engine::Color{1, 1, 1, 1});
    return probe.uvList;
  }
  // Of the mesh as pushed.
  std::vector<engine::Vector2> QuadUV(const CustomMeshTile& m, int quad) {
    // Four vertices belong to a quad, so quad 3 covers entries 12 to 15. The mesh must hold at
    // least quad + 1 quads, or the iterators run past the end.
    const auto& uv = m.mesh()->uv;
    return {uv.begin() + quad * 4, uv.begin() + quad * 4 + 4};
  }
};

TEST_F(BoardMeshTest, EveryOutlineSpriteIsInTheBoardAtlas) {
  for (const std::string& value : TileCombineTable::Values()) {
    // "0_0" means no neighbour on a side or a corner, so there is no outline piece to look up.
    if (value == "0_0") continue;
    EXPECT_NE(atlas->GetSprite("grid_" + value), nullptr) << value;
  }
}

TEST_F(BoardMeshTest, AnIslandOfOneCellGetsEightOutlinePieces) {
  // The first string is the top row, so y grows upwards. The side bits name where the neighbouring
  // cell lies: 1 above, 2 right, 4 below, 8 left. Position (1, 2) sits above the island, hence
  // "4_0". The corner bits are 1 upper left, 2 upper right, 4 lower right and 8 lower left.
  Start(MakeMap({"xxx", "xox", "xxx"}));
  struct Case { int x, y; const char* key; };
  for (const Case c : {Case{1, 2, "4_0"}, Case{2, 1, "8_0"}, Case{1, 0, "1_0"}, Case{0, 1, "2_0"},
                       Case{0, 2, "0_4"}, Case{2, 2, "0_8"}, Case{2, 0, "0_1"}, Case{0, 0, "0_2"}}) {
    EXPECT_EQ(board->GetNeighborTileIndexString(C(c.x, c.y)).value_or("none"), c.key) << c.x << "," << c.y;
  }
  // The one position this corner of the ring touches inside the map is (0, 0), a hole, so it has
  // no key at all rather than "0_0".
  EXPECT_FALSE(board->GetNeighborTileIndexString(C(-1, -1)));
  board->CreateMeshTile();
  // The ringed 5 x 5 grid: only the cell and its eight neighbours draw.
  EXPECT_EQ(mesh->quadCount(), 9);
  const engine::Mesh& pushed = *mesh->mesh();
  EXPECT_EQ(pushed.vertices.size(), pushed.uv.size());
  EXPECT_EQ(pushed.vertices.size(), pushed.colors.size());
  // Two triangles a quad, three indices each.
  EXPECT_EQ(pushed.triangles.size(), 9u * 6u);
  // Positions x = 0 (three of them) come first, then x = 1 from y = 0: (1,0) (1,1) (1,2).
  EXPECT_EQ(QuadUV(*mesh, 3), UVOf("grid_1_0"));
  EXPECT_EQ(QuadUV(*mesh, 4), UVOf("block_lock"));
  // Colours are stored per vertex too: entry 12 is the first corner of quad 3, a half-grey outline
  // piece, and entry 16 the first corner of quad 4, the white cell.
  EXPECT_EQ(pushed.colors[12], (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(pushed.colors[16], (engine::Color{1, 1, 1, 1}));
  const auto* collider = mesh->GetComponent<engine::BoxCollider>();
  // Three cells of 70 units a side. The outline ring adds nothing to the collider or the widget.
  EXPECT_EQ(collider->size, (engine::Vector3{210, 210, 0}));
  EXPECT_EQ(mesh->GetComponent<ui::UIWidget>()->width(), 210);
}

TEST_F(BoardMeshTest, AGapBetweenLeftAndRightUsesTheSameSpriteWhateverItsCorners) {
  // The middle column is a gap with cells to its left and right, sides 2 + 8 = 10. In the centre
  // the four corners are cells as well (15), while at the top just the two lower ones are (4 + 8 =
  // 12). Both keys lead to "10_0", because those two sides between them touch all four corners.
  Start(MakeMap({"oxo", "oxo", "oxo"}));
  EXPECT_EQ(board->GetNeighborTileIndexString(C(1, 1)).value(), "10_15");
  EXPECT_EQ(board->GetNeighborTileIndexString(C(1, 2)).value(), "10_12");
  for (const char* key : {"10_0", "10_15", "10_12", "10_9"}) EXPECT_EQ(board->combineDict.at(key), "10_0");
}

TEST_F(BoardMeshTest, CellsPickTheirSpriteSetByZoomModeAndMinimap) {
  Start(MakeMap({"o"}));
  // The lone cell is the fifth quad of the ringed 3 x 3 grid.
  struct Case { float size; ETileMode mode; const char* board; };
  // The limit lies at a camera size of 3: exactly 3 still takes the plain sprite, and 3.01 takes
  // the "_16" one. Flag mode changes the name independently of the zoom.
  for (const Case c : {Case{3.0f, ETileMode::Normal, "block_lock"},
                       Case{3.01f, ETileMode::Normal, "block_lock_16"},
                       Case{1.0f, ETileMode::Flag, "block_flag_mode"},
                       Case{3.5f, ETileMode::Flag, "block_flag_mode_16"}}) {
    camera->orthographicSize = c.size;
    board->tileMode = c.mode;
    board->CreateMeshTile();
    board->CreateMinimapMeshTile();
    EXPECT_EQ(QuadUV(*mesh, 4), UVOf(c.board)) << c.board;
    // The minimap draws no outline ring, so the lone cell is its quad 0, and its sprite stays the
    // same in both modes and at both zooms.
    EXPECT_EQ(QuadUV(*minimapMesh, 0), UVOf("block_lock_minimap")) << c.board;
  }
}

TEST_F(BoardMeshTest, TheMinimapShowsOnlyWhileZoomedIn) {
  Start(MakeRectMap(30, 20));
  const float fit = board->GetFitCameraSize();
  EXPECT_EQ(board->minimapCameraOrthographicSize, fit);
  // 30 x 20 cells, without the ring that the main mesh would add.
  EXPECT_EQ(minimapMesh->quadCount(), 600);
  EXPECT_EQ(minimapBg->height(), 190);
  // Integer division, so the expected width is 243200 / 750 = 324 with the fraction cut off.
  EXPECT_EQ(minimapBg->width(), (1280 * 190) / 750);
  EXPECT_FALSE(minimap->activeSelf());
  board->OnMagnifyButtonClicked();
  EXPECT_TRUE(minimap->activeSelf());
  // The range frame covers the share of the minimap that the camera sees: its size over the
  // fitting size, times the minimap's width, cut to a whole number.
  EXPECT_EQ(minimapRange->width(), static_cast<int>(camera->orthographicSize * minimapBg->width() / fit));
  board->OnReduceButtonClicked();
  EXPECT_FALSE(minimap->activeSelf());
}

TEST_F(BoardMeshTest, TheColumnSweepShowsTwoMoreColumnsEachFrame) {
  board->forcedRevealKind = 1;
  NationInfoData info;
  info.name = "Testland";
  // StartGame is called directly so that the reveal can be followed frame by frame from its first
  // state.
  board->StartGame(nullptr, info, MakeRectMap(7, 3));
  // Every position of the ringed 9 x 5 grid draws, five to a column.
  std::vector<int> quads = {mesh->quadCount()};
  // The limit of 20 entries ends the loop if the reveal fails to finish, so the test fails on the
  // comparison instead of hanging.
  while (board->IsRevealRunning() && quads.size() < 20) {
    h.Step();
    quads.push_back(mesh->quadCount());
  }
  // Two columns of five show at once and each step adds two more. Nine columns is an odd number,
  // so the last step adds one column, from 40 to 45.
  EXPECT_EQ(quads, (std::vector<int>{10, 20, 30, 40, 45}));
}

TEST_F(BoardMeshTest, EveryRevealKindEndsWithTheWholeBoard) {
  struct Case { RawMapData map; int frameLimit; };
  // The dissolve moves one of the (cols + 2) x (rows + 2) positions a frame on small maps.
  const std::vector<Case> maps = {{MakeMap({"o"}), 12},
                                  {MakeMap({"oo", "oo"}), 20},
                                  {MakeMap({"oxo", "ooo", "xox"}), 30},
                                  {MakeRectMap(25, 12), 40}};
  for (int kind = 0; kind < TileManager::REVEAL_KIND_COUNT; ++kind) {
    for (const Case& c : maps) {
      board->forcedRevealKind = kind;
      NationInfoData info;
      info.name = "Testland";
      board->StartGame(nullptr, info, c.map);
      EXPECT_EQ(board->lastRevealKind, kind);
      int frames = 0;
      int previous = mesh->quadCount();
      while (board->IsRevealRunning() && frames < c.frameLimit) {
        h.Step();
        ++frames;
        // The dissolve adds at least one position every frame.
        const bool everyPositionDraws = c.map.rawTileData.find('x') == std::string::npos;
        // The frame that ends the reveal is left out of the check for growth.
        if (kind == 3 && everyPositionDraws && board->IsRevealRunning()) {
          EXPECT_GT(mesh->quadCount(), previous);
        }
        previous = mesh->quadCount();
      }
      EXPECT_FALSE(board->IsRevealRunning()) << "kind " << kind << ", " << c.map.cols << " columns";
      const int revealed = mesh->quadCount();
      // A plain redraw gives the count to compare with, so a reveal that ends with quads left out
      // or drawn twice is caught.
      board->CreateMeshTile();
      EXPECT_EQ(revealed, mesh->quadCount()) << "kind " << kind;
    }
  }
}

TEST_F(BoardMeshTest, AMissingSpriteStillGetsColoursAndTextureCoordinatesAndOneErrorLine) {
  engine::Log::Capture log;
  CustomMeshTile& builder = *h.scene().CreateGameObject("Builder")->AddComponent<CustomMeshTile>();
  builder.atlas = atlas;
  builder.AddBackgroundMesh(0, 0, "block_lock", engine::Color{1, 1, 1, 1});
  builder.AddBackgroundMesh(1, 0, "no_such_sprite", engine::Color{1, 1, 1, 1});
  builder.AddBackgroundMesh(2, 0, "no_such_sprite", engine::Color{1, 1, 1, 1});
  // The two quads with a missing sprite still add four entries to each list. Otherwise the lists
  // would drift apart and later quads would take the wrong colours and coordinates.
  EXPECT_EQ(builder.vertexList.size(), 12u);
  EXPECT_EQ(builder.uvList.size(), 12u);
  EXPECT_EQ(builder.meshColorList.size(), 12u);
  EXPECT_EQ(builder.meshColorList[4], CustomMeshTile::kMissingSpriteColor);
  // Entry 4 is the first corner of the missing sprite's quad, and it matches that of the good quad
  // before it.
  EXPECT_EQ(builder.uvList[4], builder.uvList[0]);
  // The same missing name is asked for twice but logged once.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  builder.DrawMesh();
  EXPECT_EQ(builder.mesh()->uv.size(), builder.mesh()->vertices.size());
}

TEST_F(BoardMeshTest, QuadsAreGrownBySeamAndTextureMargins) {
  CustomMeshTile& builder = *h.scene().CreateGameObject("Builder")->AddComponent<CustomMeshTile>();
  builder.atlas = atlas;
  builder.maxCols = 2;
  builder.maxRows = 2;
  builder.vertexMagicNumber = 1;
  // On a 2 x 2 board the cell at (1, 1) spans 0 to 70 in both directions. The margin of 1 widens
  // it on every side, to -1 and 71.
  builder.AddBackgroundMesh(1, 1, "block_lock", engine::Color{1, 1, 1, 1});
  EXPECT_EQ(builder.vertexList[0], (engine::Vector3{-1, -1, 0}));
  EXPECT_EQ(builder.vertexList[3], (engine::Vector3{71, 71, 0}));
  EXPECT_EQ(builder.triangleList, (std::vector<int>{0, 2, 1, 2, 3, 1}));
  const ui::UISpriteData* sprite = atlas->GetSprite("block_lock");
  const float tw = static_cast<float>(atlas->textureWidth());
  const float th = static_cast<float>(atlas->textureHeight());
  // The sprite's y is measured from the top of the atlas and texture coordinates from the bottom.
  // In an atlas 1000 high, a sprite 70 high at y = 100 starts at 1000 - 70 - 100 = 830.
  const float ry = th - static_cast<float>(sprite->height) - static_cast<float>(sprite->y);
  // The coordinates are pulled in by 0.75 of a pixel, while the quad itself is widened. The left
  // and bottom edges move up by that amount and the right edge moves back.
  EXPECT_FLOAT_EQ(builder.uvList[0].x, (static_cast<float>(sprite->x) + 0.75f) / tw);
  EXPECT_FLOAT_EQ(builder.uvList[0].y, (ry + 0.75f) / th);
  EXPECT_FLOAT_EQ(builder.uvList[3].x, (static_cast<float>(sprite->x + sprite->width) - 0.75f) / tw);
}

// Every position of the ringed grid, x outer and y inner, one quad at a time by sprite name.
TEST_F(BoardMeshTest, ARedrawDrawsTheSameQuadsAsAddingEveryPositionByName) {
  mesh->vertexMagicNumber = 0.5f;
  const auto expectRedrawMatches = [&](const std::string& context) {
    board->CreateMeshTile();
    // The builder that gives the expected result takes its sizes from the real mesh on each call,
    // because vertex positions depend on the board's dimensions and these change between calls. It
    // is not pushed, so its lists stay filled for the comparison.
    CustomMeshTile& expected = *h.scene().CreateGameObject("Expected")->AddComponent<CustomMeshTile>();
    expected.atlas = atlas;
    expected.width = mesh->width;
    expected.height = mesh->height;
    expected.maxCols = mesh->maxCols;
    expected.maxRows = mesh->maxRows;
    expected.vertexMagicNumber = mesh->vertexMagicNumber;
    for (int x = -1; x <= board->max_col; ++x) {
      for (int y = -1; y <= board->max_row; ++y) {
        // Shifts the ring's -1 to column 0, the way the mesh counts its positions.
        const auto column = static_cast<float>(x + 1);
        const auto row = static_cast<float>(y + 1);
        // A cell takes precedence over the outline, and a position with neither adds no quad, so
        // both sides must skip the same positions to stay in step.
        if (const Tile* tile = board->tileDict.Find(C(x, y))) {
          expected.AddBackgroundMesh(column, row, tile->GetTileSpriteName(board->tileMode, false, false),
                                     engine::Color{1, 1, 1, 1});
        } else if (auto key = board->GetNeighborTileIndexString(C(x, y))) {
          expected.AddBackgroundMesh(column, row, "grid_" + board->combineDict.at(*key),
                                     engine::Color{0.5f, 0.5f, 0.5f, 1});
        }
      }
    }
    const engine::Mesh& pushed = *mesh->mesh();
    EXPECT_EQ(pushed.vertices, expected.vertexList) << context;
    EXPECT_EQ(pushed.uv, expected.uvList) << context;
    EXPECT_EQ(pushed.colors, expected.meshColorList) << context;
    EXPECT_EQ(pushed.triangles, expected.triangleList) << context;
    // The redraw leaves the mesh's own build list empty, which is why the comparisons above read
    // the pushed mesh.
    EXPECT_TRUE(mesh->vertexList.empty()) << context;
  };

  Start(MakeMap({"oxoom", "ooxoo", "xmooo", "oooxo"}));
  // States are set directly, past the rules of play, to get several different cell sprites onto
  // one board.
  At(0, 0).SetState(ETileState::Open);
  At(2, 1).SetState(ETileState::Open);
  At(4, 3).SetState(ETileState::Flag);
  At(1, 1).SetState(ETileState::Question);
  At(2, 0).SetState(ETileState::NotMine);
  // One size on either side of 3, where the cells change their sprite set.
  for (const float size : {1.0f, 3.5f}) {
    camera->orthographicSize = size;
    expectRedrawMatches("camera size " + std::to_string(size));
  }
  board->tileMode = ETileMode::Flag;
  expectRedrawMatches("flag mode");
  // Nothing has changed since the last call, so a redraw that appended to the old quads would show
  // up here.
  expectRedrawMatches("flag mode, drawn again");
  board->tileMode = ETileMode::Normal;
  // A smaller board after a bigger one: the mesh keeps none of the bigger board's quads.
  Start(MakeMap({"oo", "xo"}));
  expectRedrawMatches("smaller board");
  Start(MakeRectMap(9, 6));
  expectRedrawMatches("bigger board");
}

TEST_F(BoardMeshTest, TheMeshTakesItsPanelsRenderQueue) {
  panel->startingRenderQueue = 3100;
  mesh->addNumber = 4;
  Start(MakeMap({"oo"}));
  board->CreateMeshTile();
  // The panel's 3100, plus the mesh's own 4, plus 1.
  EXPECT_EQ(mesh->RenderQueue(), 3105);
}

}  // namespace
}  // namespace quillmap::testing
