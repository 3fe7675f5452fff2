// The world map controller: picking nations by their pixels, taps that must not pick,
// framing, zoom limits, progress and unlocks, the option menu, popups, share modes, starting
// and restoring a game.

#include "worldmap/world_map_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "world_map_fixture.h"

namespace quillmap::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Gives "" when nothing is selected, the same mark the case tables use for no pick, so both
// outcomes go through one comparison.
std::string SelectedName(const WorldMapFixture& map) {
  const Nation* selected = map.manager->selectedNation.get();
  return selected != nullptr ? selected->NationName() : "";
}

// ---- Picking ----

struct PickCase {
  const char* what;
  Vector3 world;
  const char* picked;  // "" for none
};

// Worked points: (80, -80) sums to 1.6 in Upper's diamond, so it is clear there, and to 0.8 in
// Lower's, so it is land. (-90, 90) is clear in Upper and about 57 units from its slanted edge,
// beyond a fingertip of 24.
TEST(WorldMapPick, TheShapeDecidesWhereRectanglesOverlap) {
  // Upper (0, 0) and Lower (120, -120) are 200 x 200 diamonds, Far (-600, 300) a 60 x 40 one;
  // the sea lies under all. At size 1 a unit is a screen pixel, so a fingertip is 24 units.
  const std::vector<PickCase> cases = {
      {"Upper's middle", {0, 0, 0}, "Upper"},
      {"Upper's clear corner, far from any shape", {-90, 90, 0}, ""},
      {"Upper's clear corner over Lower's shape", {80, -80, 0}, "Lower"},
      {"Upper's shape over Lower's clear corner", {30, -30, 0}, "Upper"},
      {"open sea", {1200, -700, 0}, ""},
      {"a nation in an offset group", {200, 300, 0}, "Grouped"},
      {"10 units off Far's tip: within reach", {-560, 300, 0}, "Far"},
      {"10 units off Far's tip, outside its rectangle", {-600, 330, 0}, "Far"},
      {"30 units off Far's tip: out of reach", {-540, 300, 0}, ""},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new map for each case, since a pick selects a nation and moves the view, which would shift
    // the next tap.
    WorldMapFixture map;
    map.Start();
    map.TapWorld(c.world);
    EXPECT_EQ(SelectedName(map), c.picked);
    // A plain tap ends in this state whether or not it hit a nation; a drag or a pinch ends in
    // Stopped.
    EXPECT_EQ(map.manager->dStatus, EDragStatus::TouchEnded);
  }
}

// The enclave covers x 10 to 50 and y 0 to 40. The point (30, 45) is 5 units above it, well within
// a fingertip, yet Around is expected: a shape directly under the tap beats one merely near it.
TEST(WorldMapPick, TheSmallestShapeUnderTheTapWins) {
  // A small nation lying wholly on a larger one's pixels (an enclave, or a microstate drawn
  // over its neighbours) is picked on its own pixels whichever was made first; around it the
  // larger one is.
  for (const bool enclaveFirst : {false, true}) {
    SCOPED_TRACE(enclaveFirst ? "enclave made first" : "enclave made last");
    const FixtureNation around{"Around", {0, 0, 0}, 400, 400, "", true, true, true};
    const FixtureNation enclave{"Enclave", {30, 20, 0}, 40, 40, "", true, true, true};
    WorldMapFixtureOptions options;
    // Both creation orders are tried because both shapes are opaque at the enclave; a pick that
    // took the first or the last hit would pass with one order and fail with the other.
    options.nations = enclaveFirst ? std::vector<FixtureNation>{enclave, around} : std::vector<FixtureNation>{around, enclave};
    const std::vector<PickCase> cases = {
        {"the enclave's middle", {30, 20, 0}, "Enclave"},
        {"the enclave's corner pixel", {11, 1, 0}, "Enclave"},
        {"just outside the enclave", {30, 45, 0}, "Around"},
        {"far from the enclave", {-150, -150, 0}, "Around"},
    };
    for (const PickCase& c : cases) {
      SCOPED_TRACE(c.what);
      WorldMapFixture map(options);
      map.Start();
      map.TapWorld(c.world);
      EXPECT_EQ(SelectedName(map), c.picked);
    }
  }
}

