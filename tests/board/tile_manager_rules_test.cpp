// The rules as the board screen plays them: what a move shows and records (effects, sounds,
// shakes, the counter, replay records), the two-stage loss and its undo, the win and its saved
// times, the clock, the mines a map's level asks for, and the same board for the same seed as
// the rules give on their own. The rules themselves are tested in board_rules_test.cpp.

#include <functional>

#include "board_fixture.h"
#include "engine/random.h"
#include "shell/world_map_view.h"
#include "worldmap/clear_nation_data.h"
#include "support/level_world_map.h"

namespace quillmap::testing {
namespace {

using State = ETileState;

// Each test starts a small board from rows of text, plays it by taps or by direct calls on the
// board, then checks cell states together with what the board shows and records. Maps are laid out
// so that the number of cells an opening reaches is known beforehand. Taps go through the screen,
// while direct calls let a test set the flags or the clock between opening a cell and checking for
// the win. The later tests vary the level, the stored cell count and the random seed to check how
// mines are placed.
class BoardRulesTest : public BoardFixture {};

TEST_F(BoardRulesTest, FirstOpeningOnAMineMovesItAwayAndOpensTheCell) {
  Start(MakeMap({"ooo", "omo", "ooo"}));
  ASSERT_EQ(board->mine_count, 1);
  TapCell(1, 1);

  EXPECT_TRUE(board->firstTouch);
  EXPECT_FALSE(At(1, 1).IsMine());
  EXPECT_EQ(At(1, 1).State(), State::Open);
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  ASSERT_EQ(board->mineList.size(), 1u);
  // The list must follow the moved mine: a stale entry would still name (1, 1), now an open cell.
  EXPECT_NE(board->mineList[0], C(1, 1));
  EXPECT_TRUE(board->tileDict.Find(board->mineList[0])->IsMine());
  EXPECT_EQ(board->mine_count, 1);
  // Every other cell of a 3 x 3 board touches the centre, so it now counts the moved mine.
  EXPECT_EQ(At(1, 1).AroundMineCount(), 1);
  EXPECT_EQ(replay->replayMineList.size(), 1u);
  ExpectReplayEndsOnThisBoard();
}

TEST_F(BoardRulesTest, ASecondMineIsTheFirstStageLossAndTheClockStandsStill) {
  // The first string is the top row, y = 2, so the two m cells are (0, 2) and (2, 0).
  Start(MakeMap({"moo", "ooo", "oom"}));
  // This tap uses up the first-touch protection. (1, 0) touches the mine at (2, 0), so it opens
  // alone and the board stays in play.
  TapCell(1, 0);
  ASSERT_EQ(At(1, 0).State(), State::Open);
  // Lets the clock gain some time, so that standing still can be told from never having started.
  h.Step(10);
  TapCell(0, 2);
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
  EXPECT_EQ(At(0, 2).State(), State::GameOverMine);
  EXPECT_EQ(board->gameOverClickedCoord, C(0, 2));
  EXPECT_EQ(flagSprite->spriteName(), TileManager::SPRITE_FLAG_OFF);
  EXPECT_TRUE(board->IsRoutineRunning("ShakeRoutine"));

  const double stoppedAt = board->timer;
  const std::uint64_t frameAt = board->frameNo;
  h.Step(20);
  EXPECT_EQ(board->timer, stoppedAt);
  EXPECT_EQ(board->frameNo, frameAt);
  EXPECT_GT(stoppedAt, 0.0);
}

TEST_F(BoardRulesTest, OpeningAroundATwoWithAWrongFlagLosesAtTheUnflaggedMineAndUndoRestoresAll) {
  // (1, 1) counts the mines at (0, 2) and (2, 0). The flag on (0, 2) is right, the one on
  // (2, 2) wrong.
  Start(MakeMap({"moo", "ooo", "oom"}));
  TapCell(1, 1);
  ASSERT_EQ(At(1, 1).State(), State::Open);
  ASSERT_EQ(At(1, 1).AroundMineCount(), 2);
  RightClickCell(0, 2);
  RightClickCell(2, 2);
  ASSERT_EQ(At(0, 2).State(), State::Flag);
  ASSERT_EQ(At(2, 2).State(), State::Flag);
  // Taken with both flags already set, so the undo has to bring back the flags as well as the
  // closed cells.
  const auto before = board->DumpState()["cells"];

  // Tapping an open cell opens around it only when the flags beside it equal its count. Two flags
  // match the count of 2 although one is wrong, so the opening goes ahead.
  TapCell(1, 1);
  // dx runs outer, dy inner: (0,0) (0,1) [flag (0,2)] (1,0) (1,2) then the mine (2,0).
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 2}}) {
    EXPECT_EQ(At(x, y).State(), State::Open) << x << "," << y;
  }
  // (2, 1) comes after (2, 0) in the walk, so the loss stops the opening before reaching it.
  EXPECT_EQ(At(2, 1).State(), State::Lock);
  EXPECT_EQ(At(2, 0).State(), State::GameOverMine);
  // The loss marks the wrong flag as NotMine, while the right flag at (0, 2) keeps its state.
  EXPECT_EQ(At(2, 2).State(), State::NotMine);
  EXPECT_EQ(At(0, 2).State(), State::Flag);
  EXPECT_EQ(board->gameOverClickedCoord, C(2, 0));
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);

  board->OnExcuteDirectUndo();
  EXPECT_EQ(board->DumpState()["cells"], before);
  EXPECT_TRUE(At(2, 0).IsMine());
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  EXPECT_EQ(Effects("UndoPositionEffect"), 1);
  ASSERT_FALSE(board->undoPositionEffectList.empty());
  EXPECT_EQ(board->undoPositionEffectList[0]->transform()->localPosition(),
            board->ConvertCoordsToPoint(C(2, 0)));
  TapCell(1, 0);  // the next tap takes the marker away
  EXPECT_EQ(Effects("UndoPositionEffect"), 0);
  ExpectReplayEndsOnThisBoard();
}

