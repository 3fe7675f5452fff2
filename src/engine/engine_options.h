#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct EngineOptions {
  std::string assetsPath = "assets";
  // Empty: the default ($XDG_DATA_HOME/quillmap, else ~/.local/share/quillmap).
  std::string dataPath;
  // Empty: the default ($XDG_CONFIG_HOME/quillmap, else ~/.config/quillmap).
  std::string configPath;
  // > 0: fixed-step mode, every frame advances exactly this (scaled and unscaled alike) and
  // the wall clock is ignored. 0: the wall clock.
  double fixedDeltaTime = 0;
  // The random generator's seed; none: taken from the clock.
  std::optional<std::uint64_t> seed;
  int targetFrameRate = 30;
  // Wall-clock runs only: a frame that would show just what the window shows already is not
  // drawn nor presented, and after it the app loop waits for input or the next timed routine
  // (see Engine::NextFrameWait). Fixed-step runs draw every frame.
  bool skipUnchangedFrames = false;
  // Wall-clock runs only: the longest run of layers that stays as it was is drawn offscreen
  // once and then as two window-sized pictures (RenderPass::compositeSteadyRuns).
  bool compositeSteadyLayers = false;
  // The longest such a wait lasts, so that game code which changes the picture from its own
  // Update (rather than from a routine) still shows up within this time.
  double idleWakeSeconds = 0.25;
};

}  // namespace engine
