/*
 * Takes a snapshot of the running game as JSON and writes it to a file. DumpGameState looks up the
 * managers in the scene and hands them to helpers that each return one piece of the tree. A
 * missing manager gives null, an empty list or a plain default, so the same top-level keys are
 * there whichever scene is open. Positions pass through one converter into window pixels, so a
 * script can aim at what the dump reports.
 */
#include "app/state_dump.h"

#include <exception>
#include <map>
#include <optional>
#include <set>

#include "board/tile_manager.h"
#include "engine/atomic_file.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "shell/e_level.h"
#include "shell/game_manager.h"
#include "storage/utility.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_panel.h"
#include "worldmap/clear_nation_data.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/player_statistics.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace app {
namespace {

using nlohmann::json;

// Window pixels from the top-left, as scripts and screenshots count them.
json ScreenPoint(const engine::Camera& camera, const engine::Vector3& world) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(world);
  // The camera counts y from the bottom, so it is flipped: in a window 800 pixels tall, y 200
  // becomes 600.
  const float fromTop = static_cast<float>(camera.pixelHeight()) - screen.y;
  return {screen.x, fromTop};
}

// Adds pixel positions to the board's own dump. With no main camera or no mesh the dump is
// returned without them, so readers can't count on "screen" being there.
json BoardState(engine::Scene& scene, const quillmap::TileManager& board) {
  json state = board.DumpState();
  const engine::Camera* camera = engine::Camera::main(scene);
  if (camera == nullptr || !board.cMesh) return state;
  const engine::Transform* mesh = board.cMesh->transform();
  // By reference, so the positions land in state itself. DumpState has to keep "cells" with
  // numeric "x" and "y", since get<float> throws on any other type.
  for (json& cell : state["cells"]) {
    const engine::Vector2 coords{cell["x"].get<float>(), cell["y"].get<float>()};
    // The converted point is local to the mesh; its transform carries it into world space before
    // the camera projects it.
    cell["screen"] = ScreenPoint(*camera, mesh->TransformPoint(board.ConvertCoordsToPoint(coords)));
  }
  state["cameraSize"] = camera->orthographicSize;
  return state;
}

// The stored record of the nation at one level, read from the saved data itself.
json StoredClearData(const quillmap::UserDataManager& progress, int level,
                     const std::string& nation) {
  std::map<std::string, std::string> stored;
  try {
    stored = quillmap::Utility::loadDictionary<std::string, std::string>(progress.LevelKey(level));
  } catch (const std::exception& failure) {
    // Data that can't be loaded is noted for this level only, and the other levels and the rest of
    // the dump still go ahead.
    return {{"level", level}, {"error", failure.what()}};
  }
  const auto found = stored.find(nation);
  // A null "data" means the nation has no record at this level, as opposed to one that can't be
  // read.
  if (found == stored.end()) return {{"level", level}, {"data", nullptr}, {"times", json::array()}};
  json times = json::array();
  // If the record doesn't parse, "times" stays empty while "data" still carries the raw text, so
  // the two can be told apart from a missing record.
  if (std::optional<quillmap::ClearNationData> record =
          quillmap::ClearNationData::Parse(nation, found->second)) {
    for (double time : record->timeList) times.push_back(time);
  }
  return {{"level", level}, {"data", found->second}, {"times", std::move(times)}};
}

json ClearData(engine::Scene& scene, const std::string& nation) {
  json levels = json::array();
  const auto* progress = scene.FindObjectOfType<quillmap::UserDataManager>(true);
  // An empty list means there was no progress manager or no nation to ask about. Otherwise there
  // is one entry per level, in level order, even for levels without a record.
  if (progress == nullptr || nation.empty()) return levels;
  for (int level = 0; level < quillmap::ELEVEL_COUNT; ++level)
    levels.push_back(StoredClearData(*progress, level, nation));
  return levels;
}

// The camera that draws an object's layer last (the one whose picture is on top).
const engine::Camera* CameraOf(const engine::Scene& scene, const engine::GameObject& object) {
  const engine::Camera* drawing = nullptr;
  for (const engine::Camera* camera : engine::Camera::allCameras(scene)) {
    // cullingMask holds one bit per layer: layer 5 is tested with 1 << 5, which is 32. A later
    // match replaces an earlier one, and the result is null when no camera shows the layer.
    if ((camera->cullingMask & (1 << object.layer())) != 0) drawing = camera;
  }
  return drawing;
}

