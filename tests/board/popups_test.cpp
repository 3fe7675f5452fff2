// The board's result popups on a real board: the time labels and the best-time rule, the
// fireworks around the success popup, what each button does to the board and that it closes
// its popup, the shake, and that every popup draws centred on the screen in both orientations.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "board/board_popup_templates.h"
#include "board/fail_popup.h"
#include "animation/star_collect_effect.h"
#include "board/success_popup.h"
#include "board_fixture.h"
#include "engine/layer_mask.h"
#include "engine/sdl/sdl_image_codec.h"
#include "screens/in_game_share_popup.h"
#include "screens/native_share_manager.h"
#include "screens/screen_popup_templates.h"
#include "ui/ui_texture.h"
#include <filesystem>
#include <fstream>
#include "services/offline_ad_overlay.h"
#include "ui/event_delegate.h"
#include "ui/ui_button.h"
#include "ui/ui_root.h"
#include "support/find_child.h"

namespace quillmap::testing {
namespace {

// Drives the popups through a played board: the helpers bring a game to a loss, find the open
// popup under the shared popup parent, and run a button's click actions directly. The tests then
// read the board's mode, timer and tiles, plus the popup's own widgets. Destroying an object takes
// effect on the next step, so tests that open several popups destroy one and step before opening
// the next. The share tests build on the same helpers and start from a finally lost game.
class PopupsTest : public BoardFixture {
 protected:
  void SetUp() override {
    // The atlas's image decodes as in the game, so the popups draw their real sprites.
    h.platform().UseImageCodec(&codec);
    // The assets path stays as it was and only the codec is added. This comes before the base
    // setup, so whatever that setup loads already goes through the codec.
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
    BoardFixture::SetUp();
    RegisterBoardPopupTemplates(h.scene());
  }

  // A 3 x 3 board with mines in two corners, (1, 0) opened, then the mine at (0, 2) hit.
  void LoseFirstStage() {
    // The first string is the top row: "moo" is y = 2, which puts a mine at (0, 2), and "oom" is y
    // = 0, which puts the other at (2, 0). Cell (1, 0) touches the second mine, so tapping it
    // opens no neighbours.
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
    TapCell(0, 2);
    // The first mine does not end the game yet: the board waits for an answer to the undo offer.
    ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
    h.StepSeconds(0.7);  // the loss shakes the board; taps wait for it to settle
  }

  // Turning down the undo offer is what makes the loss final, so this has to follow the first
  // stage and cannot replace it.
  void LoseFinally() {
    LoseFirstStage();
    board->OnCancelUndoChance();
    ASSERT_EQ(board->tileMode, ETileMode::GameOver);
    h.StepSeconds(1);
  }

  // Finds a popup by name among the direct children of the popup parent. One already queued for
  // destruction counts as closed, but an inactive one still matches, so nullptr means gone or
  // going, not merely hidden.
  engine::GameObject* Popup(const std::string& name) const {
    for (engine::GameObject* child : popupParent->children()) {
      if (child->name() == name && !child->isPendingDestroy()) return child;
    }
    return nullptr;
  }

