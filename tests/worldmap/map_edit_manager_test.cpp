// The map editor's scene built for real on the null platform, over a small copy of the game's
// assets in a temporary folder (Save writes into it): new grids, taps and the painting keys,
// load and save through the game's own map format, names that may not become file names,
// damaged map files, the picture, zoom and the layout in landscape and portrait.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/custom_mesh_tile.h"
#include "board/map_loader.h"
#include "worldmap/editor/editor_grid_lines.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/settings.h"
#include "engine/transform.h"
#include "scenes/map_editor_scene.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/editor/editor_input_field.h"
#include "worldmap/editor/map_edit_manager.h"
#include "worldmap/editor/map_editor_layout.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using quillmap::EGuideTileState;
using quillmap::MapEditManager;

// A fresh small asset tree per test: what the editor draws with, two real nations and room
// for the test's own map files.
class AssetTree {
 public:
  AssetTree() {
    // The process id keeps test processes that run side by side apart, and the counter keeps the
    // trees within one process apart.
    root_ = fs::temp_directory_path() /
            ("quillmap-editor-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    // An earlier process with the same id may have left its folder behind, and copy_file fails on
    // a target that already exists.
    fs::remove_all(root_);
    const fs::path source = QUILLMAP_ASSETS_DIR;
    // The folders must exist before the copies below, because copy_file does not create the
    // parents of its target.
    fs::create_directories(assets() / "Json" / "World");
    fs::create_directories(assets() / "Texture" / "World" / "Cover");
    fs::copy(source / "Atlas", assets() / "Atlas", fs::copy_options::recursive);
    fs::copy_file(source / "Localization.csv", assets() / "Localization.csv");
    for (const char* nation : {"Albania", "VaticanCity"}) {
      const std::string key = nation;
      fs::copy_file(source / "Json" / "World" / (key + ".txt"), boards() / (key + ".txt"));
      fs::copy_file(source / "Texture" / "World" / "Cover" / (key + ".png"),
                    assets() / "Texture" / "World" / "Cover" / (key + ".png"));
    }
  }
  ~AssetTree() {
    // The overload with an error code doesn't throw for a file system error, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root() const { return root_; }
  fs::path assets() const { return root_ / "assets"; }
  fs::path boards() const { return assets() / "Json" / "World"; }

  // The stream is a temporary, so the file is closed and its text flushed by the end of the
  // statement; the editor can load it straight away.
  void Write(const std::string& key, const std::string& text) const { std::ofstream(boards() / (key + ".txt")) << text; }
  // A file that can't be opened reads as an empty string, which ReadJson then turns into a parse
  // exception that fails the test.
  std::string Read(const std::string& key) const {
    std::ifstream file(boards() / (key + ".txt"));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  json ReadJson(const std::string& key) const { return json::parse(Read(key)); }

  // Every file under the temporary folder, for checks that nothing was written.
  std::set<std::string> Files() const {
    // Holds names and not contents: comparing two of these sets finds files added or removed, but
    // not one that was overwritten.
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.is_regular_file()) found.insert(fs::relative(entry.path(), root_).string());
    }
    return found;
  }

 private:
  fs::path root_;
  inline static int counter_ = 0;
};

struct ScreenCase {
  const char* name;
  int width;
  int height;
};
constexpr ScreenCase kScreens[] = {{"landscape", 1280, 800}, {"portrait", 720, 1280}};

// Runs the map editor in a test harness over an AssetTree and drives it as a user would: buttons
// and cells are turned into window pixels and tapped there, so a control that is covered or
// misplaced fails its test. Only the text fields are filled directly. The tree must outlive this
// object, because the engine reads and writes its files.
class EditorScene {
 public:
  explicit EditorScene(const AssetTree& tree, int width = 1280, int height = 800)
      : h(Options(tree, width, height)) {
    // The pool and the option manager are reached through static calls and not through the
    // harness, so what an earlier test left in them has to go before this scene is built.
    quillmap::ObjectPool::Clear();
    quillmap::OptionManager::DropInstance();
    h.platform().UseImageCodec(&codec);
    // The asset path stays as the harness options set it; only the codec is added. This comes
    // before Open so that pictures can be decoded when the scene loads them.
    h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
    scenes::RegisterMapEditorScene(h.engine());
    Open();
  }
  // Runs before the members are destroyed, so the pool is emptied while the engine still exists.
  ~EditorScene() { quillmap::ObjectPool::Clear(); }

  // Called by the constructor, and again by a test that wants the editor reopened on the same
  // engine. Each call replaces the editor pointer, so widgets fetched from the earlier editor must
  // not be used afterwards. The ASSERT needs a function that returns void, which a constructor is
  // not.
  void Open() {
    EXPECT_TRUE(h.engine().LoadSceneNow(scenes::kMapEditorSceneName));
    h.Step();
    editor = h.scene().FindObjectOfType<MapEditManager>();
    ASSERT_NE(editor, nullptr);
  }

  // Static because it is called in the initializer list, while h itself is still to be built.
  static engine::testing::HarnessOptions Options(const AssetTree& tree, int width, int height) {
    engine::testing::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.assetsPath = tree.assets().string();
    return options;
  }

  // Sets the texts without giving any field the keyboard. Columns come before rows, as in NewGrid
  // and MapJson.
  void SetFields(const std::string& name, const std::string& cols, const std::string& rows,
                 const std::string& difficulty = "1", const std::string& picture = "") {
    editor->labelMapFile->SetText(name);
    editor->labelCols->SetText(cols);
    editor->labelRows->SetText(rows);
    editor->labelDifficulty->SetText(difficulty);
    editor->labelBgImageFile->SetText(picture);
  }

  // A small grid in the middle of the view, every cell off.
  void NewGrid(int cols, int rows) {
    // The name, the difficulty of 1 and the empty picture field are the same for each grid made
    // this way.
    SetFields("Testland", std::to_string(cols), std::to_string(rows));
    Click("New Button");
    // A grid that already holds cells brings up the question first; confirming it lets a test call
    // NewGrid again over an edited grid.
    if (editor->IsAskingToWipe()) Click("New Wipe Button");
  }

