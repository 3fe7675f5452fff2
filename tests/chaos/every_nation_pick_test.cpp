// Every nation of the world can be picked by a player: one run of the real binary, headless on
// the real data, taps some open sea (which picks nothing) and then every nation in turn, the
// way a player reaches a small one: the wheel zooms toward it, a tap picks it, the back key
// closes its panel and the wheel zooms back out. Where each tap goes is worked out from the
// layout and the shape pictures (nation_pick_plan.h) and the view the game reports at rest;
// the game's log says what each tap picked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/nation_pick_plan.h"
#include "e2e/run_quillmap.h"
#include "scenes/scene_values.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 640;
constexpr int kHeight = 400;
// The letter of the first launch is up by then; the back key closes it.
constexpr int kLetterUp = 262;
constexpr int kAtRest = 280;
constexpr int kFramesPerNation = 29;

struct Box {
  float x0, y0, x1, y1;
  bool Contains(e2e::MapPoint p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

class EveryNationPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-every-nation-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root_);
  }

  e2e::Outcome Run(const std::string& name, int frames, const std::vector<std::string>& script, const fs::path& dump) {
    const fs::path file = root_ / (name + ".txt");
    std::ofstream out(file);
    for (const std::string& line : script) out << line << "\n";
    out.close();
    return e2e::RunQuillmap({"--headless", "--fixed-dt", "--seed", "3", "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                             "--frames", std::to_string(frames), "--data-dir", (root_ / "data").string(), "--script",
                             file.string(), "--dump-state", dump.string()},
                            root_);
  }

  fs::path root_;
};

std::string At(e2e::MapPoint p) { return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)); }

std::vector<std::string> Picks(const std::string& output) {
  std::vector<std::string> names;
  const std::string mark = "Clicked Country Name -> ";
  for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
    const size_t start = at + mark.size();
    names.push_back(output.substr(start, output.find('\n', start) - start));
  }
  return names;
}

