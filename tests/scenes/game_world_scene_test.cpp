// The game scene built for real on the null platform: every manager, every scene field of
// the board controller, every template, and the board screen laid out on the screen in
// landscape and portrait; then played through the scene's own wiring (the mouse, the
// controls, the back key) and started on nations that have no board.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "animation/effect_templates.h"
#include "board/tile_manager.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "scenes/board_screen_layout.h"
#include "scenes/game_world_scene.h"
#include "scenes/start_board_directly.h"
#include "screens/loading_ui_pannel.h"
#include "screens/native_share_manager.h"
#include "services/ads_manager.h"
#include "services/event_tracking_manager.h"
#include "services/game_scene_sound.h"
#include "shell/game_manager.h"
#include "shell/notification_center.h"
#include "shell/object_pool.h"
#include "storage/language_setting.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/ui_button.h"
#include "ui/ui_widget.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace {

using quillmap::TileManager;

// The name goes into the trace of a failure, telling which of the two screens it happened on.
struct ScreenCase {
  const char* name;
  int width;
  int height;
};

constexpr ScreenCase kScreens[] = {{"landscape", 1280, 800}, {"portrait", 720, 1280}};

// Loads the real game scene into a test harness and offers the measurements the tests need: where
// a cell or a widget lies in pixels, and how many popups of a name are open. With an empty nation
// the scene stays on the world map; with a name it goes straight to that nation's board.
class GameWorldScene {
 public:
  GameWorldScene(int width, int height, const std::string& nation, std::optional<int> level = std::nullopt)
      : h(Options(width, height)) {
    // The pool and the option manager are reached through static calls and can outlive a scene, so
    // what an earlier test left in them is dropped before the new scene is built.
    quillmap::ObjectPool::Clear();
    quillmap::OptionManager::DropInstance();
    h.platform().UseImageCodec(&codec);
    // The assets path is handed back unchanged; the call is there to give the resources the codec,
    // so that real images such as the board atlas can be decoded.
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
    // The callback runs later, during the load, so it holds its own copies of the nation and the
    // level.
    scenes::RegisterGameWorldScene(h.engine(), [nation, level](engine::Scene& scene) {
      if (!nation.empty()) scenes::AddStartBoardDirectly(scene, nation, level);
    });
    // A plain expectation, because GoogleTest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(h.engine().LoadSceneNow(scenes::kGameWorldSceneName));
    h.Step();
    // Fetched after the load, since the instances come with the scene. Tests that depend on them
    // check for null where it matters.
    board = TileManager::Instance();
    game = quillmap::GameManager::Instance();
  }
  // This body runs before the members are destroyed, so the pool lets go of its objects while
  // their scene is still there.
  ~GameWorldScene() { quillmap::ObjectPool::Clear(); }

  // Static because it is called in the constructor's initializer list, to make the harness itself.
  static engine::testing::HarnessOptions Options(int width, int height) {
    engine::testing::HarnessOptions options;
    options.width = width;
    options.height = height;
    return options;
  }

  // Clicks on cells should wait for this. If the reveal is not over within the 400-step limit, the
  // assertion fails the test but returns from this helper alone, so the calling test runs on.
  void FinishReveal() { ASSERT_TRUE(h.StepUntil([&] { return !board->IsRevealRunning(); }, 400)); }

