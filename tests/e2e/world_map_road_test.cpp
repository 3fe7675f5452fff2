// The road of one game, played with the real quillmap binary, headless on a fixed clock, on
// the three-nation world of tests/fixtures/worldmap3: the first launch with its intro and the
// letter, a nation picked by tapping its pixels, its board started, won and left for the
// world map, where it takes its colour; the other two nations the same way, the last of them
// completing the level, so the ending plays and the next level unlocks; then the level select
// switches to it. Every step is photographed, and --dump-state shows what the game holds.
//
// A run ends with the program, so the road is a chain of runs sharing one data folder: what
// the game saved (the letter seen, clear records, unlocked levels, the level) carries over,
// and every start plays the intro again. Where a run must tap something whose place it cannot
// know beforehand (a nation, a button, a board's cells), an earlier run learned it from its
// dump. Boards are learned from direct --play runs; their mines are fixed (grade 0), so the
// learned layout is the board the road plays.
//
// QUILLMAP_KEEP_E2E_FILES=1 keeps the runs' folders (scripts, dumps, pictures) to look at.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/board_dump.h"
#include "e2e/run_quillmap.h"
#include "support/world_map_fixture_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kSeed = 5;
// A small window keeps the software renderer quick (it is most of a run's time); the UI keeps
// its 800 units on the shorter side.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 300;

// The intro: 4 s of logo on the first intro of a start, the map rising for 3 s, the backdrop
// fading for 0.5 s, then half a second before the map takes input (30 frames a second).
constexpr int kLogoShown = 60;
constexpr int kMapRising = 170;
constexpr int kIntroDone = 250;
// The camera frames a picked nation in 0.5 s, and the panel opens after as long.
constexpr int kPanelOpen = 20;
// The map fades out for 0.3 s before the board starts, which reveals itself in 1.5 s.
constexpr int kBoardRevealed = 60;
constexpr int kFramesBetweenTaps = 4;
// From the last safe cell to the settled success popup.
constexpr int kSuccessShown = 45;
// Back on the map: 0.3 s of fade, 0.5 s, the colour, 0.2 s, then the ending or nothing.
constexpr int kColoured = 30;

const std::array<int, 3> kClearColour = {240, 191, 42};
const std::array<int, 3> kNoClearColour = {34, 66, 103};

struct Outcome {
  int exitCode = -1;
  std::string output;
  json dump;  // null when none was written
};

struct RunPlan {
  int frames = 0;
  std::vector<std::string> script;
  std::vector<std::pair<int, std::string>> screenshots;  // frame, file name in the run's folder
  std::vector<std::string> extraArgs;
};

std::string Key(int frame, const std::string& name) { return std::to_string(frame) + " key " + name; }

using e2e::Cell;
using e2e::Cells;
using e2e::Contains;
using e2e::SafeTaps;
using e2e::Tap;

json Centre() { return json::array({kWindowWidth / 2.0f, kWindowHeight / 2.0f}); }

// A control of the dump whose path holds `inPath`.
json FindControl(const json& dump, const std::string& inPath) {
  for (const json& control : dump.at("controls")) {
    if (control["path"].get<std::string>().find(inPath) != std::string::npos) return control;
  }
  return nullptr;
}

// A screenshot that is a real picture of a screen: a PNG of the window's size showing more
// than a flat fill.
void ExpectPlausibleScreenshot(const fs::path& file) {
  SCOPED_TRACE(file.string());
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  std::array<char, 8> signature{};
  in.read(signature.data(), signature.size());
  ASSERT_EQ(std::string(signature.data(), signature.size()), "\x89PNG\r\n\x1a\n");
  const engine::PixelImage image = e2e::LoadPng(file);
  ASSERT_EQ(image.width, kWindowWidth);
  ASSERT_EQ(image.height, kWindowHeight);
  std::set<std::array<int, 3>> colours;
  for (int y = 0; y < image.height; y += 8) {
    for (int x = 0; x < image.width; x += 8) colours.insert(e2e::Rgb(image, x, y));
  }
  EXPECT_GT(colours.size(), 20u) << "the picture is nearly one flat colour";
}

bool Near(const std::array<int, 3>& seen, const std::array<int, 3>& expected, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(seen[c] - expected[c]) > tolerance) return false;
  }
  return true;
}

// The colour drawn at a nation's centre, as a dump placed it on the screen.
std::array<int, 3> PixelAt(const engine::PixelImage& image, const json& screen) {
  const int x = std::clamp(static_cast<int>(screen[0].get<float>()), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(screen[1].get<float>()), 0, image.height - 1);
  return e2e::Rgb(image, x, y);
}

class WorldMapRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-world-map-road-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    assets_ = quillmap_test::AssembleWorldMap3Assets(root_ / "assets");
    ASSERT_FALSE(assets_.empty()) << "the fixture's asset tree could not be assembled";
    data_ = root_ / "road-data";
    fs::create_directories(data_);
    // No ad may hold the road up: every request fills.
    std::ofstream(data_ / "settings.json") << json{{"ad_fill_rate", 1.0}}.dump();
    std::ifstream layoutFile(assets_ / "Layout" / "World.json");
    layout_ = json::parse(layoutFile, nullptr, false);
    ASSERT_TRUE(layout_.is_object());
  }

  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path RunDir(const std::string& name) const { return root_ / name; }

  // One run of the game in `data`; the dump and the pictures go into the run's own folder.
  Outcome Play(const std::string& name, const fs::path& data, const RunPlan& run) {
    const fs::path dir = RunDir(name);
    fs::create_directories(dir);
    std::ofstream script(dir / "script.txt");
    for (const std::string& line : run.script) script << line << "\n";
    script.close();
    std::vector<std::string> args = {"--headless", "--fixed-dt", "--seed", std::to_string(kSeed), "--frames",
                                     std::to_string(run.frames), "--data-dir", data.string(), "--assets",
                                     assets_.string(), "--script", (dir / "script.txt").string(), "--dump-state",
                                     (dir / "dump.json").string(), "--window",
                                     std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
    args.insert(args.end(), run.extraArgs.begin(), run.extraArgs.end());
    for (const auto& [frame, file] : run.screenshots) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(frame) + ":" + (dir / file).string());
    }
    const e2e::Outcome ran = e2e::RunQuillmap(args, dir);
    Outcome outcome{ran.exitCode, ran.output, nullptr};
    std::ifstream dumpFile(dir / "dump.json");
    if (dumpFile) outcome.dump = json::parse(dumpFile, nullptr, false);
    return outcome;
  }

  // A run on a copy of the road's data: it learns without moving the road on.
  Outcome Learn(const std::string& name, const RunPlan& run) {
    const fs::path data = RunDir(name) / "data";
    fs::create_directories(data.parent_path());
    fs::copy(data_, data, fs::copy_options::recursive);
    return Play(name, data, run);
  }

  // The nation's board straight from the command line, once it is revealed.
  json LearnBoard(const std::string& nation) {
    const fs::path data = RunDir("board-" + nation) / "data";
    fs::create_directories(data);
    const Outcome learned = Play("board-" + nation, data, RunPlan{kBoardRevealed - 15, {}, {}, {"--play", nation}});
    EXPECT_EQ(learned.exitCode, 0) << learned.output;
    if (learned.dump.is_null() || learned.dump["board"].is_null()) return nullptr;
    return learned.dump;
  }

  // Where a point of the map (its own units, y up, origin at its centre) lies on the screen,
  // from two nations' centres in the layout and in the dump.
  json MapPointOnScreen(const json& dump, float mapX, float mapY) const {
    std::map<std::string, std::pair<float, float>> placed;
    for (const json& nation : layout_["zones"][0]["nations"]) placed[nation["name"]] = {nation["x"], nation["y"]};
    const json& nations = dump["worldMap"]["nations"];
    const auto& [ax, ay] = placed.at("Avalon");
    const auto& [cx, cy] = placed.at("Cockaigne");
    const float sax = nations["Avalon"]["screen"][0], say = nations["Avalon"]["screen"][1];
    const float scx = nations["Cockaigne"]["screen"][0], scy = nations["Cockaigne"]["screen"][1];
    const float scaleX = (scx - sax) / (cx - ax);
    const float scaleY = (scy - say) / (cy - ay);  // negative: the screen's y grows downwards
    return json::array({sax + (mapX - ax) * scaleX, say + (mapY - ay) * scaleY});
  }

  // Whether a point of the map lies within the nation's picture (its whole rectangle).
  bool PictureContains(const std::string& nationName, float mapX, float mapY) const {
    for (const json& nation : layout_["zones"][0]["nations"]) {
      if (nation["name"] != nationName) continue;
      const float halfWidth = nation["width"].get<float>() / 2, halfHeight = nation["height"].get<float>() / 2;
      return std::abs(mapX - nation["x"].get<float>()) < halfWidth && std::abs(mapY - nation["y"].get<float>()) < halfHeight;
    }
    return false;
  }

  // Taps after the intro that pick the nation at `pick`, start its board and win it; the
  // frame after the last tap comes back in `frame`.
  std::vector<std::string> PlayNation(const json& pick, const json& startButton, const json& board, int& frame) {
    std::vector<std::string> script = {Tap(kIntroDone, pick)};
    frame = kIntroDone + kPanelOpen;
    script.push_back(Tap(frame, startButton["screen"]));
    frame += kBoardRevealed;
    for (const Cell& cell : SafeTaps(Cells(board))) {
      script.push_back(Tap(frame, cell.screen));
      frame += kFramesBetweenTaps;
    }
    return script;
  }

  fs::path root_;
  fs::path assets_;
  fs::path data_;
  json layout_;
};

