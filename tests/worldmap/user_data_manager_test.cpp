// The player's progress: clear records and their text, best times, level unlocks, the current
// level handed to the world map, and what a damaged save does.

#include "worldmap/user_data_manager.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "shell/game_manager.h"
#include "shell/world_map_view.h"
#include "storage/utility.h"
#include "support/scene_harness.h"
#include "worldmap/clear_nation_data.h"
#include "support/level_world_map.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::testing::SceneHarness;

// Not given a level yet: the progress sets one at load.
struct UnsetLevelWorldMap : LevelWorldMap {
  // With -1 here, a test that finds 0 in currentLevel knows the load wrote it, because no saved or
  // default level in these tests is negative.
  UnsetLevelWorldMap() { currentLevel = -1; }
};

TEST(ClearNationData, WritesTimesWithFifteenDigitsAndAPoint) {
  // The expected texts keep fifteen significant digits, not fifteen decimals, and drop trailing
  // zeros. 0.1 + 0.2 is really 0.30000000000000004 as a double, so rounding at the fifteenth digit
  // gives "0.3", while 83.51666666666667 has sixteen digits and loses one.
  const std::vector<std::pair<double, const char*>> cases = {
      {83.51666666666667, "83.5166666666667"},
      {90.25, "90.25"},
      {2.0, "2"},
      {0.1 + 0.2, "0.3"},
      {1234.5678, "1234.5678"},
      {0.001, "0.001"},
      {1.0 / 3.0, "0.333333333333333"},
  };
  for (const auto& [time, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ClearNationData::FormatTime(time), text);
  }
}

TEST(ClearNationData, TheTextIgnoresTheLocale) {
  // A locale with a decimal comma, when the machine has one, must change nothing: the store
  // splits map entries at commas.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The text returned by setlocale may be overwritten by the next call to it, so it is copied
  // before the loop below switches locales. A null result must not reach the std::string
  // constructor, hence the "C" fallback.
  const std::string saved = previous != nullptr ? previous : "C";
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    // A locale that is not installed gives null and leaves the current one in place, so the loop
    // simply tries the next name and stops at the first that works.
    if (std::setlocale(LC_ALL, name) != nullptr) {
      switched = true;
      break;
    }
  }
  // Both conversions run while the switched locale is active. Their results are kept and checked
  // only after the old locale is back, since setlocale acts on the whole process and would
  // otherwise reach later tests.
  const std::string written = ClearNationData::FormatTime(83.5);
  const std::optional<double> read = ClearNationData::ParseTime("90.25");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(written, "83.5");
  EXPECT_EQ(read, std::optional<double>(90.25));
  // Without such a locale the checks above still ran, but only under the starting locale, so the
  // log notes that this pass proves less.
  if (!switched) GTEST_LOG_(INFO) << "no decimal-comma locale on this machine";
}

TEST(ClearNationData, DataStringRoundTrip) {
  ClearNationData record("Chile", "83.5166666666667:90.25");
  EXPECT_EQ(record.nation, "Chile");
  // ASSERT rather than EXPECT, because the two lines below index into the list and must not run if
  // it is shorter.
  ASSERT_EQ(record.timeList.size(), 2u);
  EXPECT_DOUBLE_EQ(record.timeList[0], 83.5166666666667);
  EXPECT_DOUBLE_EQ(record.timeList[1], 90.25);
  EXPECT_EQ(record.ToDataString(), "83.5166666666667:90.25");

  ClearNationData single("Peru", "41.5");
  EXPECT_EQ(single.ToDataString(), "41.5");
  EXPECT_EQ(ClearNationData().ToDataString(), "");
}