  // The pixel over a cell's centre (bottom-left origin).
  engine::Vector2 PixelOf(int x, int y) const {
    // The cell goes from grid coordinates to a point of the board mesh, then to the world, then
    // through the main camera. The result holds for the present zoom and scroll, so it must be
    // worked out again after either changes.
    const engine::Vector3 world = board->cMesh->transform()->TransformPoint(
        board->ConvertCoordsToPoint({static_cast<float>(x), static_cast<float>(y)}));
    const engine::Vector3 screen = board->MainCamera()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  // The pixel rectangle (left, bottom, right, top) a UI widget covers.
  engine::Rect PixelRect(const ui::UIWidget& widget) const {
    // The corners come as low x, low y, high x, high y and pass through the UI camera, not the
    // board's. The returned rectangle holds a width and a height in its last two values, hence the
    // subtraction.
    const ui::Vector4 corners = widget.localCorners();
    const engine::Transform* at = widget.transform();
    const engine::Vector3 low = board->uiCamera->WorldToScreenPoint(at->TransformPoint({corners.x, corners.y, 0}));
    const engine::Vector3 high = board->uiCamera->WorldToScreenPoint(at->TransformPoint({corners.z, corners.w, 0}));
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  int OpenPopups(const std::string& name) const {
    int count = 0;
    // A closed popup can stay in the list of children until its destruction is carried out, so
    // those already marked for it are not counted, nor are inactive ones.
    for (const engine::GameObject* child : board->popupParent->children()) {
      if (child->name() == name && child->activeSelf() && !child->isPendingDestroy()) ++count;
    }
    return count;
  }

  // Declared before the harness on purpose. Members are destroyed in reverse order, so the codec
  // outlives the engine and platform that were given its address.
  engine::sdl::SdlImageCodec codec;
  engine::testing::SceneHarness h;
  TileManager* board = nullptr;
  quillmap::GameManager* game = nullptr;
};

// Widgets that draw something, active, under a root.
std::vector<ui::UIWidget*> VisibleWidgets(engine::GameObject* root) {
  std::vector<ui::UIWidget*> shown;
  for (ui::UIWidget* widget : root->GetComponentsInChildren<ui::UIWidget>()) {
    // Being active in the hierarchy also rules out a widget whose own flag is on but whose parent
    // is hidden.
    if (widget->gameObject()->activeInHierarchy() && widget->width() > 0 && widget->height() > 0) {
      shown.push_back(widget);
    }
  }
  return shown;
}

// Run without a nation, so the scene is seen as it stands at the world map. Both screen shapes are
// built, because the fields and templates must be there whichever layout is used.
TEST(GameWorldSceneTest, HoldsEveryManagerFieldAndTemplate) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    GameWorldScene s(screen.width, screen.height, "");
    engine::Scene& scene = s.h.scene();
    ASSERT_NE(s.board, nullptr);
    ASSERT_NE(s.game, nullptr);

    EXPECT_NE(scene.FindObjectOfType<quillmap::UserDataManager>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::ReplayManager>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::EventTrackingManager>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::NotificationCenter>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::LanguageSetting>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::GameSceneSound>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::AdsManager>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::NativeShareManager>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<quillmap::LoadingUIPannel>(true), nullptr);
    EXPECT_EQ(s.game->nationInfoDataList.size(), 234u) << "the World tables are loaded";

    // On the world map at start: the board's controls hidden, the map's shown.
    EXPECT_FALSE(s.game->isGameMode);
    // Fatal, because the lines below use these objects directly.
    ASSERT_TRUE(s.game->gameUI && s.game->hintUI && s.game->worldMapUI && s.game->BGM);
    EXPECT_FALSE(s.game->gameUI->activeSelf());
    EXPECT_FALSE(s.game->hintUI->activeSelf());
    EXPECT_TRUE(s.game->worldMapUI->activeSelf());

    TileManager& b = *s.board;
    // The fields are collected as plain truth values so that one loop can report them by position,
    // counted from 0: "scene field 3" in a failure is flagModeButtonSprite. A new field is best
    // added at the end, which keeps the numbers.
    const bool objects[] = {bool(b.uiCamera), bool(b.scrollviewPanel), bool(b.popupParent),
                            bool(b.flagModeButtonSprite), bool(b.mineCountLabel), bool(b.timerLabel),
                            bool(b.nationNameLabel), bool(b.hintDescLabel), bool(b.gameBgPanel),
                            bool(b.longClickBar), bool(b.hintButtonObject), bool(b.optionButtonObject),
                            bool(b.flagButtonObject), bool(b.effectPanel), bool(b.uiEffectPanel),
                            bool(b.cameraEffectController), bool(b.cMesh), bool(b.cMeshNumber),
                            bool(b.cMeshMinimap), bool(b.minimapBgSprite), bool(b.minimapRangeSprite),
                            bool(b.minimapPanel)};
    for (std::size_t i = 0; i < std::size(objects); ++i) EXPECT_TRUE(objects[i]) << "scene field " << i;
    EXPECT_NE(b.MainCamera(), nullptr);
    // The board and the UI need separate cameras; pixel positions in these tests are taken through
    // one or the other, depending on what is clicked.
    EXPECT_NE(b.MainCamera(), b.uiCamera.get());
    EXPECT_NE(b.cMesh->atlas, nullptr);
    EXPECT_NE(b.cMesh->atlas->GetSprite("block_lock"), nullptr) << "the board atlas, not a stand-in";

    // The names are read from the board's own fields, so this checks the templates the board will
    // ask for and not a second list of names.
    for (const std::string* name :
         {&b.successPopupTemplate, &b.failPopupTemplate, &b.undoChancePopupTemplate, &b.directUndoPopupTemplate,
          &b.hintChancePopupTemplate, &b.noAdPopupTemplate, &b.pauseMenuPopupTemplate, &b.boardSharePopupTemplate,
          &b.boardNoticePopupTemplate, &b.touchEffectTemplate, &b.flagEffectTemplate, &b.undoPositionEffectTemplate,
          &b.hintEffectTemplate, &b.hintSpinEffectTemplate, &b.openTileEffectTemplate}) {
      EXPECT_NE(scene.GetTemplate(*name), nullptr) << *name;
    }
    for (const char* effect : {animation::EffectTemplateNames::MineCollect, animation::EffectTemplateNames::StarCollect,
                               animation::EffectTemplateNames::MineFirework}) {
      EXPECT_NE(scene.GetTemplate(effect), nullptr) << effect;
    }
  }
}