// "UI Root/Popup Parent/FailPopup/Frame/Retry": where a control sits, so a check can tell
// the controls of one popup from another's.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  // Climbs to the root and puts each parent's name in front, so the path reads from the root down.
  for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

// Lists the buttons that can be used now, each with its path, texts and sprites. "screen" is where
// the object's own origin falls, whatever the size of the button.
json Controls(engine::Scene& scene) {
  json controls = json::array();
  for (ui::UIButton* button : scene.FindObjectsOfType<ui::UIButton>()) {
    engine::GameObject* object = button->gameObject();
    const engine::Camera* camera = CameraOf(scene, *object);
    // A button no camera draws has no pixel position to report, and a disabled one is of no use to
    // a script.
    if (camera == nullptr || !button->isEnabled()) continue;
    json texts = json::array();
    for (ui::UILabel* label : object->GetComponentsInChildren<ui::UILabel>())
      texts.push_back(label->processedText());
    json sprites = json::array();
    for (ui::UISprite* sprite : object->GetComponentsInChildren<ui::UISprite>())
      sprites.push_back(sprite->spriteName());
    controls.push_back({{"name", object->name()},
                        {"path", PathOf(*object)},
                        {"screen", ScreenPoint(*camera, object->transform()->position())},
                        {"texts", std::move(texts)},
                        {"sprites", std::move(sprites)}});
  }
  return controls;
}

// The popups open under a popup parent: its children still standing.
json ChildNames(const engine::GameObject* parent) {
  json names = json::array();
  if (parent == nullptr) return names;
  for (const engine::GameObject* child : parent->children()) {
    // An object marked for destruction is still among the children, so without this test a popup
    // just closed would be listed as open.
    if (child->activeSelf() && !child->isPendingDestroy()) names.push_back(child->name());
  }
  return names;
}

json OpenPopups(const quillmap::TileManager& board) { return ChildNames(board.popupParent.get()); }

// ---- The world map ----

const char* ModeName(quillmap::EWorldMapMode mode) {
  // There is no default case, so a compiler can warn when a mode is added. "unknown" covers a
  // value outside the enum.
  switch (mode) {
    case quillmap::EWorldMapMode::NationSelectMode:
      return "NationSelectMode";
    case quillmap::EWorldMapMode::NationPaintMode:
      return "NationPaintMode";
    case quillmap::EWorldMapMode::ScreenShotMode:
      return "ScreenShotMode";
    case quillmap::EWorldMapMode::ShareMode:
      return "ShareMode";
  }
  return "unknown";
}

// Compares 8-bit channels, so tiny float differences don't matter, and leaves alpha out, so a
// nation that is partly faded is still recognised by its colour.
bool SameRgb(const engine::Color& a, const engine::Color& b) {
  const engine::Color32 x = a.ToColor32();
  const engine::Color32 y = b.ToColor32();
  return x.r == y.r && x.g == y.g && x.b == y.b;
}

// What the player sees of the nation: its shape in the clear colour or the not-cleared one.
// "noShape" when the shape never loaded (the nation is then drawn as nothing at all).
std::string ColourState(const ui::UITexture* shape) {
  if (shape == nullptr || !shape->mainTexture()) return "noShape";
  if (SameRgb(shape->color(), quillmap::Nation::clearColor)) return "cleared";
  if (SameRgb(shape->color(), quillmap::Nation::noClearColor)) return "notCleared";
  return "other";
}

json BestTimes(const quillmap::UserDataManager* progress, const std::string& nation) {
  json levels = json::array();
  if (progress == nullptr) return levels;
  for (const std::optional<quillmap::ClearNationData>& record : progress->GetClearNationDataListByAllLevel(nation)) {
    // A level without a record adds an empty list rather than being skipped, so the positions
    // still match the levels.
    levels.push_back(record ? json(record->timeList) : json::array());
  }
  return levels;
}

