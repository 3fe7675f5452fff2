/*
 * Drives a real board through the same input path a player uses and lets tests read back what it
 * did. Map text goes through MakeMap and Start into the board's own StartGame, cell coordinates
 * are turned into screen pixels for the harness to click, and the cells, popups and effects are
 * then read from the scene. SetUp has to run before any helper, and Start before any helper that
 * names a cell. A finished or running game can also be checked against its own recording, which
 * reuses the same board and so replaces the game being checked.
 */
#pragma once
// A board screen in a real scene: the game manager in board mode, a main camera, the board
// panel with its cell mesh (collider and widget), the minimap, labels, the recorder, the
// player's progress, the bus and tiny stand-in templates for every popup and effect. Boards
// are built from maps written in the test (grade 0 maps fix the mines on 'm').

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/hint_before_effect.h"
#include "animation/hint_effect.h"
#include "board/custom_mesh_tile.h"
#include "board/raw_map_data.h"
#include "board/tile_manager.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "services/ads_manager.h"
#include "shell/game_manager.h"
#include "shell/nation_info_data.h"
#include "shell/notification_center.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/ui_atlas.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"
#include "worldmap/user_data_manager.h"

namespace quillmap::testing {

// Rows are given top row first, as the map files hold them.
inline RawMapData MakeMap(const std::vector<std::string>& rowsTopFirst, int grade = 0) {
  RawMapData map;
  map.rows = static_cast<int>(rowsTopFirst.size());
  // The width comes from the first row alone, so all rows must be equally long or the text no
  // longer fits rows times cols. For {"moo", "ooo", "oom"} this gives 3 rows, 3 cols and the text
  // "mooooooom"; an empty list gives a 0 by 0 map with no text.
  map.cols = rowsTopFirst.empty() ? 0 : static_cast<int>(rowsTopFirst.front().size());
  for (const std::string& row : rowsTopFirst) map.rawTileData += row;
  map.difficulty = grade;
  return map;
}

// A full rectangle of cells, no fixed mines.
inline RawMapData MakeRectMap(int cols, int rows, int grade = 0) {
  // Sizes must not be negative: the casts to an unsigned type would turn -1 into a huge count.
  return MakeMap(std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), 'o')),
                 grade);
}

