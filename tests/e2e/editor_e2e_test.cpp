// The map editor run as the real binary, headless, over a small copy of the game's assets:
// a script loads a nation's board, switches cells with taps and a held key, is refused a name
// that is a path, saves under the nation's key, and the game then plays the saved board.
//
// Positions in the scripts come from the editor's own layout plan (a 1280 x 800 window is
// 1280 x 800 UI units) and from the fact that a loaded grid starts centred in the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_quillmap.h"
#include "worldmap/editor/map_editor_layout.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
constexpr int kCellSize = 16;  // the editor's cell, in UI units (= pixels in this window)
constexpr const char* kNation = "VaticanCity";

class EditorWorkspace {
 public:
  EditorWorkspace() {
    root_ = fs::temp_directory_path() /
            ("quillmap-editor-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    CopySmallAssets();
  }
  ~EditorWorkspace() {
    if (std::getenv("QUILLMAP_KEEP_E2E_FILES") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }
  fs::path assets() const { return root_ / "assets"; }
  fs::path board(const std::string& key) const { return assets() / "Json" / "World" / (key + ".txt"); }

  json ReadJson(const fs::path& path) const {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return json::parse(text.str(), nullptr, false);
  }

 private:
  // The whole game minus the boards and nation pictures of all but two nations.
  void CopySmallAssets() {
    const fs::path source = QUILLMAP_ASSETS_DIR;
    fs::create_directories(assets());
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string name = entry.path().filename().string();
      if (name == "Json" || name == "Texture") continue;
      fs::copy(entry.path(), assets() / name, fs::copy_options::recursive);
    }
    for (const auto& entry : fs::directory_iterator(source / "Texture" / "World")) {
      const std::string name = entry.path().filename().string();
      if (name == "Cover" || name == "Edge") continue;
      fs::create_directories(assets() / "Texture" / "World");
      fs::copy(entry.path(), assets() / "Texture" / "World" / name, fs::copy_options::recursive);
    }
    for (const std::string key : {kNation, "Albania"}) {
      for (const char* folder : {"Cover", "Edge"}) {
        fs::create_directories(assets() / "Texture" / "World" / folder);
        fs::copy_file(source / "Texture" / "World" / folder / (key + ".png"),
                      assets() / "Texture" / "World" / folder / (key + ".png"));
      }
      fs::create_directories(assets() / "Json" / "World");
      fs::copy_file(source / "Json" / "World" / (key + ".txt"), board(key));
    }
  }

  fs::path root_;
  inline static int counter_ = 0;
};

// A place of the plan as a script position ("X Y" from the window's top-left).
std::string At(const quillmap::EditorPlace& place) {
  const float x = place.centre.x + kWindowWidth / 2.0f;
  const float y = kWindowHeight / 2.0f - place.centre.y;
  return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

// Cell (x, y) of a cols x rows grid centred in the window.
std::string CellAt(int x, int y, int cols, int rows) {
  const int px = kWindowWidth / 2 + (x * kCellSize + kCellSize / 2) - cols * kCellSize / 2;
  const int py = kWindowHeight / 2 - ((y * kCellSize + kCellSize / 2) - rows * kCellSize / 2);
  return std::to_string(px) + " " + std::to_string(py);
}

std::size_t IndexOf(int x, int y, int cols, int rows) {
  return static_cast<std::size_t>((rows - 1 - y) * cols + x);
}

struct EditorRun {
  int exitCode = -1;
  std::string output;
  json dump;
};

EditorRun RunGame(const EditorWorkspace& space, const std::string& name, std::vector<std::string> args, int frames,
            const std::vector<std::string>& script, const std::string& screenshot = "") {
  const fs::path dir = space.root() / name;
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << [&] {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    return text;
  }();
  std::vector<std::string> full = {"--headless", "--fixed-dt", "--seed", "3", "--frames", std::to_string(frames),
                                   "--assets", space.assets().string(), "--data-dir", (dir / "data").string(),
                                   "--script", (dir / "script.txt").string(), "--dump-state", (dir / "dump.json").string()};
  if (!screenshot.empty()) {
    full.push_back("--screenshot");
    full.push_back(std::to_string(frames) + ":" + (dir / screenshot).string());
  }
  full.insert(full.end(), args.begin(), args.end());
  e2e::Outcome outcome = e2e::RunQuillmap(full, dir);
  return {outcome.exitCode, std::move(outcome.output), space.ReadJson(dir / "dump.json")};
}

std::set<std::pair<int, int>> CellsOf(const std::string& grid, int cols, int rows) {
  std::set<std::pair<int, int>> cells;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (grid[i] == 'o') cells.insert({static_cast<int>(i) % cols, rows - 1 - static_cast<int>(i) / cols});
  }
  return cells;
}

TEST(EditorEndToEndTest, AnEditedAndSavedBoardIsPlayedByTheGame) {
  EditorWorkspace space;
  const json original = space.ReadJson(space.board(kNation));
  const int cols = original["cols"];
  const int rows = original["rows"];
  const std::string before = original["rawTileData"];
  ASSERT_EQ(before[IndexOf(6, 6, cols, rows)], 'x');
  ASSERT_EQ(before[IndexOf(0, 0, cols, rows)], 'o');
  ASSERT_EQ(before[IndexOf(3, 3, cols, rows)], 'o');

  const quillmap::MapEditorPlaces p = quillmap::LayOutMapEditor(kWindowWidth, kWindowHeight);
  std::vector<std::string> script = {
      "5 tap " + At(p.nameField), "7 text " + std::string(kNation), "8 key Enter", "10 tap " + At(p.loadButton),
      "14 tap " + CellAt(6, 6, cols, rows),  // no cell: now one
      "17 tap " + CellAt(0, 0, cols, rows),  // a cell: now none
      "20 move " + CellAt(3, 3, cols, rows), "21 keydown X", "23 keyup X",
      // A name that is a path is refused ...
      "26 tap " + At(p.nameField)};
  int frame = 28;
  for (std::size_t i = 0; i < std::string(kNation).size(); ++i, frame += 2) {
    script.push_back(std::to_string(frame) + " key Backspace");
  }
  script.push_back(std::to_string(frame++) + " text ../../Evil");
  script.push_back(std::to_string(frame++) + " key Enter");
  script.push_back(std::to_string(++frame) + " tap " + At(p.saveButton));
  // ... and the nation's key is not.
  frame += 3;
  script.push_back(std::to_string(frame) + " tap " + At(p.nameField));
  frame += 2;
  for (int i = 0; i < 10; ++i, frame += 2) script.push_back(std::to_string(frame) + " key Backspace");
  script.push_back(std::to_string(frame++) + " text " + std::string(kNation));
  script.push_back(std::to_string(frame++) + " key Enter");
  script.push_back(std::to_string(++frame) + " tap " + At(p.saveButton));
  const int lastFrame = frame + 5;

  const EditorRun edited = RunGame(space, "editor", {"--editor"}, lastFrame, script, "editor.png");
  ASSERT_EQ(edited.exitCode, 0) << edited.output;
  EXPECT_NE(edited.output.find("Load Completed"), std::string::npos) << edited.output;
  EXPECT_NE(edited.output.find("not a nation key"), std::string::npos) << edited.output;
  EXPECT_NE(edited.output.find(std::string("Save Completed ") + kNation), std::string::npos) << edited.output;
  for (const auto& entry : fs::recursive_directory_iterator(space.root())) {
    EXPECT_EQ(entry.path().filename().string().find("Evil"), std::string::npos) << entry.path();
  }

  const json saved = space.ReadJson(space.board(kNation));
  ASSERT_FALSE(saved.is_discarded());
  std::string expected = before;
  expected[IndexOf(6, 6, cols, rows)] = 'o';
  expected[IndexOf(0, 0, cols, rows)] = 'x';
  expected[IndexOf(3, 3, cols, rows)] = 'x';
  EXPECT_EQ(saved["rawTileData"], expected);
  EXPECT_EQ(saved["nation"], kNation);
  EXPECT_EQ(saved["tileCount"], -1);
  EXPECT_EQ(saved["cols"], cols);
  EXPECT_EQ(saved["rows"], rows);
  EXPECT_EQ(saved["difficulty"], original["difficulty"]);

  // The editor's picture: the paper column on the left, the grid's guide cells in the middle.
  const engine::PixelImage picture = e2e::LoadPng(space.root() / "editor" / "editor.png");
  ASSERT_EQ(picture.width, kWindowWidth);
  const auto paper = e2e::Rgb(picture, 80, 460);
  EXPECT_GT(paper[0], 180) << "the side panel is paper-light";
  const auto backdrop = e2e::Rgb(picture, 1100, 120);
  EXPECT_LT(backdrop[0], 80) << "the editor's dark backdrop around the grid";

  // The game builds the board from the saved file: exactly its cells.
  const EditorRun learned = RunGame(space, "learn", {"--play", kNation}, 45, {});
  ASSERT_EQ(learned.exitCode, 0) << learned.output;
  ASSERT_FALSE(learned.dump.is_discarded());
  ASSERT_FALSE(learned.dump["board"].is_null()) << learned.output;
  std::set<std::pair<int, int>> played;
  json newCell;
  for (const json& cell : learned.dump["board"]["cells"]) {
    played.insert({cell["x"].get<int>(), cell["y"].get<int>()});
    if (cell["x"] == 6 && cell["y"] == 6) newCell = cell;
  }
  EXPECT_EQ(played, CellsOf(expected, cols, rows));
  ASSERT_FALSE(newCell.is_null());

  // And plays it: the first opening is never a mine, so the cell the editor added opens.
  const std::string tap = "50 tap " + std::to_string(newCell["screen"][0].get<int>()) + " " +
                          std::to_string(newCell["screen"][1].get<int>());
  const EditorRun playedRun = RunGame(space, "play", {"--play", kNation}, 70, {tap});
  ASSERT_EQ(playedRun.exitCode, 0) << playedRun.output;
  bool opened = false;
  for (const json& cell : playedRun.dump["board"]["cells"]) {
    if (cell["x"] == 6 && cell["y"] == 6) opened = cell["state"] == "Open";
  }
  EXPECT_TRUE(opened) << playedRun.dump["board"].dump();
}

TEST(EditorEndToEndTest, TheEditorOptionGoesWithNoOtherScene) {
  EditorWorkspace space;
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--play", kNation},
                                                std::vector<std::string>{"--scene", "Game_World"}}) {
    SCOPED_TRACE(extra.front());
    std::vector<std::string> args = {"--headless", "--frames", "2", "--editor"};
    args.insert(args.end(), extra.begin(), extra.end());
    const e2e::Outcome outcome = e2e::RunQuillmap(args, space.root());
    EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("--editor"), std::string::npos) << outcome.output;
  }
}

}  // namespace
