// quillmap: reads the command line, opens the SDL platform and runs the game.

#include <iostream>
#include <string>
#include <vector>

#include "app/asset_folder.h"
#include "app/game_app.h"
#include "app/run_options.h"
#include "engine/data_folder_lock.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  app::ParsedCommandLine parsed = app::ParseRunOptions(args);
  if (!parsed.run) {
    (parsed.exitCode == app::kExitOk ? std::cout : std::cerr)
        << (parsed.exitCode == app::kExitOk ? "" : "quillmap: ") << parsed.message << "\n";
    return parsed.exitCode;
  }

  std::string error;
  const std::string assets = app::FindAssetsDir(
      parsed.options.assetsDir, app::ExecutableDir(argc > 0 ? argv[0] : nullptr), error);
  if (assets.empty()) {
    std::cerr << "quillmap: " << error << "\n";
    return app::kExitBadUsage;
  }

  // Held until the game has closed: a second game on the same folder stops here, before it
  // has read or written anything of it.
  engine::DataFolderLock lock;
  const std::string dataFolder =
      parsed.options.dataDir.empty() ? engine::Paths::DefaultDataPath() : parsed.options.dataDir;
  switch (lock.Acquire(dataFolder)) {
    case engine::DataFolderLock::Result::HeldElsewhere:
      std::cerr << "quillmap: " << lock.reason() << "; close it first\n";
      return app::kExitFailure;
    case engine::DataFolderLock::Result::NotSupported:
      engine::Log::Warning("quillmap: {}; a second game on this folder would not be stopped", lock.reason());
      break;
    case engine::DataFolderLock::Result::Held:
    case engine::DataFolderLock::Result::Unavailable:  // the saves tell what is wrong
      break;
  }

  engine::sdl::SdlPlatform platform;
  app::GameApp game(platform, std::move(parsed.options), assets);
  return game.Run(std::cerr);
}