  // Window pixels (bottom-left origin) of a UI widget's centre.
  engine::Vector2 PixelOf(const std::string& objectName) {
    engine::GameObject* object = h.scene().Find(objectName);
    EXPECT_NE(object, nullptr) << objectName;
    // The expectation above has already failed the test; the zero pixel only lets it run on
    // without using a null pointer.
    if (object == nullptr) return {};
    // Controls are seen by the UI camera, while CellPixel goes through the main camera, which
    // zooms.
    const engine::Vector3 at = editor->uiCamera->WorldToScreenPoint(object->transform()->position());
    return {at.x, at.y};
  }

  void Click(const std::string& objectName) {
    const engine::Vector2 at = PixelOf(objectName);
    h.Tap(at.x, at.y);
  }

  // Window pixels of the centre of grid cell (x, y).
  engine::Vector2 CellPixel(int x, int y) const {
    // The grid is centred on the mesh's origin and row 0 is at the bottom. With 10 columns of 16
    // units, column 0 has its centre at 0.5 * 16 - 80 = -72 and column 9 at 72. Transform and
    // camera are read on each call, so the pixel follows scrolling and zoom; ask again after
    // either.
    const float w = static_cast<float>(editor->tileWidth);
    const float hh = static_cast<float>(editor->tileHeight);
    const engine::Vector3 local{(static_cast<float>(x) + 0.5f) * w - static_cast<float>(editor->max_col) * w / 2,
                                (static_cast<float>(y) + 0.5f) * hh - static_cast<float>(editor->max_row) * hh / 2, 0};
    const engine::Vector3 world = editor->cMesh->transform()->TransformPoint(local);
    const engine::Vector3 screen = editor->mainCamera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  void TapCell(int x, int y) {
    const engine::Vector2 at = CellPixel(x, y);
    h.Tap(at.x, at.y);
  }

  EGuideTileState State(int x, int y) const {
    const quillmap::GuideTile* tile = editor->tileDict.Find(x, y);
    EXPECT_NE(tile, nullptr) << x << "," << y;
    // A position without a tile has failed the expectation above; NotExist is returned so that the
    // caller's remaining checks still run.
    return tile != nullptr ? tile->State() : EGuideTileState::NotExist;
  }

  // The grid as rows of 'o' and 'x', top row first.
  std::string Grid() const { return editor->BuildRawTileData(editor->max_col, editor->max_row); }

  // Declared before the harness so that it is destroyed after it: the platform and the resources
  // are handed its address.
  engine::sdl::SdlImageCodec codec;
  engine::testing::SceneHarness h;
  // Belongs to the scene and is looked up anew by Open.
  MapEditManager* editor = nullptr;
};

// Builds a map file's text with the keys the game reads, including their spelling "bgPostionX" and
// "bgPostionY". The grid is not checked against cols and rows, which lets tests write files whose
// size and cells disagree.
std::string MapJson(int cols, int rows, const std::string& grid, const std::string& picture = "",
                    float x = 0, float y = 0) {
  json map = {{"rows", rows},           {"cols", cols},          {"difficulty", 2},
              {"rawTileData", grid},    {"nation", "Testland"},  {"bgImageName", picture},
              {"bgPostionX", x},        {"bgPostionY", y},       {"tileCount", -1}};
  return map.dump();
}

// ---- New ----

TEST(MapEditManagerTest, NewLaysOutAGridOfNoCellsAsTheFieldsSay) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(3, 2);

  EXPECT_EQ(s.editor->rawMapData.rawTileData, "xxxxxx");
  EXPECT_EQ(s.editor->max_col, 3);
  EXPECT_EQ(s.editor->max_row, 2);
  ASSERT_EQ(s.editor->tileDict.Count(), 6);
  for (const quillmap::GuideTile& tile : s.editor->tileDict.Values()) EXPECT_EQ(tile.State(), EGuideTileState::NotExist);
  EXPECT_EQ(s.editor->labelTiles->text(), "0");
  EXPECT_EQ(s.editor->cMesh->quadCount(), 6) << "one quad a grid position, in one mesh";
  const auto* collider = s.editor->cMesh->GetComponent<engine::BoxCollider>();
  // Three columns and two rows of 16 units each, so the collider covers exactly the grid.
  EXPECT_EQ(collider->size, (engine::Vector3{48, 32, 0}));
  EXPECT_EQ(s.editor->labelMapFile->text(), "") << "no picture: the name is the picture field's text";

  // New has just emptied the name field, and saving needs a name.
  s.editor->labelMapFile->SetText("Testland");
  s.Click("Save Button");
  const json saved = tree.ReadJson("Testland");
  EXPECT_EQ(saved["rawTileData"], "xxxxxx");
  EXPECT_EQ(saved["cols"], 3);
  EXPECT_EQ(saved["rows"], 2);
  EXPECT_EQ(saved["tileCount"], -1) << "a saved map is counted again by the board";
}

TEST(MapEditManagerTest, NewAndSaveNeedAGridSizeInWholeNumbers) {
  struct Case {
    const char* cols;
    const char* rows;
    const char* difficulty;
  };
  // Each row spoils one thing: an empty, worded, fractional or exponent number, a difficulty that
  // is no number, a size of zero or less, one past the limit of 256, and sizes too big for an int
  // or whose product would be. The other fields stay valid, so the refusal can only come from the
  // spoilt one.
  const Case cases[] = {{"", "4", "1"},  {"abc", "4", "1"}, {"3.5", "4", "1"},   {"4", "1e3", "1"},
                        {"4", "4", "x"}, {"0", "4", "1"},   {"-3", "4", "1"},    {"4", "257", "1"},
                        {"99999999999", "4", "1"},          {"100000", "100000", "1"}};
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(4, 4);
  // Taken after the first grid is made, so only what the refused clicks write could make a
  // difference.
  const std::set<std::string> before = tree.Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cols) + " x " + c.rows + " / " + c.difficulty);
    s.SetFields("Testland", c.cols, c.rows, c.difficulty);
    s.Click("New Button");
    EXPECT_EQ(s.editor->tileDict.Count(), 16) << "the grid before stays";
    EXPECT_FALSE(s.editor->lastMessage().empty());
    s.Click("Save Button");
    EXPECT_EQ(tree.Files(), before) << "nothing saved";
  }
}

