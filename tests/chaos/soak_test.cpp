// A thousand games in a row, played by a simple automatic player through the real scene and
// the mouse: it starts a board from the game manager, waits for the reveal, taps safe cells
// (it peeks at the mines) until the board is won, or now and then opens a mine and leaves for
// the world map. Memory must settle: the peak after the last game may be at most 5% above the
// peak after the 100th. Part of the slow suite (QUILLMAP_SOAK_GAMES sets the count).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "board/tile_manager.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/transform.h"
#include "scenes/game_world_scene.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/ui_button.h"
#include "worldmap/world_map_manager.h"

namespace {

using quillmap::ETileState;
using quillmap::TileManager;

int SoakGames() {
  const char* text = std::getenv("QUILLMAP_SOAK_GAMES");
  const int games = text != nullptr ? std::atoi(text) : 0;
  return games > 0 ? games : 1000;
}

// The process's peak resident memory in KiB (VmHWM).
long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

class AutoPlayer {
 public:
  AutoPlayer() {
    quillmap::ObjectPool::Clear();
    quillmap::OptionManager::DropInstance();
    h.platform().UseImageCodec(&codec_);
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec_);
    scenes::RegisterGameWorldScene(h.engine(), nullptr);
    EXPECT_TRUE(h.engine().LoadSceneNow(scenes::kGameWorldSceneName));
    // The first start plays the intro and brings the story letter: wait, then put it away.
    h.Step(2);
    quillmap::WorldMapManager* map = quillmap::WorldMapManager::Instance();
    EXPECT_NE(map, nullptr);
    EXPECT_TRUE(h.StepUntil([&] { return map == nullptr || !map->bPlayAni; }, 900));
    CloseMapPopups();
  }
  ~AutoPlayer() { quillmap::ObjectPool::Clear(); }

  // One game on the nation; true when it was won.
  bool Play(const std::string& nationKey, bool openAMine) {
    quillmap::GameManager* game = quillmap::GameManager::Instance();
    const quillmap::NationInfoData* row = game != nullptr ? game->GetNationInfoData(nationKey) : nullptr;
    if (row == nullptr) {
      ADD_FAILURE() << "no nation " << nationKey;
      return false;
    }
    const quillmap::NationInfoData nation = *row;
    game->StartGame(nullptr, nation);
    TileManager* board = TileManager::Instance();
    if (!h.StepUntil([&] { return !board->IsRevealRunning(); }, 600)) {
      ADD_FAILURE() << "the reveal of " << nationKey << " never ended";
      return false;
    }
    bool won = false;
    for (int taps = 0; taps < 4 * board->tileDict.Count() + 20; ++taps) {
      if (board->isSuccess) {
        won = true;
        break;
      }
      if (board->tileMode != quillmap::ETileMode::Normal) break;  // a mine: the undo offer
      const quillmap::Tile* target = NextCell(*board, openAMine && taps >= 2);
      if (target == nullptr) break;
      const engine::Vector3 at = CellOnScreen(*board, *target);
      h.Tap(at.x, at.y);
      h.Step(2);
    }
    if (std::getenv("QUILLMAP_SOAK_DEBUG") != nullptr) {
      int closed = 0;
      for (const quillmap::Tile& tile : board->tileDict) closed += (!tile.IsMine() && tile.State() == ETileState::Lock);
      std::printf("[soak] %s won=%d mode=%s closed=%d size=%.2f\n", nationKey.c_str(), won,
                  TileManager::ModeName(board->tileMode), closed, engine::Camera::main(h.engine().scene())->orthographicSize);
    }
    h.Step(45);  // the result popup opens and the effects play
    // Back to the map as a player goes: the result popup's button, or the pause menu's.
    if (!TapButton("WorldMapButton")) {
      h.Step(30);
      if (!TapButton("Pause Button") || !TapButton("WorldMapButton")) {
        ADD_FAILURE() << "no way back to the world map from " << nationKey << " in mode "
                      << TileManager::ModeName(board->tileMode);
      }
    }
    h.Step(45);  // the map fades in and a first clear takes its colour
    CloseMapPopups();
    if (game->isGameMode) ADD_FAILURE() << "still on the board of " << nationKey;
    return won;
  }

 private:
  // A closed cell to tap: a safe one, or a mine when the player means to open one.
  static const quillmap::Tile* NextCell(const TileManager& board, bool wantMine) {
    const quillmap::Tile* fallback = nullptr;
    for (const quillmap::Tile& tile : board.tileDict) {
      if (tile.State() != ETileState::Lock) continue;
      if (tile.IsMine() == wantMine) return &tile;
      if (!tile.IsMine() && fallback == nullptr) fallback = &tile;
    }
    return fallback;
  }

  // Every third first clear invites a review: the back key closes what the map opened.
  void CloseMapPopups() {
    for (int tries = 0; tries < 5; ++tries) {
      engine::GameObject* popups = h.engine().scene().Find("UI Root/Popup Parent");
      if (popups == nullptr || popups->children().empty()) return;
      h.Key(engine::Key::Escape);
      h.Step(15);
    }
    ADD_FAILURE() << "the world map's popups do not close";
  }

  // Taps the active button of that object name through the UI camera; false when none shows.
  bool TapButton(const std::string& name) {
    engine::Scene& scene = h.engine().scene();
    for (ui::UIButton* button : scene.FindObjectsOfType<ui::UIButton>()) {
      if (!button->isActiveAndEnabled() || button->gameObject()->name() != name) continue;
      for (engine::Camera* camera : scene.cameras()) {
        if ((camera->cullingMask & (1 << button->gameObject()->layer())) == 0) continue;
        const engine::Vector3 at = camera->WorldToScreenPoint(button->transform()->position());
        h.Tap(at.x, at.y);
        h.Step(15);
        return true;
      }
    }
    return false;
  }

  engine::Vector3 CellOnScreen(TileManager& board, const quillmap::Tile& tile) {
    engine::Camera* camera = engine::Camera::main(h.engine().scene());
    const engine::Vector3 world = board.cMesh->transform()->TransformPoint(board.ConvertCoordsToPoint(tile.Coords()));
    return camera->WorldToScreenPoint(world);
  }

 public:
  engine::testing::SceneHarness h;

 private:
  engine::sdl::SdlImageCodec codec_;
};

TEST(SoakTest, AThousandGamesLeaveMemoryWhereTheHundredthLeftIt) {
  const int games = SoakGames();
  AutoPlayer player;
  static constexpr const char* kNations[] = {"SaintHelena", "Seychelles", "Comoros", "Mauritius"};
  std::mt19937 random(11);
  long peakAtHundred = 0;
  int won = 0;
  for (int game = 1; game <= games; ++game) {
    const bool openAMine = random() % 5 == 0;
    if (player.Play(kNations[random() % std::size(kNations)], openAMine)) ++won;
    if (game == std::min(100, games)) peakAtHundred = PeakMemoryKiB();
    if (HasFailure()) return;
  }
  const long peakAtEnd = PeakMemoryKiB();
  std::printf("[soak] %d games, %d won; peak memory %ld KiB after game 100, %ld KiB after the last\n", games,
              won, peakAtHundred, peakAtEnd);
  EXPECT_GT(won, games / 2) << "the automatic player should win the games it does not throw";
  EXPECT_LE(static_cast<double>(peakAtEnd), 1.05 * static_cast<double>(peakAtHundred));
}

}  // namespace
