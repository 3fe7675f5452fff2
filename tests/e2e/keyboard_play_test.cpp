// A whole board won from the keyboard alone, with the real binary: the arrow keys walk the
// cell cursor to every cell that needs opening, Space opens it, F flags the mines, and the
// dump shows the win with the game's figures in the player's statistics.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/board_dump.h"
#include "e2e/run_quillmap.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Position = std::pair<int, int>;

constexpr int kSeed = 11;
constexpr int kRevealDone = 45;
constexpr int kKeyGap = 3;  // frames between key presses

struct KeyRun {
  int exitCode = -1;
  std::string output;
  json dump;
};

class KeyboardPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-keyboard-play-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "settings.json") << json{{"ad_fill_rate", 0.0}}.dump();
  }
  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root_);
  }

  // Runs share one data folder, as one player's sessions do.
  KeyRun Play(const std::string& name, int frames, const std::vector<std::string>& script) {
    const fs::path scriptFile = root_ / (name + ".txt");
    std::ofstream out(scriptFile);
    for (const std::string& line : script) out << line << "\n";
    out.close();
    const fs::path dumpFile = root_ / (name + ".json");
    e2e::Outcome outcome = e2e::RunQuillmap(
        {"--headless", "--fixed-dt", "--seed", std::to_string(kSeed), "--frames", std::to_string(frames),
         "--data-dir", (root_ / "data").string(), "--assets", QUILLMAP_ASSETS_DIR, "--script",
         scriptFile.string(), "--dump-state", dumpFile.string(), "--play", "VaticanCity", "--window",
         "640x400"},
        root_);
    KeyRun run{outcome.exitCode, outcome.output, nullptr};
    std::ifstream in(dumpFile);
    if (in) run.dump = json::parse(in, nullptr, false);
    return run;
  }

  fs::path root_;
};

// Where a cursor step by (dx, dy) lands: the next cell that way, or where it stands.
Position Step(const e2e::Board& cells, Position from, int dx, int dy, int cols, int rows) {
  for (int x = from.first + dx, y = from.second + dy; x >= 0 && y >= 0 && x < cols && y < rows;
       x += dx, y += dy) {
    if (cells.count({x, y}) > 0) return {x, y};
  }
  return from;
}

// The arrow keys that walk the cursor from one cell to another (breadth first).
std::vector<std::string> KeysBetween(const e2e::Board& cells, Position from, Position to, int cols,
                                     int rows) {
  const std::pair<const char*, Position> moves[] = {
      {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}}};
  std::map<Position, std::pair<Position, std::string>> cameFrom;
  std::deque<Position> todo{from};
  cameFrom[from] = {from, ""};
  while (!todo.empty() && cameFrom.count(to) == 0) {
    const Position at = todo.front();
    todo.pop_front();
    for (const auto& [key, d] : moves) {
      const Position next = Step(cells, at, d.first, d.second, cols, rows);
      if (cameFrom.emplace(next, std::make_pair(at, std::string(key))).second) todo.push_back(next);
    }
  }
  std::vector<std::string> keys;
  if (cameFrom.count(to) == 0) return keys;
  for (Position at = to; at != from; at = cameFrom[at].first) keys.insert(keys.begin(), cameFrom[at].second);
  return keys;
}