// ---- Taps and keys ----

TEST(MapEditManagerTest, ATapTogglesACellAndHeldKeysPaintWithoutScrolling) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(10, 10);

  s.TapCell(2, 2);
  EXPECT_EQ(s.State(2, 2), EGuideTileState::Tile);
  EXPECT_EQ(s.editor->labelTiles->text(), "1");
  s.TapCell(2, 2);
  EXPECT_EQ(s.State(2, 2), EGuideTileState::NotExist);
  EXPECT_EQ(s.editor->labelTiles->text(), "0");

  // Z held: every cell the pointer passes becomes a cell, button or no button.
  const engine::Vector2 rowStart = s.CellPixel(0, 5);
  // The pointer is put on the first cell before the key goes down, so painting starts in this row
  // and not wherever the last tap was.
  s.h.Move(rowStart.x, rowStart.y);
  s.h.KeyDown(engine::Key::Z);
  for (int x = 0; x < 10; ++x) {
    const engine::Vector2 at = s.CellPixel(x, 5);
    s.h.Move(at.x, at.y);
  }
  s.h.KeyUp(engine::Key::Z);
  // Exactly ten also shows that no cell outside the row was painted, since the cell tapped before
  // is off again.
  EXPECT_EQ(s.editor->labelTiles->text(), "10");
  for (int x = 0; x < 10; ++x) EXPECT_EQ(s.State(x, 5), EGuideTileState::Tile) << x;

  // X held with the button down: erases, and the grid does not slide along under the pointer.
  const engine::Vector3 panelBefore = s.editor->scrollView->transform()->localPosition();
  s.h.Move(rowStart.x, rowStart.y);
  // The key goes down before the button, so the press begins as painting and not as a drag of the
  // grid.
  s.h.KeyDown(engine::Key::X);
  s.h.Press(rowStart.x, rowStart.y);
  for (int x = 1; x < 5; ++x) {
    const engine::Vector2 at = s.CellPixel(x, 5);
    s.h.Move(at.x, at.y);
  }
  const engine::Vector2 end = s.CellPixel(4, 5);
  s.h.Release(end.x, end.y);
  s.h.KeyUp(engine::Key::X);
  EXPECT_EQ(s.editor->scrollView->transform()->localPosition(), panelBefore);
  // The text starts with the top row while y counts from the bottom, so row 5 of 10 begins at (10
  // - 1 - 5) * 10 = 40. Columns 0 to 4 were erased and the other five kept.
  EXPECT_EQ(s.Grid().substr(40, 10), "xxxxxooooo") << "row 5 is the fifth row from the top";
  EXPECT_EQ(s.editor->labelTiles->text(), "5");
}

TEST(MapEditManagerTest, BlockKeysFillTheirBlockClippedAtTheGridsEdges) {
  struct Case {
    engine::Key key;
    int x, y;
    int minX, maxX, minY, maxY;
  };
  // A reaches five cells to each side of the pointer and S one. At (9, 0), A would cover x 4 to 14
  // and y -5 to 5, which the grid cuts to 4 to 9 and 0 to 5, that is 36 cells; S at (0, 9) keeps 4
  // of its 9.
  const Case cases[] = {
      {engine::Key::A, 2, 2, 0, 7, 0, 7},  // an 8 x 8 corner of the 11 x 11 block
      {engine::Key::A, 9, 0, 4, 9, 0, 5},  {engine::Key::A, 5, 5, 0, 9, 0, 9},
      {engine::Key::S, 5, 5, 4, 6, 4, 6},  {engine::Key::S, 0, 9, 0, 1, 8, 9},
  };
  AssetTree tree;
  EditorScene s(tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A new grid for each case, since the block painted by the one before would be counted too.
    s.NewGrid(10, 10);
    const engine::Vector2 at = s.CellPixel(c.x, c.y);
    s.h.Move(at.x, at.y);
    s.h.KeyDown(c.key);
    s.h.KeyUp(c.key);
    int expected = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        // All hundred positions are checked, so a block that runs over an edge into a neighbouring
        // row is caught as well.
        const bool inBlock = x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY;
        expected += inBlock ? 1 : 0;
        EXPECT_EQ(s.State(x, y), inBlock ? EGuideTileState::Tile : EGuideTileState::NotExist) << x << "," << y;
      }
    }
    EXPECT_EQ(s.editor->labelTiles->text(), std::to_string(expected));
  }
}

TEST(MapEditManagerTest, KeysTypedIntoAFieldArePaintingNothing) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(10, 10);
  const engine::Vector2 cell = s.CellPixel(3, 3);
  s.h.Move(cell.x, cell.y);
  // The cell under the pointer is switched on first, so that a leaked X would erase it and a
  // leaked A or S would raise the count of 1.
  s.TapCell(3, 3);
  ASSERT_EQ(s.State(3, 3), EGuideTileState::Tile);

  s.editor->labelMapFile->SetText("");
  s.Click("labelMapFile Field");
  s.h.Move(cell.x, cell.y);  // moving the pointer keeps the keyboard in the field
  // Typing sends a key and its text as separate events, so both are delivered here; the field
  // should take the text while the grid ignores the key.
  for (const auto& [key, letter] : {std::pair{engine::Key::X, "x"}, std::pair{engine::Key::A, "a"},
                                    std::pair{engine::Key::S, "s"}}) {
    engine::PlatformEvent down;
    down.type = engine::PlatformEventType::KeyDown;
    down.key = key;
    s.h.Inject(down);
    s.h.Text(letter);
    s.h.KeyUp(key);
  }
  s.h.Key(engine::Key::Backspace);
  // Three letters were typed and Backspace took the last, so that key reached the field too.
  EXPECT_EQ(s.editor->labelMapFile->text(), "xa");
  EXPECT_EQ(s.State(3, 3), EGuideTileState::Tile);
  EXPECT_EQ(s.editor->labelTiles->text(), "1");

  // Enter gives up the keyboard. The X that follows proves that the keys were held back by the
  // open field and not dead for another reason.
  s.h.Key(engine::Key::Enter);
  s.h.KeyDown(engine::Key::X);
  s.h.KeyUp(engine::Key::X);
  EXPECT_EQ(s.State(3, 3), EGuideTileState::NotExist) << "with the field closed, X erases again";
}

