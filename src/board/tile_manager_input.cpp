// Touches, mouse and camera: taps, long presses, drags, pinches, the wheel, the zoom buttons,
// the scroll limits, the zooms and the shakes.

#include <algorithm>
#include <cmath>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "board/tile_manager.h"
#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "services/device_vibration.h"
#include "shell/object_pool.h"

namespace quillmap {

namespace {

// Turns touches, mouse buttons, the wheel and the zoom buttons into board play, scrolling and
// zooming. HandleInput runs the frame in a fixed order (keys, pinch, controls drawn over the
// board, wheel, press, drag, release), and dStatus carries the state of the gesture from one frame
// to the next. A tap finds its cell by a ray through the camera and ends in PlayCellAction, while
// a press held still is finished by a routine that watches the same dStatus. Scrolling moves
// scrollviewPanel and zooming changes the camera's orthographic size, so the scroll limits are
// worked out from both. The longer movements, zooms and shakes, run as named routines over several
// frames.
constexpr const char* kLongClickRoutine = "LongClickRoutine";
constexpr const char* kZoomInRoutine = "ZoomInRoutine";
constexpr const char* kZoomOutRoutine = "ZoomOutRoutine";
constexpr const char* kShakeRoutine = "ShakeRoutine";
constexpr const char* kQuietShakeRoutine = "QuietShakeRoutine";

constexpr int kPrimary = 0;
constexpr int kSecondary = 1;

}  // namespace

// ---- Camera and view ----

engine::Camera* TileManager::MainCamera() const {
  // Null without a scene, so callers test the result before using it.
  return scene() != nullptr ? engine::Camera::main(*scene()) : nullptr;
}

float TileManager::CameraSize() const {
  const engine::Camera* camera = MainCamera();
  // The fallback is 1 and not 0 because MoveAndUpdateScrollBoundary divides by this size.
  return camera != nullptr ? camera->orthographicSize : 1.0f;
}

void TileManager::SetCameraSize(float size) {
  if (engine::Camera* camera = MainCamera()) camera->orthographicSize = size;
}

float TileManager::TopBarHeight() const {
  const engine::Screen& screen = engine()->screen();
  // Measured in the same units as ViewHeight. A square screen counts as portrait and gets 150.
  return screen.height() < screen.width() ? 50.0f : 150.0f;
}

// Finds the camera size at which the whole map, offsets included, fits under the top bar: the
// larger of the two ratios of content to view, and at least 1. With a view 1000 wide and content
// 1600 wide the width asks for 1.6; if the height asks for 1.2, the result is 1.6.
float TileManager::GetFitCameraSize() const {
  const float w = std::trunc(ViewWidth());
  const float h = std::trunc(ViewHeight());
  float fit = 1.0f;
  // A view without width, or one no taller than the top bar, is left out of the ratio, which would
  // otherwise divide by zero or turn negative.
  if (w > 0) {
    fit = std::max(fit, static_cast<float>(contents_offset_width + rawMapData.cols * tileWidth) / w);
  }
  const float below = h - TopBarHeight();
  if (below > 0) {
    fit = std::max(fit, static_cast<float>(contents_offset_height + rawMapData.rows * tileHeight) / below);
  }
  return fit;
}

engine::Vector3 TileManager::PanelLocalPosition() const {
  return scrollviewPanel ? scrollviewPanel->transform()->localPosition() : engine::Vector3::zero;
}

void TileManager::SetPanelLocalPosition(const engine::Vector3& position) {
  if (scrollviewPanel) scrollviewPanel->transform()->SetLocalPosition(position);
}

// Moves the panel by delta, given in view units, and keeps the board's edges from coming inside
// the view. The sums are done at camera size 1 (positions divided by s) and multiplied back at the
// end. A zero delta just applies the limits again, which is needed after a change of camera size
// because the limits depend on it.
void TileManager::MoveAndUpdateScrollBoundary(const engine::Vector3& delta) {
  if (!scrollviewPanel) return;
  const float s = CameraSize();
  const float w = ViewWidth();
  const float h = ViewHeight();
  const float t = TopBarHeight();
  const engine::Vector3 p = PanelLocalPosition() / s + delta;
  engine::Vector3 result = PanelLocalPosition();

  const float contentWidth = static_cast<float>(tileWidth * max_col) / s +
                             std::trunc(static_cast<float>(contents_offset_width) / s);
  // Content no wider than the view stays centred at 0, whatever the delta.
  float x = 0;
  if (contentWidth > w) {
    const float half = contentWidth / 2;
    // The right edge may not come left of the view's right edge, nor the left edge right of the
    // view's left one. With w = 1000 and contentWidth = 1400, half is 700 and x stays between -200
    // and 200.
    if (p.x + half < w / 2) {
      x = w / 2 - half;
    } else if (-w / 2 < p.x - half) {
      x = -w / 2 + half;
    } else {
      x = p.x;
    }
  }
  result.x = s * x;

  const float contentHeight = static_cast<float>(tileHeight * max_row) / s +
                              std::trunc(static_cast<float>(contents_offset_height) / s);
  if (contentHeight > h - t) {
    const float half = contentHeight / 2;
    // The usable height ends t below the view's top, so the range is not symmetric. With h = 1000,
    // t = 150 and contentHeight = 1400, y stays between -350 and 200.
    const float top = h / 2 - t;
    const float bottom = -h / 2;
    float y = p.y;
    if (p.y + half < top) {
      y = top - half;
    } else if (p.y - half > bottom) {
      y = bottom + half;
    }
    result.y = y * s;
  } else {
    // Content that fits is centred in the space under the top bar, whose middle lies t / 2 below
    // the view's middle.
    result.y = s * -(t / 2);
  }
  SetPanelLocalPosition(result);
}

// Takes a world point to a cell: first into the mesh's own space, then shifted by half the board,
// since the board is centred on the mesh's origin. With 10 columns of width 50, a local x of -30
// gives (-30 + 250) / 50 = 4.4, column 4. The result is not checked against the board;
// CellUnderPointerAsPlaced does that with tileDict.
engine::Vector2 TileManager::ConvertPointToCoords(const engine::Vector2& point) const {
  engine::Vector3 local{point.x, point.y, 0};
  if (cMesh) local = cMesh->transform()->InverseTransformPoint(local);
  const auto width = static_cast<float>(tileWidth);
  const auto height = static_cast<float>(tileHeight);
  const float column = std::trunc((local.x + static_cast<float>(max_col) * width * 0.5f) / width);
  const float row = std::trunc((local.y + height * static_cast<float>(max_row) * 0.5f) / height);
  return {column + 0.0f, row + 0.0f};  // + 0 turns a -0 into 0
}

// The reverse of ConvertPointToCoords, but in the mesh's local space and giving the cell's centre:
// with 10 columns of width 50, column 4 gives 200 - 250 + 25 = -25.
engine::Vector3 TileManager::ConvertCoordsToPoint(const engine::Vector2& coords) const {
  const auto width = static_cast<float>(tileWidth);
  const auto height = static_cast<float>(tileHeight);
  return {coords.x * width - width * static_cast<float>(max_col) * 0.5f + static_cast<float>(tileWidth / 2),
          coords.y * height - height * static_cast<float>(max_row) * 0.5f + static_cast<float>(tileHeight / 2),
          0};
}

// ---- The per-frame handler ----

bool TileManager::PointerOverControl(engine::Vector3 pointer) const {
  // Without a UI camera no control can be hit, and the pointer counts as being over the board.
  if (!uiCamera) return false;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(*scene(), uiCamera->ScreenPointToRay(pointer),
                                  engine::Physics::kInfinity, uiCamera->cullingMask, hit);
}

bool TileManager::IsShaking() const {
  return IsRoutineRunning(kShakeRoutine) || IsRoutineRunning(kQuietShakeRoutine);
}

// Finds the cell as if the board stood at rest: during a shake the panel is put back at
// shakeRestPosition_ for the ray, then returned to where the shake had it. A tap therefore meets
// the cell the resting board has there, not the one the shake has moved under the pointer.
std::optional<engine::Vector2> TileManager::CellUnderPointer(const engine::Vector3& pointer,
                                                             float maxDistance,
                                                             engine::Vector3* hitPoint) {
  if (!IsShaking() || !scrollviewPanel) return CellUnderPointerAsPlaced(pointer, maxDistance, hitPoint);
  const engine::Vector3 shaken = PanelLocalPosition();
  SetPanelLocalPosition(shakeRestPosition_);
  std::optional<engine::Vector2> coords = CellUnderPointerAsPlaced(pointer, maxDistance, hitPoint);
  // The hit point goes back with the board: the same point of the board, where it is drawn.
  const std::optional<engine::Vector3> onBoard =
      coords && hitPoint != nullptr && cMesh
          ? std::optional<engine::Vector3>(cMesh->transform()->InverseTransformPoint(*hitPoint))
          : std::nullopt;
  // The point had to be taken into mesh space before this line, while the panel still stood where
  // the ray met it.
  SetPanelLocalPosition(shaken);
  if (onBoard) *hitPoint = cMesh->transform()->TransformPoint(*onBoard);
  return coords;
}

std::optional<engine::Vector2> TileManager::CellUnderPointerAsPlaced(const engine::Vector3& pointer,
                                                                     float maxDistance,
                                                                     engine::Vector3* hitPoint) const {
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr) return std::nullopt;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(*scene(), camera->ScreenPointToRay(pointer), maxDistance,
                                camera->cullingMask, hit)) {
    return std::nullopt;
  }
  const engine::Vector2 coords = ConvertPointToCoords(hit.point.xy());
  // A hit outside the known cells counts as no cell, so callers may look up the returned
  // coordinates without testing for a missing entry.
  if (!tileDict.ContainsKey(coords)) return std::nullopt;
  if (hitPoint != nullptr) *hitPoint = hit.point;
  return coords;
}

