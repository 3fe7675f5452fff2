// Replays with the real binary: a game is played headless from a script, the replay its end
// saved is then played with --replay on the same nation, and the replay must end on the same
// board (cells, mines, mode, clock). The replay run quits by itself once the recording has
// played out, because it runs headless with --dump-state.
//
// As in board_play_test, a first run with no input learns the board of the seed; a run that
// stops early learns what a first opening on a mine did, or where a popup's button is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/board_dump.h"
#include "e2e/run_quillmap.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kSeed = 11;
constexpr int kRevealDone = 45;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 400;
// Long enough for any of these replays: the run stops on its own well before.
constexpr int kReplayFrameLimit = 3000;
constexpr const char* kStoredReplay = "replay_json_file_name";

struct Outcome {
  int exitCode = -1;
  std::string output;
  json dump;
};

struct GameRun {
  std::string nation;
  int frames = 0;
  std::vector<std::string> script;
  std::string replayFile;  // --replay
};

using e2e::Cell;
using e2e::Cells;
using e2e::FindControl;
using e2e::FirstCell;
using e2e::SafeTaps;
using e2e::Tap;

class ReplayE2ETest : public ::testing::Test {
 protected:
  ReplayE2ETest() {
    root_ = fs::temp_directory_path() / ("quillmap-replay-e2e-" + std::to_string(getpid()) + "-" +
                                         std::to_string(counter_++));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~ReplayE2ETest() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path DataDir(const std::string& name) const { return root_ / name / "data"; }

  // Runs in its own folder; the data folder is the run's unless `dataOf` names another run's.
  Outcome Play(const std::string& name, const GameRun& run, const std::string& dataOf = "") {
    const fs::path dir = root_ / name;
    const fs::path data = DataDir(dataOf.empty() ? name : dataOf);
    fs::create_directories(dir);
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << json{{"ad_fill_rate", 1.0}}.dump();
    std::ofstream script(dir / "script.txt");
    for (const std::string& line : run.script) script << line << "\n";
    script.close();
    std::vector<std::string> args = {"--headless", "--fixed-dt", "--seed", std::to_string(kSeed),
                                     "--frames", std::to_string(run.frames), "--data-dir", data.string(),
                                     "--assets", QUILLMAP_ASSETS_DIR, "--script", (dir / "script.txt").string(),
                                     "--dump-state", (dir / "dump.json").string(), "--play", run.nation,
                                     "--window", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
    if (!run.replayFile.empty()) {
      args.push_back("--replay");
      args.push_back(run.replayFile);
    }
    e2e::Outcome ran = e2e::RunQuillmap(args, dir);
    Outcome outcome{ran.exitCode, std::move(ran.output), nullptr};
    std::ifstream dumpFile(dir / "dump.json");
    if (dumpFile) outcome.dump = json::parse(dumpFile, nullptr, false);
    return outcome;
  }

  json Learn(const std::string& nation, const std::string& name, int frames, std::vector<std::string> script = {}) {
    const Outcome learned = Play(name, GameRun{nation, frames, std::move(script), ""});
    EXPECT_EQ(learned.exitCode, 0) << learned.output;
    if (learned.dump.is_null() || learned.dump["board"].is_null()) return nullptr;
    return learned.dump;
  }

  // The replay the game's end stored in that run's data folder.
  std::string StoredReplay(const std::string& name) const {
    std::ifstream file(DataDir(name) / kStoredReplay, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path WriteFile(const std::string& name, const std::string& text) const {
    const fs::path path = root_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path root_;
  inline static int counter_ = 0;
};

// The two boards end alike: mode, result, every cell's state, mine and count, the mine list
// in its order, the counters, and the clock (the replay text keeps it to the millisecond).
void ExpectSameEnd(const json& played, const json& replayed) {
  ASSERT_FALSE(played.is_null());
  ASSERT_FALSE(replayed.is_null());
  const json& a = played.at("board");
  const json& b = replayed.at("board");
  EXPECT_EQ(a["mode"], b["mode"]);
  EXPECT_EQ(a["isSuccess"], b["isSuccess"]);
  EXPECT_EQ(a["mineList"], b["mineList"]);
  for (const char* counter : {"mineCount", "flags", "open"}) {
    EXPECT_EQ(a["counters"][counter], b["counters"][counter]) << counter;
  }
  EXPECT_NEAR(a["timer"].get<double>(), b["timer"].get<double>(), 0.0015);
  const auto cellsA = Cells(played);
  const auto cellsB = Cells(replayed);
  ASSERT_EQ(cellsA.size(), cellsB.size());
  for (const auto& [at, cell] : cellsA) {
    const Cell& other = cellsB.at(at);
    EXPECT_EQ(cell.state, other.state) << at.first << "," << at.second;
    EXPECT_EQ(cell.mine, other.mine) << at.first << "," << at.second;
    EXPECT_EQ(cell.around, other.around) << at.first << "," << at.second;
  }
}

// A won game whose first opening landed on a mine (which moved away), with a flag set and
// cleared on the way: the replay must put the mine where the game moved it and end won, with
// the game's time, in the same data folder without saving anything there.
TEST_F(ReplayE2ETest, AWonGameReplaysToTheSameBoardAndSavesNothing) {
  const std::string nation = "Luxembourg";
  const json layout = Learn(nation, "layout", kRevealDone);
  ASSERT_FALSE(layout.is_null());
  const auto cells = Cells(layout);
  const Cell* mine = FirstCell(cells, true);
  ASSERT_NE(mine, nullptr);

  // Where the first opening's mine went, for this seed.
  const int first = kRevealDone;
  const json opened = Learn(nation, "opened", first + 4, {Tap(first, mine->screen)});
  ASSERT_FALSE(opened.is_null());
  const auto afterFirst = Cells(opened);
  ASSERT_EQ(afterFirst.at({mine->x, mine->y}).state, "Open") << "the first opening's mine did not move";
  ASSERT_FALSE(afterFirst.at({mine->x, mine->y}).mine);

  GameRun game{nation, 0, {Tap(first, mine->screen)}, ""};
  int frame = first + 6;
  const Cell* flagged = FirstCell(afterFirst, true);
  ASSERT_NE(flagged, nullptr);
  // Flag, question mark, clear: three recorded marks that leave the cell closed.
  for (int mark = 0; mark < 3; ++mark, frame += 4) game.script.push_back(Tap(frame, flagged->screen, "rightclick"));
  for (const Cell& cell : SafeTaps(afterFirst)) {
    game.script.push_back(Tap(frame, cell.screen));
    frame += 4;
  }
  game.frames = frame + 30;
  const Outcome played = Play("game", game);
  ASSERT_EQ(played.exitCode, 0) << played.output;
  ASSERT_FALSE(played.dump.is_null()) << played.output;
  ASSERT_EQ(played.dump["board"]["mode"], "GameOver");
  ASSERT_TRUE(played.dump["board"]["isSuccess"].get<bool>());

  const std::string stored = StoredReplay("game");
  ASSERT_FALSE(stored.empty()) << "the won game saved no replay";
  // The mine line, then the first opening, the three marks and the other openings.
  ASSERT_GE(std::count(stored.begin(), stored.end(), ';'), 5) << stored;
  const fs::path replayFile = WriteFile("won.replay", stored);
  const Outcome replayed = Play("replay", GameRun{nation, kReplayFrameLimit, {}, replayFile.string()}, "game");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("has played out"), std::string::npos) << replayed.output;
  ExpectSameEnd(played.dump, replayed.dump);

  // Nothing of the replay went into the saved data: one time kept, and no replay stored (the
  // board's start cleared the last one, as every game start does, and the replay's end saved
  // none), and no success popup.
  ASSERT_EQ(replayed.dump["clearData"][0]["times"].size(), 1u) << replayed.dump["clearData"].dump();
  EXPECT_FALSE(fs::exists(DataDir("game") / kStoredReplay)) << StoredReplay("game");
  for (const json& popup : replayed.dump["popups"]) EXPECT_NE(popup, "SuccessPopup");

  // The success popup's replay button plays the same game back on the board.
  json replayButton;
  for (const json& control : played.dump["controls"]) {
    const std::string path = control["path"];
    if (path.find("SuccessPopup") != std::string::npos && path.find("ReplayButton") != std::string::npos) {
      replayButton = control;
    }
  }
  ASSERT_FALSE(replayButton.is_null()) << played.dump["controls"].dump();
  GameRun watch = game;
  watch.script.push_back(Tap(game.frames - 10, replayButton["screen"]));
  watch.frames = game.frames + 200;
  const Outcome watched = Play("watch", watch);
  ASSERT_EQ(watched.exitCode, 0) << watched.output;
  EXPECT_NE(watched.output.find("has played out"), std::string::npos) << watched.output;
  ExpectSameEnd(played.dump, watched.dump);
  ASSERT_EQ(watched.dump["clearData"][0]["times"].size(), 1u) << watched.dump["clearData"].dump();
  EXPECT_EQ(StoredReplay("watch"), stored) << "watching changed the stored replay of the game";
  EXPECT_FALSE(FindControl(watched.dump, "replayUI", "bt_play_1x").is_null()) << watched.dump["controls"].dump();
  EXPECT_TRUE(FindControl(watched.dump, "gameUI", "icon_pause").is_null()) << "the board's own controls show";
}

// A lost game: a safe opening, a mine, the undo offer given up. The recording stops on the
// mine, and its replay ends on the same lost board with every mine shown.
TEST_F(ReplayE2ETest, ALostGameReplaysToTheSameLoss) {
  const std::string nation = "VaticanCity";
  const json layout = Learn(nation, "layout", kRevealDone);
  ASSERT_FALSE(layout.is_null());
  const auto cells = Cells(layout);
  const Cell* safe = FirstCell(cells, false);
  ASSERT_NE(safe, nullptr);
  // A mine the safe opening leaves closed.
  const Cell* mine = nullptr;
  for (const auto& [at, cell] : cells) {
    if (cell.mine) mine = &cell;
  }
  ASSERT_NE(mine, nullptr);

  const int opened = kRevealDone;
  const int hit = opened + 6;
  const int offered = hit + 6;
  std::vector<std::string> script = {Tap(opened, safe->screen), Tap(hit, mine->screen), Tap(offered, mine->screen)};
  const json offer = Learn(nation, "offer", offered + 20, script);
  ASSERT_FALSE(offer.is_null());
  ASSERT_EQ(offer["board"]["mode"], "UndoChance");
  const json giveUp = FindControl(offer, "UndoChancePopup", "icon_close");
  ASSERT_FALSE(giveUp.is_null()) << offer["controls"].dump();

  script.push_back(Tap(offered + 20, giveUp["screen"]));
  const Outcome played = Play("game", GameRun{nation, offered + 60, script, ""});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  ASSERT_EQ(played.dump["board"]["mode"], "GameOver");
  ASSERT_FALSE(played.dump["board"]["isSuccess"].get<bool>());

  const std::string stored = StoredReplay("game");
  ASSERT_FALSE(stored.empty()) << "the lost game saved no replay";
  const Outcome replayed =
      Play("replay", GameRun{nation, kReplayFrameLimit, {}, WriteFile("lost.replay", stored).string()});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  ExpectSameEnd(played.dump, replayed.dump);
}

// Monaco played as a player would: a flag turned into a question mark before the first
// opening (three actions of frame 0), a mine, the undo bought with the video (watched to its end, then left open a while before
// the close), and the board won. The best time kept is the time played, without a moment of
// the video; the stored replay holds every action and ends on the same board and clock.
TEST_F(ReplayE2ETest, AWinAfterAVideoUndoKeepsOnlyThePlayedTimeAndReplaysToTheSameBoard) {
  const std::string nation = "Monaco";
  const json layout = Learn(nation, "layout", kRevealDone);
  ASSERT_FALSE(layout.is_null());
  const auto cells = Cells(layout);
  std::vector<const Cell*> mines;
  for (const auto& [at, cell] : cells) {
    if (cell.mine) mines.push_back(&cell);
  }
  ASSERT_GE(mines.size(), 2u);
  const Cell* safe = FirstCell(cells, false);
  ASSERT_NE(safe, nullptr);

  const int f0 = kRevealDone;
  const int opening = f0 + 8;
  const int hit = f0 + 14;
  std::vector<std::string> script = {Tap(f0, mines[0]->screen, "rightclick"), Tap(f0 + 4, mines[0]->screen, "rightclick"),
                                     Tap(opening, safe->screen), Tap(hit, mines[1]->screen),
                                     Tap(f0 + 40, safe->screen)};
  // Frozen on the mine, the board says at once that a tap goes on.
  const json frozen = Learn(nation, "frozen", hit + 10, std::vector<std::string>(script.begin(), script.begin() + 4));
  ASSERT_FALSE(frozen.is_null());
  EXPECT_EQ(frozen["board"]["mode"], "UndoChance");
  EXPECT_TRUE(frozen["board"]["tapToContinue"].get<bool>()) << "no cue on the board frozen on a mine";
  const json offer = Learn(nation, "offer", f0 + 60, script);
  ASSERT_FALSE(offer.is_null());
  ASSERT_EQ(offer["board"]["mode"], "UndoChance");
  const json watch = FindControl(offer, "UndoChancePopup", "icon_video");
  ASSERT_FALSE(watch.is_null()) << offer["controls"].dump();

  // The video counts down five seconds and pays out; the player closes it two seconds later.
  const int watchAt = f0 + 60;
  const int closeAt = watchAt + 7 * 30;
  script.push_back(Tap(watchAt, watch["screen"]));
  const json watched = Learn(nation, "watched", closeAt, script);
  ASSERT_FALSE(watched.is_null());
  EXPECT_EQ(watched["board"]["mode"], "Normal") << "the video paid out no undo";
  EXPECT_NEAR(watched["board"]["timer"].get<double>(), offer["board"]["timer"].get<double>() + 0.001, 1e-9)
      << "the clock ran behind the video";
  const json close = FindControl(watched, "OfflineAdOverlay", "ui_button_paper");
  ASSERT_FALSE(close.is_null()) << watched["controls"].dump();

  script.push_back(Tap(closeAt, close["screen"]));
  int frame = closeAt + 10;
  for (const Cell& cell : SafeTaps(Cells(watched))) {
    script.push_back(Tap(frame, cell.screen));
    frame += 4;
  }
  const int lastRelease = frame - 4 + 1;
  const Outcome played = Play("game", GameRun{nation, frame + 30, script, ""});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  ASSERT_FALSE(played.dump.is_null()) << played.output;
  const json& board = played.dump["board"];
  ASSERT_EQ(board["mode"], "GameOver");
  ASSERT_TRUE(board["isSuccess"].get<bool>());

  // The clock ran from the opening's release to the mine's, and from the video's close to the
  // winning release: whole frames of 1/30 s, give or take the frame each end is counted in.
  const double frameSeconds = 1.0 / 30;
  const double playedSeconds = ((hit + 1) - (opening + 1) + lastRelease - (closeAt + 1)) * frameSeconds + 0.001;
  const json& times = played.dump["clearData"][0]["times"];
  ASSERT_EQ(times.size(), 1u) << played.dump["clearData"].dump();
  const double best = times[0].get<double>();
  EXPECT_NEAR(best, board["timer"].get<double>(), 1e-6);
  EXPECT_NEAR(best, playedSeconds, 2 * frameSeconds) << "the best time holds time that was not played";

  // The replay: every action, the three of frame 0 among them, and the same end.
  const std::string stored = StoredReplay("game");
  ASSERT_FALSE(stored.empty()) << "the won game saved no replay";
  EXPECT_NE(stored.find("\n0:0.000:"), std::string::npos) << stored;
  const std::string actions = stored.substr(stored.find('\n') + 1);
  EXPECT_EQ(static_cast<std::size_t>(std::count(actions.begin(), actions.end(), ';')), script.size() - 3 + 1)
      << "not every action was recorded: " << stored;
  const Outcome replayed =
      Play("replay", GameRun{nation, kReplayFrameLimit, {}, WriteFile("monaco.replay", stored).string()}, "game");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("has played out"), std::string::npos) << replayed.output;
  ExpectSameEnd(played.dump, replayed.dump);
  EXPECT_EQ(board["clock"], replayed.dump["board"]["clock"]) << "the replay's clock reads otherwise";
}

// Texts that cannot be this board's replay are refused with the reason, the run still ends
// (and writes its dump), and nothing crashes.
TEST_F(ReplayE2ETest, ARecordingThatDoesNotFitIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"garbage", "not a replay at all", "no line feed"},
      {"mine-off-board", "0:0;900:900;\n0:0.000:0:0:0;", "900:900"},
      {"action-off-board", "\n0:0.000:-3:2:0;", "-3:2"},
      {"bad-action", "\n0:0.000:0:0:7;", "does not read"},
      // Frames no clock of these seconds could reach: playback would wait for them for ever.
      {"far-frame", "\n0:0.000:0:0:1;100000000:5.000:0:0:0;", "beyond"},
      {"last-frame", "\n18446744073709551615:1.000:0:0:0;", "beyond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome refused =
        Play(c.name, GameRun{"VaticanCity", kReplayFrameLimit, {}, WriteFile(std::string(c.name) + ".replay", c.text).string()});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("was refused"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find(c.reason), std::string::npos) << refused.output;
    ASSERT_FALSE(refused.dump.is_null()) << refused.output;
    EXPECT_EQ(refused.dump["board"]["mode"], "Normal");
  }

  const Outcome noNation = Play("no-nation", GameRun{"", 5, {}, WriteFile("x.replay", "\n").string()});
  EXPECT_EQ(noNation.exitCode, 2) << noNation.output;
}

}  // namespace
