// The player's clock (what stops it, what never moves it backwards) and what the board tells
// the player: the cue while it waits for a tap, the mine counter, the flag and hint buttons,
// where a tap lands while the board shakes, and the success popup's best time.

#include <functional>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "board/board_popup_templates.h"
#include "board/success_popup.h"
#include "board/tap_to_continue_cue.h"
#include "worldmap/clear_nation_data.h"
#include "engine/time.h"
#include "services/offline_ad_overlay.h"
#include "ui/ui_label.h"

namespace quillmap::testing {
namespace {

using State = ETileState;

class PlayerClockTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ads->interstialAdShowCount = 0;
  }

  // A 3 x 3 board with mines in two corners, its first opening done and the clock running.
  void StartPlayed() {
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
    ASSERT_TRUE(board->IsTimerRunning());
    h.StepSeconds(0.5);
  }

  OfflineAdOverlay* Overlay() { return h.scene().FindObjectOfType<OfflineAdOverlay>(); }

  // Waits for the zone to load, then for the overlay the request put up.
  OfflineAdOverlay* WaitForOverlay() {
    EXPECT_TRUE(h.StepUntil([&] { return Overlay() != nullptr; }, 600)) << "no ad came up";
    return Overlay();
  }

  void WaitForZone(const std::string& zone) {
    ASSERT_TRUE(h.StepUntil([&] { return ads->IsReady(zone); }, 600)) << zone << " never loaded";
  }

  // The clock and the frame counter as the covering begins.
  void MarkCoverStart() {
    clockAtCover = board->timer;
    framesAtCover = board->frameNo;
  }

  AdsManager* ads = nullptr;
  double clockAtCover = 0;
  std::uint64_t framesAtCover = 0;
};

