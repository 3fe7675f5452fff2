// Pointer, touch and camera on the board: the zoom limit for taps, the drag threshold, the
// long press, right click, pinch, wheel and zoom buttons, the scroll clamp and the shake.

#include "board_fixture.h"

namespace quillmap::testing {
namespace {

using State = ETileState;

// Feeds pixel-level mouse, wheel and touch input to a board and checks the cell states, the camera
// size and the panel position that result. StartTall gives a board tall enough to zoom past the
// tap limit, and SetSize then picks the zoom a test needs. Most tests use size 1.0, where a cell
// is 70 pixels wide, so pixel offsets can be compared with the cell borders. Some tests also check
// the recorded replay actions.
class BoardInputTest : public BoardFixture {
 protected:
  // 10 columns x 20 rows fit at size 2.4, so the camera may stand above the tap limit. A mine
  // on every cell with both coordinates even gives every other cell a number, so a tap opens
  // just the tapped cell.
  void StartTall() {
    std::vector<std::string> rows;
    // MakeMap takes the top row first, so y runs downwards from 19. Row 19 has no mines; row 18
    // has them at x = 0, 2, 4, 6 and 8.
    for (int y = 19; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < 10; ++x) row += (x % 2 == 0 && y % 2 == 0) ? 'm' : 'o';
      rows.push_back(row);
    }
    Start(MakeMap(rows));
  }

  void SetSize(float size) {
    camera->orthographicSize = size;
    // A zero move scrolls nothing by itself but applies the scroll limits again, which depend on
    // the camera size.
    board->MoveAndUpdateScrollBoundary(engine::Vector3::zero);
  }
};

// The limit is inclusive: 2.0 still opens a cell, while at 2.01 the tap leaves the cell closed and
// zooms in to 1.0 instead.
TEST_F(BoardInputTest, TapsOpenCellsOnlyWhenZoomedInFarEnough) {
  StartTall();
  // Agrees with the figures in the scroll test below: 20 x 70 + 400 = 1800 high in a view of 750
  // gives 2.4.
  ASSERT_NEAR(board->GetFitCameraSize(), 2.4f, 1e-5);
  EXPECT_EQ(camera->orthographicSize, board->GetFitCameraSize());
  SetSize(2.0f);
  TapCell(5, 18);
  EXPECT_EQ(At(5, 18).State(), State::Open);

  SetSize(2.01f);
  TapCell(7, 10);
  EXPECT_EQ(At(7, 10).State(), State::Lock);
  EXPECT_TRUE(board->IsRoutineRunning("ZoomInRoutine"));
  h.StepSeconds(0.7);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);  // no camera effect: set at once
  EXPECT_FALSE(board->IsRoutineRunning("ZoomInRoutine"));
}

// Exactly 20 pixels is still a tap, 21 is a drag. Both moves start at the cell's centre and stay
// within its 35 pixel half height, so the distance alone decides and not a change of cell.
TEST_F(BoardInputTest, APressThatMovesMoreThanTwentyPixelsScrollsInsteadOfTapping) {
  struct Case { float moved; bool taps; };
  for (const Case c : {Case{20, true}, Case{21, false}}) {
    StartTall();
    SetSize(1.0f);
    const engine::Vector2 at = PixelOf(4, 15);
    const engine::Vector3 panelBefore = panel->transform()->localPosition();
    h.Press(at.x, at.y);
    h.Move(at.x, at.y + c.moved);
    h.Release(at.x, at.y + c.moved);
    EXPECT_EQ(board->dStatus, TileManager::EDragStatus::TouchEnded);
    const bool opened = At(4, 15).State() == State::Open;
    EXPECT_EQ(opened, c.taps) << c.moved;
    EXPECT_EQ(panel->transform()->localPosition() != panelBefore, !c.taps) << c.moved;
  }
}

// The flag comes while the button is still down, between 0.2 and 0.3 seconds. The release must
// then do nothing, or it would act on the cell a second time.
TEST_F(BoardInputTest, HoldingACellFlagsItAndTheReleaseIsNoTap) {
  StartTall();
  SetSize(1.0f);
  const engine::Vector2 at = PixelOf(3, 12);
  h.Press(at.x, at.y);
  h.StepSeconds(0.2);
  EXPECT_EQ(At(3, 12).State(), State::Lock);
  EXPECT_TRUE(longClickBar->gameObject()->activeSelf());
  h.StepSeconds(0.1);
  EXPECT_EQ(At(3, 12).State(), State::Flag);
  h.Release(at.x, at.y);
  EXPECT_EQ(At(3, 12).State(), State::Flag);
  EXPECT_FALSE(longClickBar->gameObject()->activeSelf());
  ASSERT_FALSE(replay->replayDataList.empty());
  EXPECT_EQ(replay->replayDataList.back()._action, ReplayDataActionType::RClick);

  // Held on an open cell: nothing.
  TapCell(3, 16);
  ASSERT_EQ(At(3, 16).State(), State::Open);
  const engine::Vector2 open = PixelOf(3, 16);
  // Held for 0.5 seconds, well past the time that flagged the closed cell above.
  h.LongPress(open.x, open.y, 0.5);
  EXPECT_EQ(At(3, 16).State(), State::Open);
  ExpectReplayEndsOnThisBoard();
}

