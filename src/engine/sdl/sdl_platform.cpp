#include "engine/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace engine::sdl {
namespace {

void SetDefaultEnvironment(const char* name, const char* value) {
  // A value the caller set on purpose (a test pointing at another driver) wins.
  setenv(name, value, /*overwrite=*/0);
}

// HIGHDPI means the drawable may hold more pixels than the window has points, which is why
// Geometry reports both.
Uint32 WindowFlags(const WindowConfig& config) {
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.headless) flags |= SDL_WINDOW_HIDDEN;
  return flags;
}

}  // namespace

SdlPlatform::~SdlPlatform() {
  Shutdown();
}

// Must run before SDL_Init, which picks the video driver from the environment.
void SdlPlatform::PrepareEnvironment(const WindowConfig& config) {
  if (config.headless) {
    SetDefaultEnvironment("SDL_VIDEODRIVER", "offscreen");
    SetDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The software renderer writes straight into the window's surface; without this SDL would
    // load the system's GL stack just to show an offscreen window nobody sees.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The engine makes its own mouse from the first finger, as phones do; SDL's would double it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The opposite direction is off too, so a mouse click does not also arrive as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android: the back button arrives as a key instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// A second call while running returns true and ignores the new config.
bool SdlPlatform::Init(const WindowConfig& config, std::string& error) {
  if (initialized_) return true;
  PrepareEnvironment(config);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  // Set before the window is opened, so that Shutdown on the failure paths below releases the
  // subsystems.
  initialized_ = true;

  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.width, config.height, WindowFlags(config));
  if (window_ == nullptr) {
    // The text is taken before Shutdown, whose SDL calls could replace it.
    error = std::string("cannot open a window: ") + SDL_GetError();
    Shutdown();
    return false;
  }
  if (!CreateRenderer(config, error)) {
    Shutdown();
    return false;
  }

  // No sound is no reason to stop: the device stays unavailable and the game runs silent.
  audioSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audioSubsystem_) {
    audioError_ = SDL_GetError();
  } else if (!audio_.Open(audioError_)) {
    // The subsystem is released here and the flag cleared, so Shutdown does not quit it a second
    // time.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
  }
  return true;
}

bool SdlPlatform::CreateRenderer(const WindowConfig& config, std::string& error) {
  // TARGETTEXTURE is what lets SdlRenderer::CreateRenderTarget draw into textures.
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  flags |= config.headless ? SDL_RENDERER_SOFTWARE
                           : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, flags);
  if (renderer == nullptr && !config.headless) {
    // Some machines (remote desktops, old drivers) only have the software renderer.
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer == nullptr) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  renderer_.Attach(renderer);
  return true;
}

// The order matters: the sound device goes before its subsystem, textures (in Detach) before their
// renderer, the renderer before its window, and video last. SDL counts subsystem starts, so each
// quit must match one start; clearing the flags keeps a repeated call from quitting twice.
void SdlPlatform::Shutdown() {
  audio_.Close();
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioSubsystem_ = false;
  SDL_Renderer* renderer = renderer_.Detach();
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  initialized_ = false;
}

// An 800 x 600 point window on a 2x display has a 1600 x 1200 drawable. Without a usable output
// size, one pixel per point is assumed.
WindowGeometry SdlPlatform::Geometry() const {
  WindowGeometry geometry;
  if (window_ != nullptr) {
    SDL_GetWindowSize(window_, &geometry.windowPoints.width, &geometry.windowPoints.height);
  }
  geometry.drawablePixels = renderer_.OutputSize();
  if (geometry.drawablePixels.width <= 0) geometry.drawablePixels = geometry.windowPoints;
  return geometry;
}

std::vector<PlatformEvent> SdlPlatform::PollEvents() {
  std::vector<PlatformEvent> events;
  if (!initialized_) return events;
  // Read once, so every event of this batch is translated against the same geometry.
  const WindowGeometry geometry = Geometry();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (std::optional<PlatformEvent> translated = TranslateSdlEvent(event, geometry)) {
      events.push_back(std::move(*translated));
    }
  }
  return events;
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
  if (window_ == nullptr) return;
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlPlatform::IsFullscreen() const {
  if (window_ == nullptr) return false;
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
         0;
}

void SdlPlatform::SetWindowSize(int width, int height) {
  if (window_ == nullptr || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
}

// Counts from an arbitrary start, so only differences mean anything; the steady clock does not
// jump when the system time is changed.
double SdlPlatform::NowSeconds() const {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void SdlPlatform::SleepSeconds(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool SdlPlatform::WaitForEvent(double timeoutSeconds) {
  if (!initialized_) {
    SleepSeconds(timeoutSeconds);
    return false;
  }
  if (timeoutSeconds <= 0) return SDL_PollEvent(nullptr) != 0;
  // Whole milliseconds, rounded up: waking a hair early would only run a frame with nothing due.
  const int milliseconds = static_cast<int>(std::ceil(std::min(timeoutSeconds, 3600.0) * 1000.0));
  // Without an event SDL leaves it in the queue for PollEvents.
  return SDL_WaitEventTimeout(nullptr, milliseconds) != 0;
}

// True means the system accepted the request, not that a page has loaded.
bool SdlPlatform::OpenURL(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

// Gives the user's first preference, such as "pt_BR", or just "pt" when no country is named; empty
// when SDL knows none.
std::string SdlPlatform::SystemLocale() const {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return {};
  std::string locale;
  if (locales[0].language != nullptr) {
    locale = locales[0].language;
    if (locales[0].country != nullptr) locale += std::string("_") + locales[0].country;
  }
  // The list and its strings are one allocation, freed once after the text has been copied.
  SDL_free(locales);
  return locale;
}

bool SdlPlatform::SetClipboardText(const std::string& utf8) {
  return initialized_ && SDL_SetClipboardText(utf8.c_str()) == 0;
}

}  // namespace engine::sdl
