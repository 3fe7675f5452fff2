// The board zoomed to sizes that put cell edges between pixels, photographed by the real game
// headless (the software renderer): no hairline of the sea behind the board may show between
// rows or columns of cells.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/run_quillmap.h"

namespace {

namespace fs = std::filesystem;

bool Sea(const std::array<int, 3>& p) { return p[2] > p[1] + 15; }
bool Cell(const std::array<int, 3>& p) { return p[1] > p[2] + 15; }

// Pixels of sea with cell two pixels away on both sides, across or along: a seam.
int SeamPixels(const engine::PixelImage& image, int left, int top, int right, int bottom) {
  int seams = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!Sea(e2e::Rgb(image, x, y))) continue;
      const bool across = Cell(e2e::Rgb(image, x - 2, y)) && Cell(e2e::Rgb(image, x + 2, y));
      const bool along = Cell(e2e::Rgb(image, x, y - 2)) && Cell(e2e::Rgb(image, x, y + 2));
      if (across || along) ++seams;
    }
  }
  return seams;
}

class BoardSeamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillmap-seams-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(BoardSeamsTest, FranceZoomedInStepByStepShowsNoSeaBetweenCells) {
  // France fits a 1280 x 800 window at a camera size of 3.52; the wheel takes 0.375 a notch.
  // Sizes 2.6, 1.8 and 1.37 in turn, each photographed.
  std::ofstream(dir_ / "zoom.txt") << "20 wheel 640 400 2.4533333\n"
                                      "40 wheel 640 400 2.1333333\n"
                                      "60 wheel 640 400 1.1466667\n";
  const e2e::Outcome run = e2e::RunQuillmap(
      {"--headless", "--fixed-dt", "--seed", "3", "--frames", "72", "--play", "France", "--level", "easy",
       "--data-dir", (dir_ / "data").string(), "--script", "zoom.txt", "--dump-state", "state.json",
       "--screenshot", "32:z260.png", "--screenshot", "52:z180.png", "--screenshot", "72:z137.png"},
      dir_);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream stateFile(dir_ / "state.json");
  const nlohmann::json state = nlohmann::json::parse(stateFile);
  ASSERT_NEAR(state["board"]["cameraSize"].get<double>(), 1.37, 0.01);
  for (const char* shot : {"z260.png", "z180.png", "z137.png"}) {
    const engine::PixelImage image = e2e::LoadPng(dir_ / shot);
    ASSERT_EQ(image.width, 1280) << shot;
    // The middle of the board: below the minimap, above the buttons, between their columns.
    int cells = 0;
    for (int x = 380; x < 1100; x += 7) cells += Cell(e2e::Rgb(image, x, 400)) ? 1 : 0;
    ASSERT_GT(cells, 60) << shot << " does not show the board where it should";
    EXPECT_EQ(SeamPixels(image, 380, 250, 1100, 560), 0) << shot;
  }
}

}  // namespace