// Whatever covers the board, the clock and the frame counter stand still behind it and go on
// from where they stopped once it is gone; a best time never holds ad time.
TEST_F(PlayerClockTest, NothingThatCoversTheBoardAddsToThePlayersTime) {
  struct Case {
    const char* name;
    // Covers the board; returns the overlay that covers it, or nullptr for the pause menu.
    std::function<OfflineAdOverlay*()> cover;
    // Once covered: the time the clock must keep (the undo adds its thousandth).
    double addedByCover;
    ETileMode modeWhileCovered;
  };
  const std::vector<Case> cases = {
      {"the undo video",
       [&]() -> OfflineAdOverlay* {
         WaitForZone("RewardVideo");
         TapCell(0, 2);  // a mine
         EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
         MarkCoverStart();
         board->OnShowAdButtonClicked();
         OfflineAdOverlay* overlay = WaitForOverlay();
         // The reward pays out the undo long before the player closes the video.
         EXPECT_TRUE(h.StepUntil([&] { return board->tileMode == ETileMode::Normal; }, 400));
         return overlay;
       },
       TileManager::UNDO_TIME_STEP, ETileMode::Normal},
      {"the hint video",
       [&]() -> OfflineAdOverlay* {
         WaitForZone("HintVideo");
         MarkCoverStart();
         board->OnHintAdButtonClicked();
         OfflineAdOverlay* overlay = WaitForOverlay();
         EXPECT_TRUE(h.StepUntil([&] { return board->tileMode == ETileMode::HintMode; }, 400));
         return overlay;
       },
       0, ETileMode::HintMode},
      {"the retry interstitial",
       [&]() -> OfflineAdOverlay* {
         WaitForZone("RetryVideo");
         MarkCoverStart();
         ads->ShowAds("RetryVideo");
         return WaitForOverlay();
       },
       0, ETileMode::Normal},
      {"the pause menu",
       [&]() -> OfflineAdOverlay* {
         MarkCoverStart();
         board->OnOptionButtonClicked();
         return nullptr;
       },
       0, ETileMode::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlayed();
    OfflineAdOverlay* overlay = c.cover();
    const double before = clockAtCover;
    const std::uint64_t framesBefore = framesAtCover;
    ASSERT_EQ(board->tileMode, c.modeWhileCovered);
    const double covered = board->timer;
    EXPECT_NEAR(covered, before + c.addedByCover, 1e-9) << "time ran while the ad came up";

    h.StepSeconds(6);  // watched to its end, and the player takes a while to close it
    EXPECT_DOUBLE_EQ(board->timer, covered) << "the clock ran behind the cover";
    EXPECT_EQ(board->frameNo, framesBefore + (c.addedByCover > 0 ? 1 : 0)) << "the frame counter ran";
    if (overlay != nullptr) {
      ASSERT_TRUE(overlay->canClose());
      overlay->Close();
    } else {
      board->OnResumeGame();
    }
    h.StepSeconds(1);
    EXPECT_NEAR(board->timer, covered + 1, 0.05) << "the clock did not go on after the cover";
    EXPECT_GT(board->frameNo, framesBefore + 20);
    board->OnHintExitButtonClicked();
    ExpectReplayEndsOnThisBoard();
  }
}

// The clock starts with the first opening: flags set before it leave it at zero, and the label
// never shows a time it later takes back.
TEST_F(PlayerClockTest, FlagsBeforeTheFirstOpeningDoNotStartTheClock) {
  Start(MakeMap({"moo", "ooo", "oom"}));
  RightClickCell(0, 2);
  board->OnFlagButtonClicked();
  TapCell(2, 0);
  board->OnFlagButtonClicked();
  h.StepSeconds(1);
  EXPECT_FALSE(board->IsTimerRunning());
  EXPECT_EQ(board->timer, 0);
  EXPECT_EQ(board->timerLabel->text(), "00:00:000");
  EXPECT_EQ(board->frameNo, 0u);

  std::vector<std::string> shown;
  TapCell(1, 0);
  for (int frame = 0; frame < 40; ++frame) {
    shown.push_back(board->timerLabel->text());
    h.Step();
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the clock label went backwards";
  EXPECT_LT(board->timer, 1.5 + 1e-6) << "the flags' second was counted";
  EXPECT_GT(board->timer, 1.2);
  // Every flag before the opening was recorded at frame 0 and the clock's zero.
  ASSERT_EQ(replay->replayDataList.size(), 3u);
  for (const ReplayData& action : replay->replayDataList) {
    EXPECT_EQ(action._frameNo, 0u);
    EXPECT_EQ(action._timestamp, 0);
  }
  ExpectReplayEndsOnThisBoard();
}

class BoardCueTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    RegisterBoardPopupTemplates(h.scene());  // the real popups and cue
  }

  void StartPlayed() {
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
  }

  void HitMine() {
    TapCell(0, 2);
    ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
    h.StepSeconds(0.7);
  }

  TapToContinueCue* Cue() {
    engine::GameObject* object = board->TapToContinueCueObject();
    return object != nullptr ? object->GetComponent<TapToContinueCue>() : nullptr;
  }

  void ClosePopups() {
    const std::vector<engine::GameObject*> children = popupParent->children();
    for (engine::GameObject* child : children) {
      if (child != board->TapToContinueCueObject()) h.scene().Destroy(child);
    }
    h.Step(2);
  }
};

