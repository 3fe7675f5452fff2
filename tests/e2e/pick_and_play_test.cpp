// A new player's first minutes on the real map, with the real binary headless, in landscape and
// upright: Liechtenstein, Lesotho and Monaco are picked by tapping, then Vatican City, whose
// board is started and won; back on the map Vatican City is drawn in the cleared colour where
// the dump places it. Upright, the map at rest fills the screen from top to bottom, and the
// info panel and its Start button leave the picked nation in sight.
//
// A run ends with the program, so what a run must tap but cannot know beforehand (the Start
// button, the board's cells, the success popup's way home) is learned from the dump of an
// earlier run with the same script up to that point: with a fixed seed and clock the game
// plays the same each time.
//
// QUILLMAP_KEEP_E2E_FILES=1 keeps the runs' folders (scripts, dumps, pictures) to look at.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "e2e/board_dump.h"
#include "e2e/nation_pick_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The camera frames a picked nation in 0.5 s, and the panel opens after as long.
constexpr int kPanelOpen = 40;
// The map fades out before the board starts, which then reveals itself.
constexpr int kBoardRevealed = 100;
constexpr int kFramesBetweenTaps = 4;
// From the last safe cell to the settled success popup.
constexpr int kSuccessShown = 60;
// Back on the map: the fade, the colour and a little while after.
constexpr int kColoured = 60;

const std::array<int, 3> kClearColour = {240, 191, 42};
// The screen's backdrop where the map does not reach (above and below it in landscape).
const std::array<int, 3> kBackdrop = {59, 124, 153};

bool Near(const std::array<int, 3>& seen, const std::array<int, 3>& expected, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(seen[c] - expected[c]) > tolerance) return false;
  }
  return true;
}

// Pixels (from the top-left) within `radius` of a screen point in the picture.
int CountNear(const engine::PixelImage& image, const json& screen, int radius, const std::array<int, 3>& colour) {
  const int cx = static_cast<int>(screen[0].get<float>());
  const int cy = static_cast<int>(screen[1].get<float>());
  int count = 0;
  for (int y = std::max(0, cy - radius); y <= std::min(image.height - 1, cy + radius); ++y) {
    for (int x = std::max(0, cx - radius); x <= std::min(image.width - 1, cx + radius); ++x) {
      count += Near(e2e::Rgb(image, x, y), colour, 16) ? 1 : 0;
    }
  }
  return count;
}

// Points of the top and bottom three rows of the picture in the backdrop's colour.
int BackdropAtTopAndBottom(const engine::PixelImage& image) {
  int count = 0;
  for (const int y : {0, 1, 2, image.height - 3, image.height - 2, image.height - 1}) {
    for (int x = 0; x < image.width; x += 5) count += Near(e2e::Rgb(image, x, y), kBackdrop, 10) ? 1 : 0;
  }
  return count;
}

// A control of the dump whose path holds `inPath`.
json ControlAt(const json& dump, const std::string& inPath) {
  for (const json& control : dump.at("controls")) {
    if (control["path"].get<std::string>().find(inPath) != std::string::npos) return control;
  }
  return nullptr;
}

json ReadDump(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

struct ScreenCase {
  const char* name;
  int width, height;
};

class PickAndPlayTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-pick-and-play-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root_);
  }

  // Runs the plan's script (plus `more`) for `frames` frames in its own folder, a new player's
  // data each time; returns the dump (null when none).
  json Play(const e2e::NationPickRun& runner, const std::string& name, const e2e::PickPlan& plan,
            const std::vector<std::string>& more, int frames, std::vector<std::string> screenshots = {}) {
    std::vector<std::string> script = plan.script;
    script.insert(script.end(), more.begin(), more.end());
    const fs::path dump = root_ / (name + ".json");
    std::vector<std::string> extra;
    for (const std::string& shot : screenshots) {
      extra.push_back("--screenshot");
      extra.push_back(shot.substr(0, shot.find(':') + 1) + (root_ / shot.substr(shot.find(':') + 1)).string());
    }
    const e2e::Outcome outcome = runner.Run(name, frames, script, dump, extra);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.substr(0, 2000);
    picked_[name] = e2e::PickedNames(outcome.output);
    return ReadDump(dump);
  }

  fs::path root_;
  std::map<std::string, std::vector<std::string>> picked_;
};

