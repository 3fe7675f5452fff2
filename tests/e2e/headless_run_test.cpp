// Runs the real quillmap binary headless, the way a player's machine or CI would, and checks
// what it printed, how it ended and what it photographed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_quillmap.h"
#include "engine/sdl/sdl_image_codec.h"

namespace {

namespace fs = std::filesystem;

using e2e::LoadPng;
using e2e::Outcome;
using e2e::Rgb;
using e2e::RunQuillmap;

// Each channel may differ by up to 3, so kNavy's red, 0x1E or 30, passes from 27 to 33. The checks
// are non-fatal: a wrong channel is reported along with all three seen values, and the test goes
// on to its next point.
void ExpectColour(const engine::PixelImage& image, int x, int y, std::array<int, 3> expected,
                  const char* what) {
  const std::array<int, 3> seen = Rgb(image, x, y);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(seen[c], expected[c], 3) << what << " at (" << x << ", " << y << "): saw "
                                         << seen[0] << " " << seen[1] << " " << seen[2];
  }
}

constexpr std::array<int, 3> kNavy = {0x1E, 0x3A, 0x5F};   // the showcase camera's clear colour
constexpr std::array<int, 3> kPaper = {0xF4, 0xE9, 0xD0};  // its central panel
// The showcase writes its tap count in the button's blue once the button has been pressed.
constexpr std::array<int, 3> kCountBlue = {0x3C, 0x6E, 0x9E};

// Whether any pixel of the box (top-left origin, inclusive) is within tolerance of colour.
bool AnyPixelNear(const engine::PixelImage& image, int left, int top, int right, int bottom,
                  std::array<int, 3> colour, int tolerance) {
  // One pixel must match in all three channels at once, and the scan stops at the first that does.
  // With kCountBlue and a tolerance of 10, red must lie between 50 and 70, so neither kNavy (30)
  // nor kPaper (244) can match by itself.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const std::array<int, 3> seen = Rgb(image, x, y);
      if (std::abs(seen[0] - colour[0]) <= tolerance &&
          std::abs(seen[1] - colour[1]) <= tolerance &&
          std::abs(seen[2] - colour[2]) <= tolerance) {
        return true;
      }
    }
  }
  return false;
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side in different folders.
    work_ = fs::temp_directory_path() /
            ("quillmap_e2e_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed test leaves its folder behind, and process ids come round again, so leftovers go
    // first; an old picture could otherwise satisfy an exists check.
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override {
    // After a failure the script, data folder and pictures stay on disk to be looked at.
    if (!HasFailure()) fs::remove_all(work_);
  }

  // The data folder lies inside work_, so it starts fresh for each test but is shared by the runs
  // within one test.
  std::vector<std::string> Headless(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--headless", "--fixed-dt",       "--seed",
                                     "3",          "--data-dir",       (work_ / "data").string(),
                                     "--assets",   QUILLMAP_ASSETS_DIR};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  fs::path Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is handed to a run.
    std::ofstream(work_ / name) << text;
    return work_ / name;
  }

  fs::path work_;
};

TEST_F(HeadlessRun, ScreenshotShowsTheShowcase) {
  const fs::path script = Write("tap.txt",
                                "# press the showcase's button (\"Tap me\") half way through\n"
                                "30 tap 900 470\n");
  // The two pictures, at frames 1 and 60, lie on either side of the tap at frame 30.
  const Outcome run =
      RunQuillmap(Headless({"--scene", "Showcase", "--frames", "60", "--script", script.string(), "--screenshot",
                            "1:first.png", "--screenshot", "60:out.png"}),
                  work_);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(fs::exists(work_ / "first.png")) << "a relative path is the current folder";
  ASSERT_TRUE(fs::exists(work_ / "out.png"));

  const engine::PixelImage image = LoadPng(work_ / "out.png");
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 800);
  ExpectColour(image, 4, 4, kNavy, "top-left corner");
  // The last pixel is (1279, 799), so this point is 4 in from both edges, mirroring the one before
  // it.
  ExpectColour(image, 1275, 795, kNavy, "bottom-right corner");
  ExpectColour(image, 640, 400, kPaper, "the panel near the centre");

  // The count beside "Taps:" under the button turns blue only after the scripted tap.
  const engine::PixelImage before = LoadPng(work_ / "first.png");
  // The early picture is the control: if blue were already in this box, the next check would pass
  // without any tap.
  EXPECT_FALSE(AnyPixelNear(before, 900, 522, 990, 562, kCountBlue, 10)) << "no tap yet";
  EXPECT_TRUE(AnyPixelNear(image, 900, 522, 990, 562, kCountBlue, 10)) << "the tap was counted";
}

TEST_F(HeadlessRun, WindowSizeOptionSizesThePicture) {
  const Outcome run = RunQuillmap(
      Headless({"--scene", "Showcase", "--frames", "2", "--window", "640x400", "--screenshot", "2:small.png"}), work_);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const engine::PixelImage image = LoadPng(work_ / "small.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Rows count from the top, so 397 of 0 to 399 is near the bottom edge.
  ExpectColour(image, 2, 397, kNavy, "bottom-left corner");
}

TEST_F(HeadlessRun, FixedStepRunsAreRepeatable) {
  const fs::path script = Write("input.txt", "10 drag 600 400 500 300 8\n25 wheel 640 400 1\n");
  std::vector<std::vector<char>> pictures;
  // Both runs use the same data folder, so whatever the first one saves must not change the second
  // one's picture either.
  for (const char* name : {"a.png", "b.png"}) {
    const Outcome run = RunQuillmap(Headless({"--scene", "Showcase", "--frames", "40", "--script", script.string(),
                                              "--screenshot", std::string("40:") + name}),
                                    work_);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Whole files are compared byte for byte, so the PNG encoding has to repeat as well as the
    // pixels.
    std::ifstream file(work_ / name, std::ios::binary);
    pictures.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // Two unreadable files would both give empty vectors and compare equal, so the first must hold
  // something.
  ASSERT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(HeadlessRun, AMalformedScriptStopsTheRunWithItsLineNumber) {
  const fs::path script = Write("bad.txt", "10 tap 640 400\n\n20 drag 1 2 3\n");
  const Outcome run = RunQuillmap(
      Headless({"--frames", "30", "--script", script.string(), "--screenshot", "30:never.png"}),
      work_);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("bad.txt"), std::string::npos) << run.output;
  // No picture means the run ended before reaching frame 30.
  EXPECT_FALSE(fs::exists(work_ / "never.png"));
}

TEST_F(HeadlessRun, BadOptionsExitWithTwoAndHelpWithZero) {
  const Outcome bad = RunQuillmap(Headless({"--frames", "ten"}), work_);
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_NE(bad.output.find("--frames"), std::string::npos) << bad.output;

  const Outcome scene = RunQuillmap(Headless({"--frames", "1", "--scene", "Nowhere"}), work_);
  EXPECT_EQ(scene.exitCode, 2) << scene.output;
  EXPECT_NE(scene.output.find("Nowhere"), std::string::npos) << scene.output;

  // Help is asked for alone, without the common options, so it must work with no data or assets
  // folder named.
  const Outcome help = RunQuillmap({"--help"}, work_);
  EXPECT_EQ(help.exitCode, 0) << help.output;
  EXPECT_NE(help.output.find("--screenshot"), std::string::npos) << help.output;
}

}  // namespace
