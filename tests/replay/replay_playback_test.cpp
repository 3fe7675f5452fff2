// Playing a recording back on a real board: the countdown's wait, the speeds, frame gaps, the
// recording's own mines and first opening, undo entries, refused recordings, and that a
// replay neither records nor saves anything. The board is played by taps as a player would,
// and its recording then replayed on the same board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "board/fail_popup.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "replay/replay_controller_ui.h"
#include "replay/replay_screen.h"
#include "replay/replay_start_counter.h"
#include "storage/utility.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"

namespace quillmap::testing {
namespace {

using engine::Vector2;

constexpr int kDelayFrames = 91;  // 3 s at 30 frames a second, and one to spare

struct CellState {
  int x, y;
  ETileState state;
  bool mine;
  int around;
  bool operator==(const CellState&) const = default;
};

class ReplayPlaybackTest : public BoardFixture {
 protected:
  std::vector<CellState> Board() const {
    std::vector<CellState> cells;
    for (const Tile& tile : board->tileDict) {
      cells.push_back({static_cast<int>(tile.Coords().x), static_cast<int>(tile.Coords().y), tile.State(),
                       tile.IsMine(), tile.AroundMineCount()});
    }
    return cells;
  }

  std::string Replay(const std::string& text) {
    NationReplayData recording;
    recording._nation = "Testland";
    recording._rawReplayData = text;
    return board->StartReplay(recording);
  }

  // Steps the playback by hand, the way the replay screen does once a frame.
  void StepPlayback(int frames) {
    for (int i = 0; i < frames; ++i) {
      board->UpdateForReplay();
      h.Step();
    }
  }

  // Steps the playback until the given recorded frame is next; false when it never is.
  bool PlayTo(std::uint64_t frame, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (replay->updateFrameNo >= frame) return true;
      board->UpdateForReplay();
      h.Step();
    }
    return replay->updateFrameNo >= frame;
  }

  ReplayScreen* AddReplayScreen() {
    return h.scene().CreateGameObject("ReplayScreen")->AddComponent<ReplayScreen>();
  }

  void Time(float scale) { h.engine().time().SetTimeScale(scale); }
};

// A 6 x 6 board with fixed mines in two corners, so a tap in the middle cascades.
RawMapData CornerMines() {
  return MakeMap({"mooooo", "oooooo", "oooooo", "oooooo", "oooooo", "ooooom"});
}

// A 6 x 6 board split by a wall of mines in column 3: an opening on the left leaves the
// right closed.
RawMapData MineWall() { return MakeMap(std::vector<std::string>(6, "ooomoo")); }
constexpr const char* kWallMines = "3:0;3:1;3:2;3:3;3:4;3:5;";

TEST_F(ReplayPlaybackTest, ThePlaybackWaitsThreeSecondsThenStepsOneFrameAtEachSpeed) {
  Start(MineWall());
  ASSERT_EQ(Replay(std::string(kWallMines) + "\n0:0.000:1:2:0;300:10.000:5:5:1;"), "");
  EXPECT_TRUE(replay->IsReplaying);

  StepPlayback(kDelayFrames - 4);
  EXPECT_EQ(replay->updateFrameNo, 0u) << "played before the countdown ended";
  EXPECT_EQ(At(1, 2).State(), ETileState::Lock);
  // The first entry, at frame 0, plays on the first step after the wait.
  ASSERT_TRUE(PlayTo(1, 5));
  EXPECT_EQ(At(1, 2).State(), ETileState::Open);
  EXPECT_EQ(At(5, 5).State(), ETileState::Lock);
  EXPECT_TRUE(board->firstTouch);
  EXPECT_TRUE(board->IsTimerRunning());

  // Paused: nothing steps.
  Time(0);
  StepPlayback(10);
  EXPECT_EQ(replay->updateFrameNo, 1u);

  // The gap to frame 300 is passed one frame a step: 299 steps at 1X, 75 at 4X.
  Time(1);
  StepPlayback(99);
  EXPECT_EQ(replay->updateFrameNo, 100u);
  Time(4);
  StepPlayback(50);
  EXPECT_EQ(replay->updateFrameNo, 300u);
  EXPECT_EQ(At(5, 5).State(), ETileState::Lock);
  EXPECT_FALSE(board->ReplayPlayedOut());
  StepPlayback(1);
  EXPECT_EQ(replay->updateFrameNo, 304u);
  EXPECT_EQ(At(5, 5).State(), ETileState::Flag) << "the flag of frame 300 was not played";
  // The recorded clock, and the clock's own frame step after it.
  EXPECT_NEAR(board->timer, 10.0, 4.5 / 30);
  EXPECT_TRUE(board->ReplayPlayedOut());
}

TEST_F(ReplayPlaybackTest, ASpeedButtonPressStepsThroughOneTwoAndFourTimesSpeed) {
  engine::GameObject* object = h.scene().CreateGameObject("ReplayControls");
  object->SetActive(false);
  auto* controls = object->AddComponent<ReplayControllerUI>();
  controls->lableSpeed = h.scene().CreateGameObject("Speed", object)->AddComponent<ui::UILabel>();
  controls->spriteSpeed = h.scene().CreateGameObject("Sprite", object)->AddComponent<ui::UISprite>();
  object->SetActive(true);
  EXPECT_EQ(controls->lableSpeed->text(), "1X") << "the label is not set when the controls wake";

  struct Press {
    float scaleAfter;
    const char* label;
    const char* sprite;
  };
  const std::vector<Press> presses = {{2, "2X", "bt_play_2x"}, {4, "4X", "bt_play_2x"}, {1, "1X", "bt_play_1x"},
                                      {2, "2X", "bt_play_2x"}};
  Time(1);
  for (const Press& press : presses) {
    SCOPED_TRACE(press.label);
    controls->OnPlaySpeedButtonClicked();
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), press.scaleAfter);
    EXPECT_EQ(controls->lableSpeed->text(), press.label);
    EXPECT_EQ(controls->spriteSpeed->spriteName(), press.sprite);
  }
  // A speed the button does not know (the game paused, or slowed) stays as it is.
  for (float other : {0.0f, 0.5f, 3.0f}) {
    Time(other);
    controls->OnPlaySpeedButtonClicked();
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), other);
    EXPECT_EQ(controls->spriteSpeed->spriteName(), "bt_play_2x");
  }
  EXPECT_EQ(controls->lableSpeed->text(), "3X");
}

