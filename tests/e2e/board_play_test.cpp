// Plays whole boards with the real quillmap binary, headless and on a fixed clock: a run with
// --play opens the game scene straight on a nation's board, a script taps the cells, and
// --dump-state and --screenshot show how the game ended.
//
// The mines of a board depend only on the seed, so a first run with no input learns the
// layout (and where each cell lies on the screen), and later runs with the same seed play it
// knowing where the mines are. Runs that need a popup's button learn its place the same way:
// from the dump of a run that stops with the popup open.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ranges>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/board_dump.h"
#include "e2e/run_quillmap.h"
#include "engine/sdl/sdl_image_codec.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kSeed = 11;
constexpr int kRevealDone = 45;  // frames by which a small board has been revealed
// A small window keeps the software renderer quick; the UI still has its 800 units of height.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 400;

struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
  json dump;           // null when no dump was written
};

class Workspace {
 public:
  Workspace() {
    root_ = fs::temp_directory_path() /
            ("quillmap-board-play-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  // QUILLMAP_KEEP_E2E_FILES=1 keeps the runs' folders (scripts, dumps, pictures) to look at.
  ~Workspace() {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
  inline static int counter_ = 0;
};

int RunBinary(const std::vector<std::string>& args, const fs::path& workDir, std::string& output) {
  e2e::Outcome outcome = e2e::RunQuillmap(args, workDir);
  output = std::move(outcome.output);
  return outcome.exitCode;
}

struct PlayRun {
  std::string nation;
  int frames = 0;
  std::vector<std::string> script;  // lines of the script format
  std::vector<std::pair<int, std::string>> screenshots;  // frame, file name in the run's folder
  std::string level;
  std::string assets = QUILLMAP_ASSETS_DIR;
  float adFillRate = 1.0f;
};

PlayRun MakeRun(std::string nation, int frames, std::vector<std::string> script = {}) {
  PlayRun run;
  run.nation = std::move(nation);
  run.frames = frames;
  run.script = std::move(script);
  return run;
}

// Each run gets a fresh data folder, so no run sees what an earlier one saved.
Outcome Play(const Workspace& space, const std::string& name, const PlayRun& run) {
  const fs::path dir = space.root() / name;
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "settings.json") << json{{"ad_fill_rate", run.adFillRate}}.dump();
  std::ofstream script(dir / "script.txt");
  for (const std::string& line : run.script) script << line << "\n";
  script.close();

  std::vector<std::string> args = {"--headless", "--fixed-dt", "--seed", std::to_string(kSeed),
                                   "--frames", std::to_string(run.frames), "--data-dir", (dir / "data").string(),
                                   "--assets", run.assets, "--script", (dir / "script.txt").string(),
                                   "--dump-state", (dir / "dump.json").string(), "--play", run.nation,
                                   "--window", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
  if (!run.level.empty()) {
    args.push_back("--level");
    args.push_back(run.level);
  }
  for (const auto& [frame, file] : run.screenshots) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(frame) + ":" + (dir / file).string());
  }
  Outcome outcome;
  outcome.exitCode = RunBinary(args, dir, outcome.output);
  std::ifstream dumpFile(dir / "dump.json");
  if (dumpFile) outcome.dump = json::parse(dumpFile, nullptr, false);
  return outcome;
}

using e2e::Cell;
using e2e::Cells;
using e2e::Contains;
using e2e::FindControl;
using e2e::FirstCell;
using e2e::LoadPng;
using e2e::Rgb;
using e2e::SafeTaps;
using e2e::Tap;

// The result popups' paper: the frame sprite's face, a faint gradient around this colour.
constexpr std::array<int, 3> kPaper = {0xF7, 0xED, 0xD8};

// How many of the sampled points of a result popup's frame show its paper: the band under
// the title round the trophy (fractions of the window from its centre).
int PaperPointsNearCentre(const engine::PixelImage& image) {
  const float points[][2] = {{-0.15f, -0.12f}, {0.15f, -0.12f}, {-0.15f, -0.2f}, {0.15f, -0.2f}, {-0.1f, -0.22f},
                             {0.0f, -0.27f},   {0.1f, -0.22f},  {-0.05f, -0.09f}, {0.05f, -0.09f}};
  int paper = 0;
  for (const auto& [fx, fy] : points) {
    const int x = image.width / 2 + static_cast<int>(fx * static_cast<float>(image.width));
    const int y = image.height / 2 + static_cast<int>(fy * static_cast<float>(image.height));
    const std::array<int, 3> seen = Rgb(image, x, y);
    bool close = true;
    for (int c = 0; c < 3; ++c) close = close && std::abs(seen[c] - kPaper[c]) <= 10;
    paper += close ? 1 : 0;
  }
  return paper;
}

class BoardPlayTest : public ::testing::Test {
 protected:
  // The layout of the nation's board for kSeed: a run that only waits for the reveal.
  json LearnBoard(const std::string& nation) {
    Outcome learned = Play(space, nation + "-layout", MakeRun(nation, kRevealDone));
    EXPECT_EQ(learned.exitCode, 0) << learned.output;
    EXPECT_FALSE(learned.dump.is_null()) << learned.output;
    if (learned.dump.is_null() || learned.dump["board"].is_null()) return nullptr;
    return learned.dump;
  }

