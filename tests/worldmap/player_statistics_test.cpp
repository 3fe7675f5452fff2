/*
 * Checks play statistics from the figures of one finished game up to the stored file. RecordStart
 * and RecordFinish feed a record per nation and level, Find reads it back, and LevelTotals and
 * OverallTotals add the records up. ToJson and FromJson carry them through JSON, and Save and Load
 * through the store. Figures are given as 3BV, clicks and seconds, and a start is recorded before
 * its finish.
 */
#include "worldmap/player_statistics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "storage/store_fixture.h"
#include "storage/utility.h"

namespace quillmap {
namespace {

TEST(FinishedGameFigures, ThreeBVPerSecondAndEfficiency) {
  struct Case {
    FinishedGameFigures figures;
    double perSecond;
    double efficiency;
  };
  // The first row gives 10 / 5.0 = 2 per second and 10 / 20 = 50 percent. Efficiency is not capped
  // at 100, and a zero divisor yields 0 instead of infinity.
  const Case cases[] = {
      {{10, 20, 5.0}, 2.0, 50.0},
      {{7, 7, 3.5}, 2.0, 100.0},
      {{3, 2, 1.0}, 3.0, 150.0},  // a lucky cascade can beat the board's 3BV
      {{4, 0, 0.0}, 0.0, 0.0},    // no clicks and no time: nothing to divide by
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.figures.ThreeBVPerSecond(), c.perSecond);
    EXPECT_DOUBLE_EQ(c.figures.EfficiencyPercent(), c.efficiency);
  }
}

TEST(PlayerStatistics, StreaksRunAcrossWinsAndBreakAtALoss) {
  PlayerStatistics stats;
  const char* results = "WWLWWWLW";
  // A loss sets the current streak to 0 but leaves the best one: after "WWL" they are 0 and 2, and
  // the best moves again only at the third win of "WWW".
  const int expectedCurrent[] = {1, 2, 0, 1, 2, 3, 0, 1};
  const int expectedBest[] = {1, 2, 2, 2, 2, 3, 3, 3};
  for (int i = 0; results[i] != '\0'; ++i) {
    stats.RecordStart("Chile", 1);
    // The time is 10 + i, so the sums below show which games were counted.
    stats.RecordFinish("Chile", 1, results[i] == 'W', {5, 6, 10.0 + i});
    const NationLevelStatistics* record = stats.Find("Chile", 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->currentStreak, expectedCurrent[i]) << "after game " << i;
    EXPECT_EQ(record->bestStreak, expectedBest[i]) << "after game " << i;
  }
  const NationLevelStatistics& chile = *stats.Find("Chile", 1);
  EXPECT_EQ(chile.started, 8);
  EXPECT_EQ(chile.won, 6);
  EXPECT_EQ(chile.lost, 2);
  EXPECT_DOUBLE_EQ(chile.WinRatePercent(), 75.0);
  EXPECT_DOUBLE_EQ(*chile.bestTime, 10.0);
  // Wins at 10, 11, 13, 14, 15 and 17 seconds.
  EXPECT_DOUBLE_EQ(*chile.MeanTime(), 80.0 / 6);
  // Time played includes the losses at 12 and 16 seconds: 80 + 28 = 108, while the mean above
  // divides the 80 seconds of the six wins.
  EXPECT_DOUBLE_EQ(chile.timePlayed, 10 + 11 + 12 + 13 + 14 + 15 + 16 + 17);
  EXPECT_EQ(stats.Find("Chile", 0), nullptr);  // levels are kept apart
}

TEST(PlayerStatistics, ALeftGameCountsAsStartedAndKeepsTheStreak) {
  PlayerStatistics stats;
  stats.RecordStart("Peru", 0);
  stats.RecordFinish("Peru", 0, true, {3, 3, 2.0});
  stats.RecordStart("Peru", 0);  // left before the end
  stats.RecordStart("Peru", 0);
  stats.RecordFinish("Peru", 0, true, {3, 4, 1.0});
  const NationLevelStatistics& peru = *stats.Find("Peru", 0);
  // Three starts stand against two finishes. The game that was left adds to started alone and does
  // not cut the streak.
  EXPECT_EQ(peru.started, 3);
  EXPECT_EQ(peru.won, 2);
  EXPECT_EQ(peru.currentStreak, 2);
  // The second win sets the best pace: 3 / 1.0 = 3 against 3 / 2.0 = 1.5.
  EXPECT_DOUBLE_EQ(peru.bestThreeBVPerSecond, 3.0);
  ASSERT_TRUE(peru.lastGame.has_value());
  EXPECT_EQ(peru.lastGame->clicks, 4);
}

TEST(PlayerStatistics, TotalsPerLevelAndOverall) {
  PlayerStatistics stats;
  for (const char* nation : {"Chile", "Peru", "Fiji"}) stats.RecordStart(nation, 0);
  stats.RecordFinish("Chile", 0, true, {20, 25, 10.0});
  stats.RecordFinish("Peru", 0, false, {9, 3, 4.0});
  stats.RecordStart("Chile", 2);
  stats.RecordFinish("Chile", 2, true, {30, 30, 5.0});

  // Fiji was cleared before statistics were kept; Chile is named twice and counts once.
  const StatisticsTotals easy = stats.LevelTotals(0, {"Fiji", "Chile"});
  EXPECT_EQ(easy.nationsCleared, 2);
  // Games are counted by their starts. Fiji's is still open, so won and lost add up to 2 and not
  // 3.
  EXPECT_EQ(easy.games, 3);
  EXPECT_EQ(easy.won, 1);
  EXPECT_EQ(easy.lost, 1);
  EXPECT_DOUBLE_EQ(easy.timePlayed, 14.0);
  // Chile's win ran at 20 / 10 = 2. Peru's loss at 9 / 4 = 2.25 would be the maximum if losses
  // were let in.
  EXPECT_DOUBLE_EQ(easy.bestThreeBVPerSecond, 2.0);  // a loss's pace does not count

  // Takes the earlier clears by level. Togo has no record at all and still counts as cleared, and
  // the best pace comes from level 2, 30 / 5.0 = 6.
  const StatisticsTotals all = stats.OverallTotals({{0, {"Fiji"}}, {1, {"Togo"}}});
  EXPECT_EQ(all.nationsCleared, 4);  // Chile twice (two levels), Fiji, Togo
  EXPECT_EQ(all.games, 4);
  EXPECT_DOUBLE_EQ(all.timePlayed, 19.0);
  EXPECT_DOUBLE_EQ(all.bestThreeBVPerSecond, 6.0);
}

TEST(PlayerStatistics, JsonRoundTripAndDamageIsRefused) {
  PlayerStatistics stats;
  stats.RecordStart("Côte d'Ivoire", 1);
  stats.RecordFinish("Côte d'Ivoire", 1, true, {12, 15, 6.5});
  stats.RecordStart("Chile", 0);
  const std::optional<PlayerStatistics> back = PlayerStatistics::FromJson(stats.ToJson());
  ASSERT_TRUE(back.has_value());
  // Comparing the written JSON covers the stored fields in one go. The accented name and the
  // record that was started but not finished have to survive as well.
  EXPECT_EQ(back->ToJson(), stats.ToJson());
  EXPECT_EQ(back->Find("Côte d'Ivoire", 1)->lastGame->threeBV, 12);
  EXPECT_EQ(back->Find("Chile", 0)->started, 1);

  const char* damaged[] = {
      R"(null)",
      R"([1,2])",
      R"({"levels":{}})",                                             // no version
      R"({"version":2,"levels":{}})",                                 // a version not known
      R"({"version":1,"levels":{"x":{}}})",                           // level not a number
      R"({"version":1,"levels":{"0":{"Chile":{"won":-1}}}})",         // a negative count
      R"({"version":1,"levels":{"0":{"Chile":{"won":"3"}}}})",        // a count as text
      R"({"version":1,"levels":{"0":{"Chile":{"bestTime":-2.0}}}})",  // a negative time
      R"({"version":1,"levels":{"0":{"Chile":{"won":1,"bestStreak":2}}}})",  // streak > wins
      R"({"version":1,"levels":{"0":{"Chile":{"lastGame":[]}}}})",
  };
  // Each text is valid JSON, because parse throws on broken syntax. The refusal has to come from
  // FromJson; text that does not parse is covered by the store test below.
  for (const char* text : damaged) {
    EXPECT_FALSE(PlayerStatistics::FromJson(nlohmann::json::parse(text)).has_value()) << text;
  }
}

class PlayerStatisticsStoreTest : public testing::StoreTest {};

TEST_F(PlayerStatisticsStoreTest, SavedAndLoadedUnderTheirOwnKey) {
  PlayerStatistics stats;
  stats.RecordStart("Chile", 0);
  stats.RecordFinish("Chile", 0, true, {8, 10, 4.0});
  ASSERT_TRUE(stats.Save());
  EXPECT_TRUE(std::filesystem::exists(folder_ / PlayerStatistics::kStoreKey));
  EXPECT_EQ(PlayerStatistics::Load().ToJson(), stats.ToJson());
}

TEST_F(PlayerStatisticsStoreTest, ADamagedFileIsSetAsideAloneAndStatisticsStartAfresh) {
  // Progress and best times beside it, under their own keys.
  ASSERT_TRUE(Utility::saveString("clear_nation_data_0", "Chile,41.5^"));
  ASSERT_TRUE(Utility::saveValue("current_level_data", std::int32_t{1}));
  for (const std::string damaged : {"{\"version\":1,\"levels\":", "not json at all",
                                    "{\"version\":1,\"levels\":{\"0\":{\"Chile\":{\"won\":-4}}}}"}) {
    // The three texts fail at different points: JSON cut short, no JSON at all, and JSON that
    // parses but holds a negative count.
    testing::WriteRaw(folder_ / PlayerStatistics::kStoreKey, damaged);
    const PlayerStatistics loaded = PlayerStatistics::Load();
    EXPECT_TRUE(loaded.Records().empty()) << damaged;
    EXPECT_FALSE(std::filesystem::exists(folder_ / PlayerStatistics::kStoreKey)) << damaged;
    // The damaged bytes are kept unchanged under the second name, and each round replaces the copy
    // left by the round before.
    EXPECT_EQ(testing::ReadRaw(folder_ / "player_statistics.corrupt"), damaged);
  }
  // Setting the statistics aside must not touch the neighbouring keys, or a damaged file would
  // cost the player's progress.
  EXPECT_EQ(Utility::loadString("clear_nation_data_0"), "Chile,41.5^");
  EXPECT_EQ(Utility::loadValue<std::int32_t>("current_level_data"), 1);

  // The next game writes the key afresh.
  PlayerStatistics fresh = PlayerStatistics::Load();
  fresh.RecordStart("Peru", 0);
  ASSERT_TRUE(fresh.Save());
  EXPECT_EQ(PlayerStatistics::Load().Find("Peru", 0)->started, 1);
}

}  // namespace
}  // namespace quillmap