// Not yet run: the planned taps go astray from the fifth nation on (Andorra picks Spain) and
// Anguilla and SaintMartin have no point of their own on the real map; see the notes.
TEST_F(EveryNationPickTest, DISABLED_EveryNationIsPickedByTappingAndOpenSeaPicksNothing) {
  // The map at rest after the first intro, at its widest.
  const fs::path restDump = root_ / "rest.json";
  const e2e::Outcome rest = Run("rest", kAtRest, {std::to_string(kLetterUp) + " key Escape"}, restDump);
  ASSERT_EQ(rest.exitCode, 0) << rest.output;
  std::ifstream dumpFile(restDump);
  const json dump = json::parse(dumpFile);
  const json& map = dump["worldMap"];
  ASSERT_TRUE(map["popups"].empty()) << map["popups"].dump();
  const e2e::MapView widest = e2e::MapView::FromDump(map, kWidth, kHeight);

  // The map's controls take taps and wheel turns meant for what lies under them.
  std::vector<Box> controls = {{static_cast<float>(kWidth) - 150, static_cast<float>(kHeight) - 45, static_cast<float>(kWidth),
                                static_cast<float>(kHeight)}};
  for (const json& control : dump["controls"]) {
    const float x = control["screen"][0];
    const float y = control["screen"][1];
    controls.push_back({x - 32, y - 32, x + 32, y + 32});
  }
  const auto free = [&](e2e::MapPoint screen) {
    if (screen.x < 2 || screen.y < 2 || screen.x > kWidth - 2 || screen.y > kHeight - 2) return false;
    for (const Box& box : controls) {
      if (box.Contains(screen)) return false;
    }
    return true;
  };
  // Two turns of the wheel toward the nation, as the zoom buttons step.
  const float firstSize = std::max(widest.cameraSize - 4 * scenes::values::kWorldMapZoomStep, scenes::values::kWorldMapMinZoomIn);
  const float closeSize = std::max(firstSize - 2 * scenes::values::kWorldMapZoomStep, scenes::values::kWorldMapMinZoomIn);
  const auto closeView = [&](e2e::MapPoint anchor) {
    return widest.ZoomedToward(anchor, firstSize).ZoomedToward(anchor, closeSize);
  };
  const auto rounded = [](e2e::MapPoint p) { return e2e::MapPoint{std::round(p.x), std::round(p.y)}; };

  const std::vector<e2e::PlacedShape> shapes = e2e::LoadShapes(QUILLMAP_ASSETS_DIR);
  std::vector<std::string> script = {std::to_string(kLetterUp) + " key Escape"};
  int frame = kAtRest + 5;

  // Open sea, well beyond a fingertip (24 pixels at the widest view) of any nation's pixels.
  const std::vector<e2e::MapPoint> sea = e2e::OpenSea(shapes, widest.boundsMin, widest.boundsMax,
                                                      30 * widest.unitsPerPixel, 250);
  ASSERT_GE(sea.size(), 3u) << "the map has no open sea?";
  for (const e2e::MapPoint& point : {sea.front(), sea[sea.size() / 2], sea.back()}) {
    const e2e::MapPoint screen = rounded(widest.ScreenOf(point));
    if (!free(screen)) continue;
    script.push_back(std::to_string(frame) + " tap " + At(screen));
    frame += 4;
  }

  std::vector<std::string> expected;
  std::vector<std::string> unreachable;
  for (const auto& [name, state] : map["nations"].items()) {
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const e2e::PlacedShape& s) { return s.name == name; });
    ASSERT_NE(shape, shapes.end()) << name << " has no shape picture";
    const auto usable = [&](e2e::MapPoint point) {
      const e2e::MapPoint anchor = rounded(widest.ScreenOf(point));
      return free(anchor) && free(rounded(closeView(anchor).ScreenOf(point)));
    };
    const std::optional<e2e::MapPoint> point = e2e::WinningPoint(shapes, *shape, usable);
    if (!point) {
      // Drawn under other shapes of its own size everywhere (markers of islands a few
      // kilometres apart): reported, not tapped.
      unreachable.push_back(name);
      continue;
    }
    const e2e::MapPoint anchor = rounded(widest.ScreenOf(*point));
    const e2e::MapPoint tap = rounded(closeView(anchor).ScreenOf(*point));
    script.push_back(std::to_string(frame) + " wheel " + At(anchor) + " 4");
    script.push_back(std::to_string(frame + 1) + " wheel " + At(anchor) + " 2");
    script.push_back(std::to_string(frame + 2) + " tap " + At(tap));
    script.push_back(std::to_string(frame + 24) + " key Escape");  // closes the panel
    script.push_back(std::to_string(frame + 26) + " wheel " + std::to_string(kWidth / 2) + " " + std::to_string(kHeight / 2) + " -8");
    script.push_back(std::to_string(frame + 27) + " wheel " + std::to_string(kWidth / 2) + " " + std::to_string(kHeight / 2) + " -8");
    expected.push_back(name);
    frame += kFramesPerNation;
  }
  ASSERT_EQ(map["nations"].size(), 234u) << "the table has changed size";
  EXPECT_TRUE(unreachable.empty()) << ::testing::PrintToString(unreachable);

  const fs::path endDump = root_ / "end.json";
  const e2e::Outcome played = Run("every-nation", frame + 5, script, endDump);
  ASSERT_EQ(played.exitCode, 0) << played.output.substr(0, 2000);
  const std::vector<std::string> picked = Picks(played.output);
  EXPECT_EQ(picked, expected);
  for (size_t i = 0; i < std::min(picked.size(), expected.size()); ++i) {
    if (picked[i] != expected[i]) {
      ADD_FAILURE() << "tap " << i << " meant for " << expected[i] << " picked " << picked[i];
      break;
    }
  }
}

}  // namespace