// The board frozen on a mine, and the board given up, say that a tap goes on; the cue breathes
// while shown, is gone (with its breathing) while a popup is up or the game goes on, and the tap
// still makes the offer or opens the failure popup.
TEST_F(BoardCueTest, TapToContinueShowsWhileTheBoardWaitsForATap) {
  StartPlayed();
  h.Step();
  EXPECT_EQ(board->TapToContinueCueObject(), nullptr) << "a cue over a board in play";

  HitMine();
  TapToContinueCue* cue = Cue();
  ASSERT_NE(cue, nullptr) << "no cue on the board frozen on a mine";
  ASSERT_TRUE(cue->label);
  EXPECT_EQ(cue->label->localizationKey(), TapToContinueCue::kTextKey);
  EXPECT_TRUE(cue->IsBreathing());
  EXPECT_EQ(cue->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);
  const float alphaBefore = cue->label->alpha();
  h.StepSeconds(0.4);
  EXPECT_NE(cue->label->alpha(), alphaBefore) << "the cue does not move";

  // The tap still makes the offer; the cue goes while the popup is up.
  const engine::Ref<engine::GameObject> shown = cue->gameObject();
  TapCell(1, 1);
  h.Step();
  EXPECT_EQ(Popups("UndoChancePopup"), 1);
  EXPECT_EQ(board->TapToContinueCueObject(), nullptr);
  h.Step();
  EXPECT_FALSE(shown) << "the hidden cue's object (and its routine) lives on";

  // Given up: the whole board shows, and the cue says a tap goes on at once.
  ClosePopups();
  board->OnCancelUndoChance();
  h.Step();
  ASSERT_EQ(board->tileMode, ETileMode::GameOver);
  ASSERT_NE(Cue(), nullptr) << "no cue on the given-up board";
  TapCell(1, 1);
  h.Step();
  EXPECT_EQ(Popups("FailPopup"), 1);
  EXPECT_EQ(board->TapToContinueCueObject(), nullptr);

  // A won board opens its popup at once and needs no cue; a restart takes the cue away.
  ClosePopups();
  ASSERT_NE(Cue(), nullptr);
  board->OnRestartButtonClicked();
  h.Step();
  EXPECT_EQ(board->TapToContinueCueObject(), nullptr);
}

TEST_F(BoardCueTest, TheMineCounterFollowsWinsLossesAndUndos) {
  Start(MakeMap({"moo", "ooo", "oom"}));
  ui::UILabel* counter = board->mineCountLabel.get();
  EXPECT_EQ(counter->text(), "2");
  RightClickCell(1, 2);  // a wrong flag
  EXPECT_EQ(counter->text(), "1");
  TapCell(1, 0);
  HitMine();
  // The wrong flag became a wrong-flag mark: it no longer counts as a flag.
  EXPECT_EQ(At(1, 2).State(), State::NotMine);
  EXPECT_EQ(counter->text(), "2");
  board->OnExcuteDirectUndo();
  EXPECT_EQ(At(1, 2).State(), State::Flag);
  EXPECT_EQ(counter->text(), "1");

  // Won: every mine is flagged, none remain.
  RightClickCell(1, 2);
  RightClickCell(1, 2);  // flag, question, closed
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {2, 0}}) {
    if (At(x, y).State() != State::Open) TapCell(x, y);
  }
  ASSERT_TRUE(board->isSuccess);
  EXPECT_EQ(counter->text(), "0") << "the counter kept its count after the win";
  ExpectReplayEndsOnThisBoard();
}