// The early returns set the priority: a pinch beats a press, and a control under the pointer beats
// the wheel and the press. The board keys are handled before any of them.
void TileManager::HandleInput() {
  const engine::Input& input = engine()->input();
  HandleBoardKeys();
  if (input.touchCount() == 2) {
    OnPinchZoom();
    UpdateMinimapRange();
    return;
  }
  // The pinch lasts until no finger is left. With one finger still down the status stays Pinched,
  // and the press block below is skipped, so that finger neither scrolls nor taps.
  if (dStatus == EDragStatus::Pinched && input.touchCount() == 0) {
    dStatus = EDragStatus::Stopped;
    CreateMeshTile();
    return;
  }
  if (PointerOverControl(input.mousePosition())) {
    // A scroll that runs onto a control ends here, so it does not pick up again when the pointer
    // leaves the control.
    if (dStatus == EDragStatus::Scroll) dStatus = EDragStatus::TouchEnded;
    return;
  }
  HandleWheel();

  const bool buttonDown = input.GetMouseButtonDown(kPrimary) || input.GetMouseButtonDown(kSecondary);
  const bool buttonUp = input.GetMouseButtonUp(kPrimary) || input.GetMouseButtonUp(kSecondary);
  if (dStatus != EDragStatus::Pinched) {
    // Reads dStatus afresh at each call, because OnTouchBegan and OnDrag change it between the
    // tests. A button pressed and released within one frame thus still begins and ends its touch
    // in that frame.
    const auto pressing = [this] { return dStatus == EDragStatus::Scroll || dStatus == EDragStatus::Touched; };
    if (!pressing()) {
      if (buttonDown) OnTouchBegan();
      if (!pressing()) {
        if (input.GetMouseButtonUp(kPrimary)) HideLongClickBar();
        UpdateMinimapRange();
        return;
      }
    }
    if (input.GetMouseButton(kPrimary)) OnDrag();
    if (pressing() && buttonUp) OnTouchEnded();
  }
  if (input.GetMouseButtonUp(kPrimary)) HideLongClickBar();
  UpdateMinimapRange();
}