TEST(ClearNationData, UnreadablePiecesAreLeftOutAndNoTimeIsNoRecord) {
  engine::Log::Capture capture;
  // Splitting at ':' gives four pieces: "12.5", "x", " 3 " and an empty one. Blanks around a
  // number are tolerated, so 3 is kept.
  std::optional<ClearNationData> mixed = ClearNationData::Parse("Chile", "12.5:x: 3 :");
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(mixed->timeList, (std::vector<double>{12.5, 3.0}));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);  // "x" and the empty piece after the last ':'

  // Each of these leaves no usable time, so the result is nullopt instead of a record with an
  // empty list. "1,5" must not be read as 1 or as 1.5, and "nan" and "inf" are refused although
  // the standard number parsers accept them.
  for (const char* text : {"", "abc", "1,5", "nan", "inf", "::"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ClearNationData::Parse("Chile", text).has_value());
  }
}

TEST(ClearNationData, KeepsTheFiveBestTimes) {
  // The record starts full, so each added time forces one out. 25 is sorted in and pushes out 50;
  // 99 would come sixth and is itself dropped; 1.5 goes to the front and pushes out 40.
  ClearNationData record("Chile", "10:20:30:40:50");
  record.AddTime(25);
  EXPECT_EQ(record.ToDataString(), "10:20:25:30:40");
  record.AddTime(99);
  EXPECT_EQ(record.ToDataString(), "10:20:25:30:40");
  record.AddTime(1.5);
  EXPECT_EQ(record.ToDataString(), "1.5:10:20:25:30");
}

std::string Raw(const std::string& key) {
  return Utility::loadString(key).value_or("<none>");
}

class UserDataManagerTest : public ::testing::Test {
 protected:
  UserDataManagerTest() {
    // The data folder is a static setting shared by the whole process. It has to point at this
    // harness before a test saves anything or calls Boot, and the destructor changes it again
    // while the harness member still exists.
    Utility::SetDataFolder(harness.engine().application().persistentDataPath());
  }
  ~UserDataManagerTest() override { Utility::SetDataFolder(""); }

  // The scene's order: world map, game manager (tables of the shipped world), progress.
  UserDataManager* Boot(bool withWorldMap = true) {
    // With false, worldMap stays null, so such a test must create its own map and not touch the
    // fixture's pointer.
    if (withWorldMap) {
      worldMap = harness.scene().CreateGameObject("WorldMap")->AddComponent<UnsetLevelWorldMap>();
    }
    game = harness.scene().CreateGameObject("GameManager")->AddComponent<GameManager>();
    // Loading has already happened when this returns, as the tests check its results straight
    // after Boot. Anything a test wants loaded must therefore be saved before Boot is called.
    return harness.scene().CreateGameObject("UserDataManager")->AddComponent<UserDataManager>();
  }

  SceneHarness harness;
  LevelWorldMap* worldMap = nullptr;
  GameManager* game = nullptr;
};

TEST_F(UserDataManagerTest, AFreshInstallationStartsAtTheFirstLevel) {
  UserDataManager* progress = Boot();
  EXPECT_EQ(worldMap->currentLevel, 0);
  EXPECT_EQ(progress->unLockLevelList, (std::vector<std::int32_t>{0}));
  // The default list is written back during load, not just held in memory. In the stored form
  // every level number is followed by a comma, including the last.
  EXPECT_EQ(Raw("unlock_level_data"), "0,");
  ASSERT_EQ(progress->clearNationDataList.size(), 3u);
  for (const auto& level : progress->clearNationDataList) EXPECT_TRUE(level.empty());
  EXPECT_FALSE(progress->IsViewLetter());
  EXPECT_EQ(progress->GetClearNationCount(), 0);
  EXPECT_FALSE(progress->GetClearNationData("Chile").has_value());
  EXPECT_EQ(progress->LevelKey(2), "clear_nation_data_2");
}