TEST(MapEditManagerTest, TextFieldsTakePrintableTextUpToTheirLength) {
  using Field = quillmap::EditorInputField;
  // The tab and the delete character are dropped. The literal is split before "e" because a hex
  // escape takes in all hex digits that follow it.
  EXPECT_EQ(Field::Accept("ab", "c\td\x7f" "e", 10), "abcde");
  EXPECT_EQ(Field::Accept("abc", "defg", 5), "abcde");
  // The letter takes two bytes but counts as one character, so it fills a limit of 1 and the "a"
  // no longer fits.
  EXPECT_EQ(Field::Accept("", "\xC3\xB1" "a", 1), "\xC3\xB1") << "a character is not a byte";
  // Both bytes of the last letter go together; cutting only one would leave broken UTF-8.
  EXPECT_EQ(Field::DropLastCharacter("a\xC3\xB1"), "a");
  EXPECT_EQ(Field::DropLastCharacter(""), "");
}

// ---- Load and save ----

TEST(MapEditManagerTest, SavingTurnsFixedMinesIntoCellsNoMoreAndFillsAShortGrid) {
  struct Case {
    const char* name;
    int cols, rows;
    const char* grid;
    const char* saved;
  };
  // Only 'o' is saved as a cell; 'm' and unknown characters become 'x'. The saved text has exactly
  // cols * rows characters: two given for a 3 x 2 grid are filled up to six, and eight given for 2
  // x 2 are cut to four.
  const Case cases[] = {
      {"mines", 3, 2, "omxmoo", "oxxxoo"},
      {"short", 3, 2, "oo", "ooxxxx"},  // positions past the string hold no cell
      {"long", 2, 2, "ooooxxxx", "oooo"},
      {"others", 4, 1, "o.#m", "oxxx"},
  };
  AssetTree tree;
  EditorScene s(tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Write("Testland", MapJson(c.cols, c.rows, c.grid));
    s.editor->labelMapFile->SetText("Testland");
    s.Click("Load Button");
    // Makes sure the load took place, as otherwise Save would write the grid of the case before.
    ASSERT_EQ(s.editor->max_col, c.cols);
    s.Click("Save Button");
    EXPECT_EQ(tree.ReadJson("Testland")["rawTileData"], c.saved);
  }
}

TEST(MapEditManagerTest, ASavedMapLoadsInTheGameAndIsPlayable) {
  AssetTree tree;
  EditorScene s(tree);
  s.editor->labelMapFile->SetText("Albania");
  s.Click("Load Button");
  ASSERT_EQ(s.editor->max_col, 10);
  ASSERT_EQ(s.editor->labelTiles->text(), "140");
  const std::string loaded = s.Grid();
  // The editor must show the same cells as the game's own loader finds in the file, before
  // anything is edited.
  EXPECT_EQ(loaded, quillmap::LoadRawMapData("World", "Albania")->rawTileData);

  // Opposite corners of the 10 x 23 grid, the bottom left and the top right, so a mix-up of rows,
  // columns or direction would show in the saved text.
  s.TapCell(0, 0);
  s.TapCell(9, 22);
  const std::string edited = s.Grid();
  ASSERT_NE(edited, loaded);
  // A new name, so the result has to come from the saved file and not from the Albania map that is
  // already there.
  s.editor->labelMapFile->SetText("Albania2");
  s.Click("Save Button");
  EXPECT_NE(s.editor->lastMessage().find("Albania2"), std::string::npos);

  std::optional<quillmap::RawMapData> map = quillmap::LoadRawMapData("World", "Albania2");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->cols, 10);
  EXPECT_EQ(map->rows, 23);
  // The difficulty was not typed in this test: it came with Albania, as did the picture name
  // below, and Save must carry both over.
  EXPECT_EQ(map->difficulty, 2);
  EXPECT_EQ(map->rawTileData, edited);
  EXPECT_EQ(map->nation, std::optional<std::string>("Albania2"));
  EXPECT_EQ(map->bgImageName, "Albania");
  EXPECT_EQ(std::to_string(map->TileCount()), s.editor->labelTiles->text());
  EXPECT_GT(map->TileCount(), 0) << "a board with cells to play";
  // Saving must leave no temporary file behind in the asset tree.
  for (const std::string& file : tree.Files()) EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;

  // Saved over, the file is replaced whole, and a later load sees the new one.
  s.TapCell(0, 0);
  s.Click("Save Button");
  // This edit is not saved, so the load after it has to drop it. The file then holds the grid with
  // (0, 0) switched back, which equals neither the edited grid nor the one on screen before the
  // load.
  s.TapCell(5, 5);
  s.Click("Load Button");
  EXPECT_EQ(s.Grid(), quillmap::LoadRawMapData("World", "Albania2")->rawTileData);
  EXPECT_NE(s.Grid(), edited);
}