// The distance on the screen is the world distance divided by the camera size: 40 / 1 = 40 is
// beyond the 24 pixel reach, 40 / 2 = 20 is inside it.
TEST(WorldMapPick, AFingertipIsMeasuredOnTheScreen) {
  // Far's tip is at x = -570; a tap 40 units beyond it is 40 screen pixels away at size 1 and
  // 20 at size 2, within a fingertip only when zoomed out.
  const struct {
    float size;
    const char* picked;
  } cases[] = {{1.0f, ""}, {2.0f, "Far"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    WorldMapFixture map;
    map.Start();
    map.mainCamera->orthographicSize = c.size;
    // One frame lets the map take up the new camera size before the tap is placed.
    map.harness.Step();
    map.TapWorld({-530, 300, 0});
    EXPECT_EQ(SelectedName(map), c.picked);
  }
}

TEST(WorldMapPick, TheNearestShapeWithinReachWins) {
  // Two islands 60 units apart; a tap between them, nearer the right one, picks that one.
  WorldMapFixtureOptions options;
  // The squares are solid, so their facing edges are at x = -30 and x = 30. A tap at -8 is 22
  // units from West and 38 from East, and a tap at 8 is the mirror image.
  options.nations = {{"West", {-40, 0, 0}, 20, 20, "", true, true, true}, {"East", {40, 0, 0}, 20, 20, "", true, true, true}};
  for (const float x : {-8.0f, 8.0f}) {
    SCOPED_TRACE(x);
    WorldMapFixture map(options);
    map.Start();
    map.TapWorld({x, 0, 0});
    EXPECT_EQ(SelectedName(map), x < 0 ? "West" : "East");
  }
}

TEST(WorldMapPick, APickByPixelHidesTheInvitationAndTheOptionMenu) {
  WorldMapFixture map;
  map.Start();
  // The menu is opened first so that its closing can be seen; it starts closed and the last checks
  // would otherwise prove nothing.
  map.manager->OnOptionButtonClicked();
  ASSERT_TRUE(map.optionMenuBg->activeSelf());
  // A point on Lower that also falls inside Upper's rectangle, so the pick has to be made by
  // pixel.
  map.TapWorld({80, -80, 0});
  EXPECT_EQ(SelectedName(map), "Lower");
  EXPECT_FALSE(map.nationSelectUI->activeSelf());
  EXPECT_FALSE(map.optionMenuBg->activeSelf());
  EXPECT_TRUE(map.nation("Lower")->selected);
}

TEST(WorldMapPick, PickingAnotherNationUnselectsTheFirst) {
  WorldMapFixture map;
  map.Start();
  map.TapWorld({0, 0, 0});
  // Lets the framing of Upper finish. The tap on Far is then worked out from the view as it rests,
  // not from one still moving.
  map.harness.StepSeconds(1);
  map.TapWorld(map.CentreOf("Far"));
  EXPECT_EQ(SelectedName(map), "Far");
  EXPECT_FALSE(map.nation("Upper")->selected);
  EXPECT_TRUE(map.nation("Far")->selected);
}

TEST(WorldMapPick, ATapOverAControlDoesNotPick) {
  // The control sits at (500, 300) UI units; the map's Grouped nation lies under it.
  for (const bool controlThere : {true, false}) {
    SCOPED_TRACE(controlThere ? "control" : "no control");
    WorldMapFixture map;
    // The run without the control shows that the same pixel does pick Grouped, so the empty result
    // in the other run is owed to the control.
    map.uiControl->SetActive(controlThere);
    map.Start();
    // Given in pixels because the target is a control: the screen's middle (640, 400) plus (500,
    // 300). At size 1 that pixel is also the world point (500, 300), the middle of Grouped.
    map.harness.Tap(640 + 500, 400 + 300);
    EXPECT_EQ(SelectedName(map), controlThere ? "" : "Grouped");
  }
}

TEST(WorldMapPick, ATapThatBecomesAScrollDoesNotPick) {
  WorldMapFixture map;
  map.Start();
  const Vector3 from = map.ScreenPointOf({0, 0, 0});
  const Vector2 clipBefore = map.scrollPanel->clipOffset();
  // Starts on Upper's middle, which a plain tap would pick, so an empty selection shows that the
  // movement cancelled the pick.
  map.harness.Drag({from.x, from.y}, {from.x + 120, from.y + 40}, 8);
  map.harness.Step(2);
  EXPECT_EQ(SelectedName(map), "");
  EXPECT_EQ(map.manager->dStatus, EDragStatus::Stopped);
  EXPECT_NE(map.scrollPanel->clipOffset(), clipBefore) << "the drag scrolled the map";
  // The next plain tap picks again.
  map.harness.StepSeconds(1);
  map.TapWorld(map.CentreOf("Far"));
  EXPECT_EQ(SelectedName(map), "Far");
}

TEST(WorldMapPick, NationsTheMapCannotUseAreSkipped) {
  WorldMapFixtureOptions options;
  options.nations = {
      {"Rowless", {0, 0, 0}, 200, 200, "", false, true},
      {"Shapeless", {400, 0, 0}, 200, 200, "", true, false},
      {"Fine", {-400, 0, 0}, 200, 200, "", true, true},
  };
  WorldMapFixture map(options);
  // Capturing begins before Start because the nation without a table row is reported while the map
  // collects its nations.
  engine::Log::Capture log;
  map.Start();
  // The count is 2 because a nation without a shape is still collected. It is turned down when
  // tapped, which is why its message is looked for after the taps.
  ASSERT_EQ(map.manager->nationList.size(), 2u) << "the nation without a table row is left out";
  EXPECT_TRUE(log.Contains("Rowless is not in the nation table"));

  map.TapWorld({0, 0, 0});
  EXPECT_EQ(SelectedName(map), "");
  map.TapWorld({400, 0, 0});
  EXPECT_EQ(SelectedName(map), "");
  EXPECT_TRUE(log.Contains("Shapeless has no shape"));
  map.TapWorld({-400, 0, 0});
  EXPECT_EQ(SelectedName(map), "Fine");
}

TEST(WorldMapPick, ATouchShowsTheTouchEffectWhereTheFingerIs) {
  WorldMapFixture map;
  map.Start();
  map.harness.Tap(320, 600);
  ASSERT_EQ(map.touchEffectsMade, 1);
  ASSERT_EQ(map.effectPanel->children().size(), 1u);
  const Vector3 at = map.effectPanel->children().front()->transform()->localPosition();
  // The effect's place is measured from the middle of the screen: pixel (320, 600) becomes (-320,
  // 200). The factor 1280 / 1280 is the scale from pixels to UI units, 1 at this screen size.
  EXPECT_FLOAT_EQ(at.x, 320.0f * 1280 / 1280 - 640);
  EXPECT_FLOAT_EQ(at.y, 600.0f * 800 / 800 - 400);
}

// ---- Framing ----

struct FrameCase {
  int width;
  int height;
  float minZoomInSize;
  float size;  // camera size once framed
};

// The free area is 1230 x 750. 1230 x 750 just fits and stays at size 1, while 1600 wide needs
// 1600 / 1230 x 1.1, about 1.43. With a minimum of 1.5, a width of 99 gives 1.65 but a width of
// 100 gives 1, so those rows pin down the boundary.
TEST(WorldMapFraming, TheCameraFramesThePickedNation) {
  // The visible area is 1280 x 800 at size 1; 50 units are kept free.
  const std::vector<FrameCase> cases = {
      {200, 200, 0.5f, 1.0f},
      {60, 40, 0.5f, 1.0f},
      {60, 40, 1.5f, 1.5f * 1.1f},
      {99, 300, 1.5f, 1.5f * 1.1f},
      {100, 100, 1.5f, 1.0f},
      {1230, 750, 0.5f, 1.0f},
      {1600, 300, 0.5f, 1600.0f / 1230 * 1.1f},
      {300, 1000, 0.5f, 1000.0f / 750 * 1.1f},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " min " << c.minZoomInSize);
    WorldMapFixtureOptions options;
    options.nations = {{"Only", {40, -20, 0}, c.width, c.height, "", true, true}};
    WorldMapFixture map(options);
    // Set between construction and Start, so the value is in place before the first frame.
    map.manager->minZoomInSize = c.minZoomInSize;
    map.Start();
    map.TapWorld({40, -20, 0});
    ASSERT_EQ(SelectedName(map), "Only");
    // Long enough for the framing move to end; the checks below read the resting size and scroll
    // position.
    map.harness.StepSeconds(0.7);
    EXPECT_NEAR(map.mainCamera->orthographicSize, c.size, 1e-4f);
    // The nation sits right of the centre by xZoomOffset per unit of size.
    const Vector2 clip = map.scrollPanel->clipOffset();
    EXPECT_NEAR(clip.x, 40 - WorldMapManager::xZoomOffset * c.size, 1e-2f);
    EXPECT_NEAR(clip.y, -20, 1e-2f);
  }
}