  // Runs the click actions of the named button of a popup, as a tap on it would.
  void Click(engine::GameObject* popup, const std::string& buttonName) {
    engine::GameObject* button = FindChild(popup, buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    auto* control = button->GetComponent<ui::UIButton>();
    ASSERT_NE(control, nullptr) << buttonName;
    // An empty action list would run without doing anything, so a button that was never wired has
    // to fail here. The ASSERTs leave this helper only; the calling test carries on.
    ASSERT_FALSE(control->onClick.empty()) << buttonName;
    for (const ui::EventDelegate& action : control->onClick) EXPECT_TRUE(action.isValid()) << buttonName;
    ui::EventDelegate::Execute(control->onClick);
  }

  // The platform and the resources are handed this object's address, so it has to stay in place
  // while they decode images.
  engine::sdl::SdlImageCodec codec;

  // The text sits in a child called "Value" below the named row. A missing label gives a marker
  // text, so the comparison fails with a readable message and no null is dereferenced.
  std::string LabelText(engine::GameObject* popup, const std::string& row) {
    engine::GameObject* value = FindChild(FindChild(popup, row), "Value");
    if (value == nullptr) return "<no label>";
    return value->GetComponent<ui::UILabel>()->text();
  }

};

TEST_F(PopupsTest, TheSuccessPopupShowsTheTimeAndTheBestTime) {
  struct Case {
    const char* name;
    const char* storedRecord;  // "" = none
    double time;
    const char* shownTime;
    const char* shownBest;
  };
  // The clock is minutes, seconds and milliseconds: 125.25 s is 2 min, 5 s and 250 ms. Minutes do
  // not roll over into hours, so 3725.007 s reads 62:05:007. A stored record is a colon-separated
  // list of times, of which the smallest counts: "100.5:130" gives 01:40:500. A new time below the
  // record, as 125.25 is below 200.125, is shown as the best at once.
  const Case cases[] = {
      {"first win", "", 125.25, "02:05:250", "02:05:250"},
      {"slower than the record", "100.5:130", 125.25, "02:05:250", "01:40:500"},
      {"faster than the record", "200.125", 125.25, "02:05:250", "02:05:250"},
      {"just over an hour", "", 3725.007, "62:05:007", "62:05:007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(MakeMap({"ooo"}), "Testland");
    // The record set by the previous case would otherwise carry over, since the user data is
    // shared by the whole loop.
    userData->clearNationDataList[0].erase("Testland");
    if (*c.storedRecord != '\0') userData->SetClearNationData("Testland", c.storedRecord);
    board->timer = c.time;
    board->ShowSuccessPopup();
    engine::GameObject* popup = Popup(BoardPopupTemplateNames::Success);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(LabelText(popup, "CurrentTime"), c.shownTime);
    EXPECT_EQ(LabelText(popup, "BestTime"), c.shownBest);
    h.scene().Destroy(popup);
    // The destroyed popup leaves the scene during this step, so the next case finds its own popup.
    h.Step();
  }
}

// The board opens the popup before it stores the new time: a first win shows it twice.
TEST_F(PopupsTest, AFirstRealWinShowsItsTimeInBothLabels) {
  Start(MakeMap({"moo", "ooo", "oom"}));
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      // The state is checked again before each tap because an earlier tap may have opened the
      // cell. Here (0, 0) touches no mine, so tapping it opens (1, 0), (0, 1) and (1, 1) as well.
      if (!At(x, y).IsMine() && At(x, y).State() == ETileState::Lock) TapCell(x, y);
    }
  }
  ASSERT_EQ(board->tileMode, ETileMode::GameOver);
  ASSERT_TRUE(board->isSuccess);
  engine::GameObject* popup = Popup(BoardPopupTemplateNames::Success);
  ASSERT_NE(popup, nullptr);
  // The time played is not fixed in advance, so the expected text is formatted from the board's
  // own timer.
  const std::string shown = TileManager::FormatClock(board->timer);
  EXPECT_EQ(LabelText(popup, "CurrentTime"), shown);
  EXPECT_EQ(LabelText(popup, "BestTime"), shown);
  ASSERT_TRUE(userData->GetClearNationData("Testland").has_value()) << "the win was stored afterwards";
}

TEST_F(PopupsTest, FireworksGoOffAroundTheFrameUntilThePopupCloses) {
  Start(MakeMap({"ooo"}));
  board->timer = 10;
  // Taken before the popup opens, so the delay to the first firework is measured from the opening
  // itself.
  const double openedAt = h.engine().time().time();
  board->ShowSuccessPopup();
  engine::GameObject* popup = Popup(BoardPopupTemplateNames::Success);
  ASSERT_NE(popup, nullptr);
  auto* success = popup->GetComponent<SuccessPopup>();

  struct Placement {
    double at;
    engine::Vector3 position;
    engine::Vector3 scale;
  };
  std::vector<Placement> placements;
  std::set<const engine::GameObject*> shown;  // fireworks active in the last frame
  // Records a placement only when a firework is active now and was not in the previous frame. One
  // that stays lit is counted once, and one that goes dark and is lit again counts as a new
  // placement.
  auto look = [&] {
    std::set<const engine::GameObject*> now;
    for (engine::GameObject* child : popup->children()) {
      if (child->name() != BoardPopupTemplateNames::Firework || !child->activeSelf()) continue;
      now.insert(child);
      if (shown.count(child) == 0) {
        placements.push_back({h.engine().time().time(), child->transform()->localPosition(),
                              child->transform()->localScale()});
      }
    }
    shown = std::move(now);
  };
  // 300 frames of 1/30 s make 10 s. With the first firework at 0.2 s and gaps of at least 0.3 s,
  // about 33 fit in; with the longest gaps about 13 do. The limits of 36 and 10 below leave some
  // room on both sides.
  for (int frame = 0; frame < 30 * 10; ++frame) {
    h.Step();
    look();
  }

  ASSERT_GE(placements.size(), 10u);
  EXPECT_LE(placements.size(), 36u);
  const double frameTime = 1.0 / 30;
  EXPECT_GE(placements.front().at - openedAt, 0.2 - 1e-6);
  // A wait ends on a frame, not between two, so the upper limits allow a few frames more than the
  // nominal time. The lower ones need only a rounding margin.
  EXPECT_LE(placements.front().at - openedAt, 0.2 + 3 * frameTime);
  std::set<int> areasUsed;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.scale, (engine::Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(p.position.z, 0);
    EXPECT_EQ(p.position.x, std::trunc(p.position.x));
    EXPECT_EQ(p.position.y, std::trunc(p.position.y));
    int area = -1;
    for (int a = 0; a < 3; ++a) {
      // An area is stored as min x, max x, min y, max y in x, y, z, w. Positions are cut to whole
      // numbers, so the lower edges are cut too: a lower edge of 10.5 may yield a position of 10.
      const ui::Vector4& r = success->effectArea[static_cast<std::size_t>(a)];
      if (p.position.x >= std::trunc(r.x) && p.position.x <= r.y && p.position.y >= std::trunc(r.z) &&
          p.position.y <= r.w) {
        area = a;
      }
    }
    EXPECT_NE(area, -1) << p.position.x << "," << p.position.y;
    areasUsed.insert(area);
    if (i > 0) {
      const double gap = p.at - placements[i - 1].at;
      EXPECT_GE(gap, 0.3 - 1e-6);
      EXPECT_LE(gap, 0.7 + 2 * frameTime);
    }
  }
  EXPECT_EQ(areasUsed.size(), 3u) << "every area around the frame gets fireworks";

  h.scene().Destroy(popup);
  h.Step();
  // Longer than the longest gap of 0.7 s, so a firework still scheduled after the closing would
  // have shown up by now.
  h.StepSeconds(2);
  for (auto* firework : h.scene().FindObjectsOfType<animation::StarCollectEffect>()) {
    EXPECT_FALSE(firework->isActiveAndEnabled()) << "a firework after the popup closed";
  }
}

TEST_F(PopupsTest, EachButtonCallsTheBoardAndClosesItsPopup) {
  struct Case {
    const char* name;
    // Run inside the loop, not while the table is built, because every case needs a board of its
    // own.
    std::function<void()> setUp;  // leaves the board where the popup is shown
    const char* popup;
    const char* button;
    std::function<void()> check;
  };
  // Sets the finished state by hand, so the popup's buttons can be tested without playing the game
  // to its end.
  auto won = [this]() {
    Start(MakeMap({"ooo"}));
    board->tileMode = ETileMode::GameOver;
    board->isSuccess = true;
    board->ShowSuccessPopup();
  };
  auto lost = [this]() {
    LoseFinally();
    board->ShowFailPopup();
  };
  auto offer = [this]() {
    LoseFirstStage();
    board->ShowUndoOffer();
  };
  // With the count of shown reward videos at its limit, the same call opens the direct undo popup
  // in place of the video offer.
  auto directOffer = [this]() {
    LoseFirstStage();
    board->showRewardAdCount = board->LIMIT_REWARDAD;
    board->ShowUndoOffer();
  };
  auto hint = [this]() {
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
    board->OnHintButtonClicked();
  };
  auto noAd = [this]() {
    Start(MakeMap({"ooo"}));
    board->ShowNoAdsAlertPopup("RewardVideo");
  };
  auto wentToWorldMap = [this]() {
    EXPECT_FALSE(game->isGameMode);
    EXPECT_TRUE(board->tileDict.empty());
  };
  auto restarted = [this]() {
    EXPECT_TRUE(game->isGameMode);
    EXPECT_EQ(board->tileMode, ETileMode::Normal);
    EXPECT_EQ(board->OpenCount(), 0);
    EXPECT_EQ(board->timer, 0);
  };
  auto finalLoss = [this]() {
    EXPECT_EQ(board->tileMode, ETileMode::GameOver);
    EXPECT_FALSE(board->isSuccess);
  };
  // The board asked for the video: it plays, and watching it to the end pays.
  auto watchVideo = [this]() {
    OfflineAdOverlay* overlay = nullptr;
    // The predicate also stores the overlay it finds, so the lines after it can use the pointer.
    // The limit makes the test fail when no video appears, where it would otherwise wait forever.
    ASSERT_TRUE(h.StepUntil([&] { return (overlay = h.scene().FindObjectOfType<OfflineAdOverlay>()) != nullptr; }, 600));
    ASSERT_TRUE(h.StepUntil([&] { return overlay->isFinished(); }, 900));
    overlay->Close();
    // Gives the reward a few frames to reach the board before the mode is checked.
    h.Step(3);
  };
  // Builds a check for a given mode. The inner lambda copies the mode, since it runs long after
  // this call has returned.
  auto nothingElse = [this](ETileMode mode) {
    return [this, mode]() { EXPECT_EQ(board->tileMode, mode); };
  };

  const std::vector<Case> cases = {
      {"success: world map", won, BoardPopupTemplateNames::Success, "WorldMapButton", wentToWorldMap},
      {"success: retry", won, BoardPopupTemplateNames::Success, "RetryButton", restarted},
      {"fail: world map", lost, BoardPopupTemplateNames::Fail, "WorldMapButton", wentToWorldMap},
      {"fail: retry", lost, BoardPopupTemplateNames::Fail, "RetryButton", restarted},
      {"fail: close", lost, BoardPopupTemplateNames::Fail, "CloseButton",
       [this]() {
         EXPECT_EQ(board->tileMode, ETileMode::GameOver);
         // The lost board stays; a tap on it brings the popup back.
         TapCell(2, 1);
         EXPECT_EQ(Popups(BoardPopupTemplateNames::Fail), 1);
       }},
      {"undo offer: watch video", offer, BoardPopupTemplateNames::UndoChance, "YesButton",
       [this, watchVideo]() {
         EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
         watchVideo();
         EXPECT_EQ(board->tileMode, ETileMode::Normal);
         // A video watched to the end adds one to the count that the direct undo case above sets
         // to its limit.
         EXPECT_EQ(board->showRewardAdCount, 1);
       }},
      {"undo offer: give up", offer, BoardPopupTemplateNames::UndoChance, "NoButton", finalLoss},
      {"direct undo: undo", directOffer, BoardPopupTemplateNames::DirectUndo, "YesButton",
       [this]() {
         EXPECT_EQ(board->tileMode, ETileMode::Normal);
         EXPECT_EQ(At(0, 2).State(), ETileState::Lock) << "the mine is closed again";
         // The undo takes back the losing tap alone; the cell opened before it stays open.
         EXPECT_EQ(At(1, 0).State(), ETileState::Open);
       }},
      {"direct undo: give up", directOffer, BoardPopupTemplateNames::DirectUndo, "NoButton", finalLoss},
      {"hint offer: watch video", hint, BoardPopupTemplateNames::HintChance, "YesButton",
       [this, watchVideo]() {
         watchVideo();
         EXPECT_EQ(board->tileMode, ETileMode::HintMode);
       }},
      {"hint offer: cancel", hint, BoardPopupTemplateNames::HintChance, "NoButton", nothingElse(ETileMode::Normal)},
      {"no video: ok", noAd, BoardPopupTemplateNames::NoAd, "OkButton", nothingElse(ETileMode::Normal)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    engine::GameObject* popup = Popup(c.popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Popups(c.popup), 1);
    Click(popup, c.button);
    EXPECT_TRUE(popup->isPendingDestroy()) << "the popup closes itself";
    h.Step();
    EXPECT_EQ(Popups(c.popup), 0);
    // Runs after the closed popup has left the scene, so a check that counts popups sees only
    // those opened since.
    c.check();
    // The world map cases leave the game mode off, and the next case needs it on. Popups that a
    // check brought back are removed too, because the next case expects exactly one.
    game->isGameMode = true;
    for (engine::GameObject* child : popupParent->children()) h.scene().Destroy(child);
    h.Step();
  }
}

// Sharing must hide the popup and not destroy it: the board keeps a reference to it and activates
// it again when sharing is done.
TEST_F(PopupsTest, TheFailPopupsShareButtonHandsItselfToTheBoard) {
  LoseFinally();
  board->ShowFailPopup();
  engine::GameObject* popup = Popup(BoardPopupTemplateNames::Fail);
  ASSERT_NE(popup, nullptr);
  Click(popup, "ShareButton");
  EXPECT_FALSE(popup->activeSelf()) << "hidden while the picture is taken";
  EXPECT_FALSE(popup->isPendingDestroy());
  EXPECT_EQ(board->tileMode, ETileMode::ScreenShotMode);
  EXPECT_EQ(board->callerPopupObject.get(), popup);
  EXPECT_EQ(Popups("BoardSharePopup"), 1);
  board->OnShareCompleteButtonClicked();
  EXPECT_TRUE(popup->activeSelf());
}

// Strength 10 drops to 0 after one pulse: the frame bounces out and back once.
TEST_F(PopupsTest, AShakeIsASinglePulseOfTheFrame) {
  LoseFinally();
  board->ShowFailPopup();
  engine::GameObject* popup = Popup(BoardPopupTemplateNames::Fail);
  ASSERT_NE(popup, nullptr);
  h.Step();
  auto* fail = popup->GetComponent<FailPopup>();
  ASSERT_TRUE(fail->popupObj);
  engine::Transform* frame = fail->popupObj->transform();
  // Half speed tells real time from game time: a 0.1 s pulse lasts 3 frames in real time but 6 in
  // game time, and the limit of 4 below lies between the two.
  h.engine().time().SetTimeScale(0.5f);
  popup->SendMessage("Shake");
  ASSERT_TRUE(fail->IsRoutineRunning("Shake"));
  // The pulse starts at once.
  float furthest = frame->localPosition().Length();
  int framesAway = 0;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    const float distance = frame->localPosition().Length();
    furthest = std::max(furthest, distance);
    if (distance > 0.01f) ++framesAway;
  }
  EXPECT_GT(furthest, 1.0f);
  EXPECT_LE(furthest, 10.0f + 1e-3f);
  EXPECT_LE(framesAway, 4) << "one 0.1 s pulse in real time, even at half speed";
  EXPECT_NEAR(frame->localPosition().Length(), 0, 1e-3);
  EXPECT_FALSE(fail->IsRoutineRunning("Shake"));
}

// Popups under a UI camera: the frame's quads are drawn centred, inside the screen, in a
// landscape window and a portrait phone.
TEST_F(PopupsTest, EveryPopupIsDrawnCentredInsideTheScreen) {
  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  engine::GameObject* cameraObject = h.scene().CreateGameObject("UICamera");
  cameraObject->SetLayer(uiLayer);
  auto* uiCamera = cameraObject->AddComponent<engine::Camera>();
  uiCamera->orthographicSize = 1;
  uiCamera->cullingMask = 1 << uiLayer;
  uiCamera->depth = 10;
  uiCamera->clearFlags = engine::CameraClearFlags::DepthOnly;
  engine::GameObject* uiRoot = h.scene().CreateGameObject("UIRoot");
  uiRoot->SetLayer(uiLayer);
  uiRoot->AddComponent<ui::UIRoot>();
  popupParent->SetParent(uiRoot, false);
  popupParent->SetLayerRecursively(uiLayer);
  // The popups' layer now belongs to the UI camera; were the board's camera to keep it, both
  // cameras would draw the popups.
  camera->cullingMask &= ~(1 << uiLayer);

  struct Screen {
    int width, height;
  };
  const char* names[] = {BoardPopupTemplateNames::Success, BoardPopupTemplateNames::Fail,
                         BoardPopupTemplateNames::UndoChance, BoardPopupTemplateNames::DirectUndo,
                         BoardPopupTemplateNames::HintChance, BoardPopupTemplateNames::NoAd};
  for (Screen screen : {Screen{1280, 800}, Screen{1080, 1920}}) {
    h.Resize(screen.width, screen.height);
    h.Step(2);
    for (const char* name : names) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
      const std::size_t before = h.windowDrawCalls().size();
      // Made straight from its template, so the layout is checked without a game that leads to the
      // popup.
      engine::GameObject* popup = h.scene().Instantiate(*h.scene().GetTemplate(name), popupParent);
      ASSERT_NE(popup, nullptr);
      h.Step(2);
      auto* paper = FindChild(popup, "Paper")->GetComponent<ui::UISprite>();
      ASSERT_NE(paper->GetAtlasSprite(), nullptr) << "the frame sprite is in the atlas";
      // The paper's corners on the screen.
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      std::size_t vertices = 0;
      for (const engine::RecordedDrawCall* call : h.windowDrawCalls()) vertices += call->vertices.size();
      // Two opposite corners are enough for the bounds of an upright rectangle. They are half the
      // size away from the origin, as the paper is centred on its own transform.
      const engine::Vector3 corners[] = {{-paper->width() / 2.0f, -paper->height() / 2.0f, 0},
                                         {paper->width() / 2.0f, paper->height() / 2.0f, 0}};
      for (const engine::Vector3& corner : corners) {
        const engine::Vector3 world = paper->transform()->TransformPoint(corner);
        const engine::Vector3 pixel = uiCamera->WorldToScreenPoint(world);
        minX = std::min(minX, pixel.x);
        maxX = std::max(maxX, pixel.x);
        minY = std::min(minY, pixel.y);
        maxY = std::max(maxY, pixel.y);
      }
      EXPECT_GE(h.windowDrawCalls().size(), before);
      EXPECT_GT(vertices, 0u);
      EXPECT_NEAR((minX + maxX) / 2, screen.width / 2.0f, 1.5f);
      // Upright or not, the popup sits in the middle of the room below the board's top bar.
      const engine::Vector3 unitUp = uiCamera->WorldToScreenPoint(popupParent->transform()->TransformPoint({0, 1, 0})) -
                                     uiCamera->WorldToScreenPoint(popupParent->transform()->TransformPoint({0, 0, 0}));
      const float bar = screen.width < screen.height ? PopupScreenFit::kTopBarPortrait : PopupScreenFit::kTopBarLandscape;
      // Screen y grows upwards, so a bar at the top moves the middle down. For example, 100 units
      // at 0.5 pixels each on an 800 pixel screen give (800 - 50) / 2 = 375.
      EXPECT_NEAR((minY + maxY) / 2, (screen.height - bar * unitUp.y) / 2.0f, 1.5f);
      EXPECT_GE(minX, 0);
      EXPECT_LE(maxX, screen.width);
      EXPECT_GE(minY, 0);
      EXPECT_LE(maxY, screen.height);
      // Some drawn vertex lies on the paper's left edge: the frame is really on screen.
      bool edgeDrawn = false;
      for (const engine::RecordedDrawCall* call : h.windowDrawCalls()) {
        for (const engine::GeometryVertex& v : call->vertices) {
          // Corner vertices do not count: y has to lie more than a pixel inside the paper's top
          // and bottom.
          if (std::abs(v.x - minX) < 1.0f && v.y > minY + 1 && v.y < maxY - 1) edgeDrawn = true;
        }
      }
      EXPECT_TRUE(edgeDrawn);
      h.scene().Destroy(popup);
      h.Step();
    }
  }
}

// The board's share popup, opened by the failure popup's share button.
class SharePopupTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    RegisterScreenPopupTemplates(h.scene());
    share = h.scene().CreateGameObject("NativeShareManager")->AddComponent<NativeShareManager>();
  }

  // Loses a game, opens the failure popup and presses its share button. It returns nullptr when
  // either popup is missing, so callers assert on the result. The failure popup is kept in a
  // member because the tests look at it, or destroy it, later.
  InGameSharePopup* OpenShare() {
    LoseFinally();
    board->ShowFailPopup();
    failPopup = Popup(BoardPopupTemplateNames::Fail);
    if (failPopup == nullptr) return nullptr;
    Click(failPopup, "ShareButton");
    engine::GameObject* popup = Popup(ScreenPopupTemplateNames::BoardShare);
    return popup != nullptr ? popup->GetComponent<InGameSharePopup>() : nullptr;
  }

  NativeShareManager* share = nullptr;
  engine::GameObject* failPopup = nullptr;
};