TEST(GameWorldSceneTest, TheBoardScreenLiesWithinTheScreenAndItsControlsDoNotOverlap) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    GameWorldScene s(screen.width, screen.height, "VaticanCity");
    s.FinishReveal();
    ASSERT_TRUE(s.game->isGameMode);
    EXPECT_TRUE(s.game->gameUI->activeSelf());
    EXPECT_FALSE(s.game->worldMapUI->activeSelf());
    EXPECT_EQ(s.board->tileDict.Count(), 42);
    EXPECT_EQ(s.board->nationNameLabel->text(), "Vatican City");

    // Half a pixel of slack on each side absorbs rounding in the camera conversion.
    const auto inside = [&](const engine::Rect& r) {
      return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= static_cast<float>(screen.width) + 0.5f &&
             r.y + r.height <= static_cast<float>(screen.height) + 0.5f;
    };
    // Switched on by hand so that it is among the visible widgets and its place is checked as
    // well.
    s.board->longClickBar->gameObject()->SetActive(true);
    s.h.Step();
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (ui::UIWidget* widget : VisibleWidgets(s.game->gameUI.get())) {
      if (widget->gameObject()->name() == "Minimap Background" || widget->gameObject()->name() == "Minimap Range") continue;
      const engine::Rect r = s.PixelRect(*widget);
      EXPECT_TRUE(inside(r)) << widget->gameObject()->name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      if (widget->GetComponent<ui::UIButton>() != nullptr) buttons.emplace_back(widget->gameObject()->name(), r);
    }
    EXPECT_EQ(buttons.size(), 5u) << "pause, flag mode, hint, zoom in, zoom out";
    // Starting the inner loop at i + 1 compares each pair once and never a button with itself:
    // five buttons give ten pairs.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(buttons[i].second.Overlaps(buttons[j].second)) << buttons[i].first << " / " << buttons[j].first;
      }
    }
    s.board->OnHintUI();  // the hint controls replace the board's
    s.h.Step();
    EXPECT_FALSE(s.game->gameUI->activeSelf());
    for (ui::UIWidget* widget : VisibleWidgets(s.game->hintUI.get())) {
      EXPECT_TRUE(inside(s.PixelRect(*widget))) << widget->gameObject()->name();
    }
    // The board itself sits below the top bar.
    const scenes::BoardScreenPlaces places = scenes::LayOutBoardScreen(
        s.board->ViewWidth(), s.board->ViewHeight());
    // The layout is worked out again from the board's view size, not from the window's pixels. Its
    // bar height must agree with the one the board uses, or the board would be fitted to a
    // different area than the one left free.
    EXPECT_EQ(places.topBarHeight, static_cast<int>(s.board->TopBarHeight()));
  }
}

// The same pause button is followed through the resize: its widget is looked up once and must be
// moved and resized in place, not replaced by a new one.
TEST(GameWorldSceneTest, TurningTheWindowLaysTheScreenOutAgain) {
  GameWorldScene s(1280, 800, "VaticanCity");
  s.FinishReveal();
  auto* layout = s.h.scene().FindObjectOfType<scenes::BoardScreenLayout>();
  ASSERT_NE(layout, nullptr);
  ui::UIWidget* pause = s.board->optionButtonObject->GetComponent<ui::UIWidget>();
  const engine::Vector3 before = pause->transform()->localPosition();

  s.h.Resize(720, 1280);
  s.h.Step(2);
  // The portrait view is 800 units wide whatever the window's width, and its height keeps the
  // window's shape: 1280 * 800 / 720 is about 1422. The expected places are therefore in view
  // units, not pixels.
  const scenes::BoardScreenPlaces portrait = scenes::LayOutBoardScreen(800, 1280.0f * 800 / 720);
  const engine::Vector3 after = pause->transform()->localPosition();
  EXPECT_NE(after, before);
  EXPECT_NEAR(after.x, portrait.pauseButton.centre.x, 1);
  EXPECT_NEAR(after.y, portrait.pauseButton.centre.y, 1);
  EXPECT_EQ(pause->width(), portrait.pauseButton.width);
  // The board fits the new view: no larger than its fit size there.
  EXPECT_LE(s.board->CameraSize(), s.board->GetFitCameraSize() + 1e-4f);
}

