// Keyboard play on the board: the arrow keys (and WASD) move a cell cursor, Space or Enter
// does what a tap on that cell does, F sets or takes away a flag, H starts a hint, R restarts
// as the restart button does, + and - zoom. Esc stays the back key (board_back_key.cpp).

#include <algorithm>

#include "board/tile_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "shell/object_pool.h"
#include "ui/ui_sprite.h"

namespace quillmap {

namespace {

struct KeyStep {
  engine::Key key;
  int dx;
  int dy;
};

constexpr KeyStep kSteps[] = {
    {engine::Key::Left, -1, 0}, {engine::Key::A, -1, 0}, {engine::Key::Right, 1, 0},
    {engine::Key::D, 1, 0},     {engine::Key::Up, 0, 1}, {engine::Key::W, 0, 1},
    {engine::Key::Down, 0, -1}, {engine::Key::S, 0, -1},
};

const engine::Color kCursorColour{1.0f, 0.78f, 0.2f, 1.0f};

// The share of the window's side kept clear around the cursor when the board scrolls to it.
constexpr float kViewMargin = 0.12f;

}  // namespace

void TileManager::HandleBoardKeys() {
  const engine::Input& input = engine()->input();
  if (!input.anyKeyDown() || tileDict.empty()) return;
  if (IsReplaying() || PopupOpen() || game_paused || AdCoversBoard()) return;
  if (tileMode == ETileMode::ScreenShotMode || tileMode == ETileMode::ShareMode) return;

  for (const KeyStep& step : kSteps) {
    if (input.GetKeyDown(step.key)) MoveKeyCursor(step.dx, step.dy);
  }
  if (input.GetKeyDown(engine::Key::Space) || input.GetKeyDown(engine::Key::Enter)) {
    PressOnKeyCursor(false);
  } else if (input.GetKeyDown(engine::Key::F)) {
    PressOnKeyCursor(true);
  }
  if (input.GetKeyDown(engine::Key::H) &&
      (tileMode == ETileMode::Normal || tileMode == ETileMode::Flag ||
       tileMode == ETileMode::HintMode)) {
    OnHintButtonClicked();
  }
  if (input.GetKeyDown(engine::Key::R)) OnRestartButtonClicked();
  if (input.GetKeyDown(engine::Key::Plus)) OnMagnifyButtonClicked();
  if (input.GetKeyDown(engine::Key::Minus)) OnReduceButtonClicked();
}

void TileManager::MoveKeyCursor(int dx, int dy) {
  const auto hasCell = [this](int x, int y) {
    return tileDict.Find(engine::Vector2{static_cast<float>(x), static_cast<float>(y)}) != nullptr;
  };
  // The first key shows the cursor where it stands, the middle of the board at first.
  if (!keyCursor.Placed() || !keyCursorMarker) {
    if (!keyCursor.Placed() && !keyCursor.Reset(max_col, max_row, hasCell)) return;
  } else {
    keyCursor.Move(dx, dy, hasCell);
  }
  ShowKeyCursor();
  KeepKeyCursorInView();
}

void TileManager::ShowKeyCursor() {
  const engine::Vector2 cell{static_cast<float>(keyCursor.X()), static_cast<float>(keyCursor.Y())};
  if (!keyCursorMarker) {
    // The marker of the undo's cell, in the hint's gold so the two are never taken for each other.
    keyCursorMarker = TakeEffect(undoPositionEffectTemplate, effectPanel.get(), ConvertCoordsToPoint(cell));
    if (keyCursorMarker) {
      for (ui::UISprite* sprite : keyCursorMarker->GetComponentsInChildren<ui::UISprite>(true)) {
        sprite->SetColor(kCursorColour);
      }
    }
  }
  if (keyCursorMarker) keyCursorMarker->transform()->SetLocalPosition(ConvertCoordsToPoint(cell));
}

// Scrolls the board so that the cursor's cell stands inside the window, with a margin.
void TileManager::KeepKeyCursorInView() {
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr || !cMesh || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return;
  const engine::Vector2 cell{static_cast<float>(keyCursor.X()), static_cast<float>(keyCursor.Y())};
  const engine::Vector3 world = cMesh->transform()->TransformPoint(ConvertCoordsToPoint(cell));
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  const auto width = static_cast<float>(camera->pixelWidth());
  const auto height = static_cast<float>(camera->pixelHeight());
  const float marginX = width * kViewMargin;
  const float marginY = height * kViewMargin;
  // The top bar covers the window's top.
  const float top = height - height * TopBarHeight() / std::max(1.0f, ViewHeight()) - marginY;
  float shiftX = 0;
  float shiftY = 0;
  if (screen.x < marginX) shiftX = marginX - screen.x;
  if (screen.x > width - marginX) shiftX = width - marginX - screen.x;
  if (screen.y < marginY) shiftY = marginY - screen.y;
  if (screen.y > top) shiftY = top - screen.y;
  if (shiftX == 0 && shiftY == 0) return;
  // The board moves with the panel: window pixels to view units, as a drag does.
  const float unitsPerPixelX = ViewWidth() / width;
  const float unitsPerPixelY = ViewHeight() / height;
  MoveAndUpdateScrollBoundary({shiftX * unitsPerPixelX, shiftY * unitsPerPixelY, 0});
  UpdateMinimapRange();
}

void TileManager::ForgetKeyCursor() {
  keyCursor = BoardKeyCursor{};
  if (keyCursorMarker) ObjectPool::Destroy(keyCursorMarker.get());
  keyCursorMarker = nullptr;
}

void TileManager::PressOnKeyCursor(bool setFlag) {
  if (AnswerTapOnAStoppedBoard()) return;
  if (!keyCursor.Placed()) {
    MoveKeyCursor(0, 0);  // the first key shows the cursor; the next one acts
    return;
  }
  if (setFlag && tileMode == ETileMode::HintMode) return;
  const engine::Vector2 cell{static_cast<float>(keyCursor.X()), static_cast<float>(keyCursor.Y())};
  PlayCellAction(cell, setFlag);
}

}  // namespace quillmap
