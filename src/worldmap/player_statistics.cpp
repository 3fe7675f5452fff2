/*
 * Gathers finished and started games into one record per level and nation, and derives totals, a
 * report and the stored text from those records. RecordStart and RecordFinish change memory alone;
 * Save has to be called to keep the result, and Load brings it back through FromJson. Totals are
 * computed anew on each call, so they cannot drift from the records. Reading is all or nothing:
 * one bad record makes FromJson refuse the whole text, so what RecordFinish stores must stay
 * within the limits the Read helpers check.
 */
#include "worldmap/player_statistics.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "storage/utility.h"

namespace quillmap {

using nlohmann::json;

double FinishedGameFigures::ThreeBVPerSecond() const {
  return seconds > 0 ? threeBV / seconds : 0.0;
}

// Not capped: a board of 3BV 30 cleared in 40 clicks gives 75, and in 25 clicks 120.
double FinishedGameFigures::EfficiencyPercent() const {
  return clicks > 0 ? 100.0 * threeBV / clicks : 0.0;
}

double NationLevelStatistics::WinRatePercent() const {
  const int finished = won + lost;
  return finished > 0 ? 100.0 * won / finished : 0.0;
}

// No win gives no value instead of 0, which would read as an instant win.
std::optional<double> NationLevelStatistics::MeanTime() const {
  if (won == 0) return std::nullopt;
  return wonTimeTotal / won;
}

// The map's operator[] makes a zeroed record the first time a nation is played at a level. The key
// is level first, so records iterate level by level.
void PlayerStatistics::RecordStart(const std::string& nation, int level) {
  ++records_[{level, nation}].started;
}

// Takes threeBV and clicks as given. They need to lie between 0 and 1'000'000'000, since ReadCount
// refuses other values when the statistics are loaded again.
void PlayerStatistics::RecordFinish(const std::string& nation, int level, bool won,
                                    const FinishedGameFigures& figures) {
  NationLevelStatistics& record = records_[{level, nation}];
  // A finish always follows a start; a record made before the start was kept (or by a
  // caller that skipped it) still never shows more finished games than started ones.
  if (record.won + record.lost >= record.started) record.started = record.won + record.lost + 1;
  // NaN and infinity become 0 as well as negative times. One of them would spoil the sums for
  // good, and the JSON library writes it as null, which ReadSeconds refuses.
  const double seconds = std::isfinite(figures.seconds) ? std::max(0.0, figures.seconds) : 0.0;
  FinishedGameFigures kept = figures;
  kept.seconds = seconds;
  record.timePlayed += seconds;
  record.lastGame = kept;
  if (!won) {
    ++record.lost;
    // A loss ends the running streak but leaves bestStreak. Its time has gone into timePlayed and
    // stays out of wonTimeTotal, which feeds the mean of wins.
    record.currentStreak = 0;
    return;
  }
  ++record.won;
  ++record.currentStreak;
  // Raised after currentStreak, which keeps currentStreak <= bestStreak <= won, the relation
  // ReadRecord demands on loading.
  record.bestStreak = std::max(record.bestStreak, record.currentStreak);
  record.wonTimeTotal += seconds;
  if (!record.bestTime || seconds < *record.bestTime) record.bestTime = seconds;
  // Uses the cleaned seconds, so a win with no time on the clock counts as a pace of 0 and cannot
  // set a record.
  record.bestThreeBVPerSecond = std::max(record.bestThreeBVPerSecond, kept.ThreeBVPerSecond());
}

// Looks up without creating a record, unlike operator[]. The pointer refers into the map: later
// records do not move it, but it ends with this object.
const NationLevelStatistics* PlayerStatistics::Find(const std::string& nation, int level) const {
  const auto found = records_.find({level, nation});
  return found == records_.end() ? nullptr : &found->second;
}

StatisticsTotals PlayerStatistics::LevelTotals(int level,
                                               const std::set<std::string>& alsoCleared) const {
  StatisticsTotals totals;
  // Starting from a copy of alsoCleared makes this a union. If it names A, and A and B were won
  // here, nationsCleared is 2, not 3.
  std::set<std::string> cleared = alsoCleared;
  for (const auto& [key, record] : records_) {
    if (key.first != level) continue;
    totals.games += record.started;
    totals.won += record.won;
    totals.lost += record.lost;
    totals.timePlayed += record.timePlayed;
    totals.bestThreeBVPerSecond = std::max(totals.bestThreeBVPerSecond, record.bestThreeBVPerSecond);
    if (record.won > 0) cleared.insert(key.second);
  }
  totals.nationsCleared = static_cast<int>(cleared.size());
  return totals;
}

StatisticsTotals PlayerStatistics::OverallTotals(
    const std::map<int, std::set<std::string>>& alsoCleared) const {
  std::set<int> levels;
  for (const auto& entry : records_) levels.insert(entry.first.first);
  // A level can have earlier clears and no record yet; without this its nations would be missing
  // from the total.
  for (const auto& entry : alsoCleared) levels.insert(entry.first);
  StatisticsTotals totals;
  for (int level : levels) {
    const auto extra = alsoCleared.find(level);
    const StatisticsTotals one =
        LevelTotals(level, extra == alsoCleared.end() ? std::set<std::string>{} : extra->second);
    totals.nationsCleared += one.nationsCleared;
    totals.games += one.games;
    totals.won += one.won;
    totals.lost += one.lost;
    totals.timePlayed += one.timePlayed;
    totals.bestThreeBVPerSecond = std::max(totals.bestThreeBVPerSecond, one.bestThreeBVPerSecond);
  }
  return totals;
}

namespace {

// Holds the raw figures alone. Pace and efficiency follow from them, and ReportJson adds them for
// its readers.
json FiguresJson(const FinishedGameFigures& figures) {
  return {{"threeBV", figures.threeBV}, {"clicks", figures.clicks}, {"seconds", figures.seconds}};
}

// A missing field is accepted and leaves out as it was, so the caller's initial 0 stands. The
// range is checked as long long before narrowing to int; a number written as 3.0 is refused
// because it is not an integer in JSON.
bool ReadCount(const json& object, const char* name, int& out) {
  const auto found = object.find(name);
  if (found == object.end()) return true;  // a figure written by no version yet counts as 0
  if (!found->is_number_integer() || found->get<long long>() < 0 ||
      found->get<long long>() > 1'000'000'000) {
    return false;
  }
  out = found->get<int>();
  return true;
}

// Follows the same rule for missing fields as ReadCount, but takes whole and fractional numbers
// alike.
bool ReadSeconds(const json& object, const char* name, double& out) {
  const auto found = object.find(name);
  if (found == object.end()) return true;
  if (!found->is_number()) return false;
  const double value = found->get<double>();
  if (!std::isfinite(value) || value < 0) return false;
  out = value;
  return true;
}

bool ReadFigures(const json& object, FinishedGameFigures& figures) {
  return object.is_object() && ReadCount(object, "threeBV", figures.threeBV) &&
         ReadCount(object, "clicks", figures.clicks) &&
         ReadSeconds(object, "seconds", figures.seconds);
}

// May leave the record half filled when it returns false, so the caller has to drop it.
bool ReadRecord(const json& object, NationLevelStatistics& record) {
  if (!object.is_object()) return false;
  if (!ReadCount(object, "started", record.started) || !ReadCount(object, "won", record.won) ||
      !ReadCount(object, "lost", record.lost) ||
      !ReadCount(object, "currentStreak", record.currentStreak) ||
      !ReadCount(object, "bestStreak", record.bestStreak) ||
      !ReadSeconds(object, "wonTimeTotal", record.wonTimeTotal) ||
      !ReadSeconds(object, "timePlayed", record.timePlayed) ||
      !ReadSeconds(object, "bestThreeBVPerSecond", record.bestThreeBVPerSecond)) {
    return false;
  }
  // Tested for presence first so that a missing time stays empty instead of turning into 0. A null
  // here is refused, as it is not a number.
  if (object.contains("bestTime")) {
    double best = 0;
    if (!ReadSeconds(object, "bestTime", best)) return false;
    record.bestTime = best;
  }
  if (object.contains("lastGame")) {
    FinishedGameFigures figures;
    if (!ReadFigures(object["lastGame"], figures)) return false;
    record.lastGame = figures;
  }
  // A best streak of 3 with 5 wins passes; a best streak of 4 with 3 wins cannot come from real
  // play and is refused.
  return record.currentStreak <= record.bestStreak && record.bestStreak <= record.won;
}

json TotalsJson(const StatisticsTotals& totals) {
  return {{"nationsCleared", totals.nationsCleared},
          {"nationCount", PlayerStatistics::kNationCount},
          {"games", totals.games},
          {"won", totals.won},
          {"lost", totals.lost},
          {"timePlayed", totals.timePlayed},
          {"bestThreeBVPerSecond", totals.bestThreeBVPerSecond}};
}

}  // namespace

// Made for reading, not for loading: it carries derived values, writes null where a time is
// missing and has no version, so FromJson does not accept it.
json PlayerStatistics::ReportJson(const std::map<int, std::set<std::string>>& alsoCleared) const {
  json nations = json::array();
  std::set<int> levels;
  for (const auto& entry : alsoCleared) levels.insert(entry.first);
  for (const auto& [key, record] : records_) {
    levels.insert(key.first);
    json entry = {{"level", key.first},
                  {"nation", key.second},
                  {"started", record.started},
                  {"won", record.won},
                  {"lost", record.lost},
                  {"winRate", record.WinRatePercent()},
                  {"bestTime", record.bestTime ? json(*record.bestTime) : json(nullptr)},
                  {"meanTime", record.MeanTime() ? json(*record.MeanTime()) : json(nullptr)},
                  {"currentStreak", record.currentStreak},
                  {"bestStreak", record.bestStreak}};
    if (record.lastGame) {
      json last = FiguresJson(*record.lastGame);
      last["threeBVPerSecond"] = record.lastGame->ThreeBVPerSecond();
      last["efficiency"] = record.lastGame->EfficiencyPercent();
      entry["lastGame"] = std::move(last);
    }
    nations.push_back(std::move(entry));
  }
  json perLevel = json::object();
  // Covers levels known from either source. The keys are text, so the JSON object orders "10"
  // before "2".
  for (int level : levels) {
    const auto extra = alsoCleared.find(level);
    perLevel[std::to_string(level)] = TotalsJson(
        LevelTotals(level, extra == alsoCleared.end() ? std::set<std::string>{} : extra->second));
  }
  return {{"nations", std::move(nations)},
          {"levels", std::move(perLevel)},
          {"overall", TotalsJson(OverallTotals(alsoCleared))}};
}

// Nests level, then nation, then record, as in levels / "2" / "Japan". The sum of winning times is
// stored instead of the mean, so that later wins can be added to it.
json PlayerStatistics::ToJson() const {
  json levels = json::object();
  for (const auto& [key, record] : records_) {
    json entry = {{"started", record.started},
                  {"won", record.won},
                  {"lost", record.lost},
                  {"currentStreak", record.currentStreak},
                  {"bestStreak", record.bestStreak},
                  {"wonTimeTotal", record.wonTimeTotal},
                  {"timePlayed", record.timePlayed},
                  {"bestThreeBVPerSecond", record.bestThreeBVPerSecond}};
    if (record.bestTime) entry["bestTime"] = *record.bestTime;
    if (record.lastGame) entry["lastGame"] = FiguresJson(*record.lastGame);
    // Indexing creates the level's object when its first nation arrives.
    levels[std::to_string(key.first)][key.second] = std::move(entry);
  }
  return {{"version", 1}, {"levels", std::move(levels)}};
}

std::optional<PlayerStatistics> PlayerStatistics::FromJson(const json& text) {
  // The object test has to come first, because value() throws on other JSON types. A missing
  // version reads as null and fails the comparison.
  if (!text.is_object() || text.value("version", json()) != json(1)) return std::nullopt;
  const auto levels = text.find("levels");
  if (levels == text.end() || !levels->is_object()) return std::nullopt;
  PlayerStatistics statistics;
  for (const auto& [levelText, nations] : levels->items()) {
    // One to three digits are allowed, which keeps stoi below from throwing on text or
    // overflowing; "2" passes, "-1" and "1000" do not.
    if (levelText.empty() || levelText.size() > 3 ||
        !std::all_of(levelText.begin(), levelText.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        !nations.is_object()) {
      return std::nullopt;
    }
    const int level = std::stoi(levelText);
    for (const auto& [nation, entry] : nations.items()) {
      NationLevelStatistics record;
      if (nation.empty() || !ReadRecord(entry, record)) return std::nullopt;
      statistics.records_[{level, nation}] = record;
    }
  }
  return statistics;
}

PlayerStatistics PlayerStatistics::Load() {
  const std::optional<std::string> text = Utility::loadString(kStoreKey);
  if (!text) return {};
  // With exceptions off, unreadable text yields a discarded value. That is not an object, so
  // FromJson refuses it and it takes the same path as well-formed JSON of the wrong shape.
  const json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (std::optional<PlayerStatistics> statistics = FromJson(parsed)) return *statistics;
  Utility::SetAsideDamaged(kStoreKey, "it is not a player's statistics; they start afresh");
  return {};
}

// The dump throws on strings that are not valid UTF-8, so nation names have to be valid before
// they are recorded.
bool PlayerStatistics::Save() const { return Utility::saveString(kStoreKey, ToJson().dump()); }

}  // namespace quillmap
