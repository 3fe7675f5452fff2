// Logic boards as the board screen plays them: with the option on, the first tap lays out a
// board that clears by deduction alone (checked here by the logic library's own solver from
// the cells the scene holds), its other islands open with it, its time goes to its own store,
// its replay ends on the same board, and a layout that cannot be made in time falls back to a
// normal board with a notice.

#include <algorithm>
#include <set>

#include "board/map_loader.h"
#include "board/success_popup.h"
#include "board_fixture.h"
#include "logic/board_shape.h"
#include "logic/deduction_solver.h"
#include "storage/utility.h"
#include "worldmap/clear_nation_data.h"

namespace quillmap::testing {
namespace {

using State = ETileState;

class LogicBoardTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    OptionManager::Instance().SetLogicBoard(true);
  }

  // The layout as the scene holds it, in the logic library's cell order.
  std::vector<char> SceneMines(const logic::BoardShape& shape) {
    std::vector<char> mines(static_cast<std::size_t>(shape.CellCount()), 0);
    for (int cell = 0; cell < shape.CellCount(); ++cell) {
      mines[static_cast<std::size_t>(cell)] = At(shape.X(cell), shape.Y(cell)).IsMine() ? 1 : 0;
    }
    return mines;
  }

  // The cells the first tap opened as starts: every tap recorded so far.
  std::vector<int> RecordedStarts(const logic::BoardShape& shape) {
    std::vector<int> starts;
    for (const ReplayData& action : replay->replayDataList) {
      if (action._action != ReplayDataActionType::LClick) continue;
      starts.push_back(shape.CellAt(static_cast<int>(action._clickedCoords.x),
                                    static_cast<int>(action._clickedCoords.y)));
    }
    return starts;
  }

  // Opens every safe cell the way a player would, one tap each.
  void ClearBoard() {
    for (const Tile& tile : board->tileDict) {
      if (!tile.IsMine() && tile.State() == State::Lock) board->CheckClickedTile(tile.Coords());
    }
    board->CheckGameSuccess();
  }

  // Two 5 x 5 islands two columns apart: neither can be reached from the other by deduction.
  static RawMapData TwoIslands() {
    return MakeMap(std::vector<std::string>(5, "ooooo..ooooo"), 2);
  }
};

TEST_F(LogicBoardTest, ARealNationStartsOnAZeroAndIsTheBoardTheSolverProves) {
  std::optional<RawMapData> chile = LoadRawMapData("World", "Chile");
  ASSERT_TRUE(chile.has_value());
  chile->difficulty = std::max(chile->difficulty, 3);
  Start(*chile, "Chile");
  const int levelMines = board->mine_count;
  ASSERT_GT(levelMines, 0);

  const logic::BoardShape shape =
      logic::BoardShape::FromGrid(board->rawMapData.rows, board->rawMapData.cols, board->rawMapData.rawTileData);
  const engine::Vector2 first = board->tileDict.begin()->Coords();
  board->CheckClickedTile(first);

  ASSERT_TRUE(board->logicBoardInPlay);
  EXPECT_EQ(At(static_cast<int>(first.x), static_cast<int>(first.y)).State(), State::Open);
  EXPECT_EQ(At(static_cast<int>(first.x), static_cast<int>(first.y)).AroundMineCount(), 0);
  EXPECT_EQ(board->mine_count, levelMines);
  const std::vector<char> mines = SceneMines(shape);
  EXPECT_EQ(std::count(mines.begin(), mines.end(), 1), levelMines);

  // Every island has a start open, and from those starts the solver clears the board.
  std::set<int> islandsOpen;
  for (int cell = 0; cell < shape.CellCount(); ++cell) {
    if (At(shape.X(cell), shape.Y(cell)).State() == State::Open) islandsOpen.insert(shape.IslandOf(cell));
  }
  EXPECT_EQ(static_cast<int>(islandsOpen.size()), shape.IslandCount());
  const std::vector<int> starts = RecordedStarts(shape);
  ASSERT_EQ(static_cast<int>(starts.size()), shape.IslandCount());
  EXPECT_EQ(starts.front(), shape.CellAt(static_cast<int>(first.x), static_cast<int>(first.y)));
  const logic::SolveResult solved = logic::SolveByDeduction(shape, mines, starts);
  EXPECT_TRUE(solved.cleared);
  EXPECT_FALSE(solved.contradicted);
  // The recording holds the mines the player got.
  EXPECT_EQ(replay->replayMineList.size(), static_cast<std::size_t>(levelMines));
}

TEST_F(LogicBoardTest, WithTheOptionOffTheBoardIsTheNormalOne) {
  OptionManager::Instance().SetLogicBoard(false);
  h.engine().random().InitState(77);
  Start(TwoIslands());
  const std::vector<engine::Vector2> before = board->mineList;
  const engine::Vector2 safe = std::find_if(board->tileDict.begin(), board->tileDict.end(),
                                            [](const Tile& t) { return !t.IsMine(); })->Coords();
  board->CheckClickedTile(safe);
  EXPECT_FALSE(board->logicBoardInPlay);
  EXPECT_EQ(board->mineList, before);
  EXPECT_EQ(replay->replayDataList.size(), 1u);
}