  Workspace space;
};

TEST_F(BoardPlayTest, WinningASmallBoardSavesTheTimeAndShowsTheSuccessPopup) {
  const json layout = LearnBoard("VaticanCity");
  ASSERT_FALSE(layout.is_null());
  EXPECT_EQ(layout["mode"], "board");
  EXPECT_EQ(layout["board"]["mode"], "Normal");
  const auto cells = Cells(layout);
  ASSERT_FALSE(cells.empty());

  PlayRun run = MakeRun("VaticanCity", 0);
  int frame = kRevealDone;
  for (const Cell& cell : SafeTaps(cells)) {
    run.script.push_back(Tap(frame, cell.screen));
    frame += 4;
  }
  const int shot = frame + 45;  // the popup has opened and settled
  run.frames = shot + 1;
  run.screenshots = {{shot, "won.png"}};
  const Outcome won = Play(space, "win", run);
  ASSERT_EQ(won.exitCode, 0) << won.output;
  ASSERT_FALSE(won.dump.is_null()) << won.output;

  const json& board = won.dump["board"];
  EXPECT_EQ(board["mode"], "GameOver");
  EXPECT_TRUE(board["isSuccess"].get<bool>());
  for (const Cell& cell : Cells(won.dump) | std::views::values) {
    EXPECT_EQ(cell.state, cell.mine ? "Flag" : "Open") << cell.x << "," << cell.y;  // a win flags the mines
  }
  EXPECT_GT(board["timer"].get<double>(), 0);
  // The time went into the nation's record at the saved level (Easy on a fresh install) and
  // the first clear waits to be shown on the world map.
  EXPECT_EQ(won.dump["level"], 0);
  const json& easy = won.dump["clearData"][0];
  ASSERT_EQ(easy["times"].size(), 1u) << won.dump["clearData"].dump();
  EXPECT_NEAR(easy["times"][0].get<double>(), board["timer"].get<double>(), 1e-6);
  EXPECT_TRUE(won.dump["clearData"][1]["data"].is_null());
  EXPECT_TRUE(Contains(won.dump["pendingClears"], "VaticanCity"));
  EXPECT_TRUE(Contains(won.dump["popups"], "SuccessPopup")) << won.dump["popups"].dump();

  const engine::PixelImage picture = LoadPng(space.root() / "win" / "won.png");
  ASSERT_EQ(picture.width, kWindowWidth);
  EXPECT_GE(PaperPointsNearCentre(picture), 9) << "the success popup's paper is not at the centre";

  // The program ends; the next start in the same data folder reads the best time back.
  const Outcome again = Play(space, "win", MakeRun("VaticanCity", 5));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  ASSERT_FALSE(again.dump.is_null()) << again.output;
  const json& kept = again.dump["clearData"][0]["times"];
  ASSERT_EQ(kept.size(), 1u) << again.dump["clearData"].dump();
  EXPECT_NEAR(kept[0].get<double>(), board["timer"].get<double>(), 1e-6);
}

// The pause menu stops the clock; its retry button puts the same nation's board back, closed
// and with the clock at zero.
TEST_F(BoardPlayTest, PauseStopsTheClockAndRetryStartsTheBoardAgain) {
  const std::string nation = "Monaco";
  const json layout = LearnBoard(nation);
  ASSERT_FALSE(layout.is_null());
  const auto cells = Cells(layout);
  const Cell* safe = FirstCell(cells, false);
  ASSERT_NE(safe, nullptr);
  const json pause = FindControl(layout, "gameUI", "icon_pause");
  ASSERT_FALSE(pause.is_null()) << layout["controls"].dump();

  const int opened = kRevealDone;
  const int paused = opened + 20;
  PlayRun run = MakeRun(nation, paused + 15, {Tap(opened, safe->screen), Tap(paused, pause["screen"])});
  const Outcome early = Play(space, "pause-early", run);
  run.frames = paused + 120;
  run.screenshots = {{paused + 110, "paused.png"}};
  const Outcome late = Play(space, "pause-late", run);
  ASSERT_FALSE(early.dump.is_null()) << early.output;
  ASSERT_FALSE(late.dump.is_null()) << late.output;
  EXPECT_TRUE(late.dump["board"]["paused"].get<bool>());
  EXPECT_GT(early.dump["board"]["timer"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(late.dump["board"]["timer"].get<double>(), early.dump["board"]["timer"].get<double>())
      << "the clock ran on behind the pause menu";
  EXPECT_TRUE(Contains(late.dump["popups"], "PauseMenuPopup")) << late.dump["popups"].dump();

  const json retry = FindControl(late.dump, "PauseMenuPopup", "Retry");
  ASSERT_FALSE(retry.is_null()) << late.dump["controls"].dump();
  run.script.push_back(Tap(paused + 110, retry["screen"]));
  run.frames = paused + 110 + kRevealDone + 10;
  run.screenshots.clear();
  const Outcome retried = Play(space, "retry", run);
  ASSERT_FALSE(retried.dump.is_null()) << retried.output;
  EXPECT_EQ(retried.dump["nation"], nation);
  EXPECT_EQ(retried.dump["board"]["mode"], "Normal");
  EXPECT_FALSE(retried.dump["board"]["paused"].get<bool>());
  EXPECT_DOUBLE_EQ(retried.dump["board"]["timer"].get<double>(), 0.0);
  EXPECT_TRUE(retried.dump["popups"].empty()) << retried.dump["popups"].dump();
  for (const Cell& cell : Cells(retried.dump) | std::views::values) {
    EXPECT_EQ(cell.state, "Lock") << cell.x << "," << cell.y;
  }
}

TEST_F(BoardPlayTest, ALostBoardTakesOneUndoThenEndsWhenTheSecondIsDeclined) {
  const std::string nation = "Monaco";
  const json layout = LearnBoard(nation);
  ASSERT_FALSE(layout.is_null());
  const auto cells = Cells(layout);
  const Cell* safe = FirstCell(cells, false);
  const Cell* mine = FirstCell(cells, true);
  ASSERT_TRUE(safe != nullptr && mine != nullptr);

  // A first opening, then the mine (the clock runs, so the mine is not moved away), then a
  // tap on the board makes the undo offer.
  std::vector<std::string> script = {Tap(kRevealDone, safe->screen), Tap(kRevealDone + 6, mine->screen),
                                     Tap(kRevealDone + 30, safe->screen)};
  int frame = kRevealDone + 60;
  const Outcome offered = Play(space, "offer", MakeRun(nation, frame, script));
  ASSERT_EQ(offered.exitCode, 0) << offered.output;
  ASSERT_FALSE(offered.dump.is_null()) << offered.output;
  EXPECT_EQ(offered.dump["board"]["mode"], "UndoChance");
  ASSERT_TRUE(Contains(offered.dump["popups"], "UndoChancePopup")) << offered.dump["popups"].dump();
  const json watch = FindControl(offered.dump, "UndoChancePopup", "icon_video");
  ASSERT_FALSE(watch.is_null()) << offered.dump["controls"].dump();

  // The video plays its countdown of five seconds; its reward undoes the mine.
  script.push_back(Tap(frame, watch["screen"]));
  frame += 5 * 30 + 30;
  const Outcome watched = Play(space, "watched", MakeRun(nation, frame, script));
  ASSERT_EQ(watched.exitCode, 0) << watched.output;
  ASSERT_FALSE(watched.dump.is_null()) << watched.output;
  const json& afterUndo = watched.dump["board"];
  EXPECT_EQ(afterUndo["mode"], "Normal");
  EXPECT_EQ(afterUndo["counters"]["showRewardAdCount"], 1);
  EXPECT_EQ(Cells(watched.dump).at({mine->x, mine->y}).state, "Lock");
  const json closeButton = FindControl(watched.dump, "OfflineAdOverlay", "ui_button_paper");
  ASSERT_FALSE(closeButton.is_null()) << watched.dump["controls"].dump();

  // The video closed, the same mine again, and the second offer is declined.
  script.push_back(Tap(frame, closeButton["screen"]));
  script.push_back(Tap(frame + 15, mine->screen));
  script.push_back(Tap(frame + 40, safe->screen));
  frame += 70;
  const Outcome offeredAgain = Play(space, "offer-again", MakeRun(nation, frame, script));
  ASSERT_EQ(offeredAgain.exitCode, 0) << offeredAgain.output;
  ASSERT_FALSE(offeredAgain.dump.is_null()) << offeredAgain.output;
  EXPECT_EQ(offeredAgain.dump["board"]["mode"], "UndoChance");
  const json giveUp = FindControl(offeredAgain.dump, "UndoChancePopup", "icon_close");
  ASSERT_FALSE(giveUp.is_null()) << offeredAgain.dump["controls"].dump();

  // Declining shows the whole board as the camera zooms out; a tap on it then brings up the
  // failure popup.
  script.push_back(Tap(frame, giveUp["screen"]));
  script.push_back(Tap(frame + 45, safe->screen));
  const int shot = frame + 90;
  PlayRun last = MakeRun(nation, shot + 1, script);
  last.screenshots = {{shot, "lost.png"}};
  const Outcome lost = Play(space, "lost", last);
  ASSERT_EQ(lost.exitCode, 0) << lost.output;
  ASSERT_FALSE(lost.dump.is_null()) << lost.output;
  const json& board = lost.dump["board"];
  EXPECT_EQ(board["mode"], "GameOver");
  EXPECT_FALSE(board["isSuccess"].get<bool>());
  EXPECT_EQ(board["counters"]["showRewardAdCount"], 1);
  EXPECT_NE(Cells(lost.dump).at({mine->x, mine->y}).state, "Lock");
  EXPECT_TRUE(Contains(lost.dump["popups"], "FailPopup")) << lost.dump["popups"].dump();
  EXPECT_FALSE(Contains(lost.dump["popups"], "UndoChancePopup"));
  for (const json& level : lost.dump["clearData"]) EXPECT_TRUE(level["data"].is_null());
  EXPECT_TRUE(lost.dump["pendingClears"].empty());

  const engine::PixelImage picture = LoadPng(space.root() / "lost" / "lost.png");
  EXPECT_GE(PaperPointsNearCentre(picture), 9) << "the failure popup's paper is not at the centre";
}

// A nation whose board cannot be built: not in the table, its map file missing, or its map
// file not a map. The game keeps running on the world map with the notice, and no board.
TEST_F(BoardPlayTest, ANationWithoutAReadableMapStartsNoBoard) {
  const fs::path assets = space.root() / "assets";
  fs::copy(QUILLMAP_ASSETS_DIR, assets, fs::copy_options::recursive);
  fs::remove(assets / "Json" / "World" / "Macao.txt");
  std::ofstream(assets / "Json" / "World" / "Monaco.txt") << "{ this is not a map";

  for (const std::string nation : {"NoSuchNation", "Macao", "Monaco"}) {
    SCOPED_TRACE(nation);
    PlayRun run = MakeRun(nation, 20);
    run.assets = assets.string();
    const Outcome outcome = Play(space, "missing-" + nation, run);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("[error]"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find(nation), std::string::npos) << outcome.output;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.output;
    EXPECT_EQ(outcome.dump["mode"], "worldmap");
    EXPECT_TRUE(outcome.dump["board"].is_null());
    EXPECT_TRUE(Contains(outcome.dump["popups"], "BoardNoticePopup")) << outcome.dump["popups"].dump();
  }
}

// A level that does not exist, or a level with no board to play it on, ends the run before
// any window opens.
TEST_F(BoardPlayTest, AnUnknownLevelIsRefusedBeforeTheGameStarts) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--play", "VaticanCity", "--level", "medium"}, "expected easy, hard or crazy"},
      {{"--level", "hard"}, "only a --play board has a level"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    std::vector<std::string> full = {"--headless", "--fixed-dt", "--frames", "5", "--data-dir",
                                     (space.root() / "data").string()};
    full.insert(full.end(), args.begin(), args.end());
    std::string output;
    EXPECT_EQ(RunBinary(full, space.root(), output), 2) << output;
    EXPECT_NE(output.find(message), std::string::npos) << output;
  }
}

TEST_F(BoardPlayTest, ALevelGivenOnTheCommandLineIsTheLevelOfTheBoard) {
  PlayRun run = MakeRun("VaticanCity", 10);
  run.level = "Crazy";
  const Outcome outcome = Play(space, "crazy", run);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  ASSERT_FALSE(outcome.dump.is_null()) << outcome.output;
  EXPECT_EQ(outcome.dump["level"], 2);
  EXPECT_EQ(outcome.dump["mode"], "board");
}

}  // namespace
