// A monkey at the controls: the whole game scene on the null platform, fed random taps,
// presses, drags, long presses, pinches, wheel turns and keys for many frames, half of them
// aimed at whatever button is on screen so that popups, the board and the world map all get
// their share. After every single frame the board's invariants are checked:
//   - a cell holds a mine exactly when its coordinate is in mineList;
//   - every cell's neighbour count matches the mines around it;
//   - while the game is in play, the mine counter reads the mines minus the flags;
//   - one screen at a time (the board's controls, the hint bar and the map's never mixed up);
//   - popups and pooled objects do not pile up.
// A quit from the exit popup starts the game again, as a player would.
//
// These runs are long (QUILLMAP_CHAOS_FRAMES, 100000 by default, per seed) and belong to the
// slow suite; `scripts/test --slow` runs them, best under the sanitizer build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "board/tile_manager.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/transform.h"
#include "scenes/game_world_scene.h"
#include "scenes/start_board_directly.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"

namespace {

using quillmap::ETileState;
using quillmap::TileManager;

int ChaosFrames() {
  const char* text = std::getenv("QUILLMAP_CHAOS_FRAMES");
  const int frames = text != nullptr ? std::atoi(text) : 0;
  return frames > 0 ? frames : 100000;
}

struct MonkeyCase {
  const char* name;
  std::uint32_t seed;
  const char* startNation;  // "" opens on the world map
  int width;
  int height;
};

class Monkey {
 public:
  explicit Monkey(const MonkeyCase& c) : case_(c), h(Options(c)), random_(c.seed) {
    quillmap::ObjectPool::Clear();
    quillmap::OptionManager::DropInstance();
    h.platform().UseImageCodec(&codec_);
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec_);
    const std::string nation = c.startNation;
    scenes::RegisterGameWorldScene(h.engine(), [nation](engine::Scene& scene) {
      if (!nation.empty()) scenes::AddStartBoardDirectly(scene, nation, std::nullopt);
    });
    StartGame();
    h.afterFrame = [this] { AfterFrame(); };
  }
  ~Monkey() { quillmap::ObjectPool::Clear(); }

  void Run(int frames) {
    while (framesRun_ < frames && failures_ == 0) Act();
  }

  int failures() const { return failures_; }
  int framesRun() const { return framesRun_; }
  int gamesSeen() const { return gamesSeen_; }
  int restarts() const { return restarts_; }

 private:
  static engine::testing::HarnessOptions Options(const MonkeyCase& c) {
    engine::testing::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.seed = c.seed;
    return options;
  }

  void StartGame() {
    ASSERT_TRUE(h.engine().LoadSceneNow(scenes::kGameWorldSceneName));
    baselineObjects_ = h.engine().scene().objectCount();
  }