TEST(MapEditManagerTest, OnlyANationKeyIsEverAMapName) {
  // Covers both kinds of slash, dots, a space, an absolute path, letters outside ASCII, a name of
  // 65 letters and a trailing line break, which a careless pattern match would let through.
  const std::string refused[] = {"../Evil",  "a/b",         "Chile.txt", "Ch ile",   "..",
                                 "/tmp/x",   "\xC3\x91" "and\xC3\xBA", "a\\b",     std::string(65, 'a'),
                                 "Chile\n"};
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(3, 3);
  const std::set<std::string> before = tree.Files();
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    // A capture for each name, so a refusal logged for an earlier one can't satisfy the check.
    engine::Log::Capture log;
    s.editor->labelMapFile->SetText(name);
    s.Click("Save Button");
    EXPECT_EQ(tree.Files(), before);
    // Only the first eight bytes are looked for, which leaves the message free to shorten a long
    // name.
    EXPECT_NE(s.editor->labelMessage->text().find(name.substr(0, 8)), std::string::npos)
        << s.editor->labelMessage->text();
    EXPECT_TRUE(log.Contains("not a nation key")) << "refusals are logged";
    s.Click("Load Button");
    // The 3 x 3 grid has to survive the refused load as well as the refused save.
    EXPECT_EQ(s.editor->tileDict.Count(), 9);
  }
  EXPECT_TRUE(MapEditManager::IsPlainNationKey("UnitedStates"));
  EXPECT_TRUE(MapEditManager::IsPlainNationKey("Area51"));
  EXPECT_FALSE(MapEditManager::IsPlainNationKey(""));
  // An empty name loads nothing and says nothing.
  s.editor->labelMapFile->SetText("");
  s.Click("Load Button");
  EXPECT_EQ(s.editor->tileDict.Count(), 9);
}

TEST(MapEditManagerTest, ADamagedOrMissingMapNeverTakesTheGridAway) {
  struct Case {
    const char* name;
    std::string text;     // empty: no file at all
    const char* message;  // what the refusal says; none: the map loads
  };
  // Two hundred open brackets that are never closed: the reader has to turn deep nesting down as
  // it does any other bad text.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "[";
  // Texts that can't be read as a map are refused by naming the file, and sizes out of range by
  // naming the limit of 256. The last two rows sit on both sides of that limit.
  const Case cases[] = {
      {"missing", "", "Broken"},
      {"blank", " ", "Broken"},
      {"not json", "{ this is not a map", "Broken"},
      {"an array", "[1, 2, 3]", "Broken"},
      {"rows as text", R"({"rows": "two", "cols": 3})", "Broken"},
      {"nested deeply", R"({"rows": )" + deep, "Broken"},
      {"huge", MapJson(100000, 100000, "ooo"), "256"},
      {"negative", MapJson(-3, 2, "oooooo"), "256"},
      {"no columns", MapJson(0, 2, "oooooo"), "256"},
      {"one too wide", MapJson(257, 1, "o"), "256"},
      {"largest", MapJson(256, 256, "oxo"), nullptr},
  };
  AssetTree tree;
  EditorScene s(tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from a good map, so its 10 columns and 140 cells show whether the
    // refused file touched the grid.
    s.editor->labelMapFile->SetText("Albania");
    s.Click("Load Button");
    ASSERT_EQ(s.editor->labelTiles->text(), "140");

    std::error_code ignored;
    // Clears the file of the case before, which matters when the case has none of its own. On the
    // first pass there is nothing to remove, hence the ignored error.
    fs::remove(tree.boards() / "Broken.txt", ignored);
    if (!c.text.empty()) tree.Write("Broken", c.text);
    s.editor->labelMapFile->SetText("Broken");
    s.Click("Load Button");
    if (c.message == nullptr) {
      EXPECT_EQ(s.editor->max_col, 256);
      // Loading makes tiles only for positions the text covers, three here and not 65536; the 'x'
      // among them is a tile but not a cell, so the count shown is 2. Filling up to the full size
      // happens on saving.
      EXPECT_EQ(s.editor->tileDict.Count(), 3);
      EXPECT_EQ(s.editor->labelTiles->text(), "2");
      continue;
    }
    EXPECT_EQ(s.editor->max_col, 10) << "the map before stays";
    EXPECT_EQ(s.editor->labelTiles->text(), "140");
    EXPECT_NE(s.editor->lastMessage().find(c.message), std::string::npos) << s.editor->lastMessage();
  }
}

TEST(MapEditManagerTest, TheLastLoadedMapNameIsKeptInTheSettings) {
  AssetTree tree;
  EditorScene s(tree);
  EXPECT_EQ(s.editor->labelMapFile->text(), "");
  s.editor->labelMapFile->SetText("VaticanCity");
  s.Click("Load Button");
  EXPECT_EQ(s.h.engine().settings().GetString("last_map_edit_name"), "VaticanCity");

  // The engine stays the same, so the settings outlive the scene and the new editor can take the
  // name from them. From here on s.editor is another object.
  s.Open();  // the editor opened again
  EXPECT_EQ(s.editor->labelMapFile->text(), "VaticanCity");
}

// ---- The picture ----

