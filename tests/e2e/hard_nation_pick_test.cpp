// The nations hardest to pick, tapped by a player with the real binary headless on the real
// data: microstates drawn over their neighbours, enclaves, the neighbouring island markers of
// the Leeward Islands, a thin river nation, and open sea, which picks nothing. (The slow suite
// taps all of them.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/nation_pick_run.h"

namespace {

namespace fs = std::filesystem;

class HardNationPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-hard-picks-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") == nullptr) fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(HardNationPickTest, TinyNationsEnclavesAndNeighbouringIslandsArePickedAndTheSeaIsNot) {
  const std::vector<std::string> hard = {"Liechtenstein", "VaticanCity", "SanMarino",   "Monaco",      "Andorra",
                                         "Lesotho",       "Eswatini",    "Gambia",      "Anguilla",    "SaintMartin",
                                         "SintMaarten",   "SaintBarthelemy", "Bahrain", "Singapore"};
  const e2e::NationPickRun runner(root_, 640, 400);
  const nlohmann::json rest = runner.MapAtRest();
  ASSERT_TRUE(rest.contains("worldMap"));
  const e2e::PickPlanner planner = runner.Planner(rest);
  // Two runs at once, half the nations each.
  const std::vector<std::string> first(hard.begin(), hard.begin() + static_cast<long>(hard.size() / 2));
  const std::vector<std::string> second(hard.begin() + static_cast<long>(hard.size() / 2), hard.end());
  const std::vector<e2e::PickPlan> plans = {e2e::NationPickRun::Plan(planner, first, 3), e2e::NationPickRun::Plan(planner, second, 0)};
  for (const e2e::PickPlan& plan : plans) EXPECT_TRUE(plan.unreachable.empty()) << ::testing::PrintToString(plan.unreachable);
  runner.PlayAndCheck(plans);
}

}  // namespace