TEST_F(BoardRulesTest, OpeningAroundWithTheWrongNumberOfFlagsOnlyRecordsTheClick) {
  // The centre counts 2, so these are the flag totals around it that do not match: none, too few
  // and too many.
  for (int flags : {0, 1, 3}) {
    Start(MakeMap({"moo", "ooo", "oom"}));
    board->CheckClickedTile(C(1, 1));
    const std::vector<engine::Vector2> toFlag = {C(0, 2), C(2, 2), C(0, 0)};
    for (int i = 0; i < flags; ++i) board->SetFlagTile(toFlag[i]);
    const auto before = board->DumpState()["cells"];
    // Read after the flags are placed, so the one extra entry below can only come from the click
    // on the open cell.
    const std::size_t recorded = replay->replayDataList.size();
    board->CheckClickedTile(C(1, 1));
    EXPECT_EQ(board->DumpState()["cells"], before) << flags << " flags";
    ASSERT_EQ(replay->replayDataList.size(), recorded + 1);
    EXPECT_EQ(replay->replayDataList.back()._action, ReplayDataActionType::LClick);
  }
}

TEST_F(BoardRulesTest, TheFlagCycleAndTheRemainingMinesCounter) {
  Start(MakeMap({"ooooo", "ooomo"}));
  ASSERT_EQ(board->mineCountLabel->text(), "1");
  struct Step { engine::Vector2 cell; State after; const char* counter; };
  // The steps share one board with a single mine, so flags add up. At the fifth step (0, 0) and
  // (1, 0) are both flagged and the counter reads 1 - 2 = -1; a third flag makes it -2.
  const std::vector<Step> steps = {
      {C(0, 0), State::Flag, "0"},     {C(0, 0), State::Question, "1"},
      {C(0, 0), State::Lock, "1"},     {C(0, 0), State::Flag, "0"},
      {C(1, 0), State::Flag, "-1"},    {C(2, 1), State::Flag, "-2"},
  };
  for (const Step& step : steps) {
    board->SetFlagTile(step.cell);
    EXPECT_EQ(board->tileDict.Find(step.cell)->State(), step.after);
    EXPECT_EQ(board->mineCountLabel->text(), step.counter);
  }
  // An open cell keeps its state.
  board->CheckClickedTile(C(4, 1));
  board->SetFlagTile(C(4, 1));
  EXPECT_EQ(At(4, 1).State(), State::Open);
  // Four steps end in Flag. The changes to Question and Lock, and the try on the open cell, add no
  // effect.
  EXPECT_EQ(Effects("FlagEffect"), 4);
}

