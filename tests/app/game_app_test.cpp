// The frame loop on the null platform: frame counting, script playback through the engine's
// input, screenshots at the end of their frame, the app's own keys and how a run ends.

#include "app/game_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/null_platform.h"
#include "engine/scene.h"

namespace {

namespace fs = std::filesystem;

// A press of button 0 as the scene saw it: the engine's frame count and the mouse position, whose
// y grows upwards from the bottom row.
struct SeenClick {
  std::int64_t frame;
  float x, y;
};

// What the scene saw, kept outside the scene so the test can read it after the run.
struct Witness {
  std::vector<SeenClick> clicks;
  std::int64_t lastFrame = 0;
  // Counts runs of the scene builder, so 0 after a run shows that it was refused before any scene
  // was built.
  int builds = 0;
};

// Copies what the engine reports each frame into a Witness it only refers to. The Witness must
// outlive the scene; here it belongs to the fixture, while the game is gone when Run returns.
class ClickRecorder : public engine::Component {
 public:
  explicit ClickRecorder(Witness& witness) : witness_(witness) {}
  void Update() override {
    engine::Engine& e = *engine();
    witness_.lastFrame = e.time().frameCount();
    if (e.input().GetMouseButtonDown(0)) {
      const engine::Vector3 at = e.input().mousePosition();
      witness_.clicks.push_back({e.time().frameCount(), at.x, at.y});
    }
  }

 private:
  Witness& witness_;
};

// Each test fills in options_, calls Run, and then judges the exit code, the messages, the null
// platform's counters and what the scene's recorder left in witness_. The witness, messages and
// platform are kept across several runs in one test, so a second run adds to them unless they are
// reset or replaced.
class GameAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests running side by side do not delete each
    // other's files.
    temp_ =
        fs::temp_directory_path() /
        ("quillmap_game_app_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that never reached TearDown may have left behind.
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    options_.headless = true;
    // A fixed step frees the frames from the clock; the pacing tests set it to 0 to get the clock
    // back.
    options_.fixedDeltaTime = 1.0 / 30.0;
    options_.dataDir = (temp_ / "data").string();
  }
  void TearDown() override { fs::remove_all(temp_); }

  std::vector<app::SceneEntry> Scenes() {
    // The lambda keeps a pointer to the fixture, and both entries hold copies of it, so builds
    // counts whichever scene is built.
    auto build = [this](engine::Scene& scene) {
      ++witness_.builds;
      engine::GameObject* camera = scene.CreateGameObject("Camera");
      camera->AddComponent<engine::Camera>()->isMain = true;
      scene.CreateGameObject("Recorder")->AddComponent<ClickRecorder>(witness_);
    };
    return {{"First", [build](engine::Engine& e) { e.RegisterScene("First", build); }},
            {"Second", [build](engine::Engine& e) { e.RegisterScene("Second", build); }}};
  }

  std::string WriteScript(const std::string& text) {
    const fs::path path = temp_ / "script.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is handed out.
    std::ofstream(path) << text;
    return path.string();
  }

  int Run() {
    app::GameApp game(platform_, options_, QUILLMAP_ASSETS_DIR, Scenes());
    const int code = game.Run(messages_);
    // Copied out because the game is destroyed on return.
    framesRun_ = game.framesRun();
    return code;
  }

  fs::path temp_;
  app::RunOptions options_;
  engine::NullPlatform platform_;
  Witness witness_;
  std::ostringstream messages_;
  int framesRun_ = 0;
};

TEST_F(GameAppTest, RunsExactlyTheFramesAskedFor) {
  options_.frames = 12;
  EXPECT_EQ(Run(), app::kExitOk) << messages_.str();
  EXPECT_EQ(framesRun_, 12);
  // Frames are numbered from 1, so the last number seen equals the number of frames asked for.
  EXPECT_EQ(witness_.lastFrame, 12);
  EXPECT_EQ(witness_.builds, 1);
  EXPECT_EQ(platform_.sleptSeconds, 0) << "fixed-step runs never wait for the clock";
}