// Expects the pair made by ScreenPoint. The far edges are outside: in a window 1280 wide, x 0 is
// in and x 1280 is out.
bool InsideWindow(const engine::Camera& camera, const json& screen) {
  const float x = screen[0].get<float>();
  const float y = screen[1].get<float>();
  return x >= 0 && y >= 0 && x < static_cast<float>(camera.pixelWidth()) && y < static_cast<float>(camera.pixelHeight());
}

json NationState(const quillmap::WorldMapManager& map, const quillmap::Nation& nation,
                 const quillmap::UserDataManager* progress) {
  const ui::UITexture* shape = nation.NationTexture();
  json state = {{"colourState", ColourState(shape)},
                {"colour", shape != nullptr ? shape->color().ToHex() : ""},
                {"selected", nation.selected},
                {"bestTimes", BestTimes(progress, nation.NationName())}};
  // Without a camera both "screen" and "onScreen" are left out. The second is worked out from the
  // stored first, so their order matters.
  if (const engine::Camera* camera = map.mainCamera.get()) {
    state["screen"] = ScreenPoint(*camera, nation.transform()->position());
    state["onScreen"] = InsideWindow(*camera, state["screen"]);
  }
  return state;
}

json NationStates(const quillmap::WorldMapManager& map, const quillmap::UserDataManager* progress) {
  // Starts as an object so that an empty map gives {} and not null.
  json nations = json::object();
  for (const engine::Ref<quillmap::Nation>& nation : map.nationList) {
    // Empty references are skipped. The name is the key, so two nations with the same name would
    // leave only the later one.
    if (nation) nations[nation->NationName()] = NationState(map, *nation, progress);
  }
  return nations;
}

// Where the map's view rests: its centre and the map's scroll bounds in map units, and how
// many map units a screen pixel spans, so a script can work out where a point will be drawn.
json ViewState(const quillmap::WorldMapManager& map) {
  const ui::UIPanel* panel = map.scrollviewPanel.get();
  const engine::Camera* camera = map.mainCamera.get();
  if (panel == nullptr || camera == nullptr) return nullptr;
  json view;
  view["centre"] = {panel->clipOffset().x, panel->clipOffset().y};
  const float scale = panel->transform()->lossyScale().y;
  // The camera gives world units per pixel, and dividing by the panel's scale turns them into map
  // units: 0.005 over a scale of 0.0025 is 2 map units a pixel. A scale of 0 or less gives 0
  // instead of a division by zero.
  view["unitsPerPixel"] = scale > 0 ? camera->unitsPerPixel() / scale : 0.0f;
  // The bounds appear only when there is a scroll view; the centre and scale don't depend on it.
  if (const ui::UIScrollView* scroll = map.scrollView.get()) {
    const ui::UIBounds bounds = scroll->bounds();
    view["boundsMin"] = {bounds.min.x, bounds.min.y};
    view["boundsMax"] = {bounds.max.x, bounds.max.y};
  }
  return view;
}

json WorldMapState(engine::Scene& scene) {
  const auto* map = scene.FindObjectOfType<quillmap::WorldMapManager>(true);
  // The whole section is null when the scene has no world map. Past this point the map exists, but
  // the things it refers to may not, so each is tested before use.
  if (map == nullptr) return nullptr;
  const auto* progress = scene.FindObjectOfType<quillmap::UserDataManager>(true);
  json state;
  state["mode"] = ModeName(map->worldmapMode);
  state["currentLevel"] = map->currentLevel;
  state["unlockedLevels"] = progress != nullptr ? json(progress->unLockLevelList) : json::array();
  state["viewedLetter"] = progress != nullptr && progress->IsViewLetter();
  state["bPlayAni"] = map->bPlayAni;
  state["bViewEnding"] = map->bViewEnding;
  state["progress"] = map->progressLabel ? map->progressLabel->text() : "";
  // Both branches are wrapped in json because the two sides of ?: need a common type; no selection
  // is written as null.
  state["selectedNation"] = map->selectedNation ? json(map->selectedNation->NationName()) : json(nullptr);
  state["cameraSize"] = map->mainCamera ? json(map->mainCamera->orthographicSize) : json(nullptr);
  // The map fades to 0.2 while a board starts and back to 1 once the player returns.
  const ui::UIWidget* mapWidget = map->worldMapParent ? map->worldMapParent->GetComponent<ui::UIWidget>() : nullptr;
  state["mapAlpha"] = mapWidget != nullptr ? json(mapWidget->alpha()) : json(nullptr);
  state["nations"] = NationStates(*map, progress);
  state["view"] = ViewState(*map);
  const quillmap::NationInfoUI* panel = map->nationInfoUI.get();
  state["infoPanelShown"] = panel != nullptr && panel->IsShowUI();
  state["infoPanelNation"] = panel != nullptr && panel->nationInfoData ? json(panel->nationInfoData->name) : json(nullptr);
  state["popups"] = ChildNames(map->popupParent.get());
  return state;
}