TEST(WorldMapFraming, ANationIsFramedOnItsLandNotOnItsPicturesMiddle) {
  // Its picture spans 600 units, its land the westmost 100 (a nation with far-flung parts
  // whose picture is mostly sea): the land's middle, 250 units west of the picture's, is framed.
  WorldMapFixtureOptions options;
  // The picture runs from x = -50 to 550 and its 100 land columns from -50 to 50, so the land's
  // middle is 0. A view framed on the picture would be centred 250 units further east.
  options.nations = {{"FarFlung", {250, -20, 0}, 600, 100, "", true, true, false, 100}};
  WorldMapFixture map(options);
  map.Start();
  map.TapWorld({0, -20, 0});
  ASSERT_EQ(SelectedName(map), "FarFlung");
  map.harness.StepSeconds(0.7);
  ASSERT_FLOAT_EQ(map.mainCamera->orthographicSize, 1.0f);
  const Vector2 clip = map.scrollPanel->clipOffset();
  EXPECT_NEAR(clip.x, 0 - WorldMapManager::xZoomOffset, 0.5f);
  EXPECT_NEAR(clip.y, -20, 0.5f);
}

TEST(WorldMapFraming, ANationInAnOffsetGroupIsFramedWhereItLies) {
  WorldMapFixture map;
  map.Start();
  map.TapWorld({200, 300, 0});
  map.harness.StepSeconds(0.7);
  // About 1.43, which makes the view 1144 units high. Its centre can then rise no higher than 800
  // - 572 = 228, short of the nation's y of 300, while sideways there is room for the full offset.
  const float size = 1600.0f / 1230 * 1.1f;
  EXPECT_NEAR(map.scrollPanel->clipOffset().x, 500 - 100 * size, 1e-2f);
  // The map's top edge (800) stops the view before the nation reaches the middle.
  EXPECT_NEAR(map.scrollPanel->clipOffset().y, 800 - std::trunc(size * 800) / 2, 1e-2f);
}

TEST(WorldMapFraming, TheScrollRectangleFollowsTheCameraSize) {
  WorldMapFixture map;
  map.Start();
  EXPECT_FLOAT_EQ(map.manager->orignalScrollviewHeight, 800);
  // The size 0.37 shows the cut to whole units: 0.37 x 1280 = 473.6 gives a width of 473, where
  // rounding would give 474.
  for (const float size : {1.0f, 2.5f, 0.37f}) {
    SCOPED_TRACE(size);
    map.mainCamera->orthographicSize = size;
    map.harness.Step();
    const ui::UIClipRegion region = map.scrollPanel->baseClipRegion();
    EXPECT_FLOAT_EQ(region.height, std::trunc(size * 800));
    EXPECT_FLOAT_EQ(region.width, std::trunc(size * (800.0f * 1280 / 800)));
    EXPECT_FLOAT_EQ(map.manager->prevCameraSize, size);
  }
}

