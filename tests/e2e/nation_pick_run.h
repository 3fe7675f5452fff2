#pragma once
// Runs the real binary headless on the real data to tap nations: one run gives the map at
// rest after the first intro (and the letter closed), from which the taps are planned
// (nation_pick_plan.h); then runs of the plan, each from a fresh data folder as a new player's
// first launch, several at once, each reporting what its taps picked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/nation_pick_plan.h"
#include "e2e/run_quillmap.h"
#include "scenes/scene_values.h"

namespace e2e {

// The letter of the first launch is up by then; the back key closes it.
inline constexpr int kLetterUpFrame = 262;
inline constexpr int kMapAtRestFrame = 280;

class NationPickRun {
 public:
  NationPickRun(std::filesystem::path root, int width, int height) : root_(std::move(root)), width_(width), height_(height) {}

  Outcome Run(const std::string& name, int frames, const std::vector<std::string>& script, const std::filesystem::path& dump,
              const std::vector<std::string>& extra = {}) const {
    const std::filesystem::path dir = root_ / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::ofstream out(dir / "script.txt");
    for (const std::string& line : script) out << line << "\n";
    out.close();
    std::vector<std::string> args = {"--headless", "--fixed-dt", "--seed", "3", "--window",
                                     std::to_string(width_) + "x" + std::to_string(height_), "--frames", std::to_string(frames),
                                     "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string(),
                                     "--dump-state", dump.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunQuillmap(args, dir);
  }

  // The map at rest at its widest, the letter closed; fails the test when it is not.
  // With a `screenshot` path, the last frame is photographed there.
  nlohmann::json MapAtRest(const std::filesystem::path& screenshot = {}) const {
    const std::filesystem::path dump = root_ / "rest.json";
    std::vector<std::string> extra;
    if (!screenshot.empty()) extra = {"--screenshot", std::to_string(kMapAtRestFrame) + ":" + screenshot.string()};
    const Outcome rest = Run("rest", kMapAtRestFrame, {std::to_string(kLetterUpFrame) + " key Escape"}, dump, extra);
    EXPECT_EQ(rest.exitCode, 0) << rest.output.substr(0, 2000);
    std::ifstream file(dump);
    nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << "no state dump";
    return state;
  }

  PickPlanner Planner(const nlohmann::json& rest) const {
    return PickPlanner(rest, width_, height_, LoadShapes(QUILLMAP_ASSETS_DIR), scenes::values::kWorldMapZoomStep,
                       scenes::values::kWorldMapMinZoomIn);
  }

  // A plan for the named nations, starting from the map at rest.
  static PickPlan Plan(const PickPlanner& planner, const std::vector<std::string>& names, int seaTaps) {
    PickPlan plan;
    plan.script.push_back(std::to_string(kLetterUpFrame) + " key Escape");
    int frame = kMapAtRestFrame + 5;
    planner.AddSeaTaps(plan, frame, seaTaps);
    for (const std::string& name : names) planner.AddNation(plan, frame, name);
    plan.lastFrame = frame + 5;
    return plan;
  }

  // Plays the plans at once (one process each) and checks each picked exactly what it meant to.
  void PlayAndCheck(const std::vector<PickPlan>& plans) const {
    std::vector<Outcome> outcomes(plans.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < plans.size(); ++i) {
      runs.emplace_back([&, i] {
        outcomes[i] = Run("picks-" + std::to_string(i), plans[i].lastFrame, plans[i].script, root_ / ("picks-" + std::to_string(i) + ".json"));
      });
    }
    for (std::thread& run : runs) run.join();
    for (size_t i = 0; i < plans.size(); ++i) {
      SCOPED_TRACE("run " + std::to_string(i));
      ASSERT_EQ(outcomes[i].exitCode, 0) << outcomes[i].output.substr(0, 2000);
      const std::vector<std::string> picked = PickedNames(outcomes[i].output);
      EXPECT_EQ(picked.size(), plans[i].expected.size()) << "the sea taps picked something, or a tap picked nothing";
      for (size_t k = 0; k < std::min(picked.size(), plans[i].expected.size()); ++k) {
        if (picked[k] != plans[i].expected[k]) {
          ADD_FAILURE() << "tap " << k << " meant for " << plans[i].expected[k] << " picked " << picked[k];
          break;
        }
      }
    }
  }

 private:
  std::filesystem::path root_;
  int width_, height_;
};

}  // namespace e2e