// Goes through real input positions instead of calling the board's methods, so a control that is
// misplaced or not wired up fails here. The steps build on each other: the mode has to be back to
// Normal and the zoom back at the start before the next part.
TEST(GameWorldSceneTest, TheMouseAndTheControlsPlayTheBoard) {
  GameWorldScene s(1280, 800, "VaticanCity");
  s.FinishReveal();
  TileManager& board = *s.board;
  // Picks the first cell with or without a mine from the board itself, because the tests do not
  // fix where the mines lie.
  const auto findCell = [&](bool mine) -> const quillmap::Tile* {
    for (const quillmap::Tile& tile : board.tileDict) {
      if (tile.IsMine() == mine) return &tile;
    }
    return nullptr;
  };
  const quillmap::Tile* safe = findCell(false);
  const quillmap::Tile* mine = findCell(true);
  ASSERT_TRUE(safe != nullptr && mine != nullptr);
  const int mx = static_cast<int>(mine->Coords().x);
  const int my = static_cast<int>(mine->Coords().y);

  // Right click flags.
  engine::Vector2 at = s.PixelOf(mx, my);
  s.h.RightClick(at.x, at.y);
  s.h.Step();
  // The state is read through a fresh lookup by coordinates, so the check does not depend on the
  // pointer found earlier.
  EXPECT_EQ(board.FindTile(mine->Coords())->State(), quillmap::ETileState::Flag);

  // Left click opens.
  at = s.PixelOf(static_cast<int>(safe->Coords().x), static_cast<int>(safe->Coords().y));
  s.h.Tap(at.x, at.y);
  s.h.Step();
  EXPECT_EQ(board.FindTile(safe->Coords())->State(), quillmap::ETileState::Open);

  // The flag-mode button: a click on it switches the mode and never reaches the board.
  auto* flag = board.flagButtonObject.get();
  // Buttons are drawn by the UI camera, so their pixel comes from it; the main camera would give a
  // wrong place.
  const engine::Vector3 flagPixel = board.uiCamera->WorldToScreenPoint(flag->transform()->position());
  s.h.Tap(flagPixel.x, flagPixel.y);
  s.h.Step();
  EXPECT_EQ(board.tileMode, quillmap::ETileMode::Flag);
  EXPECT_EQ(board.flagModeButtonSprite->spriteName(), TileManager::SPRITE_FLAG_ON);
  // The second click must switch the mode back, which also shows that the button toggles.
  s.h.Tap(flagPixel.x, flagPixel.y);
  s.h.Step();
  EXPECT_EQ(board.tileMode, quillmap::ETileMode::Normal);

  // One notch of the wheel zooms like one press of the zoom-in button.
  const float start = board.CameraSize();
  // The pointer is at the centre of the 1280 x 800 window, over the board.
  s.h.Wheel(640, 400, 1);
  s.h.Step();
  const float wheeled = board.CameraSize();
  EXPECT_LT(wheeled, start);
  ui::UIButton* zoomOut = nullptr;
  for (ui::UIButton* button : s.h.scene().FindObjectsOfType<ui::UIButton>()) {
    if (button->gameObject()->name() == "Zoom Out Button") zoomOut = button;
  }
  // The button is found by its object name, so renaming it in the scene stops the test here,
  // before the null pointer would be used.
  ASSERT_NE(zoomOut, nullptr);
  const engine::Vector3 zoomPixel = board.uiCamera->WorldToScreenPoint(zoomOut->transform()->position());
  s.h.Tap(zoomPixel.x, zoomPixel.y);
  s.h.Step();
  // One notch takes 0.375 off the camera size. The zoom-out press must add the same amount, or the
  // size would not return to its start value.
  EXPECT_NEAR(start - wheeled, 0.375f, 1e-4f);
  EXPECT_NEAR(board.CameraSize(), start, 1e-4f) << "back out to the fit size";

  // Esc is the back key: it pauses, and pressed again closes the pause menu.
  s.h.Key(engine::Key::Escape);
  s.h.Step();
  EXPECT_EQ(s.OpenPopups("PauseMenuPopup"), 1);
  EXPECT_TRUE(board.game_paused);
  // The same key must close the menu that is open instead of adding another: the count goes from 1
  // to 0, not to 2.
  s.h.Key(engine::Key::Escape);
  s.h.Step(2);
  EXPECT_EQ(s.OpenPopups("PauseMenuPopup"), 0);
}