// ---- Zoom ----

struct PinchCase {
  float startSize;
  float startDistance;
  float endDistance;
  float size;
};

// Unlimited, 400 to 100 would add 300 x 0.0075 = 2.25 and 100 to 400 would take off as much, so
// both reach a limit. 200 to 240 takes off 0.3 and stays between them. Away from the limits the
// total does not depend on the number of frames.
TEST(WorldMapZoom, PinchStaysWithinItsOwnLimits) {
  // Each frame adds (previous - current distance) x 0.0075.
  const std::vector<PinchCase> cases = {
      {3.4f, 400, 100, 3.5f},      // together from 3.4: stops at 3.5, past the buttons' 3
      {0.5f, 100, 400, 0.25f},     // apart: stops at 0.25
      {1.0f, 200, 240, 1 - 0.3f},  // 40 pixels apart: 0.3 closer
  };
  for (const PinchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.startSize << ": " << c.startDistance << " -> " << c.endDistance);
    WorldMapFixture map;
    // At size 3.5 the view is 4480 x 2800 units, larger than the default 3000 x 1600 map, whose
    // edges would then hold the size below the limit under test.
    map.SetMapSize(6000, 3000);  // wide enough that the widest view does not bind
    map.Start();
    map.mainCamera->orthographicSize = c.startSize;
    map.harness.useTouch = true;
    map.harness.Pinch({200, 150}, c.startDistance, c.endDistance, 8);
    EXPECT_NEAR(map.mainCamera->orthographicSize, c.size, 1e-4f);
    // The state and the scroll view are checked one frame after the gesture, once the map has seen
    // the fingers lifted.
    map.harness.Step();
    EXPECT_EQ(map.manager->dStatus, EDragStatus::Stopped);
    EXPECT_EQ(SelectedName(map), "") << "a pinch is no tap";
    EXPECT_TRUE(map.scrollView->enabled()) << "the scroll view is back once the fingers are off";
  }
}

struct ButtonCase {
  float startSize;
  bool magnify;
  float size;
};

// 0.7 - 0.5 and 2.8 + 0.5 pass the limits and are cut to 0.5 and 3. The starts at 0.4 and 3.4,
// which a pinch can reach, are brought back to the limit even though that moves against the
// button.
TEST(WorldMapZoom, ButtonsStepWithinTheSceneLimits) {
  // zoomValue 0.5, minZoomInSize 0.5, maxZoomOutSize 3.
  const std::vector<ButtonCase> cases = {
      {2.0f, true, 1.5f}, {0.7f, true, 0.5f}, {0.4f, true, 0.5f},
      {1.0f, false, 1.5f}, {2.8f, false, 3.0f}, {3.4f, false, 3.0f},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.startSize << (c.magnify ? " magnify" : " reduce"));
    WorldMapFixture map;
    map.SetMapSize(6000, 3000);  // wide enough that the widest view does not bind
    map.Start();
    map.mainCamera->orthographicSize = c.startSize;
    if (c.magnify) {
      map.manager->OnMagnifyButtonClicked();
    } else {
      map.manager->OnReduceButtonClicked();
    }
    // Read without a step in between: the buttons change the size inside the call, with no
    // animation.
    EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, c.size);
  }
}

TEST(WorldMapZoom, TheWheelStepsLikeTheButtons) {
  WorldMapFixture map;
  map.SetMapSize(6000, 3000);  // wide enough that the widest view does not bind
    map.Start();
  map.harness.Wheel(200, 150, 1);
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 0.5f);
  // Ten notches out raise the size by 2, as much as four steps of 0.5, so one large scroll is
  // capped. The result of 2.5 is below the limit of 3, so the size limit is not what stopped it.
  map.harness.Wheel(200, 150, -10);
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 2.5f);
  map.harness.Wheel(200, 150, -1);
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 3.0f);
}

// ---- Progress and unlocks ----

TEST(WorldMapProgress, TheLabelCountsClearedNationsOfTheLevel) {
  // The second number counts the rows of the nation table. A clear recorded for a name that has no
  // row is left out of the first number, so the last case shows 1 and not 2.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "0 / [FFF441]4[-]"},
      {{"Upper"}, "1 / [FFF441]4[-]"},
      {{"Upper", "Far", "Grouped"}, "3 / [FFF441]4[-]"},
      {{"Upper", "NotInTheTable"}, "1 / [FFF441]4[-]"},
  };
  for (const auto& [cleared, label] : cases) {
    SCOPED_TRACE(label);
    WorldMapFixture map;
    map.Start();
    for (const std::string& name : cleared) map.Clear(name);
    map.manager->RestoreWorldMap();
    EXPECT_EQ(map.progressLabel->text(), label);
    EXPECT_FALSE(map.manager->bViewEnding);
  }
}