TEST(MapEditManagerTest, ThePictureIsTheNationsCoverAtItsSavedPlace) {
  AssetTree tree;
  EditorScene s(tree);
  tree.Write("Testland", MapJson(4, 3, "oooooooooooo", "Albania", 12.5f, -4));
  s.editor->labelMapFile->SetText("Testland");
  s.Click("Load Button");
  ui::UITexture* picture = s.editor->bgTexture.get();
  ASSERT_TRUE(picture->gameObject()->activeInHierarchy());
  ASSERT_NE(picture->mainTexture(), nullptr);
  EXPECT_EQ(picture->width(), picture->mainTexture()->width()) << "sized to its pixels";
  EXPECT_EQ(picture->height(), picture->mainTexture()->height());
  EXPECT_EQ(picture->transform()->localPosition(), (engine::Vector3{12.5f, -4, 0}));
  EXPECT_EQ(s.editor->labelBgImageFile->text(), "Albania");

  // Nothing was changed since the load, so the picture's name and place must come through load and
  // save unaltered.
  s.Click("Save Button");
  json saved = tree.ReadJson("Testland");
  EXPECT_EQ(saved["bgImageName"], "Albania");
  EXPECT_FLOAT_EQ(saved["bgPostionX"].get<float>(), 12.5f);
  EXPECT_FLOAT_EQ(saved["bgPostionY"].get<float>(), -4);

  // A picture the assets lack is hidden; the name in the field is saved, at no position.
  tree.Write("Testland", MapJson(4, 3, "oooooooooooo", "Atlantis", 30, 30));
  // The name field still says Testland, so this reads the file just rewritten.
  s.Click("Load Button");
  EXPECT_FALSE(picture->gameObject()->activeSelf());
  s.Click("Save Button");
  saved = tree.ReadJson("Testland");
  EXPECT_EQ(saved["bgImageName"], "Atlantis");
  // The file had 30 here, but a hidden picture has no place to save.
  EXPECT_EQ(saved["bgPostionX"], 0);

  // New takes the picture named in its field and names the map after it.
  s.SetFields("", "6", "6", "1", "VaticanCity");
  s.Click("New Button");
  // The question has to come up here because all twelve positions of the loaded map are cells.
  ASSERT_TRUE(s.editor->IsAskingToWipe()) << "the loaded map has cells";
  s.Click("New Wipe Button");
  EXPECT_TRUE(picture->gameObject()->activeSelf());
  EXPECT_EQ(s.editor->labelMapFile->text(), "VaticanCity");
}

// New would wipe every cell of the grid: with cells on it, it asks first. Keeping the grid
// changes nothing and takes no edits while the question is up; an empty grid is replaced
// without a question.
TEST(MapEditManagerTest, NewAsksBeforeItWipesAGridWithCells) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(4, 4);
  // The first grid has no cells yet, so this New goes through at once and makes the 5 x 5 grid
  // used below.
  s.SetFields("Testland", "5", "5");
  s.Click("New Button");
  EXPECT_FALSE(s.editor->IsAskingToWipe()) << "nothing to lose";
  EXPECT_EQ(s.editor->max_col, 5);

  s.TapCell(1, 1);
  ASSERT_EQ(s.State(1, 1), EGuideTileState::Tile);
  ASSERT_TRUE(s.editor->HasCells());
  const std::string before = s.Grid();
  s.SetFields("Testland", "3", "3");
  s.Click("New Button");
  ASSERT_TRUE(s.editor->IsAskingToWipe());
  EXPECT_TRUE(s.editor->newConfirmObject->activeInHierarchy());
  EXPECT_EQ(s.Grid(), before) << "nothing wiped yet";
  // (2, 2) is off, so an edit that got through would change the grid's text.
  s.TapCell(2, 2);  // under the question: no edit
  EXPECT_EQ(s.Grid(), before);

  s.Click("New Keep Button");
  EXPECT_FALSE(s.editor->IsAskingToWipe());
  EXPECT_EQ(s.Grid(), before);
  EXPECT_EQ(s.editor->max_col, 5);

  // The size fields are not set again: they must still say 3 x 3 after the question was turned
  // down, as the result below shows.
  s.Click("New Button");
  ASSERT_TRUE(s.editor->IsAskingToWipe());
  s.Click("New Wipe Button");
  EXPECT_FALSE(s.editor->IsAskingToWipe());
  EXPECT_EQ(s.editor->max_col, 3);
  EXPECT_EQ(s.Grid(), std::string(9, 'x'));
}

// The lines between the cells lie exactly a cell apart, around every cell of the grid, and
// stay one screen pixel thick at every zoom.
TEST(MapEditManagerTest, GridLinesAreEvenlySpacedAndOnePixelThick) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(7, 5);
  quillmap::EditorGridLines* lines = s.editor->gridLines.get();
  ASSERT_NE(lines, nullptr);
  const std::vector<float> vertical = lines->VerticalLines();
  const std::vector<float> horizontal = lines->HorizontalLines();
  // A grid has one line more than it has cells in each direction, since both outer edges are
  // drawn: 8 for 7 columns and 6 for 5 rows.
  ASSERT_EQ(vertical.size(), 8u);
  ASSERT_EQ(horizontal.size(), 6u);
  for (std::size_t i = 1; i < vertical.size(); ++i) EXPECT_FLOAT_EQ(vertical[i] - vertical[i - 1], 16.0f);
  for (std::size_t i = 1; i < horizontal.size(); ++i) EXPECT_FLOAT_EQ(horizontal[i] - horizontal[i - 1], 16.0f);
  // The outer lines run along the edges of the cells.
  EXPECT_FLOAT_EQ(vertical.front(), -7 * 16 / 2.0f);
  EXPECT_FLOAT_EQ(vertical.back(), 7 * 16 / 2.0f);
  EXPECT_FLOAT_EQ(horizontal.front(), -5 * 16 / 2.0f);
  // The lines' positions are local ones; they match the cells only while both objects share the
  // same origin.
  EXPECT_EQ(lines->transform()->position(), s.editor->cMesh->transform()->position());

  // Measures the width by projecting two points that lie one line width apart. The camera's size
  // goes from 1 to 0.5 and then stays there, so the width in grid units has to shrink with the
  // zoom to remain one pixel.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    const engine::Vector3 a = s.editor->mainCamera->WorldToScreenPoint(lines->transform()->TransformPoint({0, 0, 0}));
    const engine::Vector3 b =
        s.editor->mainCamera->WorldToScreenPoint(lines->transform()->TransformPoint({lines->lineWidth(), 0, 0}));
    EXPECT_NEAR(b.x - a.x, 1.0f, 0.01f);
    s.Click("Zoom In Button");
    // Zooming takes time, so the next measurement waits until it has settled.
    s.h.StepSeconds(1);
  }
}