// Cell coordinates count y upwards from the bottom row, the reverse of the map text. In a
// three-row map the first character of the first string is C(0, 2), and the last character of the
// last string is C(2, 0).
inline engine::Vector2 C(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// A derived fixture that overrides SetUp must call this one first, because the pointers below are
// null until then. Templates it registers for itself belong after that call too, as the plain ones
// are registered here under the same names.
class BoardFixture : public ::testing::Test {
 protected:
  // Popups and Effects count objects by name, so these strings must match the names tests look
  // for. The two hint effects are left out because they need components and get templates of their
  // own.
  static inline const std::vector<std::string> kTemplates = {
      "SuccessPopup", "FailPopup", "UndoChancePopup", "DirectUndoPopup", "HintChancePopup",
      "NoAdPopup", "PauseMenuPopup", "BoardSharePopup", "BoardNoticePopup", "TouchEffect",
      "FlagEffect", "UndoPositionEffect", "TileOpenEffect", "TapToContinueCue"};

  void SetUp() override {
    // The pool and the options are static and outlast a test, so both are reset before anything is
    // built; otherwise objects from an earlier scene or changed options could reach this one.
    ObjectPool::Clear();
    OptionManager::DropInstance();
    engine::Scene& scene = h.scene();

    engine::GameObject* managers = scene.CreateGameObject("Managers");
    // Switched off until all four managers are attached, so that none of them starts up while
    // another is still absent.
    managers->SetActive(false);
    game = managers->AddComponent<GameManager>();
    replay = managers->AddComponent<ReplayManager>();
    userData = managers->AddComponent<UserDataManager>();
    bus = managers->AddComponent<NotificationCenter>();
    managers->SetActive(true);
    game->isGameMode = true;

    engine::GameObject* cameraObject = scene.CreateGameObject("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    // At z -100 the camera is 100 units from the board's plane at z 0, which is why tests pass a
    // depth of 100 to ScreenToWorldPoint.
    cameraObject->transform()->SetPosition({0, 0, -100});

    for (const std::string& name : kTemplates) RegisterPlainTemplate(name);
    RegisterHintTemplates();

    engine::GameObject* ui = scene.CreateGameObject("BoardUI");
    popupParent = scene.CreateGameObject("PopupParent", ui);
    effectPanel = scene.CreateGameObject("EffectPanel", ui);
    uiEffectPanel = scene.CreateGameObject("UIEffectPanel", ui);

    engine::GameObject* panelObject = scene.CreateGameObject("BoardPanel");
    panel = panelObject->AddComponent<ui::UIPanel>();
    engine::GameObject* meshObject = scene.CreateGameObject("BoardMesh", panelObject);
    mesh = meshObject->AddComponent<CustomMeshTile>();
    meshObject->AddComponent<engine::BoxCollider>()->size = engine::Vector3::zero;
    meshObject->AddComponent<ui::UIWidget>();
    engine::GameObject* numberObject = scene.CreateGameObject("NumberMesh", panelObject);
    numberMesh = numberObject->AddComponent<CustomMeshTile>();

    minimap = scene.CreateGameObject("Minimap", ui);
    minimapMesh = scene.CreateGameObject("MinimapMesh", minimap)->AddComponent<CustomMeshTile>();
    minimapBg = scene.CreateGameObject("MinimapBg", minimap)->AddComponent<ui::UISprite>();
    minimapRange = scene.CreateGameObject("MinimapRange", minimap)->AddComponent<ui::UISprite>();

    atlas = LoadBoardAtlas();
    for (CustomMeshTile* m : {mesh, numberMesh, minimapMesh}) m->atlas = atlas;

    engine::GameObject* barObject = scene.CreateGameObject("LongClickBar", ui);
    longClickBar = barObject->AddComponent<ui::UIProgressBar>();

    engine::GameObject* boardObject = scene.CreateGameObject("TileManager");
    // The board stays inactive while its references are filled in, so its start-up code does not
    // meet null fields. New references belong before the SetActive(true) at the end.
    boardObject->SetActive(false);
    board = boardObject->AddComponent<TileManager>();
    board->scrollviewPanel = panel;
    board->popupParent = popupParent;
    board->effectPanel = effectPanel;
    board->uiEffectPanel = uiEffectPanel;
    board->cMesh = mesh;
    board->cMeshNumber = numberMesh;
    board->cMeshMinimap = minimapMesh;
    board->minimapPanel = minimap;
    board->minimapBgSprite = minimapBg;
    board->minimapRangeSprite = minimapRange;
    board->longClickBar = longClickBar;
    board->mineCountLabel = MakeLabel("MineCount", ui);
    board->timerLabel = MakeLabel("Timer", ui);
    board->nationNameLabel = MakeLabel("NationName", ui);
    board->hintDescLabel = MakeLabel("HintDesc", ui);
    board->hintDescLabel->SetLocalizationKey("Hint_UI_Desc");  // as the scene builds it
    board->hintDescLabel->SetDimensions(2000, 40);
    flagSprite = scene.CreateGameObject("FlagButtonSprite", ui)->AddComponent<ui::UISprite>();
    board->flagModeButtonSprite = flagSprite;
    board->hintButtonObject = scene.CreateGameObject("HintButton", ui);
    board->optionButtonObject = scene.CreateGameObject("OptionButton", ui);
    board->flagButtonObject = scene.CreateGameObject("FlagButton", ui);
    game->gameUI = scene.CreateGameObject("GameUI", ui);
    game->hintUI = scene.CreateGameObject("HintUI", ui);
    // Pins the reveal to one kind so that tests do not depend on which one would be picked.
    board->forcedRevealKind = 1;
    boardObject->SetActive(true);
    h.Step();
  }

  // Runs while the scene in h still exists, so pooled objects are let go before their scene is
  // destroyed.
  void TearDown() override { ObjectPool::Clear(); }

  // Needs a current engine, which the harness provides. A bad atlas is reported with EXPECT, since
  // ASSERT cannot be used in a function that returns a value; the test then goes on with a null
  // atlas.
  static std::shared_ptr<ui::UIAtlas> LoadBoardAtlas() {
    engine::Engine* running = engine::Engine::Current();
    const std::string json = running->resources().LoadText("Atlas/Board");
    std::string error;
    auto loaded = ui::UIAtlas::FromJson("Board", json, nullptr, error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }

  ui::UILabel* MakeLabel(const std::string& name, engine::GameObject* parent) {
    return h.scene().CreateGameObject(name, parent)->AddComponent<ui::UILabel>();
  }

  void RegisterPlainTemplate(const std::string& name) {
    // The name is captured by value because the template is used long after this call has
    // returned.
    h.scene().RegisterTemplate(engine::Template{
        name, [name](engine::Scene& scene, engine::GameObject* parent) { return scene.CreateGameObject(name, parent); }});
  }

  void RegisterHintTemplates() {
    h.scene().RegisterTemplate(engine::Template{
        "HintBeforeEffect", [](engine::Scene& scene, engine::GameObject* parent) {
          engine::GameObject* root = scene.CreateGameObject("HintBeforeEffect", parent);
          root->AddComponent<animation::HintBeforeEffect>();
          return root;
        }});
    h.scene().RegisterTemplate(engine::Template{
        "HintEffect", [](engine::Scene& scene, engine::GameObject* parent) {
          engine::GameObject* root = scene.CreateGameObject("HintEffect", parent);
          auto* effect = root->AddComponent<animation::HintEffect>();
          // The image is attached while the template is being built, so the effect has its target
          // as soon as it is spawned.
          effect->targetImage = scene.CreateGameObject("Image", root)->AddComponent<ui::UISprite>();
          return root;
        }});
  }

  // Starts a game on the map (grade from the map unless given) and lets the reveal finish.
  void Start(RawMapData map, const std::string& nationName = "Testland") {
    NationInfoData info;
    info.name = nationName;
    info.grade = map.difficulty;
    // The tile count is read before the map is moved into StartGame below; after the move the
    // map's contents can't be relied on.
    info.tile = map.TileCount();
    board->StartGame(nullptr, info, std::move(map));
    FinishReveal();
  }

  void FinishReveal() {
    // Gives up after 400 steps. A failed ASSERT only leaves this function, so Start still returns
    // normally and the test body carries on with the failure recorded.
    ASSERT_TRUE(h.StepUntil([&] { return !board->IsRevealRunning(); }, 400));
  }

  // For a cell that does not exist the test is marked failed and a shared dummy tile is returned,
  // so the caller can finish its line without a null reference. The dummy is static, so anything
  // written to it stays there for later calls.
  Tile& At(int x, int y) {
    Tile* tile = board->tileDict.Find(C(x, y));
    EXPECT_NE(tile, nullptr) << "no cell at " << x << "," << y;
    static Tile none;
    return tile != nullptr ? *tile : none;
  }

  // The pixel over the centre of a cell.
  engine::Vector2 PixelOf(int x, int y) {
    // Goes from cell to mesh-local point to world to screen, using the transforms as they are now.
    // A pixel kept from before the panel moved still points at the old place, which the shake test
    // relies on.
    const engine::Vector3 local = board->ConvertCoordsToPoint(C(x, y));
    const engine::Vector3 world = mesh->transform()->TransformPoint(local);
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  void TapCell(int x, int y) {
    const engine::Vector2 at = PixelOf(x, y);
    h.Tap(at.x, at.y);
  }

  void RightClickCell(int x, int y) {
    const engine::Vector2 at = PixelOf(x, y);
    h.RightClick(at.x, at.y);
  }

  int ActiveChildren(engine::GameObject* parent, const std::string& name) const {
    int count = 0;
    for (engine::GameObject* child : parent->children()) {
      // Looks at direct children only. Objects already marked for destruction are skipped because
      // they can still be in the list until a later step.
      if (child->name() == name && child->activeSelf() && !child->isPendingDestroy()) ++count;
    }
    return count;
  }
  // The game played so far, played back from its recording on the same board, ends on the
  // same cells (state, mine, count), mode and result. A game left waiting on a mine is not
  // compared: a played-out recording that stops on a mine shows the loss in full.
  void ExpectReplayEndsOnThisBoard() {
    // Cells are compared by position in the list, so the played and replayed boards must also be
    // walked in the same order.
    struct Cell {
      ETileState state;
      bool mine;
      int around;
      bool operator==(const Cell&) const = default;
    };
    auto snapshot = [this] {
      std::vector<Cell> cells;
      for (const Tile& tile : board->tileDict) cells.push_back({tile.State(), tile.IsMine(), tile.AroundMineCount()});
      return cells;
    };
    ASSERT_NE(board->tileMode, ETileMode::UndoChance) << "the game waits on a mine";
    // Everything to compare is copied out first, because StartReplay below runs on this same board
    // and overwrites it.
    const std::vector<Cell> played = snapshot();
    // A hint still open when the game is checked counts as Normal play, so the replay is expected
    // to end in Normal.
    const ETileMode mode = board->tileMode == ETileMode::HintMode ? ETileMode::Normal : board->tileMode;
    const bool won = board->isSuccess;
    const std::vector<engine::Vector2> mines = board->mineList;
    NationReplayData recording;
    recording._nation = board->nationInfoData.name;
    recording._rawReplayData = replay->ToReplayText();
    // An empty string means the replay started; other text is shown as the reason it did not.
    ASSERT_EQ(board->StartReplay(recording), "");
    // The replay is advanced by hand, one UpdateForReplay each time the condition is checked, for
    // at most 5000 steps. The board is left in its replayed state, so this check belongs at the
    // end of a test or just before a new Start.
    ASSERT_TRUE(h.StepUntil(
        [&] {
          board->UpdateForReplay();
          return board->ReplayPlayedOut();
        },
        5000));
    board->FinishPlayedOutReplay();
    EXPECT_TRUE(snapshot() == played) << "the replay ended on another board";
    EXPECT_EQ(board->tileMode, mode);
    EXPECT_EQ(board->isSuccess, won);
    EXPECT_EQ(board->mineList, mines);
  }

  int Popups(const std::string& name) const { return ActiveChildren(popupParent, name); }
  // What a label prints (its lines joined by spaces), not the text last set on it.
  static std::string Printed(ui::UILabel* label) {
    std::string printed;
    // A space goes in only once something has been printed: "Tap" and "here" give "Tap here",
    // while an empty first line adds no leading space.
    for (const std::string& line : label->printedLines()) printed += (printed.empty() ? "" : " ") + line;
    return printed;
  }
  int Effects(const std::string& name) const { return ActiveChildren(effectPanel, name); }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::testing::SceneHarness h;
  // These pointers are borrowed from the scene: nothing here deletes them, and they must not be
  // used once h is gone.
  GameManager* game = nullptr;
  ReplayManager* replay = nullptr;
  UserDataManager* userData = nullptr;
  NotificationCenter* bus = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* popupParent = nullptr;
  engine::GameObject* effectPanel = nullptr;
  engine::GameObject* uiEffectPanel = nullptr;
  ui::UIPanel* panel = nullptr;
  CustomMeshTile* mesh = nullptr;
  CustomMeshTile* numberMesh = nullptr;
  CustomMeshTile* minimapMesh = nullptr;
  engine::GameObject* minimap = nullptr;
  ui::UISprite* minimapBg = nullptr;
  ui::UISprite* minimapRange = nullptr;
  ui::UIProgressBar* longClickBar = nullptr;
  ui::UISprite* flagSprite = nullptr;
  std::shared_ptr<ui::UIAtlas> atlas;
  TileManager* board = nullptr;
};

}  // namespace quillmap::testing