// Leaving a hint that was taken from flag mode leaves the board in Normal, and the flag button
// says so. The hint button gives nothing while the undo offer waits or after the game ended.
TEST_F(BoardCueTest, TheFlagAndHintButtonsTellTheTruth) {
  StartPlayed();
  board->OnFlagButtonClicked();
  ASSERT_EQ(flagSprite->spriteName(), TileManager::SPRITE_FLAG_ON);
  board->OnHintUI();
  ASSERT_EQ(board->tileMode, ETileMode::HintMode);
  board->OnHintExitButtonClicked();
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  EXPECT_EQ(flagSprite->spriteName(), TileManager::SPRITE_FLAG_OFF);

  struct Case {
    const char* name;
    std::function<void()> reach;
  };
  const std::vector<Case> cases = {
      {"the undo offer waits", [&] { HitMine(); }},
      {"the game was given up", [&] { HitMine(); board->OnCancelUndoChance(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlayed();
    c.reach();
    ClosePopups();
    const ETileMode mode = board->tileMode;
    board->OnHintButtonClicked();
    board->OnHintAdButtonClicked();
    h.Step(2);
    EXPECT_EQ(Popups("HintChancePopup"), 0) << "the hint video was offered";
    // A hint paid out anyway (a video watched before) is not taken, nor its button.
    board->OnHintUI();
    EXPECT_EQ(board->tileMode, mode);
    EXPECT_TRUE(board->hintButtonObject->activeSelf());
  }
}

// The quiet shake after a big opening moves the picture of the board, not its cells: a tap
// aimed at a cell lands on it even while the shake has the board moved under the finger.
TEST_F(BoardCueTest, ATapDuringTheShakeLandsOnTheCellAtRest) {
  // A wall of mines in column 7: an opening on the left opens 70 cells (a quiet shake), and
  // the right stays closed.
  Start(MakeMap(std::vector<std::string>(10, "ooooooomoo")));
  const engine::Vector2 aimed = PixelOf(8, 4);
  const engine::Vector3 rest = panel->transform()->localPosition();
  TapCell(0, 0);
  ASSERT_GT(board->openCoordsCount, TileManager::QUIET_SHAKE_OPEN_COUNT);
  ASSERT_EQ(board->tileMode, ETileMode::Normal);
  h.Step(2);
  h.Press(aimed.x, aimed.y);
  // The shake's strongest pulse: the board 50 units right, so the finger is over the mine.
  panel->transform()->SetLocalPosition(rest + engine::Vector3{TileManager::SHAKE_STRENGTH, 0, 0});
  ASSERT_EQ(board->ConvertPointToCoords(camera->ScreenToWorldPoint({aimed.x, aimed.y, 100}).xy()), C(7, 4))
      << "the fixture does not put the mine under the finger";
  h.Release(aimed.x, aimed.y);
  EXPECT_EQ(board->tileMode, ETileMode::Normal) << "the tap landed on the shaken-in mine";
  EXPECT_EQ(At(8, 4).State(), State::Open);
  EXPECT_EQ(At(7, 4).State(), State::Lock);
  // The shake ends where the board rests.
  h.StepSeconds(0.7);
  EXPECT_EQ(panel->transform()->localPosition(), rest);
  ExpectReplayEndsOnThisBoard();
}

TEST_F(BoardCueTest, TheSuccessPopupSaysNewBestOnlyForABestTime) {
  struct Case {
    const char* nation;
    std::vector<double> stored;  // the record's times before the win
    double time;
    bool newBest;
  };
  const std::vector<Case> cases = {
      {"FirstClear", {}, 12.5, true},
      {"FasterThanTheRecord", {20.0}, 12.5, true},
      {"SlowerThanTheRecord", {10.0, 30.0}, 12.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nation);
    if (!c.stored.empty()) {
      ClearNationData record;
      record.timeList = c.stored;
      userData->SetClearNationData(c.nation, record.ToDataString());
    }
    Start(MakeMap({"moo", "ooo", "oom"}), c.nation);
    board->timer = c.time;
    board->ShowSuccessPopup();
    engine::GameObject* popupObject = nullptr;
    for (engine::GameObject* child : popupParent->children()) {
      if (child->name() == "SuccessPopup" && !child->isPendingDestroy()) popupObject = child;
    }
    ASSERT_NE(popupObject, nullptr);
    auto* popup = popupObject->GetComponent<SuccessPopup>();
    ASSERT_TRUE(popup->labelNewBest);
    EXPECT_EQ(popup->isNewBest, c.newBest);
    EXPECT_EQ(popup->labelNewBest->gameObject()->activeInHierarchy(), c.newBest);
    EXPECT_EQ(popup->labelNewBest->localizationKey(), "ui_new_best");
    h.scene().Destroy(popupObject);
    h.Step();
  }
}

}  // namespace
}  // namespace quillmap::testing