TEST_F(WorldMapRoadTest, FromTheFirstLaunchToTheNextLevel) {
  // ---- Learned from direct runs, beside the first launch: the three boards and the
  // success popup's way home ----
  std::map<std::string, std::future<json>> learning;
  for (const std::string nation : {"Avalon", "Brigadoon", "Cockaigne"}) {
    learning[nation] = std::async(std::launch::async, [this, nation] { return LearnBoard(nation); });
  }
  std::future<Outcome> firstLaunch = std::async(std::launch::async, [this] {
    const RunPlan first{kIntroDone + 40,
                        {Tap(kIntroDone + 5, Centre())},  // starts the letter's typing
                        {{kLogoShown, "logo.png"}, {kMapRising, "rising.png"}, {kIntroDone, "letter.png"},
                         {kIntroDone + 40, "letter-typing.png"}},
                        {}};
    return Play("first-launch", data_, first);
  });
  std::map<std::string, json> boards;
  for (auto& [nation, learned] : learning) {
    boards[nation] = learned.get();
    ASSERT_FALSE(boards[nation].is_null()) << nation;
    EXPECT_EQ(boards[nation]["nation"], nation);
    const auto cells = Cells(boards[nation]);
    EXPECT_GT(std::count_if(cells.begin(), cells.end(), [](const auto& cell) { return cell.second.mine; }), 0);
  }
  json homeButton;
  {
    RunPlan win{0, {}, {}, {"--play", "Cockaigne"}};
    int frame = kBoardRevealed - 15;
    for (const Cell& cell : SafeTaps(Cells(boards["Cockaigne"]))) {
      win.script.push_back(Tap(frame, cell.screen));
      frame += kFramesBetweenTaps;
    }
    win.frames = frame + kSuccessShown;
    const fs::path data = RunDir("learn-success") / "data";
    fs::create_directories(data);
    const Outcome won = Play("learn-success", data, win);
    ASSERT_FALSE(won.dump.is_null()) << won.output;
    ASSERT_TRUE(Contains(won.dump["popups"], "SuccessPopup")) << won.dump["popups"].dump();
    homeButton = FindControl(won.dump, "SuccessPopup/Frame/WorldMapButton");
    ASSERT_FALSE(homeButton.is_null()) << won.dump["controls"].dump();
  }

  // ---- The first launch: the logo, the map rising under it, the letter ----
  json firstDump;
  {
    const Outcome outcome = firstLaunch.get();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.output;
    firstDump = outcome.dump;
    for (const char* shot : {"logo.png", "rising.png", "letter.png", "letter-typing.png"})
      ExpectPlausibleScreenshot(RunDir("first-launch") / shot);
    const json& map = firstDump["worldMap"];
    EXPECT_EQ(firstDump["mode"], "worldmap");
    EXPECT_EQ(map["mode"], "NationSelectMode");
    EXPECT_EQ(map["currentLevel"], 0);
    EXPECT_EQ(map["unlockedLevels"], json::array({0}));
    EXPECT_TRUE(map["viewedLetter"].get<bool>());
    EXPECT_FALSE(map["bPlayAni"].get<bool>());
    EXPECT_EQ(map["popups"], json::array({"IntroLetterPopup"}));
    EXPECT_EQ(map["progress"], "0 / [FFF441]3[-]");
    ASSERT_EQ(map["nations"].size(), 3u) << map["nations"].dump();
    for (const auto& [key, nation] : map["nations"].items()) {
      EXPECT_EQ(nation["colourState"], "notCleared") << key;
      EXPECT_TRUE(nation["onScreen"].get<bool>()) << key;
      EXPECT_EQ(nation["bestTimes"], json::array({json::array(), json::array(), json::array()})) << key;
    }
    // The letter hides the map while its text is typed.
    const engine::PixelImage letter = e2e::LoadPng(RunDir("first-launch") / "letter-typing.png");
    EXPECT_FALSE(Near(PixelAt(letter, Centre()), kNoClearColour, 30));
  }
  const json levelButton = FindControl(firstDump, "gameReadyUIObject/Level Select Button");
  ASSERT_FALSE(levelButton.is_null()) << firstDump["controls"].dump();

  // The second launch has no letter. Brigadoon's tip lies in the transparent corner of
  // Avalon's picture: a tap there meets both rectangles and picks Brigadoon by its pixels.
  constexpr float kTipX = -100, kTipY = 190;
  ASSERT_TRUE(PictureContains("Avalon", kTipX, kTipY) && PictureContains("Brigadoon", kTipX, kTipY));
  const json brigadoonTip = MapPointOnScreen(firstDump, kTipX, kTipY);
  json startButton;
  {
    const RunPlan pick{kIntroDone + kPanelOpen + 5, {Tap(kIntroDone, brigadoonTip)}, {{kIntroDone + kPanelOpen + 5, "picked.png"}}, {}};
    const Outcome picked = Learn("pick", pick);
    ASSERT_FALSE(picked.dump.is_null()) << picked.output;
    const json& map = picked.dump["worldMap"];
    EXPECT_TRUE(map["popups"].empty()) << "the letter came again: " << map["popups"].dump();
    EXPECT_EQ(map["selectedNation"], "Brigadoon") << picked.output;
    EXPECT_EQ(map["infoPanelNation"], "Brigadoon");
    EXPECT_TRUE(map["infoPanelShown"].get<bool>());
    ExpectPlausibleScreenshot(RunDir("pick") / "picked.png");
    startButton = FindControl(picked.dump, "NationInfoUI/mapInfoObject/Start Button");
    ASSERT_FALSE(startButton.is_null()) << picked.dump["controls"].dump();
  }

  // ---- Each nation: picked, started, won, and coloured back on the map ----
  struct Step {
    std::string nation;
    json pick;
    int clearedAfter;
  };
  const std::vector<Step> steps = {{"Brigadoon", brigadoonTip, 1},
                                   {"Avalon", firstDump["worldMap"]["nations"]["Avalon"]["screen"], 2},
                                   {"Cockaigne", firstDump["worldMap"]["nations"]["Cockaigne"]["screen"], 3}};
  json levelSelectDump;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.nation);
    const bool completesTheLevel = step.clearedAfter == 3;
    int frame = 0;
    RunPlan run;
    run.script = PlayNation(step.pick, startButton, boards[step.nation], frame);
    const int boardShot = kIntroDone + kPanelOpen + kBoardRevealed - 2;
    const int wonShot = frame + kSuccessShown - 1;
    run.script.push_back(Tap(frame + kSuccessShown, homeButton["screen"]));
    const int colouredShot = frame + kSuccessShown + kColoured;
    run.frames = colouredShot;
    run.screenshots = {{boardShot, "board.png"}, {wonShot, "won.png"}, {colouredShot, "coloured.png"}};
    if (completesTheLevel) {
      // The ending follows the colour: its scene moves on with each tap (anywhere) and closes
      // after the sixth; the unlock popup then announces the next level, the back key closes
      // it, and the level button opens the level select.
      const int ending = colouredShot;
      for (const int after : {10, 22, 34, 46, 85}) run.script.push_back(Tap(ending + after, Centre()));
      run.script.push_back(Key(ending + 105, "Escape"));
      run.script.push_back(Tap(ending + 115, levelButton["screen"]));
      run.frames = ending + 135;
      run.screenshots.push_back({ending + 30, "ending.png"});
      run.screenshots.push_back({ending + 100, "unlock.png"});
      run.screenshots.push_back({ending + 135, "level-select.png"});
    }
    const Outcome outcome = Play("play-" + step.nation, data_, run);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.output;
    for (const auto& [shotFrame, shot] : run.screenshots) ExpectPlausibleScreenshot(RunDir("play-" + step.nation) / shot);

    const json& map = outcome.dump["worldMap"];
    EXPECT_EQ(outcome.dump["mode"], "worldmap");
    EXPECT_FLOAT_EQ(map["mapAlpha"].get<float>(), 1.0f) << "the map did not fade back in";
    EXPECT_TRUE(outcome.dump["pendingClears"].empty()) << outcome.dump["pendingClears"].dump();
    EXPECT_EQ(map["progress"], std::to_string(step.clearedAfter) + " / [FFF441]3[-]");
    const json& played = map["nations"][step.nation];
    EXPECT_EQ(played["colourState"], "cleared");
    ASSERT_EQ(played["bestTimes"][0].size(), 1u) << played.dump();
    EXPECT_GT(played["bestTimes"][0][0].get<double>(), 0);
    EXPECT_TRUE(played["bestTimes"][1].empty());
    int cleared = 0;
    for (const auto& [key, nation] : map["nations"].items()) cleared += nation["colourState"] == "cleared" ? 1 : 0;
    EXPECT_EQ(cleared, step.clearedAfter);

    if (!completesTheLevel) {
      // The picture: the nation in its cleared colour among the others in theirs.
      const engine::PixelImage coloured = e2e::LoadPng(RunDir("play-" + step.nation) / "coloured.png");
      for (const auto& [key, nation] : map["nations"].items()) {
        if (!nation["onScreen"].get<bool>()) continue;
        const bool isCleared = nation["colourState"] == "cleared";
        EXPECT_TRUE(Near(PixelAt(coloured, nation["screen"]), isCleared ? kClearColour : kNoClearColour, 12))
            << key << " is not drawn in its colour";
      }
      EXPECT_TRUE(map["popups"].empty()) << map["popups"].dump();
      EXPECT_EQ(map["unlockedLevels"], json::array({0}));
      continue;
    }
    // The level is complete: the next one is unlocked, the ending and the unlock popup have
    // come and gone, and the level select is open.
    EXPECT_EQ(map["unlockedLevels"], json::array({0, 1}));
    EXPECT_FALSE(map["bViewEnding"].get<bool>());
    EXPECT_EQ(map["popups"], json::array({"LevelSelectPopup"})) << outcome.output;
    levelSelectDump = outcome.dump;
  }
  ASSERT_FALSE(levelSelectDump.is_null());

  // ---- The level select: the unlocked level, not the locked one, takes a tap ----
  EXPECT_FALSE(FindControl(levelSelectDump, "LevelSelectPopup/Frame/Level2/").is_object())
      << "the locked level's button takes taps";
  const json nextLevel = FindControl(levelSelectDump, "LevelSelectPopup/Frame/Level1/");
  ASSERT_FALSE(nextLevel.is_null()) << levelSelectDump["controls"].dump();
  {
    // The switch replays the intro (without the logo's wait) at the new level.
    const int switched = kIntroDone + 20;
    const int settled = switched + 130;
    const RunPlan run{settled, {Tap(kIntroDone, levelButton["screen"]), Tap(switched, nextLevel["screen"])},
                  {{switched + 40, "switching.png"}, {settled, "level-1.png"}}, {}};
    const Outcome outcome = Play("switch-level", data_, run);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.output;
    for (const auto& [shotFrame, shot] : run.screenshots) ExpectPlausibleScreenshot(RunDir("switch-level") / shot);
    const json& map = outcome.dump["worldMap"];
    EXPECT_EQ(map["currentLevel"], 1);
    EXPECT_EQ(outcome.dump["level"], 1);
    EXPECT_FALSE(map["bPlayAni"].get<bool>());
    EXPECT_TRUE(map["popups"].empty()) << map["popups"].dump();
    EXPECT_EQ(map["progress"], "0 / [FFF441]3[-]");
    const engine::PixelImage picture = e2e::LoadPng(RunDir("switch-level") / "level-1.png");
    for (const auto& [key, nation] : map["nations"].items()) {
      // Cleared at Easy, not yet at Hard: drawn in the colour of a nation still to clear.
      EXPECT_EQ(nation["colourState"], "notCleared") << key;
      EXPECT_EQ(nation["bestTimes"][0].size(), 1u) << key;
      EXPECT_TRUE(nation["bestTimes"][1].empty()) << key;
      if (nation["onScreen"].get<bool>()) {
        EXPECT_TRUE(Near(PixelAt(picture, nation["screen"]), kNoClearColour, 12)) << key;
      }
    }
  }

  // ---- The next start opens on the level chosen last ----
  const Outcome relaunched = Play("relaunch", data_, RunPlan{5, {}, {}, {}});
  ASSERT_FALSE(relaunched.dump.is_null()) << relaunched.output;
  EXPECT_EQ(relaunched.dump["worldMap"]["currentLevel"], 1);
  EXPECT_EQ(relaunched.dump["worldMap"]["unlockedLevels"], json::array({0, 1}));
}

}  // namespace
