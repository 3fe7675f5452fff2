/*
 * Runs the map editor: it loads a board or lays out a blank grid, lets the author paint cells, and
 * saves the result under a nation key. Cell states live in tileDict; SetTile changes them and
 * lists the touched cells in nowSeleectTileDict, and CreateMeshTile redraws the mesh, the count
 * and the lines from both. Load and New fill rawMapData first, because CreateTiles takes the size
 * and the cells from it. Update sorts input into painting, scrolling, zooming and taps with the
 * help of dStatus, and LateUpdate refits the clip once the zoom has changed.
 */
#include "worldmap/editor/map_edit_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

#include "animation/camera_effect_controller.h"
#include "board/custom_mesh_tile.h"
#include "board/map_loader.h"
#include "engine/atomic_file.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "services/game_scene_sound.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/editor/editor_grid_lines.h"
#include "worldmap/editor/editor_input_field.h"

namespace quillmap {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNationKeyLength = 64;
// CreateMeshTile compares the tile's sprite name with the first two, so they must be spelled as
// GetTileSpriteName spells them; a name that matches neither is looked up cell by cell. The third
// replaces the second on a colour map.
constexpr const char* kGridSprite = "block_grid";
constexpr const char* kCellSprite = "block_lock";
constexpr const char* kColorMapCellSprite = "block_lock_minimap";

// The search resumes after the inserted text, so an argument that itself contains {0} is not
// expanded again, which would never end.
std::string WithArgument(std::string text, const std::string& argument) {
  const std::string slot = "{0}";
  for (std::size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + argument.size())) {
    text.replace(at, slot.size(), argument);
  }
  return text;
}