TEST_F(SharePopupTest, ThePlaceholderHasTheScreensShape) {
  struct Case {
    int width, height;
    int shownWidth;
  };
  // The picture is 600 high and as wide as the screen's shape asks: 600 * 1080 / 1920 = 337.5, cut
  // to 337, and 600 * 1280 / 800 = 960. The frame adds 20 to both sizes.
  for (Case c : {Case{1080, 1920, 337}, Case{1280, 800, 960}}) {
    SCOPED_TRACE(c.width);
    h.Resize(c.width, c.height);
    h.Step();
    InGameSharePopup* popup = OpenShare();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->imageLoading->width(), c.shownWidth);
    EXPECT_EQ(popup->imageLoading->height(), 600);
    EXPECT_EQ(popup->imageFrame->width(), c.shownWidth + 20);
    EXPECT_EQ(popup->imageFrame->height(), 620);
    // Capture state: camera and top bar, no picture and no share button yet.
    EXPECT_TRUE(popup->buttonCameara->activeSelf());
    EXPECT_TRUE(popup->topUIObject->activeSelf());
    EXPECT_FALSE(popup->buttonShare->activeSelf());
    EXPECT_FALSE(popup->captureImageObject->activeSelf());
    h.scene().Destroy(popup->gameObject());
    // The share popup was destroyed directly, not closed by its button, so the hidden failure
    // popup has to be removed as well before the next game.
    h.scene().Destroy(failPopup);
    h.Step();
  }
}

