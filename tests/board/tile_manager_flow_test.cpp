// The board's game flow: what a tap does in each mode, the undo offers and their limit, the
// rewarded-video messages, the restart counter and its retry video, hints, sharing, the frame
// counter, and a nation whose map cannot be played.

#include "board_fixture.h"
#include "services/e_ads_ready_state.h"
#include "services/e_ads_result.h"
#include "services/offline_ad_overlay.h"
#include "shell/message.h"
#include "shell/notification.h"
#include "ui/localization.h"

namespace quillmap::testing {
namespace {

using State = ETileState;

// Drives a board through loss, undo, hint, share, pause and world-map flow, and checks the mode,
// the counters and the open popups after each step. Tests usually begin with StartPlayed, and
// those about a loss follow it with HitMine, which needs the mine at (0, 2) closed and the mode
// Normal. Ad results are mostly handed straight to the board's handler through Watched, so their
// effect can be checked without stepping a frame. Popups stay open unless a test destroys or hides
// them, so popup counts add up within a test.
class BoardFlowTest : public BoardFixture {
 protected:
  // A 3 x 3 board with mines in two corners; (1, 0) is opened so that the first-opening
  // protection is over.
  void StartPlayed() {
    // The first string is the top row, so the mines lie at (0, 2) and (2, 0). Cell (1, 0) touches
    // the mine at (2, 0) and shows a number, so opening it opens no neighbour and the rest of the
    // board stays closed.
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
    ASSERT_TRUE(board->firstTouch);
  }

  // The loss shakes the board for half a second; later taps wait for it to settle.
  void HitMine() {
    TapCell(0, 2);
    ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
    h.StepSeconds(0.7);
  }

  static std::shared_ptr<Notification> Message(const std::string& name, UserInfo info) {
    std::shared_ptr<Notification> message = Notification::Instantiate(name);
    message->userInfo = std::move(info);
    return message;
  }

  // Calls the handler directly and so bypasses the bus; TheWatchFinishedMessageComesOverTheBus
  // covers the subscription itself.
  void Watched(EAdsResult result, const std::string& zone) {
    board->On_AdsManager_Ads_WatchFinished(
        *Message(Message::AdsManager_Ads_WatchFinished, {{"result", result}, {"zoneId", zone}}));
  }
};

// Each case gets a fresh board with the mode forced by hand, then one tap on (1, 2), a closed cell
// without a mine. A tap there can therefore never cause a loss that would change the mode under
// test.
TEST_F(BoardFlowTest, WhatATapDoesInEachMode) {
  struct Case {
    ETileMode mode;
    bool success;
    const char* popup;  // the popup a tap opens, or ""
    State cellAfter;    // the tapped closed cell afterwards
  };
  // GameOver appears twice because isSuccess picks the popup: false gives FailPopup, true gives
  // SuccessPopup.
  const std::vector<Case> cases = {
      {ETileMode::Normal, false, "", State::Open},
      {ETileMode::Flag, false, "", State::Flag},
      {ETileMode::UndoChance, false, "UndoChancePopup", State::Lock},
      {ETileMode::GameOver, false, "FailPopup", State::Lock},
      {ETileMode::GameOver, true, "SuccessPopup", State::Lock},
      {ETileMode::ScreenShotMode, false, "", State::Lock},
      {ETileMode::ShareMode, false, "", State::Lock},
      {ETileMode::HintMode, false, "", State::Lock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TileManager::ModeName(c.mode));
    StartPlayed();
    board->tileMode = c.mode;
    board->isSuccess = c.success;
    // Counted before the tap, since effects from an earlier case may still be active; the check
    // below uses the difference.
    const int touchEffects = ActiveChildren(uiEffectPanel, "TouchEffect");
    TapCell(1, 2);
    h.Step();  // the hint places its spin a frame later
    EXPECT_EQ(At(1, 2).State(), c.cellAfter);
    for (const char* popup : {"UndoChancePopup", "FailPopup", "SuccessPopup"}) {
      EXPECT_EQ(Popups(popup), std::string(c.popup) == popup ? 1 : 0) << popup;
    }
    // The touch effect shows in every mode but the hint's.
    EXPECT_EQ(ActiveChildren(uiEffectPanel, "TouchEffect") - touchEffects,
              c.mode == ETileMode::HintMode ? 0 : 1);
    if (c.mode == ETileMode::HintMode) {
      EXPECT_EQ(Effects("HintBeforeEffect"), 1);
    }
    // The loop walks a copy of the child list, because destroying popups can change the list
    // itself. Without this clean-up a popup from one case would be counted in the next, where
    // exactly 0 or 1 is expected.
    for (engine::GameObject* popup : std::vector<engine::GameObject*>(popupParent->children())) {
      h.scene().Destroy(popup);
    }
    h.Step();
  }
}

// Follows showRewardAdCount from 0 to 2 over three losses. The first two are undone by a finished
// video; at the third the count is 2, and both a tap and the restart button bring DirectUndoPopup
// instead.
TEST_F(BoardFlowTest, TwoVideoUndosThenEveryOfferIsTheDirectUndo) {
  StartPlayed();
  HitMine();
  // A skipped video gives nothing: the next tap offers the video again.
  TapCell(1, 1);
  EXPECT_EQ(Popups("UndoChancePopup"), 1);
  Watched(EAdsResult::Skipped, "RewardVideo");
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
  TapCell(1, 1);
  // Two, not one: nothing closed the first popup, so the second offer adds to it.
  EXPECT_EQ(Popups("UndoChancePopup"), 2);

  // A watched video sends Finished, then Skipped when it closes: one undo.
  Watched(EAdsResult::Finished, "RewardVideo");
  // Must change nothing, as the undo has already been given and the mode is Normal again. If it
  // counted as well, the count would be 2 here and the direct undo would come one loss too early.
  Watched(EAdsResult::Skipped, "RewardVideo");
  EXPECT_EQ(board->showRewardAdCount, 1);
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  EXPECT_EQ(At(0, 2).State(), State::Lock);

  // Works a second time on the same mine because the undo closed (0, 2) again, as checked just
  // above.
  HitMine();
  Watched(EAdsResult::Finished, "RewardVideo");
  EXPECT_EQ(board->showRewardAdCount, 2);
  HitMine();
  TapCell(1, 1);
  EXPECT_EQ(Popups("DirectUndoPopup"), 1);
  board->OnRestartButtonClicked();  // a restart here makes the offer instead
  EXPECT_EQ(Popups("DirectUndoPopup"), 2);
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);