std::string Describe(const engine::Vector3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

// A position read from a map file may be NaN or infinite, and such a value would spread through
// the transforms it is put in.
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

const engine::Color MapEditManager::guideColor{1, 1, 1, 0.6f};

// ---- Names and numbers typed by the author ----

bool MapEditManager::IsPlainNationKey(std::string_view name) {
  // The name becomes a file name in SavePath, so separators, dots and blanks must not pass. The
  // ranges are spelled out to keep the answer to ASCII whatever the locale.
  if (name.empty() || name.size() > kMaxNationKeyLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// Blanks around the number are allowed, but the rest must be used up entirely: " 12 " gives 12,
// while "12a", "1.5", "+3" and a number too large for int give none. Negative numbers do parse, so
// range checks are left to the caller.
std::optional<int> MapEditManager::ParseWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, value);
  if (text.empty() || status != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// ---- Life cycle ----

void MapEditManager::Start() {
  // Seeds the size LateUpdate compares with, so the clip is refitted there only when the zoom
  // moves.
  if (engine::Camera* camera = MainCamera()) prevCameraSize = camera->orthographicSize;
  // The scene's layout may have measured the window already; otherwise the panel's clip says.
  ui::UIPanel* panel = scrollviewPanel.get();
  if (panel != nullptr && orignalScrollviewHeight <= 0) orignalScrollviewHeight = panel->baseClipRegion().height;
  UpdateScrollRect();
  if (ui::UIScrollView* view = scrollView.get()) {
    // A drag replaces Touched with Scroll and then Stopped, so the release that ends it fails the
    // Touched test in Update and flips no cell. The ids are kept for OnDestroy.
    dragStartedId_ = view->onDragStarted.Add([this] { dStatus = EDragStatus::Scroll; });
    dragFinishedId_ = view->onDragFinished.Add([this] { dStatus = EDragStatus::Stopped; });
  }
  // Only the name returns to the field; the map itself is read when the author presses Load.
  const std::string lastName = engine()->settings().GetString(LAST_MAP_EDIT_NAME_KEY);
  if (!lastName.empty()) SetLabelText(labelMapFile, lastName);
}

// The callbacks capture this, so they must come off a scroll view that is still there when the
// manager goes.
void MapEditManager::OnDestroy() {
  ui::UIScrollView* view = scrollView.get();
  if (view == nullptr) return;
  view->onDragStarted.Remove(dragStartedId_);
  view->onDragFinished.Remove(dragFinishedId_);
}

void MapEditManager::Update() {
  // While New asks, the grid it may wipe takes no edits.
  if (IsAskingToWipe()) return;
  // A held key paints on every frame without a press, so moving the pointer draws a stroke. The
  // return keeps the wheel and the taps out of that frame.
  if (AnyPaintKeyHeld()) {
    // Painting with a button held would drag the grid along under the pointer.
    SetScrollViewEnabled(false);
    if (!PointerOverUI()) OnTouchEnded();
    return;
  }
  SetScrollViewEnabled(true);
  const engine::Input& input = engine()->input();
  // A pinch lasts until the last finger is up. It ends in Stopped, not Touched, so lifting that
  // finger does not count as a tap.
  if (dStatus == EDragStatus::Pinched && input.touchCount() == 0) {
    dStatus = EDragStatus::Stopped;
    return;
  }
  if (PointerOverUI()) return;
  HandleWheel();
  // The wheel has been handled by now, so zooming still works during a scroll, but a press or
  // release then changes no cell.
  if (dStatus == EDragStatus::Pinched || dStatus == EDragStatus::Scroll) return;
  if (input.GetMouseButtonDown(0)) OnTouchBegan();
  if (dStatus == EDragStatus::Touched && input.GetMouseButtonUp(0)) OnTouchEnded();
}

void MapEditManager::LateUpdate() {
  // Done on every frame, before the early return, because a resized window changes the size of a
  // pixel even when the zoom stays put.
  KeepLinesOnePixel();
  engine::Camera* camera = MainCamera();
  if (camera == nullptr || camera->orthographicSize == prevCameraSize) return;
  // The clip and the bounds must fit the new size before the view is held within them.
  UpdateScrollRect();
  if (ui::UIScrollView* view = scrollView.get()) view->RestrictWithinBounds(true);
  prevCameraSize = camera->orthographicSize;
}

// One screen pixel in the lines' units, whatever the zoom and the window.
void MapEditManager::KeepLinesOnePixel() {
  EditorGridLines* lines = gridLines.get();
  engine::Camera* camera = MainCamera();
  if (lines == nullptr || camera == nullptr) return;
  const engine::Transform* at = lines->transform();
  // Two points 100 units apart are projected to measure the scale: if they land 50 pixels apart, a
  // unit is half a pixel and the line must be 2 units thick. When both land on the same x there is
  // no scale to divide by, and the old width stays.
  const engine::Vector3 origin = camera->WorldToScreenPoint(at->TransformPoint({0, 0, 0}));
  const engine::Vector3 across = camera->WorldToScreenPoint(at->TransformPoint({100, 0, 0}));
  const float pixelsPerUnit = std::abs(across.x - origin.x) / 100;
  if (pixelsPerUnit > 0) lines->SetLineWidth(1 / pixelsPerUnit);
}

// ---- Scrolling and zoom ----

// The clip sits 80 units up and right of the view's centre and is 160 units narrower and
// lower than the view: the grid shows everywhere but in the column along the left edge and
// the band along the bottom, which hold the controls. Scaled by the camera's size, the margin
// stays the same on the screen at every zoom.
void MapEditManager::UpdateScrollRect() {
  ui::UIPanel* panel = scrollviewPanel.get();
  engine::Camera* camera = MainCamera();
  if (panel == nullptr || camera == nullptr) return;
  const float s = camera->orthographicSize;
  const float h = orignalScrollviewHeight;
  const float aspect = engine()->screen().aspect();
  // With a margin of 80, a height of 600 and an aspect of 2, camera size 1 gives a clip of 1040 x
  // 440 at offset 80, and size 0.5 gives 520 x 220 at offset 40. The bounds depend on the clip, so
  // they are fitted right after it.
  const float margin = std::trunc(SCROLL_MARGIN * s);
  panel->SetBaseClipRegion({margin, margin, std::trunc(s * (h * aspect - 2 * SCROLL_MARGIN)),
                            std::trunc(s * (h - 2 * SCROLL_MARGIN))});
  FitScrollBounds();
}

void MapEditManager::FitScrollBounds() {
  ui::UIWidget* area = scrollBounds.get();
  ui::UIPanel* panel = scrollviewPanel.get();
  if (area == nullptr || panel == nullptr) return;
  const ui::UIClipRegion& clip = panel->baseClipRegion();
  const int gridWidth = tileWidth * max_col;
  const int gridHeight = tileHeight * max_row;
  // However far the grid is dragged, this much of it stays in view.
  const int keepWidth = std::min(gridWidth, KEEP_IN_VIEW_CELLS * tileWidth);
  const int keepHeight = std::min(gridHeight, KEEP_IN_VIEW_CELLS * tileHeight);
  // Each side gains the clip's size less the part to keep. A grid 1600 wide with a clip of 1040
  // and 80 to keep gives 1600 + 2 * 960 = 3520. When the clip is no larger than the kept part
  // nothing is added.
  area->SetDimensions(gridWidth + 2 * std::max(0, static_cast<int>(clip.width) - keepWidth),
                      gridHeight + 2 * std::max(0, static_cast<int>(clip.height) - keepHeight));
  if (const CustomMeshTile* mesh = cMesh.get()) area->transform()->SetLocalPosition(mesh->transform()->localPosition());
}

void MapEditManager::SetScrollviewHeight(float height) {
  // A height set before Start is kept, because Start falls back on the panel's clip only while
  // there is no positive one.
  if (height <= 0 || height == orignalScrollviewHeight) return;
  orignalScrollviewHeight = height;
  UpdateScrollRect();
}

// A new grid starts where the view is centred, wherever the last one had been scrolled to.
void MapEditManager::ResetScrollPosition() {
  ui::UIScrollView* view = scrollView.get();
  if (view == nullptr) return;
  // A spring still running would carry the view away again after the move. The move is the negated
  // position: from (30, -12, 0) it is (-30, 12, 0), which ends at the origin.
  view->DisableSpring();
  view->MoveRelative(engine::Vector3{0, 0, 0} - view->transform()->localPosition());
}

void MapEditManager::OnMagnifyButtonClicked() {
  PlayClick();
  ZoomInOneStep();
}

void MapEditManager::OnReduceButtonClicked() {
  PlayClick();
  ZoomOutOneStep();
}

void MapEditManager::ZoomInOneStep() {
  animation::CameraEffectController* zoom = cameraEffectController.get();
  // The camera is needed here to compare its size with the lower limit; a step that would land
  // exactly on MIN_CAMERA_SIZE is still taken.
  if (zoom == nullptr || zoom->camera == nullptr) return;
  // The step is fixed, so a camera already close in would be zoomed through zero.
  if (zoom->camera->orthographicSize - animation::CameraEffectController::kStepZoomSize < MIN_CAMERA_SIZE) return;
  zoom->ZoomIn();
}

void MapEditManager::ZoomOutOneStep() {
  if (animation::CameraEffectController* zoom = cameraEffectController.get()) zoom->ZoomOut();
}

// Goes through the same step methods as the buttons, so the lower limit on the camera's size holds
// here too, but without the click sound. Only the sign of the delta is used.
void MapEditManager::HandleWheel() {
  const float wheel = engine()->input().mouseScrollDelta().y;
  // Away from the author zooms in, as the magnify button does; one step a notch.
  if (wheel > 0) ZoomInOneStep();
  if (wheel < 0) ZoomOutOneStep();
}

void MapEditManager::SetScrollViewEnabled(bool enabled) {
  ui::UIScrollView* view = scrollView.get();
  // Update asks for this on every frame, so the view is touched only when its state really
  // changes.
  if (view != nullptr && view->enabled() != enabled) view->SetEnabled(enabled);
}

// ---- Pointer and keys ----

engine::Camera* MapEditManager::MainCamera() const {
  // The camera assigned to the editor wins; the scene's main camera is the fallback, and callers
  // still check for null.
  if (engine::Camera* camera = mainCamera.get()) return camera;
  return engine::Camera::main(*scene());
}

bool MapEditManager::IsTyping() const {
  return std::any_of(inputFields.begin(), inputFields.end(),
                     [](const engine::Ref<EditorInputField>& field) { return field && field->isFocused(); });
}

// These are the keys SetTile reads. A key added there must be added here as well, or holding it
// will not paint a stroke.
bool MapEditManager::AnyPaintKeyHeld() const {
  if (IsTyping()) return false;
  const engine::Input& input = engine()->input();
  return input.GetKey(engine::Key::Z) || input.GetKey(engine::Key::X) || input.GetKey(engine::Key::A) ||
         input.GetKey(engine::Key::S);
}

// Casts a ray from the UI camera against the layers that camera shows, so any collider there
// shields the grid beneath it. Without a UI camera nothing counts as covered.
bool MapEditManager::PointerOverUI() const {
  const engine::Camera* camera = uiCamera.get();
  if (camera == nullptr) return false;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(*scene(), camera->ScreenPointToRay(engine()->input().mousePosition()),
                                  engine::Physics::kInfinity, camera->cullingMask, hit);
}

void MapEditManager::OnTouchBegan() {
  engine::Log::Info("OnTouchBegan :: Touch Posistion  => " + Describe(touchPosition));
  touchPosition = engine()->input().mousePosition();
  dStatus = EDragStatus::Touched;
}

// The grid is centred on the mesh, so half its size is added before dividing. With 10 columns of
// 16, x = -80 gives column 0, x = 0 gives 5 and x = 79 gives 9; x = 80 gives 10, which is off the
// grid and which the lookup in OnTouchEnded turns away.
engine::Vector2 MapEditManager::LocalPointToCoords(const engine::Vector3& local) const {
  const float x = (local.x + static_cast<float>(max_col) * static_cast<float>(tileWidth) * 0.5f) /
                  static_cast<float>(tileWidth);
  const float y = (local.y + static_cast<float>(max_row) * static_cast<float>(tileHeight) * 0.5f) /
                  static_cast<float>(tileHeight);
  return {std::trunc(x), std::trunc(y)};
}

void MapEditManager::OnTouchEnded() {
  // Set before the checks, so a tap that hits nothing is over as well. The tile sizes are checked
  // because LocalPointToCoords divides by them.
  dStatus = EDragStatus::TouchEnded;
  engine::Camera* camera = MainCamera();
  CustomMeshTile* mesh = cMesh.get();
  if (camera == nullptr || mesh == nullptr || tileWidth <= 0 || tileHeight <= 0) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(*scene(), camera->ScreenPointToRay(engine()->input().mousePosition()),
                                engine::Physics::kInfinity, camera->cullingMask, hit)) {
    return;
  }
  // Taking the hit into the mesh's own space makes the result independent of how far the grid has
  // been scrolled.
  const engine::Vector2 coords = LocalPointToCoords(mesh->transform()->InverseTransformPoint(hit.point));
  if (tileDict.Find(coords) == nullptr) return;
  SetTile(static_cast<int>(coords.x), static_cast<int>(coords.y));
  CreateMeshTile();
}

void MapEditManager::SetTile(int x, int y) {
  // The list holds only the cells of this call, because CreateMeshTile gives the current colour to
  // whatever is in it.
  nowSeleectTileDict.clear();
  GuideTile* tile = tileDict.Find(x, y);
  if (tile == nullptr) return;
  nowSeleectTileDict.push_back(tile);

  // Fills a square of 2 * reach + 1 cells a side: reach 5 covers 11 x 11 and reach 1 covers 3 x 3.
  // Positions off the grid are skipped, so reach 1 at a corner fills 4 cells. The middle cell is
  // listed twice, which does no harm since CreateMeshTile marks cells by index.
  const auto fillBlock = [this, x, y](int reach) {
    for (int column = x - reach; column <= x + reach; ++column) {
      for (int row = y - reach; row <= y + reach; ++row) {
        GuideTile* inBlock = tileDict.Find(column, row);
        if (inBlock == nullptr) continue;
        inBlock->SetState(EGuideTileState::Tile);
        nowSeleectTileDict.push_back(inBlock);
      }
    }
  };
  const engine::Input& input = engine()->input();
  // The order decides when several keys are held: Z comes before A, then S, then X.
  if (input.GetKey(engine::Key::Z)) {
    tile->SetState(EGuideTileState::Tile);
  } else if (input.GetKey(engine::Key::A)) {
    fillBlock(5);
  } else if (input.GetKey(engine::Key::S)) {
    fillBlock(1);
  } else if (input.GetKey(engine::Key::X)) {
    tile->SetState(EGuideTileState::NotExist);
  } else {
    // With no paint key a tap flips the cell. The held keys set a fixed state instead, since
    // flipping on every frame would make the cell flicker.
    tile->SetState(tile->State() == EGuideTileState::NotExist ? EGuideTileState::Tile : EGuideTileState::NotExist);
  }
}

// ---- The grid ----

void MapEditManager::CreateTiles() {
  // The list points into tileDict and the colours are keyed by insertion index. Both must go
  // before the cells are replaced, or they would refer to freed cells and to the wrong ones.
  nowSeleectTileDict.clear();
  currentTileColor.clear();
  max_col = rawMapData.cols;
  max_row = rawMapData.rows;
  const bool fits = max_col > 0 && max_row > 0 && max_col <= MAX_GRID_SIDE && max_row <= MAX_GRID_SIDE;
  if (!fits) {
    tileDict.Clear();
    return;
  }
  tileDict.Reset(max_col, max_row);
  // Top row first, as the board file lists it; a short string leaves the rest without cells.
  const std::string& grid = rawMapData.rawTileData;
  const std::size_t positions =
      std::min(grid.size(), static_cast<std::size_t>(max_col) * static_cast<std::size_t>(max_row));
  const auto cols = static_cast<std::size_t>(max_col);
  // The string runs from the top row down while y grows upwards, so the row is flipped. In a grid
  // of 3 x 2, character 0 is cell (0, 1) and character 5 is cell (2, 0). Only 'o' makes a tile;
  // any other character makes an empty cell that can be painted later.
  for (std::size_t i = 0; i < positions; ++i) {
    const int x = static_cast<int>(i % cols);
    const int y = max_row - 1 - static_cast<int>(i / cols);
    tileDict.Add(x, y, grid[i] == 'o' ? EGuideTileState::Tile : EGuideTileState::NotExist);
  }
}

// Rebuilds the whole mesh from tileDict, then brings everything that depends on the grid's size
// into step: collider, count label, lines and scroll bounds. It must run after each change to the
// cells, since nothing else here redraws them.
void MapEditManager::CreateMeshTile() {
  CustomMeshTile* mesh = cMesh.get();
  if (mesh == nullptr) return;
  mesh->Clear();
  mesh->SetRenderQueue(GRID_RENDER_QUEUE);
  mesh->width = static_cast<float>(tileWidth);
  mesh->height = static_cast<float>(tileHeight);
  mesh->maxCols = static_cast<float>(max_col);
  mesh->maxRows = static_cast<float>(max_row);

  // One mark per insertion index lets the loop below test a cell directly instead of searching the
  // list for each one.
  std::vector<bool> selected(static_cast<std::size_t>(tileDict.Count()), false);
  for (const GuideTile* tile : nowSeleectTileDict) {
    const int index = tileDict.IndexOf(*tile);
    if (index >= 0) selected[static_cast<std::size_t>(index)] = true;
  }
  // The two common sprites are looked up once here, not once per cell.
  const int gridSprite = mesh->SpriteId(kGridSprite);
  const int cellSprite = mesh->SpriteId(isColorMap ? kColorMapCellSprite : kCellSprite);

  int count = 0;
  CustomMeshTile::QuadWriter quads = mesh->BeginQuads(tileDict.Count());
  for (int index = 0; index < tileDict.Count(); ++index) {
    const GuideTile& tile = tileDict.Values()[static_cast<std::size_t>(index)];
    const std::string spriteName = tile.GetTileSpriteName();
    int sprite = spriteName == kGridSprite ? gridSprite : spriteName == kCellSprite ? cellSprite : mesh->SpriteId(spriteName);
    engine::Color tint = guideColor;
    if (isColorMap && spriteName != kGridSprite) {
      // A touched cell takes the current colour and remembers it. If cell 7 is painted red and
      // then cell 8 blue, the second redraw no longer lists 7 as touched and finds its red in
      // currentTileColor.
      if (selected[static_cast<std::size_t>(index)]) {
        tint = uccColor;
        currentTileColor[index] = uccColor;
      } else if (auto remembered = currentTileColor.find(index); remembered != currentTileColor.end()) {
        tint = remembered->second;
      }
    }
    quads.Add(tile.Coords().x, tile.Coords().y, sprite, tint);
    if (tile.State() != EGuideTileState::NotExist) ++count;
  }
  quads.Finish();
  mesh->DrawMesh();

  if (auto* collider = mesh->GetComponent<engine::BoxCollider>()) {
    // OnTouchEnded finds cells by a ray against colliders, so the collider has to cover the grid
    // at its present size.
    collider->size = engine::Vector3{static_cast<float>(tileWidth * max_col), static_cast<float>(tileHeight * max_row), 0};
    if (auto* widget = mesh->GetComponent<ui::UIWidget>()) {
      widget->SetDimensions(tileWidth * max_col, tileHeight * max_row);
    }
  }
  SetLabelText(labelTiles, std::to_string(count));
  if (EditorGridLines* lines = gridLines.get()) {
    lines->SetGrid(max_col, max_row, static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    lines->transform()->SetLocalPosition(mesh->transform()->localPosition());
    // The new lines get their thickness at once instead of waiting for the next LateUpdate.
    KeepLinesOnePixel();
  }
  FitScrollBounds();
}

// New asks for confirmation only when this is true; a grid with no painted tile has nothing to
// lose.
bool MapEditManager::HasCells() const {
  return std::any_of(tileDict.Values().begin(), tileDict.Values().end(),
                     [](const GuideTile& tile) { return tile.State() == EGuideTileState::Tile; });
}

std::string MapEditManager::BuildRawTileData(int cols, int rows) const {
  if (cols <= 0 || rows <= 0) return {};
  std::string grid;
  grid.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  // Writes the rows in the order CreateTiles reads them, top first. The size comes from the caller
  // and may differ from the grid shown: a 3 x 2 grid written as 4 x 3 gains a column of 'x' on the
  // right and a row of 'x' on top, and a smaller size cuts from those same sides.
  for (int y = rows - 1; y >= 0; --y) {
    for (int x = 0; x < cols; ++x) {
      const GuideTile* tile = tileDict.Find(x, y);
      grid.push_back(tile != nullptr && tile->State() == EGuideTileState::Tile ? 'o' : 'x');
    }
  }
  return grid;
}

// ---- Load, new, save ----

void MapEditManager::OnLoadButtonClicked() {
  PlayClick();
  const std::string name = LabelText(labelMapFile);
  if (name.empty()) return;
  if (!IsPlainNationKey(name)) {
    engine::Log::Error("MapEditManager: '{}' is not a map name; a map is named by its nation key (letters and digits)", name);
    ShowMessage(MESSAGE_BAD_NAME, name);
    return;
  }
  engine::Log::Info("Loading Start");
  // The file may have changed on disk since the game's resources last read it.
  engine()->resources().ClearCache();
  // Read into a local and checked before rawMapData is replaced, so a failed load or a grid of the
  // wrong size leaves the map being edited as it was.
  std::optional<RawMapData> loaded = LoadRawMapData(DATA_SET_FOLDER, name);
  if (!loaded) {
    ShowMessage(MESSAGE_LOAD_FAILED, name);
    return;
  }
  if (loaded->cols <= 0 || loaded->rows <= 0 || loaded->cols > MAX_GRID_SIDE || loaded->rows > MAX_GRID_SIDE) {
    engine::Log::Error("MapEditManager: the map {} is {} x {}; the editor holds grids of 1 to {} a side", name,
                       loaded->cols, loaded->rows, MAX_GRID_SIDE);
    ShowMessage(MESSAGE_GRID_SIZE, std::to_string(MAX_GRID_SIDE));
    return;
  }
  rawMapData = std::move(*loaded);
  // CreateTiles comes first: the mesh, the bounds and both picture fits use the size and cells it
  // sets.
  CreateTiles();
  CreateMeshTile();
  ResetScrollPosition();
  ShowMapLabels();
  ShowPicture(rawMapData.bgImageName,
              {FiniteOrZero(rawMapData.bgPostionX), FiniteOrZero(rawMapData.bgPostionY), 0});
  // ShowPicture has already fitted the picture to the whole grid; this replaces that with the
  // closer fit over the cells, or keeps the grid fit when the closer one cannot be made.
  FitPictureToCells();
  RememberMapName(name);
  engine::Log::Info("Load Completed");
  ShowMessage(MESSAGE_LOADED, name);
}

void MapEditManager::OnNewButtonClicked() {
  PlayClick();
  // The fields are checked before the question is asked, so a bad number is reported without
  // asking the author to confirm anything.
  const std::optional<GridSize> size = ReadGridLabels();
  if (!size) return;
  // A new grid replaces every cell of this one: the author says so first.
  if (HasCells() && newConfirmObject) {
    AskToWipe(true);
    ShowMessage(MESSAGE_NEW_CONFIRM);
    return;
  }
  LayOutNewGrid(*size);
}

void MapEditManager::OnNewConfirmButtonClicked() {
  PlayClick();
  // The question is closed before the fields are read, because Update takes no input while it is
  // open, and a failed read would otherwise leave it up.
  AskToWipe(false);
  // The fields are read again: they are what the new grid is made of.
  if (const std::optional<GridSize> size = ReadGridLabels()) LayOutNewGrid(*size);
}

void MapEditManager::OnNewCancelButtonClicked() {
  PlayClick();
  AskToWipe(false);
  ShowMessage("");
}

bool MapEditManager::IsAskingToWipe() const {
  // The object's own active flag is the only record of the question, so there is no second one to
  // keep in step.
  const engine::GameObject* confirm = newConfirmObject.get();
  return confirm != nullptr && confirm->activeSelf();
}

void MapEditManager::AskToWipe(bool ask) {
  if (engine::GameObject* confirm = newConfirmObject.get()) confirm->SetActive(ask);
}

void MapEditManager::LayOutNewGrid(const GridSize& size) {
  RawMapData fresh;
  fresh.cols = size.cols;
  fresh.rows = size.rows;
  fresh.difficulty = size.difficulty;
  fresh.bgImageName = LabelText(labelBgImageFile);
  // Shown before the name is set, since a picture that loads gives the map its name; otherwise the
  // text of the picture field is used.
  ShowPicture(fresh.bgImageName, {0, 0, 0});
  SetLabelText(labelMapFile, ShowsPicture() ? bgTexture->mainTexture()->name : fresh.bgImageName);
  // One 'x' per cell, 80 of them for 10 x 8. CreateTiles adds a cell only where the string has a
  // character, so an empty string would leave nothing to paint on.
  fresh.rawTileData.assign(static_cast<std::size_t>(fresh.cols) * static_cast<std::size_t>(fresh.rows), 'x');
  rawMapData = std::move(fresh);
  CreateTiles();
  CreateMeshTile();
  ResetScrollPosition();
  // ShowPicture fitted the picture while max_col and max_row still belonged to the last grid, so
  // the fit is repeated for the new size.
  FitPictureToGrid();
  ShowMessage(MESSAGE_NEW, fmt::format("{} x {}", size.cols, size.rows));
}

void MapEditManager::OnSaveButtonClicked() {
  PlayClick();
  const std::optional<GridSize> size = ReadGridLabels();
  if (!size) return;
  const std::string name = LabelText(labelMapFile);
  if (!IsPlainNationKey(name)) {
    engine::Log::Error("MapEditManager: not saved: '{}' is not a nation key (letters and digits only), so it "
                       "names no file of the board folder", name);
    ShowMessage(MESSAGE_BAD_NAME, name);
    return;
  }
  // Built from the fields, the cells and the picture as they stand now; rawMapData still holds
  // what was last loaded or laid out.
  RawMapData map;
  map.cols = size->cols;
  map.rows = size->rows;
  map.difficulty = size->difficulty;
  map.nation = name;
  map.rawTileData = BuildRawTileData(size->cols, size->rows);
  if (ShowsPicture()) {
    map.bgImageName = bgTexture->mainTexture()->name;
    // This is the picture's own position, not its holder's, so the scaling done for the editor
    // does not reach the file.
    map.bgPostionX = bgTexture->transform()->localPosition().x;
    map.bgPostionY = bgTexture->transform()->localPosition().y;
  } else {
    // A picture that could not be shown keeps the name typed in the field, and the position is
    // left unset.
    map.bgImageName = LabelText(labelBgImageFile);
  }
  if (!WriteMapFile(name, map)) {
    ShowMessage(MESSAGE_SAVE_FAILED, name);
    return;
  }
  engine::Log::Info("Save Completed " + name);
  ShowMessage(MESSAGE_SAVED, name);
}

std::string MapEditManager::SavePath(const std::string& nationKey) const {
  // RawMapDataPath leaves the extension off, so it is added here.
  return (fs::path(engine()->resources().assetsPath()) / (RawMapDataPath(DATA_SET_FOLDER, nationKey) + ".txt")).string();
}

bool MapEditManager::WriteMapFile(const std::string& nationKey, const RawMapData& map) {
  const std::string path = SavePath(nationKey);
  std::error_code failure;
  // With an error_code the call reports failure without throwing, and a folder that already exists
  // is no failure. When it does fail, the write below is skipped and the folder's error is the one
  // logged.
  fs::create_directories(fs::path(path).parent_path(), failure);
  std::string error;
  if (failure || !engine::AtomicFile::Write(path, map.ToJson(), error)) {
    engine::Log::Error("MapEditManager: could not write {}: {}", path, failure ? failure.message() : error);
    return false;
  }
  return true;
}

// Shared by New, its confirmation and Save, so all of them refuse the same input. The message is
// shown here, and callers simply stop on none. The difficulty only has to be a whole number; it
// has no range.
std::optional<MapEditManager::GridSize> MapEditManager::ReadGridLabels() {
  const std::optional<int> cols = ParseWholeNumber(LabelText(labelCols));
  const std::optional<int> rows = ParseWholeNumber(LabelText(labelRows));
  const std::optional<int> difficulty = ParseWholeNumber(LabelText(labelDifficulty));
  if (!cols || !rows || !difficulty) {
    engine::Log::Warning("MapEditManager: columns '{}', rows '{}' and difficulty '{}' must be whole numbers",
                         LabelText(labelCols), LabelText(labelRows), LabelText(labelDifficulty));
    ShowMessage(MESSAGE_NEED_NUMBERS);
    return std::nullopt;
  }
  if (*cols <= 0 || *rows <= 0 || *cols > MAX_GRID_SIDE || *rows > MAX_GRID_SIDE) {
    engine::Log::Warning("MapEditManager: a grid of {} x {} cannot be edited; 1 to {} a side", *cols, *rows,
                         MAX_GRID_SIDE);
    ShowMessage(MESSAGE_GRID_SIZE, std::to_string(MAX_GRID_SIDE));
    return std::nullopt;
  }
  return GridSize{*cols, *rows, *difficulty};
}

// ---- The picture and the labels ----

void MapEditManager::ShowPicture(const std::string& imageName, engine::Vector3 localPosition) {
  ui::UITexture* picture = bgTexture.get();
  if (picture == nullptr) return;
  std::shared_ptr<engine::Texture2D> texture;
  // An empty name and a texture that does not load end the same way, with the picture hidden.
  if (!imageName.empty()) texture = engine()->resources().LoadTexture(PICTURE_FOLDER + imageName);
  if (!texture) {
    HidePicture();
    return;
  }
  picture->SetMainTexture(texture);
  // The order matters: the fit divides by the widget's size, which follows the new texture, and it
  // does nothing until ShowsPicture sees an active object with a texture.
  picture->MakePixelPerfect();
  picture->transform()->SetLocalPosition(localPosition);
  picture->gameObject()->SetActive(true);
  FitPictureToGrid();
}

void MapEditManager::HidePicture() {
  ui::UITexture* picture = bgTexture.get();
  if (picture == nullptr) return;
  picture->SetMainTexture(nullptr);
  picture->gameObject()->SetActive(false);
}

bool MapEditManager::ShowsPicture() const {
  const ui::UITexture* picture = bgTexture.get();
  // Callers read the texture's name right after a yes, so an active object without a texture must
  // count as no.
  return picture != nullptr && picture->gameObject()->activeSelf() && picture->mainTexture() != nullptr;
}

// The picture keeps its own pixel size and position, which is what the map file records; the
// object holding it is scaled and moved so that the picture lies over the grid. A new grid
// takes the whole picture, centred; a loaded one has its shape laid over its cells.
void MapEditManager::FitPictureToGrid() {
  ui::UITexture* picture = bgTexture.get();
  if (picture == nullptr || !ShowsPicture()) return;
  engine::Transform* holder = picture->transform()->parent();
  if (holder == nullptr || picture->width() <= 0 || picture->height() <= 0) return;
  const float gridWidth = static_cast<float>(tileWidth * max_col);
  const float gridHeight = static_cast<float>(tileHeight * max_row);
  // The smaller ratio lets the whole picture fit: a 320 x 320 picture on a 160 x 80 grid has
  // ratios 0.5 and 0.25, so it is drawn at 80 x 80. A grid without area gives 0, which would make
  // the picture vanish, so 1 is used instead.
  float scale = std::min(gridWidth / static_cast<float>(picture->width()),
                         gridHeight / static_cast<float>(picture->height()));
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  holder->SetLocalScale({scale, scale, 1});
  const engine::Vector3 grid = cMesh ? cMesh->transform()->localPosition() : engine::Vector3{};
  holder->SetLocalPosition(grid);
}

// The board was cut from the nation's outline at a scale of its own, so the picture is laid
// over the cells by what both show: the middle of the shape's opaque pixels on the middle of
// the cells, and as many square units of shape as the cells cover. The picture keeps the map
// file's position as its own (Save writes it back as loaded); the holder does the fitting.
bool MapEditManager::FitPictureToCells() {
  ui::UITexture* picture = bgTexture.get();
  if (picture == nullptr || !ShowsPicture()) return false;
  engine::Transform* holder = picture->transform()->parent();
  const std::shared_ptr<engine::Texture2D> image = picture->mainTexture();
  // The fit reads single pixels, which needs a readable texture; otherwise the picture is laid
  // over the whole grid and the answer is false.
  if (holder == nullptr || !image || !image->isReadable()) {
    FitPictureToGrid();
    return false;
  }
  // Counts and sums of x and y over the cells' centres and the shape's opaque pixels.
  struct Moments {
    double n = 0, x = 0, y = 0;
    void Add(double px, double py) {
      n += 1;
      x += px;
      y += py;
    }
    double MeanX() const { return x / n; }
    double MeanY() const { return y / n; }
  };
  Moments cells;
  for (const GuideTile& tile : tileDict.Values()) {
    if (tile.State() != EGuideTileState::Tile) continue;
    // The cell's centre measured from the middle of the grid: with 10 columns of 16, column 0 lies
    // at 8 - 80 = -72.
    cells.Add((tile.Coords().x + 0.5) * tileWidth - max_col * tileWidth * 0.5,
              (tile.Coords().y + 0.5) * tileHeight - max_row * tileHeight * 0.5);
  }
  // The picture is drawn at its widget's size, one unit a pixel when pixel perfect.
  const double unitsPerPixelX = static_cast<double>(picture->width()) / image->width();
  const double unitsPerPixelY = static_cast<double>(picture->height()) / image->height();
  Moments shape;
  for (int y = 0; y < image->height(); ++y) {
    for (int x = 0; x < image->width(); ++x) {
      // Any pixel that is not fully transparent counts as one whole pixel of shape, soft edges
      // included.
      if (image->GetPixel32(x, y).a == 0) continue;
      // Measured from the picture's middle, as the cells are from the grid's: in a picture 4
      // pixels wide, pixel 0 lies at -1.5.
      shape.Add((x + 0.5 - image->width() / 2.0) * unitsPerPixelX, (y + 0.5 - image->height() / 2.0) * unitsPerPixelY);
    }
  }
  // With no cells or no shape the means and the scale would divide by zero.
  if (cells.n == 0 || shape.n == 0) {
    FitPictureToGrid();
    return false;
  }
  // As many square units of shape as the cells cover. (The cells were cut from the nation in
  // a projection of its own, the picture comes from the world map's, so their spreads along
  // x and y can differ by a tilt; the area is what both keep.)
  const auto scale = static_cast<float>(
      std::sqrt(cells.n * tileWidth * tileHeight / (shape.n * unitsPerPixelX * unitsPerPixelY)));
  const engine::Vector3 shapeCentre{static_cast<float>(shape.MeanX()), static_cast<float>(shape.MeanY()), 0};
  const engine::Vector3 cellsCentre{static_cast<float>(cells.MeanX()), static_cast<float>(cells.MeanY()), 0};
  const engine::Vector3 grid = cMesh ? cMesh->transform()->localPosition() : engine::Vector3{};
  holder->SetLocalScale({scale, scale, 1});
  const engine::Vector3 offset = picture->transform()->localPosition() + shapeCentre;
  // The holder scales the picture's position along with the shape, so the scaled offset is taken
  // off the target. On one axis, with the picture at 10, the shape's centre at 5, scale 2 and the
  // cells' centre at 40, the holder goes to 40 - 30 = 10, and 10 + 2 * 15 is 40 again.
  holder->SetLocalPosition(grid + cellsCentre - offset * scale);
  return true;
}

void MapEditManager::ShowMapLabels() {
  // Save and New take their numbers from these fields, so after a load they have to show the
  // loaded map's values.
  SetLabelText(labelCols, std::to_string(rawMapData.cols));
  SetLabelText(labelRows, std::to_string(rawMapData.rows));
  SetLabelText(labelDifficulty, std::to_string(rawMapData.difficulty));
  SetLabelText(labelBgImageFile, rawMapData.bgImageName);
}

std::string MapEditManager::LabelText(const engine::Ref<ui::UILabel>& label) const {
  // A missing label reads as empty text, which the number and name checks then refuse.
  return label ? label->text() : std::string();
}

void MapEditManager::SetLabelText(const engine::Ref<ui::UILabel>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void MapEditManager::RememberMapName(const std::string& name) {
  engine::Settings& settings = engine()->settings();
  settings.SetString(LAST_MAP_EDIT_NAME_KEY, name);
  // Written out at once, so Start can offer the name in the next session.
  settings.Save();
}

void MapEditManager::ShowMessage(const std::string& key, const std::string& argument) {
  // An empty key clears the message without looking anything up. The text is kept in lastMessage_
  // even when there is no label to show it.
  lastMessage_ = key.empty() ? std::string() : WithArgument(ui::Localization::Get(key), argument);
  SetLabelText(labelMessage, lastMessage_);
}

void MapEditManager::PlayClick() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

}  // namespace quillmap
