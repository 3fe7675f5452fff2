#pragma once
// A player's statistics: for every nation and level the games started, won and lost, the
// best and mean winning time, the current and best winning streak, and the figures of the
// last finished game (its 3BV, the clicks used, 3BV per second and efficiency); totals per
// level and overall.
//
// A click is each action the player made on a cell: every opening, every opening around a
// number and every flag set or taken away, by pointer or by key. A game counts as started at
// its first opening; a game left before its end is neither won nor lost and keeps the streak.
//
// The figures live in the saved data store under their own key, as one JSON text, written
// atomically by the store. A text that does not read is set aside as "<key>.corrupt" and the
// statistics start afresh; best times and progress live under other keys and never change
// here.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace quillmap {

// One finished game as the board saw it.
struct FinishedGameFigures {
  int threeBV = 0;       // the least number of clicks that clear the board
  int clicks = 0;        // the clicks the player used
  double seconds = 0.0;  // the board's clock at the end

  // 3BV per second; 0 when the clock shows no time.
  double ThreeBVPerSecond() const;
  // 3BV / clicks in percent; 0 when no click was made.
  double EfficiencyPercent() const;
};

struct NationLevelStatistics {
  int started = 0;
  int won = 0;
  int lost = 0;
  int currentStreak = 0;
  int bestStreak = 0;
  std::optional<double> bestTime;  // the fastest win
  double wonTimeTotal = 0.0;       // for the mean winning time
  double timePlayed = 0.0;         // every finished game's clock
  double bestThreeBVPerSecond = 0.0;  // over won games
  std::optional<FinishedGameFigures> lastGame;

  // won / (won + lost) in percent; 0 before the first finished game.
  double WinRatePercent() const;
  std::optional<double> MeanTime() const;
};

struct StatisticsTotals {
  int nationsCleared = 0;
  int games = 0;  // started
  int won = 0;
  int lost = 0;
  double timePlayed = 0.0;
  double bestThreeBVPerSecond = 0.0;
};

class PlayerStatistics {
 public:
  static constexpr const char* kStoreKey = "player_statistics";
  static constexpr int kNationCount = 234;

  void RecordStart(const std::string& nation, int level);
  void RecordFinish(const std::string& nation, int level, bool won,
                    const FinishedGameFigures& figures);

  // None when the nation was never played at the level.
  const NationLevelStatistics* Find(const std::string& nation, int level) const;

  // A nation counts as cleared when it was won here or is named in alsoCleared (the
  // progress the player made before statistics were kept).
  StatisticsTotals LevelTotals(int level, const std::set<std::string>& alsoCleared = {}) const;
  // Nations cleared at any level count once per level they were cleared at.
  StatisticsTotals OverallTotals(const std::map<int, std::set<std::string>>& alsoCleared = {}) const;

  nlohmann::json ToJson() const;
  // Everything a reader wants to check: each nation's record with its win rate and mean time,
  // the last game's 3BV/s and efficiency, and the totals per level and overall.
  nlohmann::json ReportJson(const std::map<int, std::set<std::string>>& alsoCleared = {}) const;
  // None when the text is not statistics as ToJson writes them.
  static std::optional<PlayerStatistics> FromJson(const nlohmann::json& json);

  // The stored statistics, or empty ones when none are stored or the stored text is damaged
  // (then set aside as "<key>.corrupt").
  static PlayerStatistics Load();
  bool Save() const;

  const std::map<std::pair<int, std::string>, NationLevelStatistics>& Records() const {
    return records_;
  }

 private:
  std::map<std::pair<int, std::string>, NationLevelStatistics> records_;  // (level, nation)
};

}  // namespace quillmap
