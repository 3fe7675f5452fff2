#pragma once
// Runs the game for the command line: opens the platform, builds the engine, plays the input
// script, takes the screenshots and keeps frames coming until the run is over.

#include <iosfwd>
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

  // The exit code: 0 after a normal end, 2 when the script or the scene name was refused
  // (nothing opened), 1 when the run could not start or a screenshot could not be written.
  // Messages go to `messages`, one line each.
  int Run(std::ostream& messages);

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
  void RunFrames(engine::Engine& engine, const std::vector<ScreenshotRequest>& shots);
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
};

}  // namespace app
