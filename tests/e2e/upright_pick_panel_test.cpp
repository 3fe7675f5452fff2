// Upright phones, with the real binary headless on the real data: a nation picked by tapping
// is framed in the room the info panel and its Start button leave, so neither covers it. Each
// pick is a new player's, from the map at rest; the screenshot with the panel open shows the
// nation's place free of the panel's paper and the button.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/nation_pick_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tap, the camera's framing and the panel opening after it.
constexpr int kPanelOpen = 45;
// The info panel's paper and the Start button's green.
constexpr std::array<int, 3> kPaper = {0xF7, 0xED, 0xD8};
constexpr std::array<int, 3> kStartGreen = {135, 200, 104};

json ControlAt(const json& dump, const std::string& inPath) {
  for (const json& control : dump.at("controls")) {
    if (control["path"].get<std::string>().find(inPath) != std::string::npos) return control;
  }
  return nullptr;
}

bool NearColour(const std::array<int, 3>& seen, const std::array<int, 3>& expected, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(seen[c] - expected[c]) > tolerance) return false;
  }
  return true;
}

struct Upright {
  const char* name;
  int width, height;
};

class UprightPickPanelTest : public ::testing::TestWithParam<Upright> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-upright-pick-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_P(UprightPickPanelTest, TheInfoPanelAndStartLeaveThePickedNationInSight) {
  const Upright screen = GetParam();
  const e2e::NationPickRun runner(root_, screen.width, screen.height);
  const json rest = runner.MapAtRest();
  ASSERT_TRUE(rest.contains("worldMap"));
  const e2e::PickPlanner planner = runner.Planner(rest);

  // A microstate, an enclave, nations low and high in the view, a large one and one wider than
  // the upright screen (seen in part, framed on its land).
  const std::vector<std::string> nations = {"VaticanCity", "Lesotho", "SouthAfrica", "Algeria", "Brazil", "Russia"};
  struct Pick {
    e2e::PickPlan plan;
    int frames = 0;
    e2e::Outcome outcome;
  };
  std::vector<Pick> picks(nations.size());
  for (size_t i = 0; i < nations.size(); ++i) {
    picks[i].plan = e2e::NationPickRun::Plan(planner, {}, 0);
    int frame = picks[i].plan.lastFrame;
    ASSERT_TRUE(planner.AddTap(picks[i].plan, frame, nations[i])) << nations[i];
    picks[i].frames = frame + 2 + kPanelOpen;
  }
  std::vector<std::thread> runs;
  for (size_t i = 0; i < picks.size(); ++i) {
    runs.emplace_back([&, i] {
      const std::string name = "pick-" + nations[i];
      picks[i].outcome = runner.Run(name, picks[i].frames, picks[i].plan.script, root_ / (name + ".json"),
                                    {"--screenshot", std::to_string(picks[i].frames) + ":" + (root_ / (name + ".png")).string()});
    });
  }
  for (std::thread& run : runs) run.join();

  for (size_t i = 0; i < picks.size(); ++i) {
    const std::string& nation = nations[i];
    SCOPED_TRACE(nation);
    ASSERT_EQ(picks[i].outcome.exitCode, 0) << picks[i].outcome.output.substr(0, 2000);
    std::ifstream file(root_ / ("pick-" + nation + ".json"));
    const json dump = json::parse(file, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    const json& map = dump["worldMap"];
    ASSERT_EQ(map["selectedNation"], nation);
    ASSERT_TRUE(map["infoPanelShown"].get<bool>());
    const json start = ControlAt(dump, "NationInfoUI/mapInfoObject/Start Button");
    const json close = ControlAt(dump, "NationInfoUI/mapInfoObject/Close Button");
    ASSERT_FALSE(start.is_null());
    ASSERT_FALSE(close.is_null());

    // Upright the panel lies across the bottom, its close button on its top edge, and Start
    // above it. Every opaque pixel of the nation's shape, placed on the screen by the view the
    // dump reports, is looked up in the screenshot: none may show the panel's paper or the
    // button's green.
    const engine::PixelImage picture = e2e::LoadPng(root_ / ("pick-" + nation + ".png"));
    ASSERT_EQ(picture.width, screen.width);
    ASSERT_EQ(picture.height, screen.height);
    const e2e::MapView view = e2e::MapView::FromDump(map, screen.width, screen.height);
    const e2e::PlacedShape* shape = planner.Shape(nation);
    ASSERT_NE(shape, nullptr);
    int seen = 0, covered = 0, offScreen = 0;
    for (int py = 0; py < shape->height; ++py) {
      for (int px = 0; px < shape->width; ++px) {
        if (!shape->opaque[static_cast<size_t>(py) * static_cast<size_t>(shape->width) + static_cast<size_t>(px)]) continue;
        const e2e::MapPoint at = view.ScreenOf({shape->left + static_cast<float>(px) + 0.5f, shape->bottom + static_cast<float>(py) + 0.5f});
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
          ++offScreen;
          continue;
        }
        ++seen;
        const std::array<int, 3> colour = e2e::Rgb(picture, x, y);
        covered += NearColour(colour, kPaper, 14) || NearColour(colour, kStartGreen, 30) ? 1 : 0;
      }
    }
    EXPECT_GT(seen, 0) << "the nation is out of sight";
    EXPECT_LE(covered, seen / 100) << covered << " of the nation's " << seen << " pixels in sight lie under the panel or Start";
    if (static_cast<float>(shape->width) / view.unitsPerPixel < static_cast<float>(screen.width)) {
      EXPECT_LE(offScreen, (seen + offScreen) / 20) << "much of the nation lies off the screen";
    } else {
      EXPECT_GE(seen, (seen + offScreen) / 4) << "too little of a nation wider than the screen is in sight";
    }
    EXPECT_LT(start["screen"][1].get<float>(), close["screen"][1].get<float>()) << "Start is not above the panel";
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, UprightPickPanelTest,
                         ::testing::Values(Upright{"small", 390, 844}, Upright{"tall", 720, 1280}),
                         [](const ::testing::TestParamInfo<Upright>& param) { return std::string(param.param.name); });

}  // namespace