TEST_F(BoardInputTest, MovingOntoAnotherCellCancelsTheHoldAndTheReleaseTapsWhereItIs) {
  StartTall();
  SetSize(1.0f);
  const engine::Vector2 at = PixelOf(5, 13);
  // Near the right edge of the cell: 15 pixels further is the next cell, yet no drag.
  const float x = at.x + 28;
  h.Press(x, at.y);
  h.Move(x + 15, at.y);
  // Longer than a hold needs, so a hold that had survived the move, or begun again on the new
  // cell, would show as a flag.
  h.StepSeconds(0.4);
  EXPECT_EQ(At(5, 13).State(), State::Lock);
  EXPECT_EQ(At(6, 13).State(), State::Lock);
  h.Release(x + 15, at.y);
  EXPECT_EQ(At(6, 13).State(), State::Open);
  EXPECT_EQ(At(5, 13).State(), State::Lock);
}

TEST_F(BoardInputTest, RightClickCyclesTheMarks) {
  StartTall();
  SetSize(1.0f);
  RightClickCell(2, 17);
  EXPECT_EQ(At(2, 17).State(), State::Flag);
  RightClickCell(2, 17);
  EXPECT_EQ(At(2, 17).State(), State::Question);
  RightClickCell(2, 17);
  EXPECT_EQ(At(2, 17).State(), State::Lock);
  EXPECT_EQ(replay->replayDataList.back()._action, ReplayDataActionType::RClick);
  // Three marks before the first opening, all of frame 0: the replay plays every one.
  RightClickCell(2, 17);
  TapCell(3, 16);
  ExpectReplayEndsOnThisBoard();
}

// Repeats tap, hold and drag with useTouch on, through the same helpers as the mouse tests. The
// drag of 120 pixels must scroll the panel and leave its starting cell closed.
TEST_F(BoardInputTest, FingersTapHoldAndDragLikeTheMouse) {
  StartTall();
  SetSize(1.0f);
  h.useTouch = true;
  TapCell(5, 16);
  EXPECT_EQ(At(5, 16).State(), State::Open);
  const engine::Vector2 hold = PixelOf(3, 14);
  h.LongPress(hold.x, hold.y, 0.4);
  EXPECT_EQ(At(3, 14).State(), State::Flag);
  const engine::Vector3 before = panel->transform()->localPosition();
  const engine::Vector2 from = PixelOf(7, 12);
  h.Drag(from, {from.x, from.y - 120});
  EXPECT_NE(panel->transform()->localPosition(), before);
  EXPECT_EQ(At(7, 12).State(), State::Lock);
}

TEST_F(BoardInputTest, NoLongPressStartsAfterTheLoss) {
  StartTall();
  SetSize(1.0f);
  TapCell(5, 5);
  // Called directly on a mine and without waiting for the shake, so the press below falls right
  // after the loss.
  board->GameOver(C(0, 18));
  ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
  const engine::Vector2 at = PixelOf(3, 12);
  const int touchEffects = ActiveChildren(uiEffectPanel, "TouchEffect");
  h.Press(at.x, at.y);
  EXPECT_FALSE(board->IsRoutineRunning("LongClickRoutine"));
  EXPECT_EQ(ActiveChildren(uiEffectPanel, "TouchEffect"), touchEffects + 1);
  // Long enough to flag a cell in normal play, and for the shake to end, so that the release
  // counts as a tap and opens the undo offer.
  h.StepSeconds(0.5);
  h.Release(at.x, at.y);
  EXPECT_EQ(At(3, 12).State(), State::Lock);
  EXPECT_EQ(Popups("UndoChancePopup"), 1);
}

// A button step is 0.375 and the result is clamped: 1.0 to 0.625, then 0.25 is raised to 0.5, then
// up to 0.875. Ten more steps would reach 4.625 and stop at the fit size 2.4.
TEST_F(BoardInputTest, ZoomStaysBetweenHalfAndTheFitSize) {
  StartTall();
  const float fit = board->GetFitCameraSize();
  SetSize(1.0f);
  board->OnMagnifyButtonClicked();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.625f);
  board->OnMagnifyButtonClicked();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f);
  board->OnReduceButtonClicked();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.875f);
  for (int i = 0; i < 10; ++i) board->OnReduceButtonClicked();
  EXPECT_FLOAT_EQ(camera->orthographicSize, fit);

  // The wheel steps like the buttons: away from the player zooms in.
  h.Wheel(640, 400, 1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, fit - 0.375f);
  h.Wheel(640, 400, -1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, fit);

  h.useTouch = true;
  // A spread of 600 pixels is worth 600 x 0.0075 = 4.5, far more than the range from 2.4 down to
  // 0.5, so the lower limit holds. The pinch back is just as oversized and ends at the fit size.
  h.Pinch({640, 400}, 100, 700);  // spreading zooms in
  h.Step();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f);
  EXPECT_EQ(board->dStatus, TileManager::EDragStatus::Stopped);
  h.Pinch({640, 400}, 700, 50);
  EXPECT_FLOAT_EQ(camera->orthographicSize, fit);
}