// A loaded map's picture lies over its cells: the middle of the shape's opaque pixels on the
// middle of the cells, and as much shape as the cells cover, wherever the cells sit in the
// grid; the map file's position is kept as the picture's own.
TEST(MapEditManagerTest, TheLoadedPictureLiesOverTheCells) {
  AssetTree tree;
  // 40 x 40 pixels, opaque in a 20 x 10 block at the top right.
  engine::PixelImage image;
  image.width = 40;
  image.height = 40;
  // Zero bytes make the whole picture transparent; only the block filled below counts as shape.
  image.rgba.assign(40 * 40 * 4, 0);
  for (int row = 0; row < 10; ++row) {
    for (int column = 20; column < 40; ++column) {
      std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((row * 40 + column) * 4)];
      pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
    }
  }
  engine::sdl::SdlImageCodec codec;
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(codec.EncodePng(image, png, error)) << error;
  // The picture must be in the asset tree before a map that names it is loaded. The temporary
  // stream has closed the file by the end of the statement.
  std::ofstream(tree.assets() / "Texture" / "World" / "Cover" / "Blockland.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The block's middle is at column 30 and row 5 from the top. Measured from the centre (20, 20)
  // with y up, that is 10 to the right and 15 up.
  const engine::Vector3 shapeMiddle{10, 15, 0};  // from the picture's centre, y up
  const float shapeArea = 200;

  struct Case {
    const char* name;
    std::string grid;  // 6 x 4, top row first
    engine::Vector3 cellsMiddle;
    int cells;
  };
  // The middles are in units of the mesh, whose 6 x 4 cells of 16 span -48 to 48 and -32 to 32.
  // "bottom left" fills x -48 to 0 and y -32 to 0, which gives (-24, -16); "top right" fills x 16
  // to 48 and y -16 to 32, which gives (32, 8).
  const Case cases[] = {
      {"bottom left", "xxxxxx" "xxxxxx" "oooxxx" "oooxxx", {-24, -16, 0}, 6},
      {"top right", "xxxxoo" "xxxxoo" "xxxxoo" "xxxxxx", {32, 8, 0}, 6},
      {"one cell", "xxxxxx" "xxoxxx" "xxxxxx" "xxxxxx", {-8, 8, 0}, 1},
  };
  EditorScene s(tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Write("Testland", MapJson(6, 4, c.grid, "Blockland", 5, -3));
    s.editor->labelMapFile->SetText("Testland");
    s.Click("Load Button");
    ui::UITexture* picture = s.editor->bgTexture.get();
    ASSERT_TRUE(picture->gameObject()->activeInHierarchy());
    // The picture's own position has to stay the file's, because Save writes it back. The shift
    // and scale that fit it to the cells therefore sit on its parent.
    EXPECT_EQ(picture->transform()->localPosition(), (engine::Vector3{5, -3, 0}));
    const engine::Vector3 shapeAt = picture->transform()->TransformPoint(shapeMiddle);
    const engine::Vector3 cellsAt = s.editor->cMesh->transform()->TransformPoint(c.cellsMiddle);
    EXPECT_NEAR(shapeAt.x, cellsAt.x, 0.01f);
    EXPECT_NEAR(shapeAt.y, cellsAt.y, 0.01f);
    const float scale = picture->transform()->parent()->localScale().x;
    // Area grows with the square of the scale. Six cells cover 6 * 256 = 1536 units, so a shape of
    // 200 needs a scale of about 2.77; a single cell needs about 1.13.
    EXPECT_NEAR(scale * scale * shapeArea, static_cast<float>(c.cells) * 16 * 16, 0.5f);
  }
  // The fit must not leak into the file: after three different ones the saved x is still 5.
  s.Click("Save Button");
  EXPECT_FLOAT_EQ(tree.ReadJson("Testland")["bgPostionX"].get<float>(), 5);
}

// ---- Zoom and scrolling ----

TEST(MapEditManagerTest, ZoomStepsTheCameraAndTheScrollRectangleFollows) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(20, 20);
  engine::Camera* camera = s.editor->mainCamera.get();
  // The expected clip centre and size for a camera size in the 1280 x 800 window. The controls
  // take 160 pixels at the left and bottom, so the centre moves by half of that: size 1 gives
  // centre (80, 80) and 1120 x 640, and size 0.5 gives (40, 40) and 560 x 320.
  const auto clipFor = [&](float size) {
    const float h = 800;
    return ui::UIClipRegion{std::trunc(80 * size), std::trunc(80 * size), std::trunc(size * (h * 1280 / 800 - 160)),
                            std::trunc(size * (h - 160))};
  };
  EXPECT_EQ(s.editor->scrollviewPanel->baseClipRegion(), clipFor(1));

  s.Click("Zoom In Button");
  s.h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f);
  EXPECT_EQ(s.editor->scrollviewPanel->baseClipRegion(), clipFor(0.5f));
  // One more step of 0.5 would bring the size to 0, where the view has no extent, so it must stay
  // at 0.5.
  s.Click("Zoom In Button");
  s.h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f) << "no zoom through a size of zero";

  const engine::Vector2 middle = s.CellPixel(10, 10);
  // A negative wheel step zooms out and a positive one zooms in, by the same 0.5 as the buttons.
  s.h.Wheel(middle.x, middle.y, -1);
  s.h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
  s.Click("Zoom Out Button");
  s.h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.5f);
  EXPECT_EQ(s.editor->scrollviewPanel->baseClipRegion(), clipFor(1.5f));
  s.h.Wheel(middle.x, middle.y, 1);
  s.h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
}

