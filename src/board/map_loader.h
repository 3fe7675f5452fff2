#pragma once
// Loading a nation's map file, "Json/" + the data-set folder + "/" + the nation's key. The
// board controller offers it as TileManager::LoadRawMapData.

#include <optional>
#include <string>

#include "board/raw_map_data.h"

namespace quillmap {

// With the game manager's resourcePathPrefix. None (logged) when there is no game manager,
// the file is missing or it is not a readable map: the board refuses to start without one.
std::optional<RawMapData> LoadRawMapData(const std::string& fileName);
std::optional<RawMapData> LoadRawMapData(const std::string& resourcePathPrefix,
                                         const std::string& fileName);

std::string RawMapDataPath(const std::string& resourcePathPrefix, const std::string& fileName);

}  // namespace quillmap