void TileManager::HandleWheel() {
  const float wheel = engine()->input().mouseScrollDelta().y;
  if (wheel == 0) return;
  // The wheel turned away zooms in, like the magnify button, one button step per notch.
  const float steps = std::clamp(wheel, -4.0f, 4.0f);
  ZoomBy(-steps * orthoZoomSpeed * ZOOM_BUTTON_STEPS);
}

void TileManager::PlaceTouchEffect(const engine::Vector3& pointer) {
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return;
  const float w = ViewWidth();
  const float h = ViewHeight();
  // From window pixels, counted from the corner, to view units counted from the centre: with 2000
  // pixels for a view 1000 wide, pointer x 1500 gives 750 - 500 = 250.
  const engine::Vector3 local{pointer.x * w / static_cast<float>(camera->pixelWidth()) - w / 2,
                              pointer.y * h / static_cast<float>(camera->pixelHeight()) - h / 2, 0};
  TakeEffect(touchEffectTemplate, uiEffectPanel.get(), local);
}

void TileManager::OnTouchBegan() {
  const engine::Input& input = engine()->input();
  const engine::Vector3 pointer = input.mousePosition();
  dStatus = EDragStatus::Touched;
  originPosition = pointer;
  touchedPosition = pointer;
  if (tileMode != ETileMode::HintMode) {
    PlaceTouchEffect(pointer);
    // A stopped board shows the touch effect but starts no long press; its answer comes on
    // release, in OnTouchEnded.
    if (tileMode == ETileMode::UndoChance || tileMode == ETileMode::GameOver) return;
  }
  // Above this size a tap zooms in instead of playing a cell, so there is nothing for a long press
  // to flag.
  if (CameraSize() > minClickableCameraSize || IsReplaying()) return;
  const std::optional<engine::Vector2> coords = CellUnderPointer(pointer, engine::Physics::kInfinity);
  if (!coords) return;
  if (input.GetMouseButtonDown(kPrimary) && tileDict.Find(*coords)->State() != ETileState::Open) {
    StartRoutine(kLongClickRoutine, LongClickRoutine());
  }
}

