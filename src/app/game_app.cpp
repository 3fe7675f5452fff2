/*
 * Drives one run of the game from its options to an exit code. Start reads the script and the
 * replay and picks the scene before it opens the platform, so refused input ends the run with
 * nothing to close. It then builds the engine, registers the scenes and loads the chosen one.
 * StepFrame injects the script's events for the next frame, asks for that frame's screenshots and
 * runs it. Finish reports while the engine still exists, then closes engine and platform in that
 * order. framesRun_ links the steps: it selects events, enforces the frame limit and tells Finish
 * which screenshots were never reached.
 */
#include "app/game_app.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/play_mode.h"
#include "app/state_dump.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/map_editor_scene.h"
#include "scenes/start_replay_directly.h"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "quillmap: ";

// An empty file counts as read: inserting no characters sets the fail bit on contents, not on
// file, so the result is true with an empty text.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return !file.bad();
}

// Works on the text of the path alone, so the file need not exist yet: "out/../a.png" becomes
// a.png in the current folder. If the current folder can't be determined, the path comes back as
// given.
std::string Absolute(const std::string& path) {
  std::error_code failure;
  const fs::path absolute = fs::absolute(path, failure);
  return failure ? path : absolute.lexically_normal().string();
}

}  // namespace

GameApp::GameApp(engine::Platform& platform, RunOptions options, std::string assetsDir,
                 std::vector<SceneEntry> scenes)
    : platform_(platform),
      options_(std::move(options)),
      assetsDir_(std::move(assetsDir)),
      scenes_(std::move(scenes)) {}

// True without a script path, which leaves script_ without commands. Otherwise every error is
// printed before the script is refused, so one run shows them all.
bool GameApp::ReadScript(std::ostream& messages) {
  if (options_.scriptPath.empty()) return true;
  std::string text;
  if (!ReadWholeFile(options_.scriptPath, text)) {
    messages << kProgram << "cannot read the script " << options_.scriptPath << "\n";
    return false;
  }
  ScriptReadResult read = ReadInputScript(text);
  for (const ScriptError& error : read.errors) {
    messages << kProgram << "script " << options_.scriptPath << " line " << error.line << ": "
             << error.message << "\n";
  }
  if (!read.ok()) return false;
  script_ = std::move(read.script);
  // A command's last frame includes its release: a tap on frame 60 ends on 61, so a limit of 60
  // brings this note. The run goes ahead regardless.
  if (options_.frames > 0 && script_.lastFrame() > options_.frames) {
    messages << kProgram << "note: the script goes on to frame " << script_.lastFrame()
             << " but the run stops after frame " << options_.frames << "\n";
  }
  return true;
}

bool GameApp::ReadReplay(std::ostream& messages) {
  if (options_.replayPath.empty()) return true;
  std::string text;
  if (!ReadWholeFile(options_.replayPath, text)) {
    messages << kProgram << "cannot read the replay " << options_.replayPath << "\n";
    return false;
  }
  // Set even for an empty file. ReportReplay tells "no replay asked for" from "replay given" by
  // whether this optional holds a value, not by its length.
  replayText_ = std::move(text);
  return true;
}

PlayRequest GameApp::MakePlayRequest() const {
  PlayRequest request;
  request.nationKey = options_.playNation;
  request.level = options_.playLevel;
  request.replayText = replayText_;
  request.replaySource = options_.replayPath;
  // A headless replay with a dump is a check of the recording: it ends with the replay.
  request.quitWhenReplayDone = options_.headless && !options_.dumpStatePath.empty();
  return request;
}

// Looks in the live scene, so it has to run before the engine is reset. A scene without a starter
// counts as success.
int GameApp::ReportReplay(engine::Engine& engine, std::ostream& messages) const {
  if (!replayText_) return kExitOk;
  const scenes::StartReplayDirectly* starter = scenes::FindStartReplayDirectly(engine.scene());
  if (starter == nullptr || !starter->refused()) return kExitOk;
  messages << kProgram << "the replay " << options_.replayPath << " was refused: " << starter->refusal() << "\n";
  return kExitFailure;
}

