// quillmap in the browser: the page (web/shell.js) has mounted the saved-data folder and read
// it back before main runs. main opens the game and returns; the browser then calls one frame
// at a time from its animation callback. The engine, the app and the platform live on the heap
// for as long as the page does.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/run_options.h"
#include "app/state_dump.h"
#include "engine/atomic_file.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/safe_area.h"
#include "engine/screen.h"
#include "web/web_platform.h"

namespace {

EM_JS(void, PageSyncSaves, (), {
  if (globalThis.quillmapShell) quillmapShell.syncSaves();
});

EM_JS(void, PageVibrate, (), {
  if (globalThis.quillmapShell) quillmapShell.vibrate();
});

EM_JS(void, PageGameStopped, (int exitCode), {
  if (globalThis.quillmapShell) quillmapShell.gameStopped(exitCode);
});

struct WebGame {
  web::WebPlatform platform;
  std::unique_ptr<app::GameApp> app;
  double nextFrameDue = 0;
  bool running = false;
};

WebGame* game = nullptr;

// The page's animation callback comes at the display's rate; the game asks for fewer frames
// (and far fewer when it is idle), so a callback before the next frame is due does nothing.
// Tap targets are measured in points: the canvas holds this many of its pixels per CSS pixel.
void FollowThePixelRatio() {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return;
  int pixelsWide = 0;
  int pixelsHigh = 0;
  double cssWide = 0;
  double cssHigh = 0;
  if (emscripten_get_canvas_element_size("#canvas", &pixelsWide, &pixelsHigh) != EMSCRIPTEN_RESULT_SUCCESS ||
      emscripten_get_element_css_size("#canvas", &cssWide, &cssHigh) != EMSCRIPTEN_RESULT_SUCCESS || cssWide <= 0) {
    return;
  }
  running->screen().SetPixelsPerPoint(static_cast<float>(pixelsWide / cssWide));
}

void StepFrame(void* state) {
  auto* web = static_cast<WebGame*>(state);
  if (!web->running) return;
  const double now = web->platform.NowSeconds();
  if (now + 0.002 < web->nextFrameDue) return;
  FollowThePixelRatio();
  if (!web->app->StepFrame()) {
    web->running = false;
    emscripten_cancel_main_loop();
    const int exitCode = web->app->Finish(std::cerr);
    PageGameStopped(exitCode);
    return;
  }
  web->nextFrameDue = now + web->app->SecondsToWait();
}

void PushKey(SDL_Keycode key, Uint32 type) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.windowID = 0;
  SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

// The browser's back button (or a phone's back gesture) is the game's back key.
EMSCRIPTEN_KEEPALIVE void quillmap_back_key() {
  if (game == nullptr || !game->running) return;
  PushKey(SDLK_ESCAPE, SDL_KEYDOWN);
  PushKey(SDLK_ESCAPE, SDL_KEYUP);
  game->nextFrameDue = 0;
}

// The page's CSS safe-area insets in drawable pixels (env(safe-area-inset-*) times the pixel
// ratio), sent at start and on every resize; the layout keeps its controls inside them.
EMSCRIPTEN_KEEPALIVE void quillmap_set_safe_area(float top, float right, float bottom, float left) {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return;
  const auto pixels = [](float inset) { return inset > 0 ? static_cast<int>(std::lround(inset)) : 0; };
  const engine::SafeArea insets{pixels(top), pixels(right), pixels(bottom), pixels(left)};
  if (running->screen().safeArea() == insets) return;
  running->screen().SetSafeArea(insets);
  engine::Log::Info("Web: safe area top {} right {} bottom {} left {}", insets.top, insets.right, insets.bottom,
                    insets.left);
  if (game != nullptr) game->nextFrameDue = 0;
}

// The game's state as JSON (the same dump as --dump-state), for the page's tests and for
// whoever debugs the page from the browser's console. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* quillmap_state_json() {
  static std::string text;
  engine::Engine* running = engine::Engine::Current();
  text = running != nullptr ? app::DumpGameState(*running).dump() : "null";
  return text.c_str();
}

}  // extern "C"

int main() {
  engine::AtomicFile::SetSavedHook(&PageSyncSaves);
  engine::Device::SetVibrateHook(&PageVibrate);

  app::RunOptions options;
  options.skipUnchangedFrames = false;
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  options.windowWidth = width > 0 ? static_cast<int>(width) : 390;
  options.windowHeight = height > 0 ? static_cast<int>(height) : 844;

  game = new WebGame();
  game->app = std::make_unique<app::GameApp>(game->platform, std::move(options), "/assets");
  if (!game->app->Start(std::cerr)) {
    const int exitCode = game->app->Finish(std::cerr);
    PageGameStopped(exitCode);
    return exitCode;
  }
  game->running = true;
  emscripten_set_main_loop_arg(&StepFrame, game, 0, 0);
  return 0;
}