void TileManager::OnDrag() {
  const engine::Vector3 pointer = engine()->input().mousePosition();
  touchedPosition = pointer;
  const engine::Vector3 delta = pointer - originPosition;
  // originPosition moves on only when a step is taken, so slow movement adds up until it passes
  // the threshold. Until the first step the status stays Touched and the release still counts as a
  // tap. That step also ends LongClickRoutine, whose loop runs only while the status is Touched.
  if (delta.Length() > DRAG_THRESHOLD_PIXELS) {
    dStatus = EDragStatus::Scroll;
    originPosition = pointer;
    MoveAndUpdateScrollBoundary(delta);
  }
}

// A board stopped on a mine or at its end answers a tap (or the key that stands for one) by
// making its offer again: the undo offer, or the result popup. True when it did.
bool TileManager::AnswerTapOnAStoppedBoard() {
  switch (tileMode) {
    case ETileMode::UndoChance:
      ShowUndoOffer();
      return true;
    case ETileMode::GameOver:
      if (isSuccess) {
        ShowSuccessPopup();
      } else {
        ShowFailPopup();
      }
      return true;
    default:
      return false;
  }
}

void TileManager::OnTouchEnded() {
  const engine::Input& input = engine()->input();
  touchedPosition = input.mousePosition();
  // Kept before the status is overwritten, since it tells a tap from the end of a scroll.
  const EDragStatus previous = dStatus;
  dStatus = EDragStatus::TouchEnded;
  if (previous == EDragStatus::Scroll || previous == EDragStatus::LongTouched) return;
  // A replay plays itself: the viewer may scroll and zoom, but taps change nothing.
  if (IsReplaying()) return;

  if (tileMode == ETileMode::ScreenShotMode || tileMode == ETileMode::ShareMode) return;
  if (AnswerTapOnAStoppedBoard()) return;

  engine::Vector3 hitPoint;
  const std::optional<engine::Vector2> coords = CellUnderPointer(touchedPosition, TOUCH_RAY_LENGTH, &hitPoint);
  if (!coords) return;
  // Zoomed too far out to pick a cell, the tap zooms in on the touched point, passed in the mesh's
  // local space as ZoomInRoutine expects.
  if (CameraSize() > minClickableCameraSize) {
    const engine::Vector3 local = cMesh ? cMesh->transform()->InverseTransformPoint(hitPoint) : hitPoint;
    StartZoomIn(local);
    return;
  }

  // If both buttons come up in the same frame, the primary one decides and no flag is set.
  if (input.GetMouseButtonUp(kPrimary)) {
    PlayCellAction(*coords, false);
  } else if (input.GetMouseButtonUp(kSecondary)) {
    PlayCellAction(*coords, true);
  }
}