TEST_F(KeyboardPlayTest, ASmallBoardIsWonByKeysAloneAndItsFiguresAreKept) {
  // The first arrow key shows the cursor without moving it.
  const KeyRun learned = Play("layout", kRevealDone + 6, {std::to_string(kRevealDone) + " key Left"});
  ASSERT_EQ(learned.exitCode, 0) << learned.output;
  ASSERT_FALSE(learned.dump.is_null()) << learned.output;
  const json& board = learned.dump["board"];
  ASSERT_TRUE(board["keyCursor"].is_object()) << board.dump();
  const e2e::Board cells = e2e::Cells(learned.dump);
  const int cols = board["cols"];
  const int rows = board["rows"];
  Position cursor{board["keyCursor"]["x"], board["keyCursor"]["y"]};
  ASSERT_EQ(cells.count(cursor), 1u) << "the cursor stands on a cell";

  std::vector<std::string> script = {std::to_string(kRevealDone) + " key Left"};
  int frame = kRevealDone + kKeyGap;
  int actions = 0;
  const auto walkTo = [&](Position target, const char* action) {
    const std::vector<std::string> keys = KeysBetween(cells, cursor, target, cols, rows);
    ASSERT_TRUE(target == cursor || !keys.empty()) << target.first << "," << target.second;
    for (const std::string& key : keys) {
      script.push_back(std::to_string(frame) + " key " + key);
      frame += kKeyGap;
    }
    script.push_back(std::to_string(frame) + " key " + action);
    frame += kKeyGap;
    cursor = target;
    ++actions;
  };
  int mines = 0;
  for (const auto& [at, cell] : cells) {
    if (cell.mine) {
      walkTo(at, "F");
      ++mines;
    }
  }
  const std::vector<e2e::Cell> openings = e2e::SafeTaps(cells);
  ASSERT_FALSE(openings.empty());
  for (const e2e::Cell& cell : openings) walkTo({cell.x, cell.y}, cell.x % 2 == 0 ? "Space" : "Enter");

  const KeyRun won = Play("won", frame + 10, script);
  ASSERT_EQ(won.exitCode, 0) << won.output;
  ASSERT_FALSE(won.dump.is_null()) << won.output;
  EXPECT_EQ(won.dump["board"]["mode"], "GameOver");
  EXPECT_TRUE(won.dump["board"]["isSuccess"].get<bool>());
  EXPECT_EQ(won.dump["clearData"][0]["times"].size(), 1u);

  // Every flag and opening was a click; the board's 3BV is at most the openings it took.
  const json& last = won.dump["lastGame"];
  ASSERT_TRUE(last.is_object()) << won.dump.dump();
  EXPECT_EQ(last["clicks"], actions);
  EXPECT_EQ(actions, mines + static_cast<int>(openings.size()));
  EXPECT_GE(last["threeBV"].get<int>(), 1);
  EXPECT_LE(last["threeBV"].get<int>(), static_cast<int>(openings.size()));
  EXPECT_NEAR(last["efficiency"].get<double>(), 100.0 * last["threeBV"].get<int>() / actions, 1e-9);

  const json& stats = won.dump["statistics"];
  ASSERT_EQ(stats["nations"].size(), 1u) << stats.dump();
  const json& vatican = stats["nations"][0];
  EXPECT_EQ(vatican["nation"], "VaticanCity");
  EXPECT_EQ(vatican["started"], 1);
  EXPECT_EQ(vatican["won"], 1);
  EXPECT_EQ(vatican["currentStreak"], 1);
  EXPECT_EQ(stats["overall"]["nationsCleared"], 1);

  // R restarts through the restart button's flow: a fresh board, the record kept.
  const KeyRun restarted = Play("restart", kRevealDone + 10,
                             {std::to_string(kRevealDone) + " key Left", std::to_string(kRevealDone + 3) + " key Space",
                              std::to_string(kRevealDone + 6) + " key R"});
  ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
  ASSERT_FALSE(restarted.dump.is_null()) << restarted.output;
  EXPECT_FALSE(restarted.dump["board"]["firstTouch"].get<bool>()) << "the board starts afresh";
  EXPECT_EQ(restarted.dump["board"]["counters"]["open"], 0);
  const json& again = restarted.dump["statistics"]["nations"][0];
  EXPECT_EQ(again["started"], 2);  // the opening before R started a game
  EXPECT_EQ(again["won"], 1);
}

}  // namespace