// The editor option wins over a nation to play, and both win over a scene name. Only the scene
// name is checked against scenes_ here.
bool GameApp::ChooseScene(std::ostream& messages) {
  if (options_.editor) {
    sceneName_ = scenes::kMapEditorSceneName;
    return true;
  }
  if (!options_.playNation.empty()) {
    sceneName_ = kPlaySceneName;
    return true;
  }
  if (scenes_.empty()) {
    messages << kProgram << "no scene to open\n";
    return false;
  }
  if (options_.sceneName.empty()) {
    sceneName_ = scenes_.front().name;
    return true;
  }
  for (const SceneEntry& entry : scenes_) {
    if (entry.name == options_.sceneName) {
      sceneName_ = entry.name;
      return true;
    }
  }
  messages << kProgram << "--scene " << options_.sceneName << ": no such scene (there are";
  for (const SceneEntry& entry : scenes_) messages << " " << entry.name;
  messages << ")\n";
  return false;
}

engine::WindowConfig GameApp::MakeWindowConfig() const {
  engine::WindowConfig config;
  config.width = options_.windowWidth;
  config.height = options_.windowHeight;
  config.fullscreen = options_.fullscreen;
  config.headless = options_.headless;
  return config;
}

std::vector<ScreenshotRequest> GameApp::AbsoluteScreenshotPaths() const {
  // The engine would put a relative path in the data folder; on the command line a relative
  // path means the current folder, as for any other program.
  std::vector<ScreenshotRequest> shots = options_.screenshots;
  // ReportScreenshots later looks these same strings up in failedScreenshots_, so the paths must
  // be made absolute once, before any capture is asked for.
  for (ScreenshotRequest& shot : shots) shot.path = Absolute(shot.path);
  return shots;
}

GameApp::~GameApp() {
  // A host that never called Finish still closes the engine before the platform under it.
  engine_.reset();
  if (platformOpen_) platform_.Shutdown();
}

int GameApp::Run(std::ostream& messages) {
  // Finish runs after a failed Start too: it closes a platform that did open and hands back the
  // exit code Start left.
  if (Start(messages)) {
    while (StepFrame()) platform_.SleepSeconds(SecondsToWait());
  }
  return Finish(messages);
}

bool GameApp::Start(std::ostream& messages) {
  if (!ReadScript(messages) || !ReadReplay(messages) || !ChooseScene(messages)) {
    exitCode_ = kExitBadUsage;
    return false;
  }

  std::string error;
  if (!platform_.Init(MakeWindowConfig(), error)) {
    messages << kProgram << error << (options_.headless ? "" : " (try --headless)") << "\n";
    exitCode_ = kExitFailure;
    return false;
  }
  // Set only once Init has succeeded, so neither Finish nor the destructor shuts down a platform
  // that failed to open.
  platformOpen_ = true;

  engine::EngineOptions engineOptions;
  engineOptions.assetsPath = assetsDir_;
  engineOptions.dataPath = options_.dataDir;
  // One folder for everything a test run leaves behind, settings included.
  engineOptions.configPath = options_.dataDir;
  engineOptions.fixedDeltaTime = options_.fixedDeltaTime;
  engineOptions.seed = options_.seed;
  shots_ = AbsoluteScreenshotPaths();
  engine_ = std::make_unique<engine::Engine>(platform_, engineOptions);
  if (!options_.safeArea.none()) engine_->screen().SetSafeArea(options_.safeArea);
  // Builders have to be registered before LoadSceneNow can find sceneName_. The play scene is not
  // in scenes_ and gets its own registration below.
  for (const SceneEntry& entry : scenes_) entry.registerScene(*engine_);
  if (!options_.playNation.empty()) {
    RegisterPlayScene(*engine_, MakePlayRequest());
  }
  if (const char* timesPath = std::getenv("QUILLMAP_FRAME_TIMES"); timesPath != nullptr && *timesPath != 0) {
    frameTimes_ = std::make_unique<std::ofstream>(timesPath);
  }
  const double buildStart = platform_.NowSeconds();
  if (!engine_->LoadSceneNow(sceneName_)) {
    messages << kProgram << "the scene " << sceneName_ << " could not be built\n";
    exitCode_ = kExitFailure;
    // Without an engine, Finish skips its reports, and so leaves the failure code set above
    // instead of overwriting it with the screenshot result.
    engine_.reset();
    return false;
  }
  if (frameTimes_) *frameTimes_ << "build " << (platform_.NowSeconds() - buildStart) * 1000.0 << "\n";
  WatchScreenshots(*engine_);
  return true;
}