TEST_F(SharePopupTest, TakingSharingAndClosing) {
  InGameSharePopup* popup = OpenShare();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(board->tileMode, ETileMode::ScreenShotMode);
  EXPECT_FALSE(failPopup->activeSelf());
  h.Step();
  h.engine().time().SetTimeScale(0.5f);

  engine::Transform* body = popup->popupObject->transform();
  const engine::Vector3 home = body->localPosition();
  Click(popup->gameObject(), "CameraButton");
  int framesAway = 0;
  for (int i = 0; i < 6; ++i) {
    h.Step();
    // The body is moved far off the screen and stays active while the picture is taken; a large y
    // marks those frames.
    if (body->localPosition().y > 5000) ++framesAway;
  }
  EXPECT_EQ(framesAway, 2) << "the body is out of exactly the two frames around the capture";
  EXPECT_EQ(body->localPosition(), home);
  EXPECT_EQ(board->tileMode, ETileMode::ShareMode);
  EXPECT_EQ(popup->lastScreenShotFileName, share->ScreenshotPath());
  EXPECT_TRUE(popup->buttonShare->activeSelf());
  EXPECT_TRUE(popup->captureImageObject->activeSelf());
  EXPECT_FALSE(popup->buttonCameara->activeSelf());
  EXPECT_FALSE(popup->topUIObject->activeSelf());

  // The flash fades in 0.5 s of real time at half speed: 15 frames of 1/30 s.
  EXPECT_GT(popup->whiteSprite->alpha(), 0.5f);
  // By now at most 18 frames have passed since the click, or 0.6 s of real time. In game time that
  // would be 0.3 s, and a 0.5 s flash would still be visible.
  h.Step(12);
  EXPECT_EQ(popup->whiteSprite->alpha(), 0.0f);

  // The picture arrives some frames after the capture, so its size can be checked only once the
  // texture is set.
  ASSERT_TRUE(h.StepUntil([&] { return popup->captureImageTexture->mainTexture() != nullptr; }, 60));
  EXPECT_TRUE(std::filesystem::exists(popup->lastScreenShotFileName));
  EXPECT_EQ(popup->captureImageTexture->width(), 1280 * 600 / 800);
  EXPECT_EQ(popup->captureImageTexture->height(), 600);
  EXPECT_EQ(popup->imageFrame->width(), 980);

  Click(popup->gameObject(), "ShareButton");
  ASSERT_TRUE(h.StepUntil([&] { return share->nativeShare && share->nativeShare->shareCount() == 1; }, 30));

  // Copied first, because the click below destroys the popup that holds the name.
  const std::string file = popup->lastScreenShotFileName;
  Click(popup->gameObject(), "OkButton");
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
  EXPECT_FALSE(std::filesystem::exists(file)) << "the picture goes with the popup";
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
  EXPECT_TRUE(failPopup->activeSelf()) << "the failure popup is back";
}