TEST(WorldMapProgress, CompletingLevelZeroUnlocksOneAndFlagsTheEndingOnce) {
  WorldMapFixture map;
  map.Start();
  for (const char* name : {"Upper", "Lower", "Far", "Grouped"}) map.Clear(name);
  // Recording the clears unlocks nothing by itself; the unlock comes from UpdateGameProgress.
  ASSERT_FALSE(map.progress->IsUnlockLevel(1));
  map.manager->UpdateGameProgress();
  EXPECT_TRUE(map.progress->IsUnlockLevel(1));
  EXPECT_TRUE(map.manager->bViewEnding);
  EXPECT_EQ(map.progressLabel->text(), "4 / [FFF441]4[-]");
  // Lowered by hand so that a second raise would show. The flag goes up with the unlock, and level
  // 1 can be unlocked just once.
  map.manager->bViewEnding = false;
  map.manager->UpdateGameProgress();
  EXPECT_FALSE(map.manager->bViewEnding) << "level 1 is already unlocked";
  EXPECT_FALSE(map.progress->IsUnlockLevel(2));
}

TEST(WorldMapProgress, TheCompleteLastLevelFlagsTheEndingAtEveryRefresh) {
  WorldMapFixture map;
  map.Start();
  map.progress->UnLockNextLevel(1);
  map.progress->UnLockNextLevel(2);
  // Comes before the clears because Clear records at the current level; in the other order they
  // would count for level 0.
  map.manager->SetCurrentLevel(2);
  for (const char* name : {"Upper", "Lower", "Far", "Grouped"}) map.Clear(name);
  // There is no further level to unlock here, so nothing marks the ending as already seen and each
  // refresh raises the flag again.
  for (int refresh = 0; refresh < 3; ++refresh) {
    SCOPED_TRACE(refresh);
    map.manager->bViewEnding = false;
    map.manager->UpdateGameProgress();
    EXPECT_TRUE(map.manager->bViewEnding);
  }
  EXPECT_EQ(map.progress->unLockLevelList.size(), 3u) << "nothing above the last level";
}

TEST(WorldMapProgress, AMapWithoutNationsCompletesNothing) {
  WorldMapFixtureOptions options;
  // With no rows the cleared count equals the total, 0 and 0, so a plain comparison would take the
  // level as complete. The test requires that it does not.
  options.nations = {};
  WorldMapFixture map(options);
  map.Start();
  map.manager->UpdateGameProgress();
  EXPECT_EQ(map.progressLabel->text(), "0 / [FFF441]0[-]");
  EXPECT_FALSE(map.progress->IsUnlockLevel(1));
  EXPECT_FALSE(map.manager->bViewEnding);
}

TEST(WorldMapProgress, ChangingTheLevelSavesItRecoloursAndReplaysTheIntro) {
  WorldMapFixture map;
  map.Start();
  // Recorded while the map is at level 0. That is why the label shows 0 at level 1 and the cleared
  // colour returns on going back.
  map.Clear("Upper");
  map.progress->UnLockNextLevel(1);
  map.manager->ChangeLevel(1);
  EXPECT_EQ(map.manager->currentLevel, 1);
  // Reads the value back from storage rather than from the manager, so it shows that the level was
  // saved and not just changed in memory.
  EXPECT_EQ(Utility::loadValue<std::int32_t>(map.progress->currentLevelDataFName), 1);
  EXPECT_EQ(map.progressLabel->text(), "0 / [FFF441]4[-]");
  EXPECT_EQ(map.nation("Upper")->NationTexture()->color(), Nation::noClearColor) << "not cleared at level 1";
  EXPECT_TRUE(map.manager->bPlayAni) << "the intro plays";
  map.manager->ChangeLevel(0);
  EXPECT_EQ(map.nation("Upper")->NationTexture()->color(), Nation::clearColor);
}

TEST(WorldMapProgress, OnlyLevelsThatExistAreTaken) {
  WorldMapFixture map;
  // Starts from 2 rather than 0, so a bad level that reset the map to the first level would be
  // noticed. No frame has run yet, so the setter must work before Start.
  map.manager->SetCurrentLevel(2);
  for (const int level : {-1, 3, 7}) {
    SCOPED_TRACE(level);
    map.manager->SetCurrentLevel(level);
    EXPECT_EQ(map.manager->GetCurrentLevel(), 2);
  }
}

// ---- Options ----

TEST(WorldMapOptions, TheMenuOpensAndClosesAndTheIconsFollowTheOptions) {
  WorldMapFixture map;
  map.Start();
  EXPECT_FALSE(map.optionMenuBg->activeSelf());
  map.manager->OnOptionButtonClicked();
  EXPECT_TRUE(map.sfxButton->activeSelf());
  EXPECT_TRUE(map.vibrateButton->activeSelf());
  EXPECT_TRUE(map.languageButton->activeSelf());
  EXPECT_TRUE(map.optionMenuBg->activeSelf());
  // Stays hidden even with the menu open, so the loop below checks it as well as the four objects
  // that were shown.
  EXPECT_FALSE(map.fullscreenButton->activeSelf());
  map.manager->OnOptionButtonClicked();
  for (engine::GameObject* item : {map.sfxButton, map.vibrateButton, map.languageButton, map.optionMenuBg,
                                   map.fullscreenButton}) {
    EXPECT_FALSE(item->activeSelf()) << item->name();
  }

  // The on icons are the starting state; the fixture drops the shared options first, so a switch
  // flipped in another test cannot change them.
  EXPECT_EQ(map.sfxSprite->spriteName(), "bt_main_soundon");
  EXPECT_EQ(map.vibrateSprite->spriteName(), "bt_main_viveon");
  map.manager->OnSfxButtonClicked();
  EXPECT_FALSE(OptionManager::Instance().SFX());
  EXPECT_EQ(map.sfxSprite->spriteName(), "bt_main_soundoff");
  map.manager->OnVibrateButtonClicked();
  EXPECT_FALSE(OptionManager::Instance().Vibrate());
  EXPECT_EQ(map.vibrateSprite->spriteName(), "bt_main_viveoff");
  map.manager->OnSfxButtonClicked();
  EXPECT_EQ(map.sfxSprite->spriteName(), "bt_main_soundon");
}