TEST_P(PickAndPlayTest, TinyNationsArePickedAndAWonBoardColoursItsNationOnTheMap) {
  const ScreenCase screen = GetParam();
  const e2e::NationPickRun runner(root_, screen.width, screen.height);

  // The success popup's way home, learned beside the map from Vatican City's board opened
  // directly (the popup is laid out the same whichever way the board was reached).
  std::future<json> homeButton = std::async(std::launch::async, [&] {
    const e2e::Outcome board = runner.Run("direct-board", 60, {}, root_ / "direct-board.json", {"--play", "VaticanCity"});
    if (board.exitCode != 0) return json();
    const json layout = ReadDump(root_ / "direct-board.json");
    if (layout.is_discarded() || layout["board"].is_null()) return json();
    std::vector<std::string> taps;
    int frame = 60;
    for (const e2e::Cell& cell : e2e::SafeTaps(e2e::Cells(layout))) {
      taps.push_back(e2e::Tap(frame, cell.screen));
      frame += kFramesBetweenTaps;
    }
    const e2e::Outcome won = runner.Run("direct-win", frame + kSuccessShown, taps, root_ / "direct-win.json", {"--play", "VaticanCity"});
    const json dump = ReadDump(root_ / "direct-win.json");
    if (won.exitCode != 0 || dump.is_discarded()) return json();
    return ControlAt(dump, "SuccessPopup/Frame/WorldMapButton");
  });

  // The map at rest; upright it fills the screen from top to bottom.
  const json rest = runner.MapAtRest(root_ / "rest.png");
  ASSERT_TRUE(rest.contains("worldMap"));
  if (screen.height > screen.width) {
    const json& view = rest["worldMap"]["view"];
    const float viewHeight = static_cast<float>(screen.height) * view["unitsPerPixel"].get<float>();
    EXPECT_LE(viewHeight, view["boundsMax"][1].get<float>() - view["boundsMin"][1].get<float>() + 1)
        << "the view is taller than the map: a band of background shows";
  }
  // Upright the map reaches the top and bottom of the screen; in landscape the whole map's
  // width fits and the backdrop shows above and below it.
  const int backdrop = BackdropAtTopAndBottom(e2e::LoadPng(root_ / "rest.png"));
  if (screen.height > screen.width) {
    EXPECT_EQ(backdrop, 0) << "a band of backdrop above or below the map";
  } else {
    EXPECT_GT(backdrop, 0);
  }
  const e2e::PickPlanner planner = runner.Planner(rest);

  // Liechtenstein, Lesotho and Monaco each picked by a player of their own, from the map at
  // rest, while Vatican City is picked, played and won.
  std::future<void> others = std::async(std::launch::async, [&] {
    std::vector<e2e::PickPlan> plans;
    for (const char* name : {"Liechtenstein", "Lesotho", "Monaco"}) plans.push_back(e2e::NationPickRun::Plan(planner, {name}, 0));
    for (const e2e::PickPlan& plan : plans) EXPECT_TRUE(plan.unreachable.empty()) << ::testing::PrintToString(plan.unreachable);
    runner.PlayAndCheck(plans);
  });
  e2e::PickPlan plan = e2e::NationPickRun::Plan(planner, {}, 0);
  int frame = plan.lastFrame;
  ASSERT_TRUE(planner.AddTap(plan, frame, "VaticanCity")) << ::testing::PrintToString(plan.unreachable);
  ASSERT_TRUE(plan.unreachable.empty()) << ::testing::PrintToString(plan.unreachable);
  const int panelOpen = frame + 2 + kPanelOpen;
  const json picked = Play(runner, "picked", plan, {}, panelOpen, {std::to_string(panelOpen) + ":picked.png"});
  ASSERT_FALSE(picked.is_discarded());
  EXPECT_EQ(picked_["picked"], plan.expected);
  const json& map = picked["worldMap"];
  ASSERT_EQ(map["selectedNation"], "VaticanCity");
  ASSERT_TRUE(map["infoPanelShown"].get<bool>());
  const json start = ControlAt(picked, "NationInfoUI/mapInfoObject/Start Button");
  ASSERT_FALSE(start.is_null()) << picked["controls"].dump();

  // The picked nation stays in sight beside (or above) the panel and its Start button.
  const json& vatican = map["nations"]["VaticanCity"];
  EXPECT_TRUE(vatican["onScreen"].get<bool>());
  const float sx = vatican["screen"][0], sy = vatican["screen"][1];
  const float bx = start["screen"][0], by = start["screen"][1];
  EXPECT_GT(std::max(std::abs(sx - bx), std::abs(sy - by)), 60.0f) << "the Start button lies on the picked nation";

  // Start, then the board as it is revealed.
  const std::string startTap = e2e::Tap(panelOpen + 1, start["screen"]);
  const int revealed = panelOpen + 1 + kBoardRevealed;
  const json board = Play(runner, "board", plan, {startTap}, revealed);
  ASSERT_FALSE(board.is_discarded());
  ASSERT_EQ(board["mode"], "board") << board.dump().substr(0, 500);
  ASSERT_FALSE(board["board"].is_null());
  EXPECT_EQ(board["board"]["nation"], "VaticanCity");

  const json home = homeButton.get();
  ASSERT_FALSE(home.is_null()) << "the success popup's home button was not found";

  // The win, the way home and Vatican City in its new colour.
  std::vector<std::string> play = {startTap};
  frame = revealed;
  for (const e2e::Cell& cell : e2e::SafeTaps(e2e::Cells(board))) {
    play.push_back(e2e::Tap(frame, cell.screen));
    frame += kFramesBetweenTaps;
  }
  play.push_back(e2e::Tap(frame + kSuccessShown, home["screen"]));
  const int coloured = frame + kSuccessShown + kColoured;
  const json back = Play(runner, "won", plan, play, coloured, {std::to_string(coloured) + ":coloured.png"});
  ASSERT_FALSE(back.is_discarded());
  EXPECT_EQ(back["mode"], "worldmap");
  const json& played = back["worldMap"]["nations"]["VaticanCity"];
  EXPECT_EQ(played["colourState"], "cleared");
  ASSERT_TRUE(played["onScreen"].get<bool>()) << "the map came back without the nation played in sight";

  // On screen: the cleared colour at Vatican City's place, which it did not have before.
  const engine::PixelImage before = e2e::LoadPng(root_ / "picked.png");
  const engine::PixelImage after = e2e::LoadPng(root_ / "coloured.png");
  ASSERT_EQ(after.width, screen.width);
  ASSERT_EQ(after.height, screen.height);
  EXPECT_EQ(CountNear(before, vatican["screen"], 3, kClearColour), 0);
  EXPECT_GE(CountNear(after, played["screen"], 3, kClearColour), 6) << "Vatican City is not drawn in the cleared colour";
  others.get();
}

INSTANTIATE_TEST_SUITE_P(Screens, PickAndPlayTest,
                         ::testing::Values(ScreenCase{"landscape", 640, 400}, ScreenCase{"portrait", 390, 844}),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

}  // namespace
