#include "engine/engine.h"

#include <chrono>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/callback_guard.h"
#include "engine/engine_scoped.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/render_pass.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;

// Pictures come and go by the million pixels (decoded, packed into pages, let go once the
// renderer has them). glibc raises its threshold for handing memory straight to the system
// each time such a block goes, after which the next pictures land in the heap and stay there
// once freed: a world map left some 150 MB behind that way. A fixed threshold of 1 MB gives
// every large block back when it goes.
void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
  static const bool set = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
  (void)set;
#endif
}

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

Engine* Engine::Current() { return currentEngine; }

Engine::Engine(Platform& platform, EngineOptions options)
    : platform_(platform),
      options_(std::move(options)),
      screen_(platform),
      audio_(platform.audio()),
      screenCapture_(*this),
      routines_(time_) {
  static std::uint64_t engines = 0;
  serial_ = ++engines;
  ReturnLargeBlocksToTheSystem();
  if (currentEngine) Log::Warning("Engine: a second engine replaces the running one");
  currentEngine = this;
  EngineScoped::ResetAll();

  std::string dataPath = options_.dataPath.empty() ? Paths::DefaultDataPath() : options_.dataPath;
  std::string configPath = options_.configPath.empty() ? Paths::DefaultConfigPath() : options_.configPath;
  application_ = std::make_unique<Application>(*this, platform_, dataPath, configPath);
  // No config folder (no home at all): the settings last for this run only.
  settings_.Open(configPath.empty() ? std::string() : (std::filesystem::path(configPath) / "settings.json").string());
  resources_.Configure(options_.assetsPath, &platform_.images());
  time_.SetFixedDeltaTime(options_.fixedDeltaTime);
  time_.SetTargetFrameRate(options_.targetFrameRate);
  random_.InitState(options_.seed ? *options_.seed : SeedFromClock());
  renderPass_ = std::make_unique<RenderPass>(platform_.renderer());
  renderPass_->skipUnchangedFrames = options_.skipUnchangedFrames && !time_.fixedStep();
  renderPass_->compositeSteadyRuns = options_.compositeSteadyLayers && !time_.fixedStep();
  IntSize size = platform_.renderer().OutputSize();
  screen_.Refresh(size.width, size.height);
  scene_ = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
  // Objects first: their OnDestroy may still use every service, the scene included.
  scene_->DestroyAll();
  scene_.reset();
  routines_.StopEverything();
  if (settings_.dirty()) settings_.Save();
  resources_.ClearCache();
  renderPass_.reset();
  if (currentEngine == this) currentEngine = nullptr;
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
  sceneBuilders_[name] = std::move(build);
}

bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Engine: no scene named '{}'", name);
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!LoadScene(name)) return false;
  CarryOutSceneLoad();
  return true;
}

void Engine::CarryOutSceneLoad() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto next = std::make_unique<Scene>(*this, name);
  scene_->MoveSurvivorsTo(*next);
  std::unique_ptr<Scene> old = std::move(scene_);
  scene_ = std::move(next);
  old.reset();  // the old scene's objects get OnDisable/OnDestroy before the new ones Awake
  auto builder = sceneBuilders_.find(name);
  if (builder != sceneBuilders_.end() && builder->second) {
    auto build = builder->second;  // may register scenes while building
    GuardedCall("Scene build", name, [&] { build(*scene_); });
  }
}

void Engine::InjectEvents(std::vector<PlatformEvent> events) {
  for (auto& e : events) injected_.push_back(std::move(e));
}

void Engine::InjectEvent(PlatformEvent event) { injected_.push_back(std::move(event)); }

void Engine::HandleWindowEvents(const std::vector<PlatformEvent>& events) {
  for (const PlatformEvent& e : events) {
    switch (e.type) {
      case PlatformEventType::Quit: RequestQuit(); break;
      case PlatformEventType::FocusLost: application_->SetFocused(false); break;
      case PlatformEventType::FocusGained:
        application_->SetFocused(true);
        renderPass_->ForceRedraw();
        break;
      case PlatformEventType::WindowResized:
      case PlatformEventType::WindowExposed: renderPass_->ForceRedraw(); break;
      default: break;
    }
  }
}

void Engine::ReadInput() {
  std::vector<PlatformEvent> events = platform_.PollEvents();
  for (auto& e : injected_) events.push_back(std::move(e));
  injected_.clear();
  HandleWindowEvents(events);
  input_.BeginFrame(events);
  IntSize size = platform_.renderer().OutputSize();
  screen_.Refresh(size.width, size.height);
}

void Engine::RunFrame() {
  if (inFrame_) {
    Log::Error("Engine: RunFrame called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  if (!pendingScene_.empty()) CarryOutSceneLoad();
  ReadInput();
  time_.BeginFrame(platform_.NowSeconds());
  scene_->RunStartPhase();
  scene_->RunUpdatePhase();
  routines_.ResumeTimed();
  scene_->RunLateUpdatePhase();
  Renderer& renderer = platform_.renderer();
  renderer.BeginFrame();
  renderPass_->Render(*scene_);
  routines_.ResumeEndOfFrame();
  // A picture of a frame that was not drawn: it is drawn after all, as it would have been.
  if (screenCapture_.hasPending()) renderPass_->DrawSkippedFrame();
  screenCapture_.ProcessPending();
  if (renderPass_->lastFrameDrawn()) renderer.Present();
  scene_->RunDelayedDestroys(time_.timeAsDouble());
  scene_->RunDeferredDestroys();
  if (!pendingScene_.empty()) CarryOutSceneLoad();
  inFrame_ = false;
}

bool Engine::lastFrameDrawn() const { return renderPass_->lastFrameDrawn(); }

Engine::FrameWait Engine::NextFrameWait(double frameStartSeconds) const {
  FrameWait wait;
  wait.sleepSeconds = SecondsToSleep(frameStartSeconds);
  if (time_.fixedStep() || !renderPass_->skipUnchangedFrames || renderPass_->lastFrameDrawn()) return wait;
  if (!injected_.empty() || !pendingScene_.empty() || quitRequested_) return wait;
  const double due = routines_.SecondsUntilNextDue();
  const double spent = platform_.NowSeconds() - frameStartSeconds;
  const double quiet = std::min(due, options_.idleWakeSeconds) - spent - wait.sleepSeconds;
  if (quiet > 0) wait.inputWaitSeconds = quiet;
  return wait;
}

double Engine::SecondsToSleep(double frameStartSeconds) const {
  if (time_.fixedStep() || time_.targetFrameRate() <= 0) return 0;
  double budget = 1.0 / time_.targetFrameRate();
  double spent = platform_.NowSeconds() - frameStartSeconds;
  return spent < budget ? budget - spent : 0;
}

}  // namespace engine