TEST(MapEditManagerTest, DraggingScrollsTheGridWithoutEditingIt) {
  AssetTree tree;
  EditorScene s(tree);
  s.NewGrid(80, 60);  // larger than the view
  // A cell in the middle of the grid, so the drag begins well inside the view.
  const engine::Vector2 from = s.CellPixel(40, 30);
  s.h.Drag(from, {from.x + 120, from.y}, 8);
  // Gives the grid time to come to rest after the release; the Stopped status below depends on it.
  s.h.Step(30);
  EXPECT_EQ(s.editor->labelTiles->text(), "0") << "a drag is no tap";
  EXPECT_GT(s.editor->scrollView->transform()->localPosition().x, 60);
  EXPECT_EQ(s.editor->dStatus, MapEditManager::EDragStatus::Stopped);

  // Cells are found where they are drawn, wherever the grid was scrolled to.
  s.TapCell(40, 30);
  EXPECT_EQ(s.State(40, 30), EGuideTileState::Tile);
  EXPECT_EQ(s.editor->labelTiles->text(), "1");

  // A small grid stays where it is put: a tap leaves it there, ...
  s.NewGrid(4, 4);
  // The resting place of a grid smaller than the view, taken before the tap to compare with
  // afterwards.
  const engine::Vector3 centred = s.editor->scrollView->transform()->localPosition();
  s.TapCell(0, 0);
  s.h.Step(30);
  EXPECT_EQ(s.editor->scrollView->transform()->localPosition(), centred);
  s.TapCell(3, 3);
  // With the top row first, (3, 3) is the fourth character and (0, 0) the first of the last row,
  // at index 12.
  EXPECT_EQ(s.Grid(), "xxxoxxxxxxxxoxxx");

  // ... and however far it is dragged, some of it stays in the view (x 160 to 1280, y 160 to 800).
  for (const engine::Vector2 by : {engine::Vector2{900, -500}, engine::Vector2{-900, 700}}) {
    // Asked again on each pass, because the drag before has moved the cell.
    const engine::Vector2 grab = s.CellPixel(1, 1);
    s.h.Drag(grab, {grab.x + by.x, grab.y + by.y}, 8);
    s.h.Step(60);
    // Half a cell, 8 pixels at this zoom, leads from the centre of a corner cell to the grid's
    // outer edge.
    const engine::Vector2 low = s.CellPixel(0, 0) - engine::Vector2{8, 8};
    const engine::Vector2 high = s.CellPixel(3, 3) + engine::Vector2{8, 8};
    EXPECT_TRUE(high.x > 160 && low.x < 1280 && high.y > 160 && low.y < 800)
        << low.x << "," << low.y << " to " << high.x << "," << high.y;
  }
}

// ---- Colour-map view ----

TEST(MapEditManagerTest, ColourMapViewKeepsTheColourOfEditedCells) {
  AssetTree tree;
  EditorScene s(tree);
  s.editor->isColorMap = true;
  s.editor->uccColor = engine::Color{1, 0, 0, 1};
  s.NewGrid(4, 4);
  s.TapCell(1, 1);
  // Only edits made from now on may take the new colour; the cell tapped before keeps its red.
  s.editor->uccColor = engine::Color{0, 0, 1, 1};
  s.TapCell(2, 2);

  const auto colourOf = [&](int x, int y) {
    const int index = s.editor->tileDict.IndexOf(x, y);
    // Each grid position is a quad with four vertices in a row, so the first colour of position i
    // is at i * 4.
    return s.editor->cMesh->mesh()->colors[static_cast<std::size_t>(index) * 4];
  };
  EXPECT_EQ(colourOf(1, 1), (engine::Color{1, 0, 0, 1})) << "keeps the colour it was edited with";
  EXPECT_EQ(colourOf(2, 2), (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(colourOf(0, 0), MapEditManager::guideColor) << "a position without a cell";
  s.TapCell(1, 1);
  EXPECT_EQ(colourOf(1, 1), MapEditManager::guideColor) << "switched off, it is a guide cell again";
}

// ---- Layout ----

TEST(MapEditManagerTest, ControlsStayOnScreenAndClearOfTheGridInBothOrientations) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    AssetTree tree;
    EditorScene s(tree, screen.width, screen.height);
    const engine::Vector2 area = s.h.scene().FindObjectOfType<quillmap::MapEditorLayout>()->VisibleArea();
    // The plan is worked out again from the visible area alone, with the origin in the middle of
    // the screen and y up, and is later compared with where the scene put a button.
    const quillmap::MapEditorPlaces places = quillmap::LayOutMapEditor(area.x, area.y);
    const std::vector<quillmap::EditorPlace> controls = places.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const quillmap::EditorPlace& a = controls[i];
      EXPECT_GE(a.left(), -area.x / 2) << i;
      EXPECT_LE(a.right(), area.x / 2) << i;
      EXPECT_GE(a.bottom(), -area.y / 2) << i;
      EXPECT_LE(a.top(), area.y / 2) << i;
      EXPECT_GT(a.height, 0) << i;
      // Starting at i + 1 compares each pair once and no control with itself.
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const quillmap::EditorPlace& b = controls[j];
        // Two rectangles are clear of each other when they are separated along one axis; sharing
        // an edge is allowed.
        const bool apart = a.right() <= b.left() || b.right() <= a.left() || a.top() <= b.bottom() || b.top() <= a.bottom();
        EXPECT_TRUE(apart) << i << " and " << j;
      }
      // Everything sits in the left column or the bottom band, where the grid never shows.
      const bool inColumn = a.right() <= -area.x / 2 + quillmap::MapEditorPlaces::BAND;
      const bool inBand = a.top() <= -area.y / 2 + quillmap::MapEditorPlaces::BAND;
      EXPECT_TRUE(inColumn || inBand) << i;
    }
    // The buttons the scene built are where the plan says, and take the pointer there.
    const engine::Vector2 save = s.PixelOf("Save Button");
    // Pixels per UI unit. The plan counts from the middle of the screen and pixels from the bottom
    // left, so half the area is added before scaling.
    const float scale = static_cast<float>(screen.height) / area.y;
    EXPECT_NEAR(save.x, (places.saveButton.centre.x + area.x / 2) * scale, 1.0f);
    EXPECT_NEAR(save.y, (places.saveButton.centre.y + area.y / 2) * scale, 1.0f);
    s.SetFields("Testland", "2", "2");
    s.Click("Save Button");
    // The file is the proof that the tap reached the button: it exists only if Save ran.
    EXPECT_TRUE(fs::exists(tree.boards() / "Testland.txt"));
  }
}

}  // namespace