// A plain TEST without the fixture, because each case needs its own harness and data folder; saved
// keys from one case would otherwise leak into the next.
TEST(UserDataManagerLoad, LevelDataIsRepairedAtLoad) {
  struct LevelCase {
    const char* label;
    std::optional<std::string> unlockText;
    std::optional<std::string> currentText;
    std::vector<std::int32_t> unlocked;
    std::string unlockStored;
    int current;
  };
  const std::vector<LevelCase> cases = {
      {"empty unlock list", "", std::nullopt, {0}, "0,", 0},
      {"current level not unlocked", "0,1,", "2", {0, 1}, "0,1,", 0},
      {"current level unlocked", "0,1,", "1", {0, 1}, "0,1,", 1},
      {"list without 0", "2,", "2", {2, 0}, "2,0,", 2},
      {"unreadable current level", "0,1,", "two", {0, 1}, "0,1,", 0},
      {"unreadable list piece", "0,x,2,", "2", {0, 2}, "0,x,2,", 2},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.label);
    SceneHarness h;
    Utility::SetDataFolder(h.engine().application().persistentDataPath());
    // nullopt means the key is never saved, while "" saves an empty text; the first case depends
    // on that difference.
    if (c.unlockText) Utility::saveString("unlock_level_data", *c.unlockText);
    if (c.currentText) Utility::saveString("current_level_data", *c.currentText);
    auto* map = h.scene().CreateGameObject("WorldMap")->AddComponent<UnsetLevelWorldMap>();
    auto* progress = h.scene().CreateGameObject("Progress")->AddComponent<UserDataManager>();
    EXPECT_EQ(progress->unLockLevelList, c.unlocked);
    // The stored list changes only where level 0 had to be added: "2," becomes "2,0,", with 0 at
    // the end and no sorting. In "0,x,2," the bad piece is skipped in memory, but the text stays
    // as it was.
    EXPECT_EQ(Raw("unlock_level_data"), c.unlockStored);
    EXPECT_EQ(map->currentLevel, c.current);
    // The stored current level is not rewritten at load.
    EXPECT_EQ(Raw("current_level_data"), c.currentText.value_or("<none>"));
    Utility::SetDataFolder("");
  }
}

TEST_F(UserDataManagerTest, ALaterWorldMapTakesTheLevelReadAtLoad) {
  Utility::saveString("unlock_level_data", "0,1,2,");
  Utility::saveValue("current_level_data", std::int32_t{2});
  UserDataManager* progress = Boot(false);
  EXPECT_EQ(progress->CurrentLevel(), 2);
  auto* late = harness.scene().CreateGameObject("WorldMap")->AddComponent<UnsetLevelWorldMap>();
  progress->HandCurrentLevelTo(*late);
  EXPECT_EQ(late->currentLevel, 2);
  // Once the map has been handed its level, the map holds the value that counts: changing it there
  // changes what CurrentLevel returns and what SaveCurrentLevelData stores.
  late->currentLevel = 1;
  EXPECT_EQ(progress->CurrentLevel(), 1);
  progress->SaveCurrentLevelData();
  EXPECT_EQ(Raw("current_level_data"), "1");
}

TEST_F(UserDataManagerTest, WinsKeepTheFiveBestTimesPerLevel) {
  Utility::saveString("unlock_level_data", "0,1,");
  UserDataManager* progress = Boot();
  // Records are filed under the world map's current level, so this decides which key the wins
  // below go to.
  worldMap->currentLevel = 1;
  for (double time : {10.0, 40.0, 20.0, 50.0, 30.0}) progress->RecordClearTime("Chile", time);
  // In the stored form a name and its times are split by a comma, the times by ':', and each entry
  // ends with '^'. The wins came in unsorted and are stored in ascending order.
  EXPECT_EQ(Raw("clear_nation_data_1"), "Chile,10:20:30:40:50^");
  // A sixth win between the second and third best.
  EXPECT_FALSE(progress->RecordClearTime("Chile", 25.5));
  EXPECT_EQ(Raw("clear_nation_data_1"), "Chile,10:20:25.5:30:40^");
  std::optional<ClearNationData> record = progress->GetClearNationData("Chile");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->timeList, (std::vector<double>{10, 20, 25.5, 30, 40}));
  // Records are copies: changing one stores nothing.
  record->AddTime(1);
  EXPECT_EQ(progress->GetClearNationData("Chile")->timeList.front(), 10);
  EXPECT_FALSE(Utility::isValueStored("clear_nation_data_0"));
}