TEST_F(BoardRulesTest, ALargeOpeningShakesQuietlyAndPlacesEffectsOnlyNearTheClick) {
  struct Case { int cells; bool shakes; };
  // The last cell of the single row is the mine, so the click opens 30 cells in the first case and
  // 31 in the second. The shake starts between those two totals.
  for (const Case c : {Case{31, false}, Case{32, true}}) {
    // Pooled objects are shared between boards, so the pool is emptied before each case.
    ObjectPool::Clear();
    Start(MakeMap({std::string(static_cast<std::size_t>(c.cells - 1), 'o') + "m"}));
    const int vibrations = h.engine().device().vibrateCount();
    board->CheckClickedTile(C(0, 0));
    EXPECT_EQ(board->openCoordsCount, c.cells - 1);
    EXPECT_EQ(board->IsRoutineRunning("QuietShakeRoutine"), c.shakes) << c.cells;
    // Cells 0 to 9 lie less than 10 cells from the click.
    EXPECT_EQ(Effects("TileOpenEffect"), 10);
    h.Step(20);
    EXPECT_EQ(h.engine().device().vibrateCount(), vibrations);
    // The children are copied first because destroying them may change the list being walked.
    // Effects left over would add to the next case's count of 10.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(effectPanel->children())) {
      ObjectPool::Destroy(child);
    }
  }
}

TEST_F(BoardRulesTest, AWinKeepsTheFiveBestTimes) {
  userData->SetClearNationData("Testland", "10:20:30:40:50");
  Start(MakeMap({"om"}));
  board->CheckClickedTile(C(0, 0));
  // Set by hand so that the saved time is exact: 25 goes between 20 and 30, and 50 drops off the
  // end of the five.
  board->timer = 25;
  board->CheckGameSuccess();
  EXPECT_TRUE(board->isSuccess);
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
  EXPECT_EQ(At(1, 0).State(), State::Flag);
  EXPECT_EQ(Popups("SuccessPopup"), 1);
  const std::optional<ClearNationData> record = userData->GetClearNationData("Testland");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->timeList, (std::vector<double>{10, 20, 25, 30, 40}));
  // The nation already had times, so this win is not queued as a first clear.
  EXPECT_FALSE(game->IsExistClearNation("Testland"));
}

TEST_F(BoardRulesTest, AFirstWinStoresTheTimeAndQueuesTheFirstClear) {
  Start(MakeMap({"om"}));
  board->CheckClickedTile(C(0, 0));
  board->timer = 83.25;
  board->CheckGameSuccess();
  const std::optional<ClearNationData> record = userData->GetClearNationData("Testland");
  ASSERT_TRUE(record);
  // 83.25 has an exact binary form, so it can be compared for equality even after being stored.
  EXPECT_EQ(record->timeList, (std::vector<double>{83.25}));
  EXPECT_TRUE(game->IsExistClearNation("Testland"));
}

TEST_F(BoardRulesTest, AWinDuringAReplaySavesNothingAndShowsNoPopup) {
  Start(MakeMap({"om"}));
  replay->IsReplaying = true;
  board->CheckClickedTile(C(0, 0));
  board->CheckGameSuccess();
  // The board still reaches its won state; only the saving and the popup are held back.
  EXPECT_TRUE(board->isSuccess);
  EXPECT_EQ(Popups("SuccessPopup"), 0);
  EXPECT_FALSE(userData->GetClearNationData("Testland"));
  EXPECT_FALSE(game->IsExistClearNation("Testland"));
}

TEST(BoardClockTest, TheClockLabelShowsMinutesSecondsAndThousandths) {
  struct Case { double seconds; const char* label; };
  // 75.5 is one minute, 15 seconds and 500 thousandths. 59.999 must not round up into the next
  // minute.
  for (const Case c : {Case{0, "00:00:000"}, Case{75.5, "01:15:500"}, Case{125.25, "02:05:250"},
                       Case{59.999, "00:59:999"}, Case{600, "10:00:000"}}) {
    EXPECT_EQ(TileManager::FormatClock(c.seconds), c.label) << c.seconds;
  }
}