// Shared by taps and the keyboard cursor. The previous state is recorded before the cell changes,
// and the board is redrawn before the check for the end of the game.
void TileManager::PlayCellAction(const engine::Vector2& coords, bool setFlag) {
  // The clock starts with the game's first opening, not with a flag set before it: started
  // earlier it would show the flags' time and then fall back to zero at the first opening.
  const bool clockWaiting = !firstTouch;
  RecordPrevTileState();
  ClearUndoPositionEffect();
  if (setFlag) {
    RecordAction(coords, ReplayDataActionType::RClick);
    SetFlagTile(coords);
  } else {
    CheckClickedTile(coords);
  }
  // True just for the call during which firstTouch turned true, so the timer and the start record
  // are not repeated by later actions.
  if (clockWaiting && firstTouch) {
    StartTimer();
    RecordGameStarted();
  }
  RedrawBoardAndMinimap();
  CheckGameSuccess();
}

void TileManager::OnPinchZoom() {
  dStatus = EDragStatus::Pinched;
  const engine::Input& input = engine()->input();
  const engine::Touch first = input.GetTouch(0);
  const engine::Touch second = input.GetTouch(1);
  // Each finger's place in the previous frame is rebuilt from its delta. Fingers going from 100 to
  // 150 apart give -50, which makes the camera size smaller and so zooms in.
  const engine::Vector2 firstBefore = first.position - first.deltaPosition;
  const engine::Vector2 secondBefore = second.position - second.deltaPosition;
  const float previousDistance = (firstBefore - secondBefore).Length();
  const float currentDistance = (first.position - second.position).Length();
  engine::Camera* camera = MainCamera();
  if (camera == nullptr || !camera->orthographic()) return;
  camera->orthographicSize += (previousDistance - currentDistance) * orthoZoomSpeed;
  // The upper limit is raised to MIN_CAMERA_SIZE when the fitting size is below it, because
  // std::clamp requires the low bound not to exceed the high one.
  camera->orthographicSize = std::clamp(camera->orthographicSize, MIN_CAMERA_SIZE,
                                        std::max(MIN_CAMERA_SIZE, GetFitCameraSize()));
  MoveAndUpdateScrollBoundary(engine::Vector3::zero);
}

void TileManager::OnDragStarted() {
  engine::Log::Info("OnDragStarted");
  dStatus = EDragStatus::Scroll;
}

void TileManager::OnDragFinished() { dStatus = EDragStatus::Stopped; }

void TileManager::ZoomBy(float sizeDelta) {
  engine::Camera* camera = MainCamera();
  if (camera != nullptr && camera->orthographic()) {
    camera->orthographicSize = std::clamp(camera->orthographicSize + sizeDelta, MIN_CAMERA_SIZE,
                                          std::max(MIN_CAMERA_SIZE, GetFitCameraSize()));
    // The new size changes the scroll limits, so the panel is brought back within them.
    MoveAndUpdateScrollBoundary(engine::Vector3::zero);
  }
  UpdateMinimapRange();
}

void TileManager::OnMagnifyButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  ZoomBy(orthoZoomSpeed * -ZOOM_BUTTON_STEPS);
}

void TileManager::OnReduceButtonClicked() {
  PlaySound(BoardSound::ButtonClick);
  ZoomBy(orthoZoomSpeed * ZOOM_BUTTON_STEPS);
}