TEST_F(UserDataManagerTest, AFirstClearAtALevelGoesOnThePendingList) {
  Utility::saveString("unlock_level_data", "0,1,");
  UserDataManager* progress = Boot();
  worldMap->currentLevel = 0;
  EXPECT_TRUE(progress->RecordClearTime("Chile", 83.51666666666667));
  EXPECT_EQ(Raw("clear_nation_data_0"), "Chile,83.5166666666667^");
  // The pending list is emptied so that finding Chile on it below can only come from the win at
  // level 1.
  game->ResetClearNation();

  worldMap->currentLevel = 1;
  EXPECT_TRUE(progress->RecordClearTime("Chile", 90.25));
  EXPECT_TRUE(game->IsExistClearNation("Chile"));
  game->ResetClearNation();
  EXPECT_FALSE(progress->RecordClearTime("Chile", 95));
  EXPECT_FALSE(game->IsExistClearNation("Chile"));

  // The result has one slot per level, indexed by level number and independent of the current
  // level; a level without a record for the nation holds nullopt.
  std::vector<std::optional<ClearNationData>> all =
      progress->GetClearNationDataListByAllLevel("Chile");
  ASSERT_EQ(all.size(), 3u);
  ASSERT_TRUE(all[0].has_value());
  EXPECT_EQ(all[0]->ToDataString(), "83.5166666666667");
  ASSERT_TRUE(all[1].has_value());
  EXPECT_EQ(all[1]->ToDataString(), "90.25:95");
  EXPECT_FALSE(all[2].has_value());
}

TEST_F(UserDataManagerTest, RecordsSurviveARestart) {
  // Level 2 has to be in this list, or the load would fall back to level 0 and the lookups below
  // would read the wrong level's records.
  Utility::saveString("unlock_level_data", "0,1,2,");
  Utility::saveString("clear_nation_data_2", "Chile,41.5:50^Peru,30^");
  Utility::saveValue("view_Letter_data", true);
  Utility::saveValue("current_level_data", std::int32_t{2});
  UserDataManager* progress = Boot();
  EXPECT_EQ(worldMap->currentLevel, 2);
  EXPECT_TRUE(progress->IsViewLetter());
  EXPECT_EQ(progress->GetClearNationData("Chile")->ToDataString(), "41.5:50");
  EXPECT_EQ(progress->GetClearNationCount(), 2);
}

TEST_F(UserDataManagerTest, CountsOnlyNationsOfTheTable) {
  // Three entries are stored but Atlantis is not in the game manager's nation table, so the count
  // is 2.
  Utility::saveString("clear_nation_data_0", "Chile,41.5^Atlantis,30^Peru,12^");
  UserDataManager* progress = Boot();
  EXPECT_EQ(progress->GetClearNationCount(), 2);
}

TEST_F(UserDataManagerTest, AnUnknownLevelHasNoRecords) {
  Utility::saveString("clear_nation_data_0", "Chile,41.5^");
  UserDataManager* progress = Boot();
  // Only levels 0 to 2 have a record map. Reads at level 5 give nothing and zero, and a write is
  // logged and dropped without touching another level's key.
  worldMap->currentLevel = 5;
  engine::Log::Capture capture;
  EXPECT_FALSE(progress->GetClearNationData("Chile").has_value());
  EXPECT_EQ(progress->GetClearNationCount(), 0);
  progress->SetClearNationData("Chile", "10");
  EXPECT_TRUE(capture.Contains("level 5 keeps no records"));
  EXPECT_EQ(Raw("clear_nation_data_0"), "Chile,41.5^");
}