TEST_F(BoardRulesTest, TheClockRunsFromTheFirstTapUntilTheGameEnds) {
  Start(MakeMap({"oooo", "ooom"}));
  EXPECT_EQ(board->timerLabel->text(), "00:00:000");
  h.Step(30);
  EXPECT_EQ(board->timer, 0.0);
  // The opening spreads to column 2, whose cells count the mine at (3, 0), and stops there. (3, 1)
  // stays closed, so this tap does not win and the clock keeps running.
  TapCell(0, 0);
  h.Step(30);
  // Thirty frames last about one second here; the tolerance allows for a few frames spent around
  // the tap.
  EXPECT_NEAR(board->timer, 1.0, 0.1);
  EXPECT_EQ(board->timerLabel->text(), TileManager::FormatClock(board->timer));
  board->game_paused = true;
  const double paused = board->timer;
  h.Step(15);
  EXPECT_EQ(board->timer, paused);
}

TEST_F(BoardRulesTest, FixedMineMapsCountThePlacedMinesAtEveryLevel) {
  auto* worldMap = h.scene().CreateGameObject("WorldMap")->AddComponent<LevelWorldMap>();
  for (int level : {0, 1, 2}) {
    // Set before Start, which builds the board and settles its mine count.
    worldMap->currentLevel = level;
    Start(MakeMap({"omoo", "oomo", "mooo"}));
    EXPECT_EQ(board->mine_count, 3) << "level " << level;
    EXPECT_EQ(board->mineList.size(), 3u);
    // Opening every safe cell wins.
    for (const Tile& tile : std::vector<Tile>(board->tileDict.Values())) {
      // The loop walks copies, so the real cell is looked up by its coordinates. Setting the state
      // directly avoids a first tap, which could move a mine.
      if (!tile.IsMine()) board->tileDict.Find(tile.Coords())->SetState(State::Open);
    }
    board->CheckGameSuccess();
    EXPECT_TRUE(board->isSuccess) << "level " << level;
  }
}

TEST_F(BoardRulesTest, RandomPlacementNeverAsksForMoreMinesThanFit) {
  // A map file whose stored cell count is far too large asks for 122 mines on 4 cells.
  RawMapData map = MakeMap({"oo", "oo"}, 5);
  map.tileCount = 1000;
  // The capture has to exist before Start, since the message is logged while the mines are placed.
  engine::Log::Capture log;
  Start(std::move(map));
  // Three of the four cells is the limit: one cell must stay free of mines.
  EXPECT_EQ(board->mine_count, 3);
  EXPECT_EQ(board->mineList.size(), 3u);
  EXPECT_TRUE(log.Contains("do not fit"));
}

TEST_F(BoardRulesTest, TheBoardOfASeedIsTheOneTheRulesGiveOnTheirOwn) {
  h.engine().random().InitState(2024);
  // Copied after seeding and before Start, because placing the mines draws from the engine's
  // generator and moves it on.
  const engine::Random before = h.engine().random();
  Start(MakeMap({"xoooooooooo", "ooooooooooo", "oooooxooooo", "ooooooooooo", "oooooooooox"}, 5));
  // With no mines the comparisons below would hold without proving anything.
  ASSERT_GT(board->mine_count, 0);

  engine::Random same = before;
  BoardRules alone;
  alone.Build(board->rawMapData.rawTileData, board->rawMapData.cols, board->rawMapData.rows);
  // The same draws give the same board only if Start takes no other random number before placing
  // its mines.
  ASSERT_EQ(alone.PlaceRandomMines(board->mine_count,
                                   [&same](int min, int max) { return same.Range(min, max); }),
            board->mine_count);
  // Compares order as well as content, so the mines must also have been placed in the same
  // sequence.
  EXPECT_EQ(board->mineList, alone.Mines());
  for (const Tile& tile : alone.Tiles()) {
    EXPECT_EQ(board->tileDict.Find(tile.Coords())->AroundMineCount(), tile.AroundMineCount());
  }
}

}  // namespace
}  // namespace quillmap::testing