TEST_F(ReplayPlaybackTest, TheCountdownShowsThreeTwoOneAndStartsOverWhenRestarted) {
  engine::GameObject* object = h.scene().CreateGameObject("Counter");
  object->SetActive(false);
  auto* counter = object->AddComponent<ReplayStartCounter>();
  ui::UILabel* label = h.scene().CreateGameObject("Count", object)->AddComponent<ui::UILabel>();
  label->SetAlpha(1);
  counter->labelCount = label;
  object->SetActive(true);
  EXPECT_FLOAT_EQ(label->alpha(), 0) << "the label shows before the countdown";

  counter->StartCounter();
  EXPECT_FLOAT_EQ(label->alpha(), 1);
  EXPECT_EQ(label->text(), "3");
  EXPECT_NEAR(label->transform()->localScale().x, ReplayStartCounter::START_SCALE, 0.01);
  h.StepSeconds(0.5);
  const float growing = label->transform()->localScale().x;
  EXPECT_GT(growing, 0.5f);
  EXPECT_LT(growing, 1.0f);
  h.StepSeconds(0.6);
  EXPECT_EQ(label->text(), "2");

  counter->StartCounter();
  EXPECT_EQ(label->text(), "3") << "a restart does not begin at the first number";
  h.StepSeconds(2.1);
  EXPECT_EQ(label->text(), "1");
  EXPECT_FLOAT_EQ(label->alpha(), 1);
  h.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(label->alpha(), 0);
  EXPECT_FALSE(counter->IsCounting());

  counter->startTimer = 0;
  counter->StartCounter();
  h.Step();
  EXPECT_FLOAT_EQ(label->alpha(), 0) << "a countdown from 0 shows nothing";
}

