#pragma once
// Runs the game for the command line: opens the platform, builds the engine, plays the input
// script, takes the screenshots and keeps frames coming until the run is over.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scenes.h"
#include "app/input_script.h"
#include "app/play_mode.h"
#include "app/run_options.h"
#include "engine/platform.h"

namespace engine {
class Engine;
}

namespace app {

class GameApp {
 public:
  // assetsDir is the folder already found (see FindAssetsDir).
  GameApp(engine::Platform& platform, RunOptions options, std::string assetsDir,
          std::vector<SceneEntry> scenes = GameScenes());
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The exit code: 0 after a normal end, 2 when the script or the scene name was refused
  // (nothing opened), 1 when the run could not start or a screenshot could not be written.
  // Messages go to `messages`, one line each.
  int Run(std::ostream& messages);

  // The same run one frame at a time, for a host that drives the frames itself (the browser
  // calls StepFrame from its animation callback). Start opens the platform and the first
  // scene; false means the run is already over and Finish gives its exit code. StepFrame runs
  // one frame and returns false once the run is over (quit, the frame limit, a finished
  // replay check). SecondsToWait is how long the host may wait before the next frame. Finish
  // reports screenshots, the replay and the state dump, closes the platform and returns the
  // exit code; it may be called once.
  bool Start(std::ostream& messages);
  bool StepFrame();
  double SecondsToWait() const;
  int Finish(std::ostream& messages);

  // Frames run so far (the last frame's number once Run returns).
  int framesRun() const { return framesRun_; }

 private:
  bool ReadScript(std::ostream& messages);
  bool ReadReplay(std::ostream& messages);
  PlayRequest MakePlayRequest() const;
  int ReportReplay(engine::Engine& engine, std::ostream& messages) const;
  bool ChooseScene(std::ostream& messages);
  engine::WindowConfig MakeWindowConfig() const;
  std::vector<ScreenshotRequest> AbsoluteScreenshotPaths() const;
  void WatchScreenshots(engine::Engine& engine);
  void HandleAppKeys(engine::Engine& engine);
  int ReportScreenshots(const std::vector<ScreenshotRequest>& shots, std::ostream& messages) const;

  engine::Platform& platform_;
  RunOptions options_;
  std::string assetsDir_;
  std::vector<SceneEntry> scenes_;
  InputScript script_;
  std::optional<std::string> replayText_;
  std::string sceneName_;
  std::vector<std::string> failedScreenshots_;
  std::vector<std::string> writtenScreenshots_;
  int framesRun_ = 0;
  // What lives between Start and Finish. The engine sits on the heap so that a host which
  // returns from main between frames (the browser) keeps it alive.
  std::unique_ptr<engine::Engine> engine_;
  std::vector<ScreenshotRequest> shots_;
  double frameStart_ = 0.0;
  // With QUILLMAP_FRAME_TIMES naming a file: the scene's build and every frame's time, in
  // milliseconds, one a line, for measuring stutter in a real window.
  std::unique_ptr<std::ostream> frameTimes_;
  int exitCode_ = 0;
  bool platformOpen_ = false;
  bool finished_ = false;
};

}  // namespace app
