/*
 * Turns a map name into a parsed record. The one-argument loader takes the folder from the game
 * manager and hands over to the two-argument one, which reads the text through the running engine
 * and leaves checking it to RawMapData::FromJson. Each failure ends in nullopt, so callers must
 * test the result.
 */
#include "board/map_loader.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "shell/game_manager.h"

namespace quillmap {

// Adds no file extension: folder "a" and name "b" give "Json/a/b".
std::string RawMapDataPath(const std::string& resourcePathPrefix, const std::string& fileName) {
  return "Json/" + resourcePathPrefix + "/" + fileName;
}

std::optional<RawMapData> LoadRawMapData(const std::string& fileName) {
  const GameManager* gameManager = GameManager::FindInstance();
  if (gameManager == nullptr) {
    engine::Log::Error("LoadRawMapData: no game manager to name the data set of map {}", fileName);
    return std::nullopt;
  }
  return LoadRawMapData(gameManager->resourcePathPrefix, fileName);
}

std::optional<RawMapData> LoadRawMapData(const std::string& resourcePathPrefix,
                                         const std::string& fileName) {
  engine::Engine* running = engine::Engine::Current();
  const std::string path = RawMapDataPath(resourcePathPrefix, fileName);
  if (running == nullptr) {
    engine::Log::Error("LoadRawMapData: no engine is running to load {}", path);
    return std::nullopt;
  }
  std::optional<std::string> text = running->resources().TryLoadText(path);
  if (!text) {
    engine::Log::Error("LoadRawMapData: the map file {} is missing", path);
    return std::nullopt;
  }
  // The path doubles as the source name in the parser's error lines.
  return RawMapData::FromJson(*text, path);
}

}  // namespace quillmap