void TileManager::SetLongClickBar(float value, bool shown) {
  if (!longClickBar) return;
  longClickBar->SetValue(value);
  longClickBar->gameObject()->SetActive(shown);
}

void TileManager::HideLongClickBar() {
  if (longClickBar) longClickBar->gameObject()->SetActive(false);
}

void TileManager::RedrawBoardAndMinimap() {
  CreateMeshTile();
  CreateMinimapMeshTile();
}

// ---- Routines ----

engine::Routine TileManager::LongClickRoutine() {
  // Runs once per frame while the press is held, filling the bar, and sets the flag once the time
  // is over. The time counts only while the pointer is on a cell; off the board the routine waits
  // without adding to it.
  float elapsed = 0;
  std::optional<engine::Vector2> selected;
  SetLongClickBar(0, true);
  while (dStatus == EDragStatus::Touched) {
    const engine::Input& input = engine()->input();
    const std::optional<engine::Vector2> under = CellUnderPointer(input.mousePosition(), engine::Physics::kInfinity);
    if (!under) {
      co_await engine::NextFrame{};
      continue;
    }
    if (!selected) {
      // The first cell met is the one to be flagged; moving onto another cell gives the long press
      // up.
      selected = under;
    } else if (*selected != *under) {
      co_return;
    }
    if (!input.GetMouseButton(kPrimary)) co_return;
    elapsed += engine()->time().deltaTime();
    SetLongClickBar(elapsed / LONG_PRESS_SECONDS, true);
    if (elapsed <= LONG_PRESS_SECONDS) {
      co_await engine::NextFrame{};
      continue;
    }
    // Set before the flag so that HandleInput no longer sees a press, and letting go of the button
    // does not also play the cell as a tap.
    dStatus = EDragStatus::LongTouched;
    RecordAction(*selected, ReplayDataActionType::RClick);
    SetFlagTile(*selected);
    RecordPrevTileState();
    ClearUndoPositionEffect();
    RedrawBoardAndMinimap();
    CheckGameSuccess();
    while (engine()->input().GetMouseButtonDown(kPrimary)) co_await engine::NextFrame{};
    dStatus = EDragStatus::TouchEnded;
    co_return;
  }
}

void TileManager::StartZoomIn(const engine::Vector3& point) { StartRoutine(kZoomInRoutine, ZoomInRoutine(point)); }

void TileManager::LookAtFinishedBoard(engine::GameObject* resultPopup) {
  if (resultPopup != nullptr) Destroy(resultPopup);
  // Zooms out without delay, and only if the game is over; closing the popup in another mode
  // leaves the view alone.
  if (tileMode == ETileMode::GameOver) StartZoomOut(0);
}

void TileManager::StartZoomOut(float delaySeconds) {
  StartRoutine(kZoomOutRoutine, ZoomOutRoutine(delaySeconds));
}

engine::Routine TileManager::ZoomInRoutine(engine::Vector3 point) {
  ZoomCameraTo(1, ZOOM_SECONDS);
  // The camera goes to size 1, where panel and view units agree, so moving the panel by the
  // negated point brings that point to the view's centre.
  engine::Vector3 goal = -point;
  goal.z = 0;
  const float boardWidth = static_cast<float>(tileWidth * max_col);
  const float boardHeight = static_cast<float>(tileHeight * max_row);
  const float w = ViewWidth();
  const float h = ViewHeight();
  const float t = TopBarHeight();
  const engine::Vector2 boardLow{-boardWidth / 2 + goal.x, -boardHeight / 2 + goal.y};
  const engine::Vector2 boardHigh{boardWidth / 2 + goal.x, boardHeight / 2 + goal.y};
  const engine::Vector2 viewLow{-w / 2, -h / 2};
  const engine::Vector2 viewHigh{w / 2, h / 2 - t};
  const engine::Vector2 lowDiff = boardLow - viewLow;
  const engine::Vector2 highDiff = boardHigh - viewHigh;
  // Pulls the goal back where it would leave a gap at an edge. With a board 2000 wide, a view 1000
  // wide and point x 800, the goal is -800 and the right edge lands at 200; highDiff.x is -300, so
  // the goal becomes -500 and the edge meets the view's at 500.
  if (boardLow.x > viewLow.x) goal.x -= lowDiff.x;
  if (boardLow.y > viewLow.y) goal.y -= lowDiff.y;
  if (boardHigh.x < viewHigh.x) goal.x -= highDiff.x;
  if (boardHigh.y < viewHigh.y) goal.y -= highDiff.y;
  co_await MovePanelTo(goal);
}