// The player's statistics as stored, with the nations cleared before they were kept.
json StatisticsState(const quillmap::UserDataManager* progress) {
  std::map<int, std::set<std::string>> cleared;
  if (progress != nullptr) {
    for (std::size_t level = 0; level < progress->clearNationDataList.size(); ++level) {
      for (const auto& entry : progress->clearNationDataList[level]) {
        // The index in the list is the level number. Levels with no clears get no entry in the
        // map, and without a progress manager the map stays empty.
        cleared[static_cast<int>(level)].insert(entry.first);
      }
    }
  }
  return quillmap::PlayerStatistics::Load().ReportJson(cleared);
}

json LastGameFigures(const quillmap::TileManager* board) {
  // Null when there is no board or it holds no figures of a finished game, so zeros are not
  // mistaken for a result.
  if (board == nullptr || !board->lastGameFigures) return nullptr;
  const quillmap::FinishedGameFigures& figures = *board->lastGameFigures;
  return {{"threeBV", figures.threeBV},
          {"clicks", figures.clicks},
          {"seconds", figures.seconds},
          {"threeBVPerSecond", figures.ThreeBVPerSecond()},
          {"efficiency", figures.EfficiencyPercent()}};
}

}  // namespace

// Builds the whole tree from the scene as it stands at the call. The lookups are shared by the
// sections below them, which is why progress and board are found before the parts that use them.
json DumpGameState(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  json dump;
  dump["frame"] = engine.time().frameCount();
  const auto* game = scene.FindObjectOfType<quillmap::GameManager>(true);
  dump["mode"] = game == nullptr ? "none" : (game->isGameMode ? "board" : "worldmap");
  dump["pendingClears"] = game != nullptr ? json(game->clearNationNotApplyList) : json::array();

  const auto* progress = scene.FindObjectOfType<quillmap::UserDataManager>(true);
  dump["level"] = progress != nullptr ? json(progress->CurrentLevel()) : json(nullptr);

  const auto* board = scene.FindObjectOfType<quillmap::TileManager>(true);
  // The board's manager can be there before any tiles are, so its presence alone doesn't count as
  // a board.
  const bool boardBuilt = board != nullptr && board->tileDict.Count() > 0;
  dump["board"] = boardBuilt ? BoardState(scene, *board) : json(nullptr);
  if (boardBuilt) {
    // Added after BoardState, whose result replaces everything under "board". The cursor's
    // coordinates are read only once it has been placed; until then the key holds null.
    dump["board"]["keyCursor"] = board->keyCursor.Placed()
                                     ? json{{"x", board->keyCursor.X()}, {"y", board->keyCursor.Y()}}
                                     : json(nullptr);
  }
  // Taken from the manager even when no tiles are built. An empty name makes ClearData return an
  // empty list.
  const std::string nation = board != nullptr ? board->nationInfoData.name : "";
  dump["nation"] = nation;
  dump["clearData"] = ClearData(scene, nation);
  dump["popups"] = board != nullptr ? OpenPopups(*board) : json::array();
  dump["controls"] = Controls(scene);
  dump["worldMap"] = WorldMapState(scene);
  dump["statistics"] = StatisticsState(progress);
  dump["lastGame"] = LastGameFigures(board);
  return dump;
}

bool WriteStateDump(engine::Engine& engine, const std::string& path, std::string& error) {
  // Indented by two spaces and ended with a newline. Whether the write worked, and why not, comes
  // from AtomicFile::Write.
  return engine::AtomicFile::Write(path, DumpGameState(engine).dump(2) + "\n", error);
}

}  // namespace app