TEST_F(GameAppTest, ScriptedTapsArriveOnTheirFrameAtTheFlippedRow) {
  // The flip needs a known height. Script rows count from the top and the engine's from the
  // bottom: with 800 rows, row 0 becomes 800 - 1 - 0 = 799 and row 799 becomes 0.
  platform_.nullRenderer().SetOutputSize(1280, 800);
  options_.frames = 10;
  // The second tap is a touch, and it too must reach the scene as mouse button 0.
  options_.scriptPath = WriteScript("# two clicks\n3 tap 100 0\n7 tap 640 799 touch\n");
  ASSERT_EQ(Run(), app::kExitOk) << messages_.str();
  ASSERT_EQ(witness_.clicks.size(), 2u);
  EXPECT_EQ(witness_.clicks[0].frame, 3);
  EXPECT_FLOAT_EQ(witness_.clicks[0].x, 100);
  EXPECT_FLOAT_EQ(witness_.clicks[0].y, 799);  // the top row
  EXPECT_EQ(witness_.clicks[1].frame, 7);
  EXPECT_FLOAT_EQ(witness_.clicks[1].y, 0);  // the bottom row
}

TEST_F(GameAppTest, QuitInTheScriptEndsTheRunThatFrame) {
  options_.frames = 100;
  options_.scriptPath = WriteScript("5 quit\n");
  EXPECT_EQ(Run(), app::kExitOk) << messages_.str();
  // The quitting frame itself counts: 5, not 4.
  EXPECT_EQ(framesRun_, 5);
}

TEST_F(GameAppTest, ScreenshotsAreWrittenAtTheEndOfTheirFrames) {
  options_.frames = 6;
  // Frame 6 is also the last one, so its picture has to be written before the loop ends.
  options_.screenshots = {{2, (temp_ / "two.png").string()}, {6, (temp_ / "six.png").string()}};
  ASSERT_EQ(Run(), app::kExitOk) << messages_.str();
  for (const char* name : {"two.png", "six.png"}) {
    const fs::path shot = temp_ / name;
    ASSERT_TRUE(fs::exists(shot)) << name;
    std::ifstream file(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    engine::PixelImage image;
    std::string error;
    // Decoding shows that the file is a complete picture, not just that something was created.
    ASSERT_TRUE(platform_.images().Decode(bytes, image, error)) << error;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 800);
  }
}

TEST_F(GameAppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  options_.frames = 3;
  // The parent "x" is made a plain file below, so the write fails even if the writer creates
  // missing folders.
  options_.screenshots = {{2, (temp_ / "missing-folder" / "x" / "shot.png").string()}};
  fs::create_directories(temp_ / "missing-folder");
  std::ofstream(temp_ / "missing-folder" / "x") << "a file where a folder should be";
  EXPECT_EQ(Run(), app::kExitFailure);
  EXPECT_NE(messages_.str().find("shot.png"), std::string::npos) << messages_.str();
}

TEST_F(GameAppTest, AScreenshotAfterAnEarlyQuitIsReportedMissing) {
  options_.frames = 20;
  options_.scriptPath = WriteScript("4 quit\n");
  options_.screenshots = {{10, (temp_ / "late.png").string()}};
  // The same quit ends a run with kExitOk elsewhere; here the screenshot of frame 10 was never
  // reached, and that alone makes it a failure.
  EXPECT_EQ(Run(), app::kExitFailure);
  EXPECT_NE(messages_.str().find("before the screenshot of frame 10"), std::string::npos)
      << messages_.str();
}

TEST_F(GameAppTest, F11TogglesFullScreen) {
  options_.frames = 8;
  options_.scriptPath = WriteScript("2 key F11\n");
  ASSERT_EQ(Run(), app::kExitOk) << messages_.str();
  EXPECT_TRUE(platform_.IsFullscreen());

  // A fresh platform, since the first one is already in full screen. Two presses must lead back to
  // the window.
  engine::NullPlatform again;
  options_.scriptPath = WriteScript("2 key F11\n5 key F11\n");
  app::GameApp game(again, options_, QUILLMAP_ASSETS_DIR, Scenes());
  ASSERT_EQ(game.Run(messages_), app::kExitOk) << messages_.str();
  EXPECT_FALSE(again.IsFullscreen());
}

TEST_F(GameAppTest, AMalformedScriptIsRefusedBeforeAnythingRuns) {
  options_.frames = 5;
  // The first line is valid and must not run either, and both bad lines must be reported, not only
  // the first.
  options_.scriptPath = WriteScript("1 tap 1 1\n2 tapp 3 4\n3 key Nope\n");
  EXPECT_EQ(Run(), app::kExitBadUsage);
  EXPECT_EQ(witness_.builds, 0);
  EXPECT_EQ(framesRun_, 0);
  const std::string text = messages_.str();
  EXPECT_NE(text.find("line 2: unknown command 'tapp'"), std::string::npos) << text;
  EXPECT_NE(text.find("line 3: unknown key 'Nope'"), std::string::npos) << text;
}