engine::Routine TileManager::ZoomOutRoutine(float delaySeconds) {
  co_await engine::Seconds{delaySeconds};
  // Measured after the delay, so it follows the view as it is when the zoom begins.
  const float fit = GetFitCameraSize();
  ZoomCameraTo(fit, ZOOM_SECONDS);
  const float below = TopBarHeight() / 2;  // 25 in landscape, 75 in portrait
  // The same centring under the top bar as in MoveAndUpdateScrollBoundary, scaled by the camera
  // size: a fit of 2 in portrait gives y = -150.
  co_await MovePanelTo(engine::Vector3{0, fit * -below, 0});
}

engine::Routine TileManager::MovePanelTo(engine::Vector3 goal) {
  float elapsed = 0;
  const auto& curve = animation::TransformData<>::linearCurve();
  while (elapsed < ZOOM_SECONDS) {
    elapsed += engine()->time().deltaTime();
    const float step = curve ? curve->Evaluate(elapsed / ZOOM_SECONDS) : elapsed / ZOOM_SECONDS;
    // Starts from the panel's present place, not from where the movement began, so each step
    // covers a share of the distance still left. Without a curve, halfway through the time a frame
    // takes half of what remains.
    SetPanelLocalPosition(engine::Vector3::LerpUnclamped(PanelLocalPosition(), goal, step));
    co_await engine::NextFrame{};
  }
  CreateMeshTile();
  co_await engine::NextFrame{};
}

// A shake that takes over from a running one shakes about the same resting place, not about
// wherever the other had moved the board.
void TileManager::StartShake(float strength) {
  // Must be tested before StartRoutine, which makes IsShaking true. Both kinds of shake share this
  // resting place, and CellUnderPointer reads it as well.
  if (!IsShaking()) shakeRestPosition_ = PanelLocalPosition();
  StartRoutine(kShakeRoutine, ShakeRoutine(strength, true));
}

void TileManager::StartQuietShake(float strength) {
  if (!IsShaking()) shakeRestPosition_ = PanelLocalPosition();
  StartRoutine(kQuietShakeRoutine, ShakeRoutine(strength, false));
}

engine::Routine TileManager::ShakeRoutine(float strength, bool vibrate) {
  if (!scrollviewPanel) co_return;
  engine::GameObject* panelObject = scrollviewPanel->gameObject();
  animation::TransformBehaviour* tween = animation::TransformBehaviour::GetTransformBehaviour(panelObject);
  const engine::Vector3 origin = shakeRestPosition_;
  engine::Random& random = engine()->random();
  // One push in a random direction every 0.1 seconds, each 10 weaker than the last: a strength of
  // 30 gives pushes of 30, 20 and 10 and then stops. With zero or less there is no push, and the
  // panel is just set to its resting place.
  while (strength > 0) {
    const float dx = random.Range(-1.0f, 1.0f);
    const float dy = random.Range(-1.0f, 1.0f);
    const engine::Vector3 direction = engine::Vector3{dx, dy, 0}.Normalized();
    if (tween != nullptr) {
      tween->PlayAnimation(tween->moveLocalFunc,
                           std::make_shared<animation::TransformData<engine::Vector3>>(
                               origin, origin + direction * strength, 0.1f,
                               animation::TransformMethod::Bounce));
    }
    strength -= 10;
    if (vibrate) DeviceVibration::Vibrate();
    co_await engine::Seconds{0.1};
  }
  // Tested again because the panel may have gone during the waits above. Setting the origin
  // outright leaves no remainder of the last push.
  if (scrollviewPanel) SetPanelLocalPosition(origin);
  co_await engine::NextFrame{};
}

}  // namespace quillmap
