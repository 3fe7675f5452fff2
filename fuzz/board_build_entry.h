#pragma once
// One map file all the way to a board: read by the map loader's JSON reading, then started
// on the real board controller in the game scene (cells, mines, neighbour counts), as the
// player's tap on Start does. A map the board refuses leaves no board; one it takes gives a
// cell for every 'o' and 'm' among its positions, the mines it counted, and neighbour counts
// that match the mines around each cell.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/raw_map_data.h"
#include "board/tile_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "fuzz_check.h"
#include "scenes/game_world_scene.h"
#include "shell/game_manager.h"
#include "shell/nation_info_data.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "support/scene_harness.h"

namespace quillmap::fuzz {

// The game scene, built once for the whole run.
class BoardWorld {
 public:
  BoardWorld() {
    engine::Log::Capture quiet;
    ObjectPool::Clear();
    OptionManager::DropInstance();
    Utility::SetDataFolder("");
    harness_.platform().UseImageCodec(&codec_);
    harness_.engine().resources().Configure(harness_.engine().resources().assetsPath(), &codec_);
    scenes::RegisterGameWorldScene(harness_.engine());
    harness_.engine().LoadSceneNow(scenes::kGameWorldSceneName);
    board = TileManager::Instance();
    game = GameManager::Instance();
  }

  // Ends the board and whatever popups it left, as the world map button would.
  void Clear() {
    board->ExitGame();
    if (board->popupParent) {
      for (engine::GameObject* popup : std::vector<engine::GameObject*>(board->popupParent->children())) {
        harness_.scene().Destroy(popup);
      }
    }
    harness_.Step();
  }

  TileManager* board = nullptr;
  GameManager* game = nullptr;

 private:
  engine::sdl::SdlImageCodec codec_;
  engine::testing::SceneHarness harness_;
};

inline bool IsCellCharacter(char c) { return c == 'o' || c == 'm'; }

// Never torn down: the scene's objects would outlive caches that static destruction has
// already emptied. It stays reachable, so it is no leak. The fuzzer builds it before its first
// input (LLVMFuzzerInitialize), so the scene's build is not timed as an input.
inline BoardWorld& TheBoardWorld() {
  static BoardWorld& world = *new BoardWorld();
  return world;
}

inline int BoardBuildEntry(const std::uint8_t* data, std::size_t size) {
  BoardWorld& world = TheBoardWorld();
  QUILLMAP_FUZZ_CHECK(world.board != nullptr && world.game != nullptr);
  engine::Log::Capture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<RawMapData> map = RawMapData::FromJson(text, "Json/World/Fuzz");
  if (!map) return 0;

  NationInfoData info;
  info.name = "Fuzz";
  info.grade = map->difficulty >= 0 && map->difficulty <= 5 ? map->difficulty : 1;
  const RawMapData read = *map;
  world.game->isGameMode = true;
  TileManager& board = *world.board;
  board.StartGame(nullptr, info, *map);

  const std::int32_t cells = read.CountCells();
  const bool playable = read.rows > 0 && read.cols > 0 && cells > 0 && read.FitsBoardLimits();
  if (!playable) {
    QUILLMAP_FUZZ_CHECK(board.tileDict.Count() == 0);
    world.Clear();
    return 0;
  }
  QUILLMAP_FUZZ_CHECK(board.tileDict.Count() == cells);
  QUILLMAP_FUZZ_CHECK(board.mineList.size() == static_cast<std::size_t>(board.mine_count));
  if (info.grade == 0) {
    const std::size_t positions = std::min(read.rawTileData.size(),
                                           static_cast<std::size_t>(read.rows) * static_cast<std::size_t>(read.cols));
    const auto fixed = std::count(read.rawTileData.begin(), read.rawTileData.begin() + static_cast<std::ptrdiff_t>(positions), 'm');
    QUILLMAP_FUZZ_CHECK(board.mine_count == fixed);
  } else {
    QUILLMAP_FUZZ_CHECK(board.mine_count >= 0 && board.mine_count <= std::max(cells - 1, 0));
  }
  int mines = 0;
  for (const Tile& tile : board.tileDict) {
    mines += tile.IsMine();
    if (tile.IsMine()) continue;
    int around = 0;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const Tile* next = board.FindTile({tile.Coords().x + static_cast<float>(dx), tile.Coords().y + static_cast<float>(dy)});
        around += next != nullptr && next->IsMine();
      }
    }
    QUILLMAP_FUZZ_CHECK(tile.AroundMineCount() == around);
  }
  QUILLMAP_FUZZ_CHECK(mines == board.mine_count);
  world.Clear();
  return 0;
}

}  // namespace quillmap::fuzz