  float RandomX() { return std::uniform_real_distribution<float>(0, static_cast<float>(case_.width - 1))(random_); }
  float RandomY() { return std::uniform_real_distribution<float>(0, static_cast<float>(case_.height - 1))(random_); }
  int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  // The screen point of an active button, picked at random; false when none is on screen.
  bool PickButton(float& x, float& y) {
    engine::Scene& scene = h.engine().scene();
    std::vector<ui::UIButton*> buttons = scene.FindObjectsOfType<ui::UIButton>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](ui::UIButton* b) { return !b->isActiveAndEnabled(); }),
                  buttons.end());
    if (buttons.empty()) return false;
    ui::UIButton* button = buttons[static_cast<std::size_t>(Roll(static_cast<int>(buttons.size())))];
    for (engine::Camera* camera : scene.cameras()) {
      if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
      if ((camera->cullingMask & (1 << button->gameObject()->layer())) == 0) continue;
      const engine::Vector3 at = camera->WorldToScreenPoint(button->transform()->position());
      x = std::clamp(at.x, 0.0f, static_cast<float>(case_.width - 1));
      y = std::clamp(at.y, 0.0f, static_cast<float>(case_.height - 1));
      return true;
    }
    return false;
  }

  void Point(float& x, float& y) {
    if (Roll(2) == 0 && PickButton(x, y)) return;
    x = RandomX();
    y = RandomY();
  }

  void Act() {
    if (h.engine().quitRequested()) {
      // The player left through the exit popup: start the game again from the top.
      ++restarts_;
      h.engine().ClearQuitRequest();
      StartGame();
      return;
    }
    float x = 0, y = 0;
    Point(x, y);
    switch (Roll(12)) {
      case 0:
      case 1:
      case 2:
      case 3: h.Tap(x, y); break;
      case 4: h.RightClick(x, y); break;
      case 5: h.Drag({x, y}, {RandomX(), RandomY()}, 1 + Roll(20)); break;
      case 6: h.LongPress(x, y, 0.1 + 0.05 * Roll(12)); break;
      case 7: h.Pinch({x, y}, 40.0f + static_cast<float>(Roll(300)), 40.0f + static_cast<float>(Roll(300)), 1 + Roll(15)); break;
      case 8: h.Wheel(x, y, static_cast<float>(Roll(7) - 3) + 0.5f); break;
      case 9: {
        static constexpr engine::Key kKeys[] = {engine::Key::Escape, engine::Key::F11, engine::Key::Space,
                                                engine::Key::Enter, engine::Key::Z, engine::Key::X};
        h.Key(kKeys[Roll(static_cast<int>(std::size(kKeys)))]);
        break;
      }
      default: h.Step(1 + Roll(45)); break;  // let routines, tweens and videos play out
    }
  }

  void Fail(const std::string& what) {
    ++failures_;
    ADD_FAILURE() << case_.name << " frame " << framesRun_ << ": " << what;
  }

  void AfterFrame() {
    ++framesRun_;
    if (failures_ > 0) return;
    // A scene loaded at the end of this frame has not started yet (its managers set the
    // screens up in their Start, before it is ever drawn): check it from its first frame on.
    const engine::Scene* scene = &h.engine().scene();
    const bool fresh = scene != lastScene_;
    lastScene_ = scene;
    if (fresh) return;
    CheckBoard();
    CheckScreens();
    CheckPopulation();
  }

  void CheckBoard() {
    TileManager* board = TileManager::Instance();
    if (board == nullptr || board->tileDict.Count() == 0) return;
    if (board != lastBoard_ || board->tileDict.Count() != lastCellCount_) {
      lastBoard_ = board;
      lastCellCount_ = board->tileDict.Count();
      ++gamesSeen_;
    }
    std::vector<bool> listed(static_cast<std::size_t>(board->tileDict.Count()), false);
    for (const engine::Vector2& coords : board->mineList) {
      const int index = board->tileDict.IndexOf(coords);
      if (index < 0) return Fail("mineList holds a coordinate with no cell");
      listed[static_cast<std::size_t>(index)] = true;
    }
    int flags = 0;
    for (int i = 0; i < board->tileDict.Count(); ++i) {
      const quillmap::Tile& tile = board->tileDict[i];
      if (tile.IsMine() != listed[static_cast<std::size_t>(i)]) {
        return Fail("cell " + Coords(tile) + " mine flag disagrees with mineList");
      }
      if (tile.State() == ETileState::Flag) ++flags;
      if (!tile.IsMine() && tile.AroundMineCount() != MinesAround(*board, tile)) {
        return Fail("cell " + Coords(tile) + " counts " + std::to_string(tile.AroundMineCount()) +
                    " mines around, the board holds " + std::to_string(MinesAround(*board, tile)));
      }
    }
    // The counter follows the flags while the game is in play; once a mine is opened it stands
    // still (wrong flags are shown crossed out, and a win flags every mine) until an undo.
    const bool inPlay = board->tileMode == quillmap::ETileMode::Normal || board->tileMode == quillmap::ETileMode::Flag ||
                        board->tileMode == quillmap::ETileMode::HintMode;
    if (inPlay && board->mineCountLabel && board->mineCountLabel->text() != std::to_string(board->mine_count - flags)) {
      return Fail("the counter reads " + board->mineCountLabel->text() + " with " +
                  std::to_string(board->mine_count) + " mines and " + std::to_string(flags) + " flags");
    }
  }

  static std::string Coords(const quillmap::Tile& tile) {
    return std::to_string(static_cast<int>(tile.Coords().x)) + "," + std::to_string(static_cast<int>(tile.Coords().y));
  }

  static int MinesAround(const TileManager& board, const quillmap::Tile& tile) {
    int mines = 0;
    const int x = static_cast<int>(tile.Coords().x);
    const int y = static_cast<int>(tile.Coords().y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int index = board.tileDict.IndexOf(x + dx, y + dy);
        if (index >= 0 && board.tileDict[index].IsMine()) ++mines;
      }
    }
    return mines;
  }

  void CheckScreens() {
    quillmap::GameManager* game = quillmap::GameManager::Instance();
    if (game == nullptr) return;
    const bool boardShown = game->gameUI && game->gameUI->activeSelf();
    const bool hintShown = game->hintUI && game->hintUI->activeSelf();
    if (boardShown && hintShown) return Fail("the board's controls and the hint controls are both shown");
    if (!game->isGameMode && (boardShown || hintShown)) return Fail("board controls shown on the world map");
    const bool mapShown = game->worldMapUI && game->worldMapUI->activeSelf();
    if (mapShown == game->isGameMode) {
      return Fail(game->isGameMode ? "world map controls shown on the board" : "world map controls hidden on the map");
    }
  }

  void CheckPopulation() {
    engine::Scene& scene = h.engine().scene();
    // Pools keep what they lend out, so the scene grows to a plateau; a leak grows without end.
    if (scene.objectCount() > baselineObjects_ + kObjectAllowance) {
      return Fail("the scene holds " + std::to_string(scene.objectCount()) + " objects, " +
                  std::to_string(baselineObjects_) + " at start");
    }
    if (engine::GameObject* popups = scene.Find("UI Root/Popup Parent")) {
      int open = 0;
      for (engine::GameObject* child : popups->children()) {
        if (child != nullptr && !child->IsDestroyed()) ++open;
      }
      if (open > kPopupAllowance) return Fail(std::to_string(open) + " popups open at once");
    }
  }

  static constexpr int kObjectAllowance = 4000;
  static constexpr int kPopupAllowance = 6;

  MonkeyCase case_;
  engine::testing::SceneHarness h;
  engine::sdl::SdlImageCodec codec_;
  std::mt19937 random_;
  int baselineObjects_ = 0;
  int framesRun_ = 0;
  int failures_ = 0;
  int gamesSeen_ = 0;
  int restarts_ = 0;
  const TileManager* lastBoard_ = nullptr;
  int lastCellCount_ = 0;
  const engine::Scene* lastScene_ = nullptr;
};

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyTest, KeepsEveryInvariantUnderRandomInput) {
  Monkey monkey(GetParam());
  monkey.Run(ChaosFrames());
  EXPECT_EQ(monkey.failures(), 0);
  EXPECT_GE(monkey.framesRun(), ChaosFrames());
  // A run that never reached a board tested nothing of the board.
  EXPECT_GT(monkey.gamesSeen(), 0) << GetParam().name;
  std::printf("[monkey] %s: %d frames, %d boards, %d restarts\n", GetParam().name, monkey.framesRun(),
              monkey.gamesSeen(), monkey.restarts());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         ::testing::Values(MonkeyCase{"map_landscape_1", 1, "", 1280, 800},
                                           MonkeyCase{"map_portrait_2", 2, "", 720, 1280},
                                           MonkeyCase{"chile_landscape_3", 3, "Chile", 1280, 800},
                                           MonkeyCase{"small_board_4", 4, "Luxembourg", 1280, 800}),
                         [](const ::testing::TestParamInfo<MonkeyCase>& param) { return param.param.name; });

}  // namespace