TEST(GameWorldSceneTest, FingersPlayTheBoardToo) {
  GameWorldScene s(720, 1280, "VaticanCity");
  s.FinishReveal();
  // From here on the harness sends its gestures as touches instead of mouse input.
  s.h.useTouch = true;
  TileManager& board = *s.board;
  const quillmap::Tile* first = nullptr;
  const quillmap::Tile* second = nullptr;
  // Takes the first two cells without a mine, one to open and one to flag. The assignment below
  // fills first while it is still null and second after that, then the loop ends.
  for (const quillmap::Tile& tile : board.tileDict) {
    if (tile.IsMine()) continue;
    (first == nullptr ? first : second) = &tile;
    if (second != nullptr) break;
  }
  ASSERT_TRUE(first != nullptr && second != nullptr);

  // A long press flags a closed cell.
  engine::Vector2 at = s.PixelOf(static_cast<int>(second->Coords().x), static_cast<int>(second->Coords().y));
  s.h.LongPress(at.x, at.y, 0.5);
  s.h.Step();
  EXPECT_EQ(board.FindTile(second->Coords())->State(), quillmap::ETileState::Flag);

  // A pinch zooms in, a drag then scrolls the board.
  const float fit = board.CameraSize();
  // The fingers move apart, from 100 to 300, which zooms in and so lowers the camera size.
  s.h.Pinch({360, 640}, 100, 300, 10);
  s.h.Step();
  EXPECT_LT(board.CameraSize(), fit);
  const engine::Vector3 before = board.scrollviewPanel->transform()->localPosition();
  s.h.Drag({360, 640}, {460, 540}, 10);
  s.h.Step();
  EXPECT_NE(board.scrollviewPanel->transform()->localPosition(), before);
  // Both gestures begin with a finger going down on the board, so they could be mistaken for taps;
  // the count of open cells shows they were not.
  EXPECT_EQ(board.OpenCount(), 0) << "neither gesture opened a cell";

  // A tap opens.
  at = s.PixelOf(static_cast<int>(first->Coords().x), static_cast<int>(first->Coords().y));
  // The pixel was worked out again just above, because the pinch and the drag moved the view and a
  // position taken earlier could point at another cell.
  s.h.Tap(at.x, at.y);
  s.h.Step();
  EXPECT_EQ(board.FindTile(first->Coords())->State(), quillmap::ETileState::Open);
}

// The level given at the start has to reach both the world map and the user data; if the two
// disagreed, the board and the stored choice would be for different levels.
TEST(GameWorldSceneTest, StartingStraightOnABoardSetsTheChosenLevel) {
  GameWorldScene s(1280, 800, "Chile", 2);
  s.FinishReveal();
  auto* worldMap = quillmap::WorldMapManager::Instance();
  ASSERT_NE(worldMap, nullptr);
  EXPECT_EQ(worldMap->currentLevel, 2);
  EXPECT_EQ(s.h.scene().FindObjectOfType<quillmap::UserDataManager>()->CurrentLevel(), 2);
  EXPECT_EQ(s.board->nationInfoData.name, "Chile");
  // With the whole board in view the camera size is above the limit for clicking cells, so this
  // board, unlike a small one, takes the path where a tap zooms before it opens.
  EXPECT_GT(s.board->GetFitCameraSize(), s.board->minClickableCameraSize) << "a big board: taps zoom in first";
}

TEST(GameWorldSceneTest, ANationOutsideTheTableStartsNoBoardAndSaysSo) {
  // Set up before the scene, because the constructor loads it and the error can be logged during
  // that load.
  engine::Log::Capture log;
  GameWorldScene s(1280, 800, "Atlantis");
  s.h.Step(2);
  EXPECT_FALSE(s.game->isGameMode);
  EXPECT_EQ(s.board->tileDict.Count(), 0);
  EXPECT_TRUE(s.game->worldMapUI->activeSelf());
  EXPECT_EQ(s.OpenPopups(s.board->boardNoticePopupTemplate), 1);
  bool logged = false;
  // One error that names the nation is enough; the other entries in the log are ignored, so
  // unrelated messages do not fail the test.
  for (const auto& entry : log.entries()) logged |= entry.level == engine::LogLevel::Error && entry.message.find("Atlantis") != std::string::npos;
  EXPECT_TRUE(logged);
  // The notice goes by itself.
  s.h.StepSeconds(4);
  EXPECT_EQ(s.OpenPopups(s.board->boardNoticePopupTemplate), 0);
}

}  // namespace