namespace {

// The world map from the keyboard: the arrows move the view, Tab brings a nation on screen to
// the centre, Enter opens its info panel, as a tap on it would.
TEST(KeyboardWorldMapTest, ArrowsMoveTheViewAndTabAndEnterOpenANationOnScreen) {
  const fs::path root = fs::temp_directory_path() / ("quillmap-keyboard-map-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  std::ofstream(root / "data" / "view_Letter_data") << "True";  // no letter over the map
  std::ofstream(root / "script.txt") << "251 wheel 240 150 3\n255 key Right\n258 key Up\n263 key Tab\n272 key Enter\n";
  const auto run = [&](int frames) {
    const e2e::Outcome outcome = e2e::RunQuillmap(
        {"--headless", "--fixed-dt", "--seed", "5", "--frames", std::to_string(frames), "--data-dir",
         (root / "data").string(), "--assets", QUILLMAP_ASSETS_DIR, "--script", (root / "script.txt").string(),
         "--dump-state", (root / "dump.json").string(), "--window", "480x300"},
        root);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    std::ifstream in(root / "dump.json");
    return in ? json::parse(in, nullptr, false) : json(nullptr);
  };
  const json start = run(254);  // zoomed in by the wheel (all the map shows at first); no key yet
  ASSERT_TRUE(start.is_object());
  const json moved = run(261);  // after Right and Up
  ASSERT_TRUE(moved.is_object());
  const json& from = start["worldMap"]["view"]["centre"];
  const json& to = moved["worldMap"]["view"]["centre"];
  EXPECT_GT(to[0].get<double>(), from[0].get<double>()) << "Right moves the view right";
  EXPECT_GT(to[1].get<double>(), from[1].get<double>()) << "Up moves the view up";

  const json before = run(270);  // after Tab, before Enter
  ASSERT_TRUE(before.is_object());
  EXPECT_FALSE(before["worldMap"]["infoPanelShown"].get<bool>());
  const json after = run(310);
  ASSERT_TRUE(after.is_object());
  EXPECT_TRUE(after["worldMap"]["infoPanelShown"].get<bool>());
  const json& nation = after["worldMap"]["infoPanelNation"];
  ASSERT_TRUE(nation.is_string());
  EXPECT_TRUE(after["worldMap"]["nations"].contains(nation.get<std::string>())) << nation;
  if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root);
}

}  // namespace

namespace {

// Zoomed in until a large board is many windows wide, the cursor walked to each far edge
// stays on screen: the board scrolls after it.
TEST(KeyboardCursorViewTest, TheBoardScrollsToKeepTheCursorInView) {
  const fs::path root = fs::temp_directory_path() / ("quillmap-keyboard-view-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  std::ofstream(root / "data" / "settings.json") << json{{"ad_fill_rate", 0.0}}.dump();
  const auto run = [&](const std::string& name, const std::vector<std::string>& keys) {
    std::ofstream script(root / (name + ".txt"));
    int frame = kRevealDone;
    for (const std::string& key : keys) {
      script << frame << " key " << key << "\n";
      frame += kKeyGap;
    }
    script.close();
    const e2e::Outcome outcome = e2e::RunQuillmap(
        {"--headless", "--fixed-dt", "--seed", std::to_string(kSeed), "--frames", std::to_string(frame + 20),
         "--data-dir", (root / "data").string(), "--assets", QUILLMAP_ASSETS_DIR, "--script",
         (root / (name + ".txt")).string(), "--dump-state", (root / (name + ".json")).string(), "--play",
         "Italy", "--window", "640x400"},
        root);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    std::ifstream in(root / (name + ".json"));
    return in ? json::parse(in, nullptr, false) : json(nullptr);
  };
  std::vector<std::string> zoomIn(20, "Plus");
  zoomIn.insert(zoomIn.begin(), "Left");  // shows the cursor
  const json zoomed = run("zoomed", zoomIn);
  ASSERT_TRUE(zoomed.is_object());
  const double zoomedSize = zoomed["board"]["cameraSize"].get<double>();
  const json plain = run("plain", {"Left"});
  ASSERT_TRUE(plain.is_object());
  ASSERT_LT(zoomedSize, plain["board"]["cameraSize"].get<double>()) << "+ zooms in";

  for (const char* direction : {"Left", "Right", "Up", "Down"}) {
    SCOPED_TRACE(direction);
    std::vector<std::string> keys = zoomIn;
    for (int i = 0; i < 25; ++i) keys.push_back(direction);
    const json walked = run(std::string("walk-") + direction, keys);
    ASSERT_TRUE(walked.is_object());
    const json& cursor = walked["board"]["keyCursor"];
    ASSERT_TRUE(cursor.is_object());
    const e2e::Board cells = e2e::Cells(walked);
    const auto found = cells.find({cursor["x"].get<int>(), cursor["y"].get<int>()});
    ASSERT_NE(found, cells.end());
    const double x = found->second.screen[0].get<double>();
    const double y = found->second.screen[1].get<double>();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 640);
    EXPECT_GT(y, 0);
    EXPECT_LT(y, 400);
  }
  if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root);
}

}  // namespace