  board->OnExcuteDirectUndo();
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  // With the mode back to Normal the same button really restarts: the video count returns to 0 and
  // the first-opening protection applies again.
  board->OnRestartButtonClicked();
  EXPECT_EQ(board->showRewardAdCount, 0);
  EXPECT_FALSE(board->firstTouch);
}

// A wrong flag is revealed at the loss itself, before the player answers the offer. The mines wait
// for the refusal: the one that was hit becomes GameOverMine, the other one Mine.
TEST_F(BoardFlowTest, DecliningTheUndoIsTheFinalLoss) {
  StartPlayed();
  RightClickCell(2, 2);  // a wrong flag
  HitMine();
  EXPECT_EQ(At(2, 2).State(), State::NotMine);
  board->OnCancelUndoChance();
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
  EXPECT_EQ(At(0, 2).State(), State::GameOverMine);
  EXPECT_EQ(At(2, 0).State(), State::Mine);
  EXPECT_TRUE(board->IsRoutineRunning("ZoomOutRoutine"));
  h.Step(30);
  EXPECT_FALSE(board->IsTimerRunning());
  TapCell(1, 1);
  EXPECT_EQ(Popups("FailPopup"), 1);
}

// The message is the same one that gives an undo on the board; only isGameMode differs, so neither
// the count nor the mode may move.
TEST_F(BoardFlowTest, AdMessagesOnTheWorldMapAreIgnored) {
  StartPlayed();
  HitMine();
  game->isGameMode = false;
  Watched(EAdsResult::Finished, "RewardVideo");
  EXPECT_EQ(board->showRewardAdCount, 0);
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
}

TEST_F(BoardFlowTest, TheWatchFinishedMessageComesOverTheBus) {
  StartPlayed();
  HitMine();
  bus->PostNotification(Message::AdsManager_Ads_WatchFinished,
                        {{"result", EAdsResult::Finished}, {"zoneId", std::string("RewardVideo")}});
  // Delivery over the bus may take a frame, so the result is checked after two.
  h.Step(2);
  EXPECT_EQ(board->showRewardAdCount, 1);
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
}

// The popup needs both the state NotReady and a zone the board offers itself, RewardVideo or
// HintVideo. The last two cases break one condition each.
TEST_F(BoardFlowTest, AnAdThatCannotLoadShowsTheNoAdPopup) {
  StartPlayed();
  struct Case { EAdsReadyState state; const char* zone; int noAdPopups; };
  for (const Case c : {Case{EAdsReadyState::NotReady, "RewardVideo", 1},
                       Case{EAdsReadyState::NotReady, "HintVideo", 1},
                       Case{EAdsReadyState::NotReady, "DoubleMines", 0},
                       Case{EAdsReadyState::Loading, "RewardVideo", 0}}) {
    // Popups of earlier cases stay open, so each case compares with the count before its own
    // message.
    const int before = Popups("NoAdPopup");
    board->On_AdsManager_Ads_RequestFinished(*Message(
        Message::AdsManager_Ads_RequestFinished, {{"state", c.state}, {"zoneId", std::string(c.zone)}}));
    EXPECT_EQ(Popups("NoAdPopup") - before, c.noAdPopups) << c.zone;
  }
}

// The count rises by one per restart up to 3. From there a restart asks for the video and leaves
// the count at 3, whether or not the video is ready; only the end of the video brings it back to
// 0.
TEST_F(BoardFlowTest, TheFourthRestartPlaysTheRetryVideoAndItsEndResetsTheCount) {
  StartPlayed();
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  // Set by hand so that the loop below counts 1, 2, 3 whatever value the manager held before.
  ads->interstialAdShowCount = 0;
  for (int restart = 1; restart <= 3; ++restart) {
    board->OnRestartButtonClicked();
    EXPECT_EQ(ads->interstialAdShowCount, restart);
  }
  // Not loaded yet: the front is asked to load it and the count stays.
  board->OnRestartButtonClicked();
  EXPECT_EQ(ads->interstialAdShowCount, 3);

  // Without this wait the next restart would meet an unloaded video again and no overlay would
  // appear.
  ASSERT_TRUE(h.StepUntil([&] { return ads->IsReady("RetryVideo"); }, 600));
  board->OnRestartButtonClicked();
  EXPECT_EQ(ads->interstialAdShowCount, 3);
  h.Step();
  auto* overlay = h.scene().FindObjectOfType<OfflineAdOverlay>();
  ASSERT_NE(overlay, nullptr) << "the retry video is not shown";
  // The overlay cannot be closed at once, so the test waits until it allows it.
  ASSERT_TRUE(h.StepUntil([&] { return overlay->canClose(); }, 600));
  overlay->Close();
  // Closing it sends Skipped for "RetryVideo", which resets the count.
  EXPECT_TRUE(h.StepUntil([&] { return ads->interstialAdShowCount == 0; }, 60));
}

// Uses Start rather than StartPlayed, because the hint must come while firstTouch is still false.
// The hint itself then sets it and starts the clock, although no cell has been opened.
TEST_F(BoardFlowTest, AHintBeforeTheFirstOpeningStartsTheClockAndEndsTheProtection) {
  Start(MakeMap({"moo", "ooo", "oom"}));
  board->OnHintUI();
  EXPECT_EQ(board->tileMode, ETileMode::HintMode);
  EXPECT_TRUE(board->firstTouch);
  EXPECT_TRUE(board->IsTimerRunning());
  EXPECT_FALSE(board->hintButtonObject->activeSelf());
  EXPECT_FALSE(game->gameUI->activeSelf());
  EXPECT_TRUE(game->hintUI->activeSelf());
  // The banner as drawn: the label's printed lines.
  EXPECT_EQ(Printed(board->hintDescLabel.get()), ui::Localization::Get("Hint_UI_Desc"));

  // The hint is spent on the mine at (2, 0). The cell stays closed, and after the spin the effect
  // shows the mine sprite.
  TapCell(2, 0);
  EXPECT_EQ(Printed(board->hintDescLabel.get()), ui::Localization::Get("Hint_UI_Desc2"))
      << "the banner still draws the first text once a cell is chosen";
  EXPECT_EQ(At(2, 0).State(), State::Lock);
  h.StepSeconds(2.6);
  ASSERT_EQ(board->hintEffectObjectList.size(), 1u);
  auto* hint = board->hintEffectObjectList[0]->GetComponent<animation::HintEffect>();
  EXPECT_EQ(hint->targetImage->spriteName(), animation::HintEffect::kMineSprite);
  // While a result shows, closed cells ignore taps.
  TapCell(1, 2);
  h.StepSeconds(2.6);
  EXPECT_EQ(board->hintEffectObjectList.size(), 1u);

  // Forced so that the exit button is pressed from hint mode, whatever mode the finished hint left
  // behind.
  board->tileMode = ETileMode::HintMode;
  board->OnHintExitButtonClicked();
  EXPECT_TRUE(board->hintEffectObjectList.empty());
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  EXPECT_TRUE(game->gameUI->activeSelf());
  // The protection is gone: a first tap on a mine loses.
  TapCell(0, 2);
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
}

// The second tap comes five frames after the first, while the first spin still runs, and gets its
// own effect. This differs from a tap made once a result is showing, which the test above finds
// ignored.
TEST_F(BoardFlowTest, TwoTapsDuringTheSpinGiveTwoResults) {
  StartPlayed();
  // Puts the board in flag mode first, so that the last exit can show that the earlier mode is not
  // restored.
  board->OnFlagButtonClicked();
  board->OnHintUI();
  ASSERT_EQ(board->tileMode, ETileMode::HintMode);
  TapCell(1, 2);
  h.Step(5);
  TapCell(2, 1);
  h.StepSeconds(2.7);
  EXPECT_EQ(board->hintEffectObjectList.size(), 2u);
  // A flag action on a mine cell leaves hint mode at once.
  board->SetFlagTile(C(0, 2));
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  EXPECT_EQ(At(0, 2).State(), State::Flag);
  // Exit from a board that was in flag mode before the hint still returns to Normal.
  board->OnHintExitButtonClicked();
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
  // After one hint the button stays hidden until the next restart.
  EXPECT_FALSE(board->hintButtonObject->activeSelf());
  board->OnRestartButtonClicked();
  EXPECT_TRUE(board->hintButtonObject->activeSelf());
}

// Walks the modes in order: GameOver, ScreenShotMode, ShareMode and back to GameOver. A tap in
// each of the two middle modes must not open the fail popup.
TEST_F(BoardFlowTest, SharingIgnoresTapsAndReturnsToTheResult) {
  StartPlayed();
  HitMine();
  board->OnCancelUndoChance();
  board->ShowFailPopup();
  // The popup just shown is the last child; the share flow gets this pointer, hides the popup and
  // shows it again at the end.
  engine::GameObject* fail = popupParent->children().back();
  board->OnShareButtonClicked(fail);
  EXPECT_FALSE(fail->activeSelf());
  EXPECT_EQ(Popups("BoardSharePopup"), 1);
  EXPECT_EQ(board->tileMode, ETileMode::ScreenShotMode);
  EXPECT_FALSE(board->flagButtonObject->activeSelf());
  TapCell(1, 1);
  board->OnMakeScreenShotCompleteButtonClicked();
  EXPECT_EQ(board->tileMode, ETileMode::ShareMode);
  TapCell(1, 1);
  // The hidden popup does not count here, so 0 means that neither tap opened a new one.
  EXPECT_EQ(Popups("FailPopup"), 0);
  board->OnShareCompleteButtonClicked();
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
  EXPECT_TRUE(fail->activeSelf());
  EXPECT_TRUE(board->flagButtonObject->activeSelf());
}

// Checks four spans of ten frames: before the first opening, while playing, while paused and after
// the loss. The counter moves only in the second.
TEST_F(BoardFlowTest, TheFrameCounterRunsOnlyWhileTheClockDoes) {
  Start(MakeMap({"moo", "ooo", "oom"}));
  h.Step(10);
  EXPECT_EQ(board->frameNo, 0u);
  TapCell(1, 0);
  // Read after the tap, since the tap may itself take frames once the clock runs.
  const std::uint64_t started = board->frameNo;
  h.Step(10);
  EXPECT_EQ(board->frameNo, started + 10);
  board->OnOptionButtonClicked();
  EXPECT_EQ(Popups("PauseMenuPopup"), 1);
  h.Step(10);
  EXPECT_EQ(board->frameNo, started + 10);
  board->OnResumeGame();
  HitMine();
  const std::uint64_t lost = board->frameNo;
  h.Step(10);
  EXPECT_EQ(board->frameNo, lost);
  // The undo raises it by one and the clock by a thousandth, and records the undo.
  const double clock = board->timer;
  board->OnExcuteDirectUndo();
  EXPECT_EQ(board->frameNo, lost + 1);
  EXPECT_NEAR(board->timer, clock + 0.001, 1e-9);
  ASSERT_FALSE(replay->replayDataList.empty());
  EXPECT_EQ(replay->replayDataList.back()._action, ReplayDataActionType::Undo);
  EXPECT_EQ(replay->replayDataList.back()._frameNo, lost + 1);
}

// During a replay the undo still returns the mode to Normal, but the extra frame, the extra
// thousandth and the Undo record are left out, so playback does not alter the recording it is
// playing.
TEST_F(BoardFlowTest, AnUndoDuringAReplayRecordsNothing) {
  StartPlayed();
  HitMine();
  replay->IsReplaying = true;
  const std::uint64_t frame = board->frameNo;
  const double clock = board->timer;
  const std::size_t recorded = replay->replayDataList.size();
  board->OnExcuteDirectUndo();
  EXPECT_EQ(board->frameNo, frame);
  EXPECT_EQ(board->timer, clock);
  EXPECT_EQ(replay->replayDataList.size(), recorded);
  EXPECT_EQ(board->tileMode, ETileMode::Normal);
}

TEST_F(BoardFlowTest, ANationWithoutAPlayableMapStaysOnTheWorldMap) {
  struct Case { const char* name; std::optional<RawMapData> map; };
  RawMapData empty;
  empty.rows = 3;
  empty.cols = 3;
  // Nine characters fill 3 x 3 exactly, so this map is refused for its content and not for a wrong
  // length.
  empty.rawTileData = "xxxxxxxxx";
  for (const Case& c : {Case{"Atlantis", std::nullopt}, Case{"Emptyland", empty}}) {
    SCOPED_TRACE(c.name);
    // Set to true first, so that the false below shows StartGame turned it off.
    game->isGameMode = true;
    engine::Log::Capture log;
    NationInfoData info;
    info.name = c.name;
    info.grade = 1;
    if (c.map) {
      board->StartGame(nullptr, info, *c.map);
    } else {
      // Without a map argument the board has to find one by the nation's name, and there is none
      // for Atlantis.
      board->StartGame(nullptr, info);
    }
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(game->isGameMode);
    EXPECT_TRUE(board->tileDict.empty());
    EXPECT_EQ(mesh->quadCount(), 0);
    EXPECT_EQ(Popups("BoardNoticePopup"), 1);
    // Runs a few frames with no cells, so that the per-frame code meets an empty board too.
    h.Step(3);
    for (engine::GameObject* popup : std::vector<engine::GameObject*>(popupParent->children())) {
      h.scene().Destroy(popup);
    }
    h.Step();
  }
}

TEST_F(BoardFlowTest, ARealNationStartsFromItsMapFile) {
  const NationInfoData* info = game->GetNationInfoData("Chile");
  ASSERT_NE(info, nullptr);
  board->StartGame(nullptr, *info);
  FinishReveal();
  EXPECT_EQ(board->tileDict.Count(), board->rawMapData.TileCount());
  EXPECT_EQ(board->rawMapData.difficulty, info->grade);
  EXPECT_EQ(board->mine_count, static_cast<int>(board->mineList.size()));
  // The mesh holds more quads than there are cells, so quadCount must not be taken for the number
  // of cells.
  EXPECT_GT(mesh->quadCount(), board->tileDict.Count());
  EXPECT_EQ(board->nationNameLabel->text(), ui::Localization::Get("Chile"));
  board->OnWorldMapButtonClicked();
  EXPECT_FALSE(game->isGameMode);
  EXPECT_TRUE(board->tileDict.empty());
  EXPECT_EQ(mesh->quadCount(), 0);
}

// The flag at (2, 1) is wrong, yet remainingMines drops from 2 to 1: it is the mines less the
// flags set, right or wrong.
TEST_F(BoardFlowTest, DumpStateDescribesTheBoard) {
  StartPlayed();
  RightClickCell(2, 1);
  const nlohmann::json state = board->DumpState();
  EXPECT_EQ(state["mode"], "Normal");
  EXPECT_EQ(state["cells"].size(), 9u);
  EXPECT_EQ(state["counters"]["mineCount"], 2);
  EXPECT_EQ(state["counters"]["remainingMines"], 1);
  EXPECT_EQ(state["frameNo"], board->frameNo);
  EXPECT_EQ(state["timer"], board->timer);
  int mines = 0;
  for (const auto& cell : state["cells"]) mines += cell["mine"].get<bool>() ? 1 : 0;
  EXPECT_EQ(mines, 2);
}

}  // namespace
}  // namespace quillmap::testing