// The game is played with taps; its first opening lands on a mine, which moves to a random
// cell. The replay must show that game: the moved mine where it went, the same cells open,
// the same flags, and the game's time, while nothing is recorded, saved or shown as a result.
TEST_F(ReplayPlaybackTest, AReplayShowsThePlayedGameCellForCellWithItsMovedMine) {
  Start(MakeRectMap(7, 7, 1));
  ASSERT_FALSE(board->mineList.empty());
  const Vector2 firstMine = board->mineList.front();
  TapCell(static_cast<int>(firstMine.x), static_cast<int>(firstMine.y));
  ASSERT_EQ(At(static_cast<int>(firstMine.x), static_cast<int>(firstMine.y)).State(), ETileState::Open);
  ASSERT_FALSE(At(static_cast<int>(firstMine.x), static_cast<int>(firstMine.y)).IsMine());
  h.Step(5);
  const Vector2 flagged = board->mineList.front();
  RightClickCell(static_cast<int>(flagged.x), static_cast<int>(flagged.y));
  h.Step(3);
  // Open every safe cell: the game is won.
  for (int round = 0; round < 60 && !board->isSuccess; ++round) {
    for (const Tile& tile : board->tileDict) {
      if (tile.IsMine() || tile.State() != ETileState::Lock) continue;
      TapCell(static_cast<int>(tile.Coords().x), static_cast<int>(tile.Coords().y));
      h.Step(2);
      break;
    }
  }
  ASSERT_TRUE(board->isSuccess);
  const std::vector<CellState> played = Board();
  const std::vector<Vector2> playedMines = board->mineList;
  const double playedTime = board->timer;
  const std::optional<std::string> stored = replay->GetReplayData();
  ASSERT_TRUE(stored.has_value()) << "the won game saved no replay";
  ASSERT_TRUE(userData->GetClearNationData("Testland").has_value());
  const int popupsBefore = Popups("SuccessPopup");

  // Watching it, from the result popup's button.
  ReplayScreen* screen = AddReplayScreen();
  ASSERT_EQ(screen->PlayLastGame(), "");
  EXPECT_EQ(board->mineList, playedMines) << "the replay did not place the recorded mines";
  EXPECT_EQ(board->OpenCount(), 0);
  ASSERT_TRUE(h.StepUntil([&] { return screen->playedOut(); }, 2000));
  EXPECT_EQ(Board(), played);
  EXPECT_EQ(board->mineList, playedMines);
  EXPECT_TRUE(board->isSuccess);
  EXPECT_NEAR(board->timer, playedTime, 0.0015);

  EXPECT_TRUE(replay->replayDataList.empty()) << "the replay was recorded";
  EXPECT_EQ(replay->GetReplayData(), stored) << "the stored replay of the game changed";
  EXPECT_EQ(userData->GetClearNationData("Testland")->timeList.size(), 1u) << "the replay's win was kept";
  EXPECT_EQ(Popups("SuccessPopup"), popupsBefore);

  // Taps on the replayed board do nothing.
  const std::vector<CellState> replayed = Board();
  h.Step(5);
  TapCell(0, 0);
  h.Step(3);
  EXPECT_EQ(Board(), replayed);
  EXPECT_EQ(Popups("SuccessPopup"), popupsBefore);
  EXPECT_EQ(Popups("FailPopup"), 0);
}

// The failure popup's replay button: the lost game plays back on the same board and ends on
// the same loss, every mine shown, with the replay's controls up and the board's hidden.
TEST_F(ReplayPlaybackTest, TheFailurePopupsReplayButtonPlaysTheLostGameBack) {
  Start(MineWall());
  TapCell(1, 2);
  h.Step(20);
  TapCell(3, 0);
  ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
  board->OnCancelUndoChance();
  ASSERT_EQ(board->tileMode, ETileMode::GameOver);
  const std::vector<CellState> lost = Board();
  const double lostTime = board->timer;

  ReplayScreen* screen = AddReplayScreen();
  engine::GameObject* replayUI = h.scene().CreateGameObject("ReplayUI");
  screen->replayUI = replayUI;
  engine::GameObject* zoom = h.scene().CreateGameObject("Zoom Button");
  screen->hiddenBoardControls.emplace_back(zoom);
  engine::GameObject* popupObject = h.scene().CreateGameObject("FailPopup", popupParent);
  auto* popup = popupObject->AddComponent<FailPopup>();
  const engine::Ref<engine::GameObject> popupLeft = popupObject;
  popup->OnReplayButtonClicked();
  h.Step();
  EXPECT_FALSE(popupLeft) << "the popup stayed open";
  ASSERT_TRUE(replay->IsReplaying);
  EXPECT_TRUE(replayUI->activeSelf());
  EXPECT_FALSE(zoom->activeSelf());
  EXPECT_FALSE(board->flagButtonObject->activeSelf());
  EXPECT_FALSE(board->optionButtonObject->activeSelf());
  EXPECT_FALSE(board->hintButtonObject->activeSelf());
  EXPECT_EQ(board->tileMode, ETileMode::Normal);

  ASSERT_TRUE(h.StepUntil([&] { return screen->playedOut(); }, 1000));
  EXPECT_EQ(Board(), lost);
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
  EXPECT_NEAR(board->timer, lostTime, 0.0015);

  // The exit goes back to the world map and the replay's screen goes with it.
  board->OnWorldMapButtonClicked();
  h.Step(2);
  EXPECT_FALSE(replay->IsReplaying);
  EXPECT_FALSE(replayUI->activeSelf());
  EXPECT_TRUE(zoom->activeSelf());
  EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1);
}