TEST(WorldMapOptions, TheFullScreenSwitchFlipsAt1280By800) {
  WorldMapFixture map;
  map.Start();
  engine::Screen& screen = map.harness.engine().screen();
  ASSERT_FALSE(screen.fullScreen());
  map.manager->OnFullScreenButtonClicked();
  EXPECT_TRUE(screen.fullScreen());
  // Moves the window away from 1280 x 800, so the size checked at the end must come from the
  // switch and not from the start.
  map.harness.Resize(1000, 700);
  map.manager->OnFullScreenButtonClicked();
  EXPECT_FALSE(screen.fullScreen());
  // The new size is read after a frame, while the full screen flag is already checked right after
  // the click.
  map.harness.Step();
  EXPECT_EQ(screen.width(), 1280);
  EXPECT_EQ(screen.height(), 800);
}

// ---- Popups ----

TEST(WorldMapPopups, ButtonsOpenTheirPopups) {
  // A pointer to a member function lets one loop press different buttons.
  struct Case {
    void (WorldMapManager::*button)();
    const char* templateName;
  };
  const std::vector<Case> cases = {
      {&WorldMapManager::OnLanguageButtonClicked, WorldMapPopupTemplateNames::Language},
      {&WorldMapManager::OnHowToPlayButtonClicked, WorldMapPopupTemplateNames::HowToPlay},
      {&WorldMapManager::OnShareButtonClicked, WorldMapPopupTemplateNames::Share},
      {&WorldMapManager::OnBackKeyButtonClicked, WorldMapPopupTemplateNames::Exit},
      {&WorldMapManager::ShowReviewWritePopup, WorldMapPopupTemplateNames::Review},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    WorldMapFixture map;
    map.Start();
    (map.manager->*c.button)();
    // Compares the whole list, so a second popup opened by the same button fails too. The back key
    // gives Exit here because no info panel is open.
    EXPECT_EQ(map.OpenPopups(), std::vector<std::string>{c.templateName});
  }
}

TEST(WorldMapPopups, TheLevelSelectTakesTheLevelAndTheNewMarkGoes) {
  WorldMapFixture map;
  map.Start();
  map.progress->UnLockNextLevel(1);
  // Level 1 is used because a popup handed a plain 0 would look right if the map were still at
  // level 0.
  map.manager->SetCurrentLevel(1);
  map.manager->OnNewMarkLevelSelectButton();
  EXPECT_TRUE(map.newMark->activeSelf());
  map.manager->OnLevelSelectButtonClicked();
  EXPECT_FALSE(map.newMark->activeSelf());
  const PopupProbe* popup = map.Popup(WorldMapPopupTemplateNames::LevelSelect);
  ASSERT_NE(popup, nullptr);
  // The value is an optional, so this also fails when the popup was opened but InitPopup was not
  // called.
  EXPECT_EQ(popup->initLevel, 1);
}

TEST(WorldMapPopups, TheBackKeyClosesTheInfoPanelFirst) {
  WorldMapFixture map;
  map.Start();
  map.TapWorld({0, 0, 0});
  // The panel does not open at the moment of the tap; this wait covers the framing and the
  // opening.
  map.harness.StepSeconds(0.8);
  ASSERT_TRUE(map.infoPanel->IsShowUI()) << "the pick opened the panel";
  // One press does one thing: the first closes the panel and opens nothing, and the second finds
  // no panel and opens the exit popup.
  map.manager->OnBackKeyButtonClicked();
  EXPECT_FALSE(map.infoPanel->IsShowUI());
  EXPECT_TRUE(map.OpenPopups().empty());
  map.manager->OnBackKeyButtonClicked();
  EXPECT_EQ(map.OpenPopups(), std::vector<std::string>{WorldMapPopupTemplateNames::Exit});
}

TEST(WorldMapPopups, AMissingTemplateIsLoggedAndNothingElse) {
  WorldMapFixtureOptions options;
  options.missingPopups = {WorldMapPopupTemplateNames::LevelSelect};
  WorldMapFixture map(options);
  map.Start();
  // Capturing starts after Start, so the count of one error covers the button press alone.
  engine::Log::Capture log;
  map.manager->OnLevelSelectButtonClicked();
  EXPECT_TRUE(map.OpenPopups().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("LevelSelectPopup"));
}

// ---- Share and screenshot ----

