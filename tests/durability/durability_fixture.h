#pragma once
// The whole game scene on the null platform over a data folder the test prepares, and a
// player who wins the board it starts on: the durability tests start the real game on damaged
// or failing storage and check that it plays, and what it keeps.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/tile_manager.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "scenes/game_world_scene.h"
#include "scenes/start_board_directly.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "shell/world_map_view.h"
#include "storage/option_manager.h"
#include "storage/store_file_system.h"
#include "storage/utility.h"
#include "support/scene_harness.h"
#include "worldmap/user_data_manager.h"

namespace quillmap::durability {

// Every key the game keeps, in one place.
inline const std::vector<std::string>& AllKeys() {
  static const std::vector<std::string> keys = {
      "option_sfx_on_off",   "option_vibrate_on_off", "review_Write",
      "language",            "replay_json_file_name", "clear_nation_data_0",
      "clear_nation_data_1", "clear_nation_data_2",   "current_level_data",
      "unlock_level_data",   "view_Letter_data",      "clear_nation_not_apply_data",
      "schduled_notification_id_data"};
  return keys;
}

// A small board that a few taps win.
inline constexpr const char* kBoardNation = "VaticanCity";

class Game {
 public:
  // files: what the data folder holds before the game starts (key -> bytes).
  // fileSystem: the store's file layer while this game runs (none: the real one).
  // prepare: runs on the data folder once the files are there, before the scene loads.
  explicit Game(const std::map<std::string, std::string>& files = {},
                StoreFileSystem* fileSystem = nullptr, bool startBoard = true,
                const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    ObjectPool::Clear();
    OptionManager::DropInstance();
    Utility::SetDataFolder("");  // the engine's folder, and a store that forgets earlier runs
    Utility::SetFileSystem(fileSystem);
    std::filesystem::create_directories(DataFolder());
    for (const auto& [key, bytes] : files) WriteFile(DataFolder() / key, bytes);
    if (prepare) prepare(DataFolder());
    h.platform().UseImageCodec(&codec);
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
    scenes::RegisterGameWorldScene(h.engine(), [startBoard](engine::Scene& scene) {
      if (startBoard) scenes::AddStartBoardDirectly(scene, kBoardNation, std::nullopt);
    });
    loaded = h.engine().LoadSceneNow(scenes::kGameWorldSceneName);
    board = TileManager::Instance();
    game = GameManager::Instance();
    progress = UserDataManager::Instance();
    replay = ReplayManager::Instance();
  }
  ~Game() {
    ObjectPool::Clear();
    OptionManager::DropInstance();
    Utility::SetFileSystem(nullptr);
    Utility::SetDataFolder("");
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  std::filesystem::path DataFolder() const {
    return h.engine().application().persistentDataPath();
  }

  static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    if (!bytes.empty()) {
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    }
    std::fclose(out);
  }
  static std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::string bytes;
    char chunk[8192];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
    std::fclose(in);
    return bytes;
  }
  std::optional<std::string> Stored(const std::string& key) const { return ReadFile(DataFolder() / key); }
  std::map<std::string, std::string> StoredFiles() const {
    std::map<std::string, std::string> files;
    for (const std::string& key : AllKeys()) {
      if (std::optional<std::string> bytes = Stored(key)) files[key] = *bytes;
    }
    return files;
  }

  // Steps until the board has been revealed, then opens every safe cell: a won game.
  bool WinBoard() {
    if (board == nullptr) return false;
    if (!h.StepUntil([&] { return board->tileDict.Count() > 0 && !board->IsRevealRunning(); }, 400)) {
      auto* starter = h.engine().scene().FindObjectOfType<scenes::StartBoardDirectly>(true);
      ADD_FAILURE() << "no board to play: " << board->tileDict.Count() << " cells, gameMode "
                    << game->isGameMode << ", starter " << (starter != nullptr)
                    << " done " << (starter != nullptr && starter->done());
      return false;
    }
    for (int round = 0; round < 3 && !board->isSuccess; ++round) {
      std::vector<engine::Vector2> closed;
      for (const Tile& tile : board->tileDict) {
        if (!tile.IsMine() && tile.State() != ETileState::Open) closed.push_back(tile.Coords());
      }
      for (const engine::Vector2& cell : closed) {
        // Checked again at each tap: the first opening may have moved a mine.
        const Tile* tile = board->FindTile(cell);
        if (tile == nullptr || tile->IsMine() || tile->State() == ETileState::Open || board->isSuccess) continue;
        const engine::Vector2 at = PixelOf(cell);
        h.Tap(at.x, at.y);
        h.Step(3);
      }
    }
    h.Step(2);
    if (!board->isSuccess) {
      int open = 0, total = 0;
      for (const Tile& tile : board->tileDict) { ++total; open += tile.State() == ETileState::Open; }
      ADD_FAILURE() << "not won: " << open << " of " << total << " open, mines " << board->mineList.size()
                    << ", mode " << static_cast<int>(board->tileMode) << ", gameMode " << game->isGameMode;
    }
    return board->isSuccess;
  }

  // Another game of the same board, started the way the game's first one was.
  bool WinAgain() {
    // The last game's success popup goes first, as its close button would take it.
    for (engine::GameObject* popup : board->popupParent->children()) h.engine().scene().Destroy(popup);
    h.Step();
    scenes::AddStartBoardDirectly(h.engine().scene(), kBoardNation, std::nullopt);
    h.Step(2);
    return WinBoard();
  }

  engine::Vector2 PixelOf(engine::Vector2 cell) const {
    const engine::Vector3 world = board->cMesh->transform()->TransformPoint(board->ConvertCoordsToPoint(cell));
    const engine::Vector3 screen = board->MainCamera()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  int CurrentLevel() const {
    const IWorldMapView* map = IWorldMapView::Find(h.engine().scene());
    return map != nullptr ? map->GetCurrentLevel() : -1;
  }

  engine::sdl::SdlImageCodec codec;
  mutable engine::testing::SceneHarness h;
  bool loaded = false;
  TileManager* board = nullptr;
  GameManager* game = nullptr;
  UserDataManager* progress = nullptr;
  ReplayManager* replay = nullptr;
};

// Error lines of the log, leaving out the ones a clean start of the game writes too.
inline std::vector<std::string> Errors(const engine::Log::Capture& capture) {
  std::vector<std::string> errors;
  for (const engine::LogEntry& entry : capture.entries()) {
    if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
  }
  return errors;
}

}  // namespace quillmap::durability