void GameApp::WatchScreenshots(engine::Engine& engine) {
  engine::ScreenCapture& capture = engine.screenCapture();
  // The earlier listener is copied before the slot is overwritten and is still called after ours.
  // The new one captures this, so the engine must not outlive the GameApp.
  auto earlierListener = capture.onCaptured;
  capture.onCaptured = [this, earlierListener](const std::string& path, bool ok) {
    (ok ? writtenScreenshots_ : failedScreenshots_).push_back(path);
    if (earlierListener) earlierListener(path, ok);
  };
}

// Frames count from 1: with a limit of 3, frames 1 to 3 run and the fourth call returns false
// without touching the engine. A frame that asks to quit is still run and counted.
bool GameApp::StepFrame() {
  if (!engine_ || finished_) return false;
  const int frame = framesRun_ + 1;
  if (options_.frames > 0 && frame > options_.frames) return false;
  engine::Engine& engine = *engine_;
  frameStart_ = platform_.NowSeconds();
  engine.InjectEvents(script_.EventsForFrame(frame, platform_.renderer().OutputSize().height));
  // Asked for before the frame, written at its end: the picture shows this frame.
  for (const ScreenshotRequest& shot : shots_) {
    if (shot.frame == frame) engine.screenCapture().CaptureScreenshot(shot.path);
  }
  engine.RunFrame();
  // The flush on each line keeps the file complete up to the last frame if the run is cut short.
  if (frameTimes_) *frameTimes_ << "frame " << frame << " " << (platform_.NowSeconds() - frameStart_) * 1000.0 << std::endl;
  framesRun_ = frame;
  HandleAppKeys(engine);
  return !engine.quitRequested();
}

// A fixed time step doesn't follow the clock, so such runs go as fast as they can. Otherwise the
// wait is worked out from the start of the last frame, not its end.
double GameApp::SecondsToWait() const {
  if (!engine_ || engine_->time().fixedStep()) return 0.0;
  return engine_->SecondsToSleep(frameStart_);
}

int GameApp::Finish(std::ostream& messages) {
  if (finished_) return exitCode_;
  finished_ = true;
  if (engine_) {
    // The screenshot result is stored first; the replay and the dump then replace it only with a
    // failure, so a later success can't hide an earlier problem.
    exitCode_ = ReportScreenshots(shots_, messages);
    if (const int replayExit = ReportReplay(*engine_, messages); replayExit != kExitOk) exitCode_ = replayExit;
    std::string error;
    if (!options_.dumpStatePath.empty() && !WriteStateDump(*engine_, Absolute(options_.dumpStatePath), error)) {
      messages << kProgram << "could not write the state dump " << options_.dumpStatePath << ": " << error << "\n";
      exitCode_ = kExitFailure;
    }
    // The engine holds on to the platform it was built with, so it has to go first.
    engine_.reset();
  }
  if (platformOpen_) {
    platform_.Shutdown();
    platformOpen_ = false;
  }
  return exitCode_;
}

void GameApp::HandleAppKeys(engine::Engine& engine) {
  // F11 is the desktop's full-screen key in every scene, so it lives here and not in a scene.
  if (engine.input().GetKeyDown(engine::Key::F11)) {
    engine.screen().SetFullScreen(!engine.screen().fullScreen());
  }
}

int GameApp::ReportScreenshots(const std::vector<ScreenshotRequest>& shots,
                               std::ostream& messages) const {
  int exitCode = kExitOk;
  for (const std::string& path : failedScreenshots_) {
    messages << kProgram << "could not write the screenshot " << path << "\n";
    exitCode = kExitFailure;
  }
  for (const ScreenshotRequest& shot : shots) {
    // A run that ended after frame 7 never asked for a shot of frame 10, so no callback reported
    // it. It is counted as a failure here, without looking for the file.
    if (shot.frame > framesRun_) {
      messages << kProgram << "the run ended after frame " << framesRun_
               << ", before the screenshot of frame " << shot.frame << " (" << shot.path << ")\n";
      exitCode = kExitFailure;
      continue;
    }
    std::error_code failure;
    // Shots already named in the first loop are left out, so a failed write gives one message and
    // not two.
    const bool reported = std::find(failedScreenshots_.begin(), failedScreenshots_.end(),
                                    shot.path) != failedScreenshots_.end();
    if (!reported && !fs::exists(shot.path, failure)) {
      messages << kProgram << "the screenshot " << shot.path << " was not written\n";
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}

}  // namespace app