TEST_F(UserDataManagerTest, ARepeatedNameInASavedLevelKeepsItsFirstEntry) {
  Utility::saveString("clear_nation_data_0", "Chile,10^Peru,5^Chile,20^");
  // The capture must exist before Boot, because the repeated name is met and logged during load.
  engine::Log::Capture capture;
  UserDataManager* progress = Boot();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_EQ(progress->GetClearNationData("Chile")->ToDataString(), "10");
  EXPECT_EQ(progress->GetClearNationData("Peru")->ToDataString(), "5");
  // The next change writes the repaired map.
  progress->RecordClearTime("Peru", 4);
  EXPECT_EQ(Raw("clear_nation_data_0"), "Chile,10^Peru,4:5^");
}

TEST_F(UserDataManagerTest, UnlocksOnlyGrowAndStopAtTheLastLevel) {
  UserDataManager* progress = Boot();
  progress->UnLockNextLevel(1);
  EXPECT_EQ(Raw("unlock_level_data"), "0,1,");
  // Level 3 is past the last level, so the call adds 2 and stops there.
  progress->UnLockNextLevel(3);
  EXPECT_EQ(progress->unLockLevelList, (std::vector<std::int32_t>{0, 1, 2}));
  // Nothing new to unlock: the list is still stored again.
  Utility::resetSavedData("unlock_level_data");
  // With the key removed just before, the text found below can only have been written by this
  // call, even though the list itself did not change.
  progress->UnLockNextLevel(7);
  EXPECT_EQ(Raw("unlock_level_data"), "0,1,2,");
  EXPECT_TRUE(progress->IsUnlockLevel(2));
  EXPECT_FALSE(progress->IsUnlockLevel(3));
}

TEST_F(UserDataManagerTest, ALevelIsCompleteWhenTheNextIsUnlockedOrEveryNationIsCleared) {
  UserDataManager* progress = Boot();
  EXPECT_FALSE(progress->IsCompleteLevel(0));
  EXPECT_FALSE(progress->IsCompleteLevel(1)) << "not unlocked";
  progress->UnLockNextLevel(1);
  EXPECT_FALSE(progress->IsCompleteLevel(1));
  progress->UnLockNextLevel(2);
  EXPECT_TRUE(progress->IsCompleteLevel(0));
  EXPECT_TRUE(progress->IsCompleteLevel(1)) << "level 2 unlocked, whatever level 1 holds";

  worldMap->currentLevel = 2;
  const std::vector<NationInfoData>& nations = game->nationInfoDataList;
  // At least two nations are needed, so that the loop below fills some records and still leaves
  // the last nation open.
  ASSERT_GT(nations.size(), 1u);
  for (std::size_t i = 0; i + 1 < nations.size(); ++i) {
    // Writes straight into the manager's map for level 2, which skips the store; only the last
    // nation goes through SetClearNationData, which uses the current level set above.
    progress->clearNationDataList[2][nations[i].name] = "60";
  }
  EXPECT_FALSE(progress->IsCompleteLevel(2));
  progress->SetClearNationData(nations.back().name, "61");
  EXPECT_TRUE(progress->IsCompleteLevel(2));
}

TEST_F(UserDataManagerTest, WithoutANationTableTheLastLevelIsNeverComplete) {
  Utility::saveString("unlock_level_data", "0,1,2,");
  // Neither a world map nor a game manager exists here. The last level has no next level whose
  // unlock could complete it, so the nation table would decide, and a missing table must not count
  // as "every nation cleared".
  auto* progress = harness.scene().CreateGameObject("Progress")->AddComponent<UserDataManager>();
  EXPECT_FALSE(progress->IsCompleteLevel(2));
  EXPECT_EQ(progress->CurrentLevel(), 0);
}

TEST_F(UserDataManagerTest, TheLetterIsSeenOncePerInstallation) {
  UserDataManager* progress = Boot();
  progress->SaveLetterData();
  // The flag is set in memory as well as in the store, so no reload is needed to see it.
  EXPECT_TRUE(progress->IsViewLetter());
  EXPECT_EQ(Raw("view_Letter_data"), "True");
}

}  // namespace
}  // namespace quillmap::testing
