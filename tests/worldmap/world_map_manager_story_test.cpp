// The world map's show: the intro and its timing, the intro letter once, the first-clear
// colour change with the review request or the level's ending, and several pending clears.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "storage/option_manager.h"
#include "storage/utility.h"
#include "world_map_fixture.h"
#include "worldmap/world_map_manager.h"

namespace quillmap::testing {
namespace {

using engine::Vector3;

// Reads the tint of the nation's own texture, where a clear shows. The name has to be one of the
// fixture's nations.
engine::Color ColourOf(const WorldMapFixture& map, const std::string& name) {
  return map.nation(name)->NationTexture()->color();
}

// ---- The intro ----

TEST(WorldMapIntro, TheFirstIntroShowsTheLogoThenRaisesTheMapAndHandsBackTheInput) {
  WorldMapFixtureOptions options;
  options.playIntro = true;
  WorldMapFixture map(options);
  map.Start();
  // The first frame uses the flag up, so the launch intro is not asked for a second time.
  EXPECT_FALSE(map.game->isAfterLauchGame);
  EXPECT_TRUE(map.manager->bPlayAni);
  EXPECT_FALSE(map.scrollView->enabled());
  EXPECT_TRUE(map.logo->activeSelf());
  EXPECT_FLOAT_EQ(map.manager->WorldMapUiAlpha(), 0);
  EXPECT_FALSE(map.worldmapWidget->gameObject()->activeSelf());
  EXPECT_TRUE(map.worldBackWidget->gameObject()->activeSelf());
  // The whole 3000 x 1600 map fits a 1280 x 800 view.
  EXPECT_FLOAT_EQ(map.mainCamera->orthographicSize, 3000.0f / 1280);
  // The map waits far below the view while the logo is shown, and its continents are still clear.
  EXPECT_FLOAT_EQ(map.worldMapParent->transform()->localPosition().y, -5000);
  EXPECT_FLOAT_EQ(map.continents[0]->areaWidget->alpha(), 0);

  // Input is ignored meanwhile.
  map.TapWorld({0, 0, 0});
  EXPECT_EQ(map.manager->selectedNation.get(), nullptr);

  // 4 s of logo, then the map rises for 1.2 s before the logo is pushed up for 1.8 s.
  map.harness.StepSeconds(4.1);
  // Now 4.1 s in: the continents are filled and at their resting height although the map itself is
  // still rising.
  EXPECT_FLOAT_EQ(map.continents[0]->areaWidget->alpha(), 1);
  EXPECT_FLOAT_EQ(map.continents[0]->areaWidget->transform()->localPosition().y, 40);
  EXPECT_FLOAT_EQ(map.logo->transform()->localPosition().y, 0);
  // 5.1 s in, just before the rise ends at 4 + 1.2 = 5.2 s.
  map.harness.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(map.logo->transform()->localPosition().y, 0) << "the logo waits for the map";
  // 5.5 s in, so the logo has been moving for about 0.3 s.
  map.harness.StepSeconds(0.4);
  EXPECT_GT(map.logo->transform()->localPosition().y, 0);
  // 7.2 s in. The logo's push ended at 5.2 + 1.8 = 7.0 s, so both movements are at their final
  // values, yet the intro still has 0.3 s to run.
  map.harness.StepSeconds(1.7);
  EXPECT_FLOAT_EQ(map.worldMapParent->transform()->localPosition().y, 0);
  EXPECT_FLOAT_EQ(map.logo->transform()->localPosition().y, 3000);
  EXPECT_TRUE(map.worldmapWidget->gameObject()->activeSelf());
  EXPECT_TRUE(map.OpenPopups().empty()) << "the letter waits for the end of the intro";

  // The intro ends after 7.5 s with the letter; the map takes input half a second later.
  const int frames = 30;
  // Takes up the count from the frames already stepped: one for Start() and 7.2 * 30 = 216 for the
  // four waits, 217 together. A change to one of those waits has to be made here too. The letter
  // is due near frame 225, and the limit of 270 ends the loop if it does not come.
  int introFrames = 1 + static_cast<int>(std::lround(7.2 * frames));
  while (map.OpenPopups().empty() && introFrames < 9 * frames) {
    map.harness.Step();
    ++introFrames;
  }
  EXPECT_NEAR(introFrames, 7.5 * frames, 2);
  EXPECT_EQ(map.OpenPopups(), std::vector<std::string>{WorldMapPopupTemplateNames::IntroLetter});
  EXPECT_FALSE(map.worldBackWidget->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(map.manager->WorldMapUiAlpha(), 1);
  EXPECT_TRUE(map.progress->IsViewLetter());
  // Counts the frames between the letter and the release of the input, about 15. The scroll view
  // has to stay off throughout, and the limit of 30 stops a lock that is not lifted.
  int lockedFrames = 0;
  while (map.manager->bPlayAni && lockedFrames < frames) {
    EXPECT_FALSE(map.scrollView->enabled());
    map.harness.Step();
    ++lockedFrames;
  }
  EXPECT_NEAR(lockedFrames, 0.5 * frames, 1);
  EXPECT_TRUE(map.scrollView->enabled());
}

TEST(WorldMapIntro, ALevelChangeReplaysTheIntroWithoutTheLogoWaitOrTheLetter) {
  WorldMapFixtureOptions options;
  options.playIntro = true;
  WorldMapFixture map(options);
  map.Start();
  // The launch intro takes 7.5 s and its lock half a second more, so at 8.5 s it is over.
  map.harness.StepSeconds(8.5);
  ASSERT_FALSE(map.manager->bPlayAni);
  // Removes the letter of the first intro; otherwise the check for no popups at the end would find
  // that one.
  map.ClosePopups();

  map.progress->UnLockNextLevel(1);
  map.manager->ChangeLevel(1);
  EXPECT_TRUE(map.manager->bPlayAni);
  // Reset twice (the level change and the intro), then filled: back at rest.
  map.harness.Step();
  EXPECT_FLOAT_EQ(map.continents[0]->areaWidget->transform()->localPosition().y, 40);
  // 1.2 + 1.8 + 0.5 s of intro, and half a second more.
  map.harness.StepSeconds(3.4);
  EXPECT_TRUE(map.manager->bPlayAni);
  // The level change has no 4 s of logo, so the lock should go about 4 s after it. The check
  // before this step falls at about 3.4 s, the one after it at about 4.2 s.
  map.harness.StepSeconds(0.8);
  EXPECT_FALSE(map.manager->bPlayAni);
  EXPECT_TRUE(map.OpenPopups().empty()) << "the letter comes once";
}

TEST(WorldMapIntro, NoIntroWithoutTheLaunchFlag) {
  // The default options leave the launch flag off.
  WorldMapFixture map;
  map.Start();
  EXPECT_FALSE(map.manager->bPlayAni);
  EXPECT_FALSE(map.logo->activeSelf());
  EXPECT_TRUE(map.OpenPopups().empty());
}

// ---- A first clear ----

TEST(WorldMapClear, TheClearedNationTakesItsColourHalfASecondAfterTheReturn) {
  WorldMapFixture map;
  map.Start();
  map.Clear("Upper");
  // A recorded clear waits in this list until the return to the map.
  ASSERT_EQ(map.game->clearNationNotApplyList, std::vector<std::string>{"Upper"});
  map.game->GoWorldMap();
  // Both the list in memory and its saved copy are emptied on the return itself, half a second
  // before the colour changes.
  EXPECT_TRUE(map.game->clearNationNotApplyList.empty());
  EXPECT_TRUE(Utility::loadList<std::string>(map.game->clearNationNotApplyFileName).empty());
  EXPECT_TRUE(map.manager->bPlayAni);
  // The two waits put one check at 0.4 s and one at 0.6 s, on either side of the half second.
  map.harness.StepSeconds(0.4);
  EXPECT_EQ(ColourOf(map, "Upper"), Nation::noClearColor);
  map.harness.StepSeconds(0.2);
  EXPECT_EQ(ColourOf(map, "Upper"), Nation::clearColor);
  map.harness.StepSeconds(0.3);
  EXPECT_FALSE(map.manager->bPlayAni);
  EXPECT_TRUE(map.OpenPopups().empty()) << "one clear asks for nothing";
}

TEST(WorldMapClear, NothingPendingPlaysNothing) {
  WorldMapFixture map;
  map.Start();
  // With an empty list the return must not lock the input, as no show would follow to release it.
  map.game->GoWorldMap();
  EXPECT_FALSE(map.manager->bPlayAni);
}

TEST(WorldMapClear, EveryPendingNationTakesItsColourAndTheFirstIsPlayed) {
  WorldMapFixture map;
  map.Start();
  // The game was closed on the board after one win; the next win adds a second.
  map.game->AddClearNation("NotOnTheMap");
  // The pending list now reads NotOnTheMap, Lower, Far. The unknown name is passed over, so Lower
  // counts as the first and gets the show, and Far is coloured without one.
  map.Clear("Lower");
  map.Clear("Far");
  map.game->GoWorldMap();
  EXPECT_TRUE(map.game->clearNationNotApplyList.empty());
  EXPECT_TRUE(Utility::loadList<std::string>(map.game->clearNationNotApplyFileName).empty());
  EXPECT_EQ(ColourOf(map, "Far"), Nation::clearColor) << "the second at once";
  EXPECT_EQ(ColourOf(map, "Lower"), Nation::noClearColor) << "the first waits for its show";
  map.harness.StepSeconds(0.6);
  EXPECT_EQ(ColourOf(map, "Lower"), Nation::clearColor);
}

// One run of the review test, with the answer to the review request set before the first clear.
struct ReviewCase {
  int clears;        // nations cleared in turn, each followed by a return to the map
  bool reviewWritten;
  std::vector<int> reviewAfter;  // the clears after which the review popup opened
};

// Seven nations for six clears, so the level stays unfinished and the ending cannot take the place
// of the request due after the sixth.
TEST(WorldMapClear, EveryThirdClearAsksForAReviewUntilOneIsWritten) {
  WorldMapFixtureOptions options;
  options.nations.clear();
  for (int i = 0; i < 7; ++i) {
    options.nations.push_back({"N" + std::to_string(i), {-900.0f + 300.0f * static_cast<float>(i), 500, 0}, 100, 100, "", true, true});
  }
  const std::vector<ReviewCase> cases = {
      {6, false, {3, 6}},
      {6, true, {}},
  };
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.reviewWritten ? "written" : "not written");
    WorldMapFixture map(options);
    map.Start();
    // Has to come after the fixture is built, as its constructor drops the option instance.
    OptionManager::Instance().SetReview(c.reviewWritten);
    std::vector<int> reviewAfter;
    for (int i = 0; i < c.clears; ++i) {
      map.Clear("N" + std::to_string(i));
      map.game->GoWorldMap();
      // Long enough for the colour at 0.5 s and the popup that may follow it.
      map.harness.StepSeconds(1);
      const std::vector<std::string> open = map.OpenPopups();
      // Noted as a count of clears, so i = 2 is recorded as 3.
      if (open == std::vector<std::string>{WorldMapPopupTemplateNames::Review}) reviewAfter.push_back(i + 1);
      EXPECT_TRUE(open.empty() || open == std::vector<std::string>{WorldMapPopupTemplateNames::Review});
      // An open request left over would be counted again in the next round.
      map.ClosePopups();
    }
    EXPECT_EQ(reviewAfter, c.reviewAfter);
  }
}

TEST(WorldMapClear, TheLastNationOfALevelPlaysTheEndingInsteadOfTheReview) {
  // Three nations: the third clear is a multiple of three and completes the level.
  WorldMapFixtureOptions options;
  // Replaces the default nations, so three clears are enough to finish the level.
  options.nations = {{"A", {-400, 0, 0}, 100, 100, "", true, true},
                     {"B", {0, 0, 0}, 100, 100, "", true, true},
                     {"C", {400, 0, 0}, 100, 100, "", true, true}};
  WorldMapFixture map(options);
  map.Start();
  // One and two clears are no multiple of three and leave the level unfinished, so no popup may
  // open here.
  for (const char* name : {"A", "B"}) {
    map.Clear(name);
    map.game->GoWorldMap();
    map.harness.StepSeconds(1);
  }
  EXPECT_TRUE(map.OpenPopups().empty());
  map.Clear("C");
  map.game->GoWorldMap();
  // Raised by the return itself, while the popup waits for the colour show. Opening the ending
  // lowers it again.
  EXPECT_TRUE(map.manager->bViewEnding) << "the return refreshed the progress";
  EXPECT_TRUE(map.progress->IsUnlockLevel(1));
  map.harness.StepSeconds(0.6);
  EXPECT_TRUE(map.OpenPopups().empty()) << "the colour first, the ending 0.2 s later";
  // 0.8 s after the return, past the ending's time of 0.5 + 0.2 = 0.7 s.
  map.harness.StepSeconds(0.2);
  EXPECT_EQ(map.OpenPopups(), std::vector<std::string>{WorldMapPopupTemplateNames::Ending});
  EXPECT_EQ(map.Popup(WorldMapPopupTemplateNames::Ending)->initLevel, 0);
  EXPECT_FALSE(map.manager->bViewEnding);
  // The ending takes the screen for itself: controls faded out, map blurred, input lock already
  // released.
  EXPECT_FLOAT_EQ(map.manager->WorldMapUiAlpha(), 0);
  EXPECT_TRUE(map.blur->enabled());
  EXPECT_FALSE(map.manager->bPlayAni);
}

// Calls ShowUnlockAnimation directly instead of playing an ending first. The popup for levels 0
// and 1 is handed the level above the current one; after level 2 there is none, so the credits
// open without a level and the controls stay hidden.
TEST(WorldMapClear, AfterTheEndingComesTheUnlockOrAfterTheLastLevelTheCredits) {
  struct Case {
    int level;
    const char* popup;
    std::optional<int> initLevel;
    float uiAlpha;
  };
  const std::vector<Case> cases = {
      {0, WorldMapPopupTemplateNames::Unlock, 1, 1},
      {1, WorldMapPopupTemplateNames::Unlock, 2, 1},
      {2, WorldMapPopupTemplateNames::EndingCredit, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    WorldMapFixture map;
    map.Start();
    map.progress->UnLockNextLevel(1);
    map.progress->UnLockNextLevel(2);
    map.manager->SetCurrentLevel(c.level);
    map.manager->ShowUnlockAnimation();
    EXPECT_EQ(map.OpenPopups(), std::vector<std::string>{c.popup});
    // Compares two optionals, so the credits pass only if the popup was given no level at all.
    EXPECT_EQ(map.Popup(c.popup)->initLevel, c.initLevel);
    EXPECT_FLOAT_EQ(map.manager->WorldMapUiAlpha(), c.uiAlpha);
  }
}

TEST(WorldMapClear, TheEndingPopupGetsTheCurrentLevel) {
  WorldMapFixture map;
  map.Start();
  map.progress->UnLockNextLevel(1);
  // Level 1 and not 0, so that a popup handed a fixed 0 would fail.
  map.manager->SetCurrentLevel(1);
  map.manager->ShowEndingPopup();
  // Stops the test if the popup did not open, as the next line reads through the pointer.
  ASSERT_NE(map.Popup(WorldMapPopupTemplateNames::Ending), nullptr);
  EXPECT_EQ(map.Popup(WorldMapPopupTemplateNames::Ending)->initLevel, 1);
}

}  // namespace
}  // namespace quillmap::testing