TEST_F(LogicBoardTest, TheOptionIsOffByDefaultUnstoredAndRememberedOnceSet) {
  OptionManager::Instance().SetLogicBoard(false);
  Utility::resetSavedData(OptionManager::Instance().logicBoardFileName);
  OptionManager::DropInstance();
  EXPECT_FALSE(OptionManager::Instance().LogicBoard());
  EXPECT_FALSE(Utility::isValueStored(OptionManager::Instance().logicBoardFileName))
      << "a player who never switches it keeps the files of old";

  OptionManager::Instance().SetLogicBoard(true);
  OptionManager::DropInstance();
  EXPECT_TRUE(OptionManager::Instance().LogicBoard());
  OptionManager::Instance().SetLogicBoard(false);
  OptionManager::DropInstance();
  EXPECT_FALSE(OptionManager::Instance().LogicBoard());
}

TEST_F(LogicBoardTest, ALogicWinKeepsItsTimeApartAndLeavesTheNormalRecordAlone) {
  userData->SetClearNationData("Testland", "40");
  Start(TwoIslands());
  board->CheckClickedTile(C(0, 0));
  ASSERT_TRUE(board->logicBoardInPlay);
  board->timer = 12.5;
  ClearBoard();
  ASSERT_TRUE(board->isSuccess);

  const std::optional<ClearNationData> logicRecord = userData->GetLogicClearNationData("Testland");
  ASSERT_TRUE(logicRecord);
  EXPECT_EQ(logicRecord->timeList, (std::vector<double>{12.5}));
  const std::optional<ClearNationData> normal = userData->GetClearNationData("Testland");
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->timeList, (std::vector<double>{40}));
  // The popup measures the win against the logic record, not the normal one.
  EXPECT_EQ(SuccessPopup::BestTime(50, "Testland"), 12.5);
  EXPECT_FALSE(SuccessPopup::IsNewBest(20, "Testland"));

  // Kept on disk under its own key, read back by a fresh load.
  EXPECT_TRUE(Utility::isValueStored(userData->LogicLevelKey(userData->CurrentLevel())));
  userData->Awake();
  ASSERT_TRUE(userData->GetLogicClearNationData("Testland"));
  EXPECT_EQ(userData->GetLogicClearNationData("Testland")->timeList, (std::vector<double>{12.5}));
}

TEST_F(LogicBoardTest, AFirstLogicWinIsNotAClearOfTheNation) {
  Start(TwoIslands());
  board->CheckClickedTile(C(0, 0));
  ASSERT_TRUE(board->logicBoardInPlay);
  ClearBoard();
  ASSERT_TRUE(board->isSuccess);
  EXPECT_FALSE(userData->GetClearNationData("Testland"));
  EXPECT_FALSE(game->IsExistClearNation("Testland"));
  EXPECT_EQ(userData->GetClearNationCount(), 0);
}

TEST_F(LogicBoardTest, AReplayOfALogicGameEndsOnTheSameBoard) {
  Start(TwoIslands());
  board->CheckClickedTile(C(2, 2));
  ASSERT_TRUE(board->logicBoardInPlay);
  // The other island opened with the tap.
  EXPECT_GT(std::count_if(board->tileDict.begin(), board->tileDict.end(),
                          [](const Tile& t) { return t.Coords().x >= 7 && t.State() == State::Open; }),
            0);
  ExpectReplayEndsOnThisBoard();
}

TEST_F(LogicBoardTest, ALayoutNotMadeInTimeFallsBackToANormalBoardWithANotice) {
  struct Case {
    const char* what;
    RawMapData map;
    double budget;
  };
  RawMapData crowded = MakeMap({"ooo", "ooo"}, 5);
  crowded.tileCount = 1000;  // asks for more mines than leave room for a zero start
  for (Case c : {Case{"no time at all", TwoIslands(), 0.0}, Case{"a board that cannot be made", crowded, 1.0}}) {
    SCOPED_TRACE(c.what);
    Start(c.map);
    board->logicBoardBudgetSeconds = c.budget;
    const int levelMines = board->mine_count;
    const int noticesBefore = Popups("BoardNoticePopup");
    engine::Log::Capture log;
    board->CheckClickedTile(C(0, 0));
    EXPECT_FALSE(board->logicBoardInPlay);
    EXPECT_EQ(Popups("BoardNoticePopup"), noticesBefore + 1);
    EXPECT_TRUE(log.Contains("no logic board"));
    EXPECT_EQ(board->mine_count, levelMines);
    EXPECT_EQ(At(0, 0).State(), State::Open) << "the game goes on with the normal board";
  }
}

}  // namespace
}  // namespace quillmap::testing
