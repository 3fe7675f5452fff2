#pragma once
// The engine: owns the services and the current scene and runs the frame loop.
//
// One frame (RunFrame), in this order:
//   1. a pending LoadScene takes effect (asked for during an earlier frame)
//   2. read input (the platform's events, then the injected ones)
//   3. advance time
//   4. Start for components that have not started (creation order)
//   5. Update of every active, enabled, started component (creation order)
//   6. resume timed routines (in the order they were started)
//   7. LateUpdate
//   8. render every camera by depth
//   9. resume end-of-frame routines, then write the requested screenshots
//  10. present
//  11. delayed and deferred destroys
// A LoadScene asked during a frame is carried out after step 11 of that frame, so the next
// frame starts in the new scene.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/audio_system.h"
#include "engine/device.h"
#include "engine/engine_options.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/screen_capture.h"
#include "engine/settings.h"
#include "engine/time.h"

namespace engine {

class RenderPass;

class Engine {
 public:
  // The platform must be initialised already (the app calls Platform::Init).
  Engine(Platform& platform, EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine, or nullptr. One at a time.
  static Engine* Current();
  // Different for every engine made in this process (handles from an older one are stale).
  std::uint64_t serial() const { return serial_; }

  Platform& platform() { return platform_; }
  Renderer& renderer() { return platform_.renderer(); }
  const EngineOptions& options() const { return options_; }

  Time& time() { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Screen& screen() { return screen_; }
  Resources& resources() { return resources_; }
  Application& application() { return *application_; }
  Settings& settings() { return settings_; }
  Physics& physics() { return physics_; }
  AudioSystem& audio() { return audio_; }
  ScreenCapture& screenCapture() { return screenCapture_; }
  Device& device() { return device_; }
  AndroidBridge& androidBridge() { return androidBridge_; }
  RoutineScheduler& routines() { return routines_; }
  RenderPass& renderPass() { return *renderPass_; }

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }

  void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
  bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
  // Unknown names are refused with an error line (false).
  bool LoadScene(const std::string& name);
  // Builds the named scene now (before the first frame; also used by LoadScene).
  bool LoadSceneNow(const std::string& name);
  const std::string& pendingSceneLoad() const { return pendingScene_; }

  void RunFrame();
  // Queued for the start of the next frame, after the platform's own events.
  void InjectEvents(std::vector<PlatformEvent> events);
  void InjectEvent(PlatformEvent event);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // A harness that starts the game again after a quit (chaos runs) takes the request back.
  void ClearQuitRequest() { quitRequested_ = false; }

  // In wall-clock mode: how long the app loop should sleep after a frame that began at
  // frameStartSeconds to keep to the target frame rate (0 in fixed-step mode).
  double SecondsToSleep(double frameStartSeconds) const;

  // How the app loop waits after a frame that began at frameStartSeconds: it sleeps
  // `sleepSeconds` (the frame rate's pace), then waits up to `inputWaitSeconds` more for input.
  // The second part is nonzero only after a frame that drew nothing new while no routine runs
  // in the next frame: until the next timed routine is due, at most idleWakeSeconds.
  struct FrameWait {
    double sleepSeconds = 0;
    double inputWaitSeconds = 0;
    double total() const { return sleepSeconds + inputWaitSeconds; }
  };
  FrameWait NextFrameWait(double frameStartSeconds) const;
  // False after a frame that left the window as it was (see EngineOptions::skipUnchangedFrames).
  bool lastFrameDrawn() const;

 private:
  void ReadInput();
  void HandleWindowEvents(const std::vector<PlatformEvent>& events);
  void CarryOutSceneLoad();

  Platform& platform_;
  EngineOptions options_;
  Time time_;
  Input input_;
  Random random_;
  Screen screen_;
  Resources resources_;
  std::unique_ptr<Application> application_;
  Settings settings_;
  Physics physics_;
  AudioSystem audio_;
  ScreenCapture screenCapture_;
  Device device_;
  AndroidBridge androidBridge_;
  RoutineScheduler routines_;
  std::unique_ptr<RenderPass> renderPass_;
  std::unique_ptr<Scene> scene_;
  std::map<std::string, std::function<void(Scene&)>> sceneBuilders_;
  std::string pendingScene_;
  std::vector<PlatformEvent> injected_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