TEST_F(SharePopupTest, ClosingWithoutAPictureDeletesNothing) {
  InGameSharePopup* popup = OpenShare();
  ASSERT_NE(popup, nullptr);
  const std::string stray = share->ScreenshotPath();
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // popup closes. It lies at the very path a capture would use, so deleting by path alone would
  // remove it.
  std::ofstream(stray) << "an older picture";
  Click(popup->gameObject(), "OkButton");
  h.Step();
  EXPECT_TRUE(std::filesystem::exists(stray));
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
}

}  // namespace
}  // namespace quillmap::testing

namespace quillmap::testing {
namespace {

// Both result popups can step aside to show the whole finished board, and a tap on the board
// brings the same popup back; the board itself stays as it ended.
TEST_F(PopupsTest, LookingAtTheFinishedBoardHidesThePopupUntilATap) {
  struct Case {
    const char* popup;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"SuccessPopup",
       [this] {
         Start(MakeMap({"ooo", "ooo", "oom"}));
         // The one mine is at (2, 0), which (0, 2) does not touch, so a single tap wins the game.
         TapCell(0, 2);  // the zero corner: the cascade opens every safe cell
         ASSERT_TRUE(board->isSuccess);
       }},
      {"FailPopup",
       [this] {
         LoseFinally();
         board->ShowFailPopup();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    c.setUp();
    h.StepSeconds(1);
    engine::GameObject* popup = Popup(c.popup);
    ASSERT_NE(popup, nullptr);
    // The state of every tile before looking, compared in the same order after the popup returns.
    // This shows that the tap which brings the popup back opens or flags nothing.
    std::vector<ETileState> ended;
    for (const Tile& tile : board->tileDict) ended.push_back(tile.State());
    // Moves the camera off the fitted size first; otherwise the check for the whole board in view
    // could pass without any zooming out.
    board->SetCameraSize(0.5f);  // zoomed in on a corner

    Click(popup, "LookAtBoardButton");
    h.StepSeconds(1);
    EXPECT_EQ(Popup(c.popup), nullptr) << "the popup stepped aside";
    EXPECT_NEAR(board->CameraSize(), board->GetFitCameraSize(), 1e-3) << "the whole board is in view";
    EXPECT_EQ(board->tileMode, ETileMode::GameOver);

    TapCell(1, 1);
    h.Step();
    EXPECT_NE(Popup(c.popup), nullptr) << "a tap brings it back";
    std::vector<ETileState> after;
    for (const Tile& tile : board->tileDict) after.push_back(tile.State());
    EXPECT_EQ(after, ended) << "looking changed nothing on the board";
    h.scene().Destroy(Popup(c.popup));
    h.Step();
  }
}

}  // namespace
}  // namespace quillmap::testing