TEST_F(BoardInputTest, APinchMovesTheSizeByTheChangeOfDistance) {
  StartTall();
  SetSize(1.5f);
  h.useTouch = true;
  h.Pinch({640, 400}, 300, 400, 10);
  // 100 pixels further apart take off 0.75, which gives 0.75. The start at 1.5 keeps that clear of
  // both limits, so no clamp hides a wrong factor.
  EXPECT_NEAR(camera->orthographicSize, 1.5f - 100 * 0.0075f, 1e-3);
}

// With margins the content is 810 x 540, smaller than the view at both sizes, so the requested
// move is dropped. The centre lies 25 below the middle, half of the 50 taken by the top bar, and
// scales with the camera size.
TEST_F(BoardInputTest, ASmallBoardStaysCentredBelowTheTopBar) {
  Start(MakeMap({"ooo", "ooo"}));
  for (float size : {1.0f, 0.9f}) {
    camera->orthographicSize = size;
    board->MoveAndUpdateScrollBoundary(engine::Vector3{300, 200, 0});
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, -25.0f * size);
  }
}

TEST_F(BoardInputTest, ALargeBoardScrollsUntilItsEdgeMeetsTheView) {
  Start(MakeRectMap(40, 30));
  camera->orthographicSize = 1.0f;
  // Content 40 x 70 + 600 = 3400 wide in a view 1280 wide: x in [-1060, 1060].
  board->MoveAndUpdateScrollBoundary(engine::Vector3{5000, 0, 0});
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, 1060.0f);
  board->MoveAndUpdateScrollBoundary(engine::Vector3{-10000, 0, 0});
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, -1060.0f);
  // Moves are relative to the clamped position, not to the one asked for: -1060 + 1000 = -60.
  board->MoveAndUpdateScrollBoundary(engine::Vector3{1000, 0, 0});
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, -60.0f);
  // Height 30 x 70 + 400 = 2500 in 800 - 50: y in [-400 + 1250, 350 - 1250].
  board->MoveAndUpdateScrollBoundary(engine::Vector3{0, 9000, 0});
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, 850.0f);
  board->MoveAndUpdateScrollBoundary(engine::Vector3{0, -9000, 0});
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, -900.0f);
}

TEST_F(BoardInputTest, TheLossShakeVibratesOnlyWithTheOptionOn) {
  struct Case { bool vibrate; int pulses; };
  for (const Case c : {Case{true, 5}, Case{false, 0}}) {
    OptionManager::Instance().SetVibrate(c.vibrate);
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
    // Taken after the first opening and before the loss, as the panel must return to exactly this
    // position.
    const engine::Vector3 origin = panel->transform()->localPosition();
    const int before = h.engine().device().vibrateCount();
    TapCell(0, 2);
    bool moved = false;
    // Looks at 15 frames, since in a single frame the shake might happen to leave the panel at its
    // origin.
    for (int frame = 0; frame < 15; ++frame) {
      h.Step();
      moved = moved || panel->transform()->localPosition() != origin;
    }
    EXPECT_TRUE(moved);
    h.StepSeconds(0.5);
    EXPECT_EQ(h.engine().device().vibrateCount() - before, c.pulses);
    EXPECT_EQ(panel->transform()->localPosition(), origin);
  }
  // The option manager is shared, so the setting would otherwise carry over into later tests.
  OptionManager::Instance().SetVibrate(true);
}

TEST_F(BoardInputTest, PointAndCellConversionsAgree) {
  Start(MakeRectMap(7, 5));
  // The board is centred on its origin: column 0 of 7 lies 3 x 70 = 210 to the left, and row 0 of
  // 5 lies 2 x 70 = 140 down.
  EXPECT_EQ(board->ConvertCoordsToPoint(C(0, 0)), (engine::Vector3{-210, -140, 0}));
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 5; ++y) {
      // ConvertCoordsToPoint gives a point local to the mesh while ConvertPointToCoords expects a
      // world point, so the mesh transform has to come between them.
      const engine::Vector3 world = mesh->transform()->TransformPoint(board->ConvertCoordsToPoint(C(x, y)));
      EXPECT_EQ(board->ConvertPointToCoords(world.xy()), C(x, y));
    }
  }
  // Less than a cell left of the board still reads as column 0.
  const engine::Vector3 left = mesh->transform()->TransformPoint({-245 - 30, -140, 0});
  EXPECT_EQ(board->ConvertPointToCoords(left.xy()).x, 0.0f);
}

}  // namespace
}  // namespace quillmap::testing