// A first opening on a mine of the recording (a hand-made or older one: the game saves its
// mines after the move) is protected as in a live game: the mine moves and the cell opens.
// Only a first opening after a hint, whose clock ran before it (so its frame is past 0), was a
// loss in the game: the hint is not recorded, but that frame is.
TEST_F(ReplayPlaybackTest, AFirstOpeningOnARecordedMineMovesItUnlessAHintHadStartedTheClock) {
  struct Case {
    const char* name;
    const char* actions;
    std::uint64_t playTo;
    bool lost;
  };
  const std::vector<Case> cases = {
      {"the first opening at frame 0", "0:0.000:3:5:0;", 1, false},
      {"flags first, then the opening, all at frame 0", "0:0.000:0:0:1;0:0.000:5:5:1;0:0.000:3:5:0;", 1, false},
      {"the first opening after a hint's clock", "45:1.500:3:5:0;", 46, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(MineWall());
    ASSERT_EQ(Replay(std::string(kWallMines) + "\n" + c.actions), "");
    ASSERT_TRUE(PlayTo(c.playTo));
    EXPECT_EQ(board->mineList.size(), 6u) << "the mine count changed";
    if (c.lost) {
      EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
      EXPECT_EQ(At(3, 5).State(), ETileState::GameOverMine);
      EXPECT_TRUE(At(3, 5).IsMine());
      // Played out on the mine: the loss the player took is shown in full.
      ASSERT_TRUE(board->ReplayPlayedOut());
      board->FinishPlayedOutReplay();
      EXPECT_EQ(board->tileMode, ETileMode::GameOver);
      EXPECT_EQ(At(3, 0).State(), ETileState::Mine);
      EXPECT_FALSE(replay->GetReplayData().has_value()) << "the replay's loss saved a replay";
    } else {
      EXPECT_EQ(board->tileMode, ETileMode::Normal);
      EXPECT_EQ(At(3, 5).State(), ETileState::Open);
      EXPECT_FALSE(At(3, 5).IsMine()) << "the mine did not move";
      EXPECT_TRUE(board->firstTouch);
      EXPECT_TRUE(board->IsTimerRunning());
    }
  }
}

TEST_F(ReplayPlaybackTest, AnUndoEntryTakesBackTheMineAsTheGameDid) {
  Start(MineWall());
  // Open the left, hit a mine of the wall, undo on the next frame, flag it later.
  ASSERT_EQ(Replay(std::string(kWallMines) + "\n0:0.000:1:2:0;40:1.300:3:0:0;41:1.301:3:0:2;60:2.000:3:0:1;"), "");
  ASSERT_TRUE(PlayTo(41));
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
  EXPECT_EQ(At(3, 0).State(), ETileState::GameOverMine);
  const std::uint64_t boardFrame = board->frameNo;
  board->UpdateForReplay();
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  EXPECT_EQ(At(3, 0).State(), ETileState::Lock);
  EXPECT_EQ(At(1, 2).State(), ETileState::Open);
  EXPECT_EQ(board->frameNo, boardFrame) << "the undo moved the board's frame counter";
  EXPECT_NEAR(board->timer, 1.301, 1e-6);
  EXPECT_EQ(TileManager::FormatClock(board->timer), "00:01:301");
  ASSERT_TRUE(PlayTo(61));
  EXPECT_EQ(At(3, 0).State(), ETileState::Flag);
  EXPECT_TRUE(replay->replayDataList.empty());
}

TEST_F(ReplayPlaybackTest, ARecordingThatDoesNotReadOrFitIsRefusedAndTheBoardStays) {
  Start(MakeMap({"moo", "ooo", "oxo"}));
  TapCell(2, 2);
  const std::vector<CellState> before = Board();
  const ETileMode mode = board->tileMode;
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"no line feed", "0:2;", "line feed"},
      {"a mine that does not read", "0:x;\n", "does not read"},
      {"an action that does not read", "0:2;\n0:0.000:1:1;", "does not read"},
      {"an unknown action", "0:2;\n0:0.000:1:1:9;", "does not read"},
      {"a mine off the grid", "0:2;3:3;\n", "3:3"},
      {"a mine on a hole of the map", "1:0;\n", "1:0"},
      {"a mine listed twice", "0:2;0:2;\n", "twice"},
      {"an action off the board", "0:2;\n0:0.000:-1:0:0;", "-1:0"},
      {"an undo off the board", "0:2;\n5:0.100:2:7:2;", "2:7"},
      // Playback steps a recorded frame a frame: a frame no clock of its seconds could reach
      // would keep it waiting for ever.
      {"a frame far beyond its clock", "0:2;\n0:0.000:1:1:1;100000000:5.000:1:1:0;", "100000000"},
      {"the last frame there is", "0:2;\n18446744073709551615:1.000:1:1:0;", "beyond"},
      {"a clock before the start", "0:2;\n0:-1.000:1:1:0;", "beyond"},
  };
  engine::Log::Capture log;
  int notices = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = Replay(c.text);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_FALSE(replay->IsReplaying);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(board->tileMode, mode);
    EXPECT_EQ(Popups("BoardNoticePopup"), ++notices) << "no notice for the refusal";
  }
  EXPECT_TRUE(log.Contains("cannot be played"));
}