TEST(WorldMapShare, ShareModeTakesNoInputUntilTheSharePopupCloses) {
  WorldMapFixture map;
  map.Start();
  map.manager->OnShareButtonClicked();
  EXPECT_EQ(map.manager->worldmapMode, EWorldMapMode::ScreenShotMode);
  EXPECT_FALSE(map.nationSelectUI->activeSelf());
  EXPECT_FALSE(map.gameReadyUI->activeSelf());

  // The share button leads to the framing mode, where picks still work; completing the screenshot
  // leads to ShareMode, where the scroll view is off and the blur is on.
  map.manager->OnMakeScreenShotCompleteButtonClicked();
  EXPECT_EQ(map.manager->worldmapMode, EWorldMapMode::ShareMode);
  EXPECT_FALSE(map.scrollView->enabled());
  EXPECT_TRUE(map.blur->enabled());
  map.TapWorld({0, 0, 0});
  EXPECT_EQ(SelectedName(map), "");
  map.harness.useTouch = true;
  // Were it accepted, this pinch would bring the size from 1 down to 0.25, so an unchanged 1 shows
  // that it was ignored.
  map.harness.Pinch({200, 150}, 100, 400, 6);
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 1.0f);
  // Back to the mouse, so the last tap arrives the same way as the first one that was ignored.
  map.harness.useTouch = false;

  map.manager->OnShareCompleteButtonClicked();
  EXPECT_EQ(map.manager->worldmapMode, EWorldMapMode::NationSelectMode);
  EXPECT_TRUE(map.nationSelectUI->activeSelf());
  EXPECT_TRUE(map.gameReadyUI->activeSelf());
  EXPECT_FALSE(map.blur->enabled());
  // The blur goes within the call, but the scroll view is checked a frame later.
  map.harness.Step();
  EXPECT_TRUE(map.scrollView->enabled());
  map.TapWorld({0, 0, 0});
  EXPECT_EQ(SelectedName(map), "Upper");
}

TEST(WorldMapShare, APickWhileFramingTheScreenshotOnlyFramesTheNation) {
  WorldMapFixture map;
  map.Start();
  map.manager->OnShareButtonClicked();
  map.TapWorld({0, 0, 0});
  EXPECT_EQ(SelectedName(map), "Upper");
  map.harness.StepSeconds(1);
  // In the normal mode the panel is open within 0.8 seconds of a pick, so after a full second it
  // is not merely late.
  EXPECT_FALSE(map.infoPanel->IsShowUI());
  // Size 1 is not above 2: the move-and-zoom-out; the nation needs far less than
  // minZoomInSize, so the camera goes in to it, and the nation is lifted 40.
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 0.5f);
  // The centre is 0: this framing leaves out the sideways offset that a normal pick adds to make
  // room beside the nation.
  EXPECT_NEAR(map.scrollPanel->clipOffset().x, 0, 1e-2f);
  EXPECT_NEAR(map.scrollPanel->clipOffset().y, 40, 1e-2f);
}

TEST(WorldMapShare, TheScreenshotFramingZoomsOutToFitOrInToTheMinimum) {
  struct Case {
    int width;
    float startSize;
    float size;
  };
  const std::vector<Case> cases = {
      {1600, 1.0f, 1600.0f / 1230},  // does not fit: out to fit
      {200, 1.5f, 1.5f},             // fits, and 200 / 1230 is above 0.1: stays
      {60, 1.5f, 0.5f},              // needs less than minZoomInSize: in to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    WorldMapFixtureOptions options;
    // Half as high as wide, so the width decides: 1600 needs 1600 / 1230, about 1.30, against 800
    // / 750, about 1.07, for the height. The 1.1 margin of the normal framing is not applied.
    options.nations = {{"Only", {0, 0, 0}, c.width, c.width / 2, "", true, true}};
    WorldMapFixture map(options);
    // The 200 wide nation needs 200 / 1230, about 0.16. That is above a minimum of 0.1, so the
    // size stays, but under 0.5 the camera would go in as it does for the 60 wide one.
    map.manager->minZoomInSize = c.width == 200 ? 0.1f : 0.5f;
    map.Start();
    map.manager->OnShareButtonClicked();
    map.mainCamera->orthographicSize = c.startSize;
    map.harness.Step();
    map.TapWorld({0, 0, 0});
    ASSERT_EQ(SelectedName(map), "Only");
    map.harness.StepSeconds(0.7);
    EXPECT_NEAR(map.mainCamera->orthographicSize, c.size, 1e-4f);
  }
}

// ---- Blur ----

TEST(WorldMapBlur, TheBlurGrowsOverAThirdOfASecondAndGoesAtOnce) {
  WorldMapFixture map;
  map.Start();
  map.manager->PlayBlurEffect(true);
  EXPECT_TRUE(map.blur->enabled());
  EXPECT_EQ(map.blur->iterations, 3);
  EXPECT_FLOAT_EQ(map.blur->blurSize, 0);
  EXPECT_FALSE(map.nationSelectUI->activeSelf());
  // Well past the third of a second, so the growth has ended and the value read is the one it
  // rests at.
  map.harness.StepSeconds(0.6);
  EXPECT_GT(map.blur->blurSize, 3.0f);
  EXPECT_LT(map.blur->blurSize, 4.0f) << "set before the clock moves on";
  // No step follows, so the effect must be off and the invitation back by the time the call
  // returns.
  map.manager->PlayBlurEffect(false);
  EXPECT_FALSE(map.blur->enabled());
  EXPECT_TRUE(map.nationSelectUI->activeSelf());
}

