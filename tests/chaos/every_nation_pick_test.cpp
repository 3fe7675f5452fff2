// Every nation of the world can be picked by a player: runs of the real binary, headless on
// the real data, tap some open sea (which picks nothing) and then every nation in turn, the way
// a player reaches a small one: the wheel zooms toward it, a tap picks it, the back key closes
// its panel and the wheel zooms back out. Where each tap goes is worked out from the layout and
// the shape pictures (nation_pick_plan.h) and the view the game reports at rest; the game's
// log says what each tap picked. The nations are shared among a few runs played at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/nation_pick_run.h"

namespace {

namespace fs = std::filesystem;

class EveryNationPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-every-nation-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(EveryNationPickTest, EveryNationIsPickedByTappingAndOpenSeaPicksNothing) {
  constexpr int kRuns = 6;
  const e2e::NationPickRun runner(root_, 640, 400);
  const nlohmann::json rest = runner.MapAtRest();
  ASSERT_TRUE(rest.contains("worldMap"));
  const nlohmann::json& map = rest["worldMap"];
  ASSERT_TRUE(map["popups"].empty()) << map["popups"].dump();
  ASSERT_EQ(map["nations"].size(), 234u) << "the table has changed size";
  const e2e::PickPlanner planner = runner.Planner(rest);

  std::vector<std::vector<std::string>> shares(kRuns);
  size_t i = 0;
  for (const auto& [name, state] : map["nations"].items()) shares[i++ % kRuns].push_back(name);
  std::vector<e2e::PickPlan> plans;
  std::vector<std::string> unreachable;
  for (const std::vector<std::string>& names : shares) {
    plans.push_back(e2e::NationPickRun::Plan(planner, names, 2));
    unreachable.insert(unreachable.end(), plans.back().unreachable.begin(), plans.back().unreachable.end());
  }
  EXPECT_TRUE(unreachable.empty()) << "no point where only they win: " << ::testing::PrintToString(unreachable);
  runner.PlayAndCheck(plans);
}

}  // namespace