// The board's flags before its first opening all carry frame 0, with the opening: every one
// of them round-trips through the stored text, in the order played.
TEST_F(ReplayPlaybackTest, ARecordedGameRoundTripsThroughItsStoredText) {
  Start(CornerMines());
  RightClickCell(3, 3);
  RightClickCell(4, 4);
  TapCell(2, 2);
  h.Step(10);
  TapCell(0, 5);
  h.Step(2);
  ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
  board->OnCancelUndoChance();
  ASSERT_EQ(board->tileMode, ETileMode::GameOver);

  const std::optional<std::string> stored = replay->GetReplayData();
  ASSERT_TRUE(stored.has_value()) << "the lost game saved no replay";
  EXPECT_EQ(*stored, replay->ToReplayText());
  ASSERT_EQ(replay->replayDataList.size(), 4u);
  ASSERT_TRUE(replay->LoadFromData(NationReplayData{"Testland", *stored, "", ""}));
  ASSERT_EQ(replay->loadedReplayDataDic.size(), 4u);
  EXPECT_EQ(replay->loadedReplayDataDic.count(0), 3u) << "two flags and the opening share frame 0";
  auto loaded = replay->loadedReplayDataDic.begin();
  for (const ReplayData& recorded : replay->replayDataList) {
    EXPECT_EQ(loaded->second.ToString(), recorded.ToString());
    ++loaded;
  }
  std::vector<Vector2> mines = replay->loadedReplayMineList;
  EXPECT_EQ(mines, board->mineList);

  // Played back, the recording ends on the game's own board: both flags of frame 0 are set
  // again before its opening, and the loss shows them as the wrong flags they were.
  const std::vector<CellState> lost = Board();
  ASSERT_EQ(Replay(*stored), "");
  ASSERT_TRUE(h.StepUntil([&] {
    board->UpdateForReplay();
    return board->ReplayPlayedOut();
  }, 1000));
  board->FinishPlayedOutReplay();
  EXPECT_EQ(Board(), lost);
  EXPECT_EQ(At(3, 3).State(), ETileState::NotMine);
  EXPECT_EQ(At(4, 4).State(), ETileState::NotMine);
}

// A replay the game stored before every action of a frame was kept (its clock rounded, its
// first opening at a frame-0 clock of one step) still loads and plays to its end.
TEST_F(ReplayPlaybackTest, AReplayStoredInTheOlderFormStillPlays) {
  Start(MineWall());
  ASSERT_EQ(Replay(std::string(kWallMines) + "\n0:0.033:4:4:1;0:0.033:1:2:0;31:1.034:5:5:1;62:2.068:4:4:1;"), "");
  ASSERT_EQ(replay->loadedReplayDataDic.size(), 4u);
  ASSERT_TRUE(PlayTo(63, 400));
  EXPECT_EQ(At(1, 2).State(), ETileState::Open);
  EXPECT_EQ(At(5, 5).State(), ETileState::Flag);
  EXPECT_EQ(At(4, 4).State(), ETileState::Question) << "an action of frame 0 was dropped";
  EXPECT_NEAR(board->timer, 2.068, 1.5 / 30) << "the recorded clock, and the frame it ran on after it";
  EXPECT_TRUE(board->ReplayPlayedOut());
}

}  // namespace
}  // namespace quillmap::testing