TEST(WorldMapBlur, WithoutABlurEffectTheCallsDoNothing) {
  WorldMapFixtureOptions options;
  options.withBlur = false;
  WorldMapFixture map(options);
  map.Start();
  map.manager->OffWorldMapUiAndBlur();
  EXPECT_FLOAT_EQ(map.manager->WorldMapUiAlpha(), 0);
  // The controls fade through their alpha with or without a blur, but hiding the invitation is
  // part of the blur call, so here it stays visible.
  EXPECT_TRUE(map.nationSelectUI->activeSelf());
  map.manager->OnWorldMapUiAndBlur();
  EXPECT_FLOAT_EQ(map.manager->WorldMapUiAlpha(), 1);
}

// ---- Games ----

TEST(WorldMapGame, StartFadesTheMapAndHandsTheNationToTheBoard) {
  WorldMapFixture map;
  map.Start();
  map.manager->OnStartButtonClicked();
  // Longer than the fade, so the empty list means that no game starts without a nation and not
  // that the test looked too early.
  map.harness.StepSeconds(0.5);
  EXPECT_TRUE(map.board->startedNations.empty()) << "no nation picked";

  map.TapWorld({0, 0, 0});
  map.harness.StepSeconds(0.8);
  map.manager->OnStartButtonClicked();
  // The two waits bracket the fade: nothing has started after 0.2 seconds and the game has by 0.4.
  map.harness.StepSeconds(0.2);
  EXPECT_TRUE(map.board->startedNations.empty()) << "after the fade";
  map.harness.StepSeconds(0.2);
  EXPECT_EQ(map.board->startedNations, std::vector<std::string>{"Upper/Upper"});
  EXPECT_TRUE(map.game->isGameMode);
  EXPECT_FALSE(map.scrollView->enabled());
  EXPECT_FALSE(map.infoPanel->IsShowUI());
  // The map is dimmed to 0.2 rather than hidden, and its full alpha returns within half a second
  // of GoWorldMap.
  EXPECT_NEAR(map.worldMapParent->GetComponent<ui::UIWidget>()->alpha(), 0.2f, 1e-4f);

  // Taps on the board never reach the map.
  map.TapWorld(map.CentreOf("Far"));
  EXPECT_EQ(SelectedName(map), "Upper");

  // The scroll view must be usable again when this call returns; the alpha takes time and is
  // checked after a wait.
  map.game->GoWorldMap();
  EXPECT_TRUE(map.scrollView->enabled());
  map.harness.StepSeconds(0.5);
  EXPECT_NEAR(map.worldMapParent->GetComponent<ui::UIWidget>()->alpha(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace quillmap::testing

namespace quillmap::testing {
namespace {

TEST(WorldMapCamera, TheWheelZoomsTowardTheCursor) {
  // The map point under the cursor stays under it, wherever the cursor is (away from the edges).
  for (const engine::Vector2 cursor : {engine::Vector2{640, 400}, engine::Vector2{500, 300}, engine::Vector2{800, 520}}) {
    SCOPED_TRACE(::testing::Message() << cursor.x << ", " << cursor.y);
    WorldMapFixture map;
    map.Start();
    // Measured in the map's own units, because zooming at the cursor moves the map and a world
    // point would not show whether the same place is still there.
    const engine::Vector3 before = map.worldMapParent->transform()->InverseTransformPoint(
        map.mainCamera->ScreenToWorldPoint({cursor.x, cursor.y, 0}));
    // Halves the size. At (500, 300) the cursor is (-140, -100) units from the middle before and
    // (-70, -50) after, so the view has to shift by (-70, -50) to keep the place under it.
    map.harness.Wheel(cursor.x, cursor.y, 1);
    map.harness.Step();
    ASSERT_FLOAT_EQ(map.mainCamera->orthographicSize, 0.5f);
    // The map's point under the cursor, in the map's own units (the panel moved under it).
    const engine::Vector3 content = map.worldMapParent->transform()->InverseTransformPoint(
        map.mainCamera->ScreenToWorldPoint({cursor.x, cursor.y, 0}));
    EXPECT_NEAR(content.x, before.x, 0.5f);
    EXPECT_NEAR(content.y, before.y, 0.5f);
  }
}

TEST(WorldMapCamera, ComingBackFromABoardFramesTheNationPlayed) {
  WorldMapFixture map;
  map.Start();
  map.TapWorld(map.CentreOf("Far"));
  map.harness.StepSeconds(1);
  // The board zoomed the shared camera far in.
  map.mainCamera->orthographicSize = 0.3f;
  // Unlike a pick, this is expected to frame the nation within one frame and in the middle of the
  // screen, (640, 400), with no sideways offset.
  map.manager->RestoreWorldMap();
  map.harness.Step();
  const engine::Vector3 screen = map.ScreenPointOf(map.CentreOf("Far"));
  EXPECT_NEAR(screen.x, 640, 1.0f);
  EXPECT_NEAR(screen.y, 400, 1.0f);
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 1.0f) << "Far (60 x 40) is framed at size 1";
}

}  // namespace
}  // namespace quillmap::testing