TEST_F(GameAppTest, AMissingScriptFileIsRefused) {
  options_.scriptPath = (temp_ / "nowhere.txt").string();
  EXPECT_EQ(Run(), app::kExitBadUsage);
  EXPECT_NE(messages_.str().find("cannot read the script"), std::string::npos);
}

TEST_F(GameAppTest, PicksTheNamedSceneOrRefusesAnUnknownOne) {
  options_.frames = 1;
  options_.sceneName = "Second";
  EXPECT_EQ(Run(), app::kExitOk) << messages_.str();
  EXPECT_EQ(witness_.builds, 1);

  options_.sceneName = "Third";
  // The first run left this at 1; without the reset the check for 0 below could not tell whether
  // the refused run built anything.
  witness_.builds = 0;
  EXPECT_EQ(Run(), app::kExitBadUsage);
  EXPECT_EQ(witness_.builds, 0);
  EXPECT_NE(messages_.str().find("no such scene (there are First Second)"), std::string::npos)
      << messages_.str();
}

TEST_F(GameAppTest, WallClockRunsPaceToTheTargetFrameRate) {
  options_.fixedDeltaTime = 0;
  options_.frames = 4;
  ASSERT_EQ(Run(), app::kExitOk) << messages_.str();
  // The null clock stands still, so every frame sleeps its whole 1/30 s.
  EXPECT_NEAR(platform_.sleptSeconds, 4.0 / 30.0, 1e-6);
}

TEST_F(GameAppTest, AfterAFrameThatDrewNothingNewTheLoopWaitsForInputUpToTheIdleWake) {
  options_.fixedDeltaTime = 0;
  options_.frames = 5;
  ASSERT_EQ(Run(), app::kExitOk) << messages_.str();
  EXPECT_NEAR(platform_.sleptSeconds, 5.0 / 30.0, 1e-6) << "every frame keeps the pace";
  // The first frame draws the scene; the four after it find nothing new and nothing running.
  EXPECT_EQ(platform_.waits, 4);
  // A wait lasts up to 0.25 s from the frame, of which the pace has already slept 1/30 s. Four of
  // them make 4 * 0.2167, about 0.867 s, counted apart from the slept time.
  EXPECT_NEAR(platform_.waitedSeconds, 4 * (0.25 - 1.0 / 30.0), 1e-6);
  EXPECT_EQ(platform_.nullRenderer().frameCount(), 1) << "presented once";
}

TEST_F(GameAppTest, AHostDrivingTheFramesSkipsThemWhileTheWaitLastsUnlessInputIsReady) {
  options_.fixedDeltaTime = 0;
  // Start, StepFrame and Finish are called directly in place of Run, with the test moving the null
  // clock itself.
  app::GameApp game(platform_, options_, QUILLMAP_ASSETS_DIR, Scenes());
  ASSERT_TRUE(game.Start(messages_));
  ASSERT_TRUE(game.StepFrame());
  EXPECT_FALSE(game.FrameDue()) << "within the frame's pace";
  platform_.AdvanceClock(1.0 / 30.0);
  EXPECT_TRUE(game.FrameDue()) << "a drawn frame: the next one is due at the pace";
  ASSERT_TRUE(game.StepFrame());
  // Past the pace of 1/30 s but short of the 0.25 s idle wake, so only input could make a frame
  // due.
  platform_.AdvanceClock(0.1);
  EXPECT_FALSE(game.FrameDue()) << "nothing new, nothing running, no input: keep waiting";
  engine::PlatformEvent click;
  click.type = engine::PlatformEventType::MouseDown;
  // The event is only queued; FrameDue must notice it before StepFrame has handled it.
  platform_.QueueEvent(click);
  EXPECT_TRUE(game.FrameDue()) << "input is ready";
  ASSERT_TRUE(game.StepFrame());
  // The tiny extra keeps rounding from leaving the clock just short of the deadline.
  platform_.AdvanceClock(game.SecondsToWait() + 1e-9);
  EXPECT_TRUE(game.FrameDue()) << "the whole wait has passed";
  EXPECT_EQ(game.Finish(messages_), app::kExitOk);
}

}  // namespace
