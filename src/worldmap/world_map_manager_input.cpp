// The world map's touches: scrolling (by the scroll view), pinch, wheel and button zoom, the
// pick of a nation by the alpha of its shape, and the camera moves that frame it.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "animation/camera_effect_controller.h"
#include "animation/transform_data.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

namespace {

constexpr const char* kMoveAndZoomRoutine = "MoveAndZoomRoutine";
constexpr const char* kMoveAndZoomOutRoutine = "MoveAndZoomOutRoutine";

constexpr int kPrimary = 0;
// Room left around a framed nation, in UI units of the visible area.
constexpr float kFrameMargin = 50;
// A nation narrower or lower than this is framed at minZoomInSize.
constexpr int kSmallNationSide = 100;
constexpr float kFramePadding = 1.1f;
// The screenshot framing keeps the nation a little above the centre.
constexpr float kZoomOutLift = 40;
// A tap this close to a nation's pixels (screen pixels, about a fingertip) still picks it when
// no nation lies under the tap itself, so the tiniest islands can be picked at any zoom.
constexpr float kFingerReachPixels = 24;
// Beyond this size the screenshot framing zooms in rather than only centring.
constexpr float kScreenShotZoomInAbove = 2;

std::string Describe(const engine::Vector3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

}  // namespace

// ---- Camera and view ----

float WorldMapManager::CameraSize() const {
  // The orthographic size is the zoom: smaller means closer. Without a camera the size reads as 1,
  // which leaves everything scaled by it unchanged.
  const engine::Camera* camera = MainCamera();
  return camera != nullptr ? camera->orthographicSize : 1.0f;
}

void WorldMapManager::SetCameraSize(float size) {
  if (engine::Camera* camera = MainCamera()) camera->orthographicSize = size;
}

float WorldMapManager::ViewWidth() const { return cameraEffectController ? cameraEffectController->width : 0.0f; }

float WorldMapManager::ViewHeight() const { return cameraEffectController ? cameraEffectController->height : 0.0f; }

// Sizes the panel's clip from the camera zoom and the screen's shape. With an original height of
// 800, a camera size of 0.5 and a 1600 by 800 screen, the clip becomes 800 wide and 400 high. It
// relies on Start having stored the original height.
void WorldMapManager::UpdateScrollRect() {
  ui::UIPanel* panel = scrollviewPanel.get();
  if (panel == nullptr) return;
  const engine::Screen& screen = engine()->screen();
  const float size = CameraSize();
  // A screen height of 0 would divide by zero, so the view counts as square then.
  const float aspect = screen.height() > 0 ? static_cast<float>(screen.width()) / static_cast<float>(screen.height()) : 1.0f;
  // The clip follows what the camera shows, so the scroll limits hold at every zoom.
  const float height = std::trunc(size * orignalScrollviewHeight);
  const float width = std::trunc(size * (orignalScrollviewHeight * aspect));
  panel->SetBaseClipRegion({0, 0, width, height});
}

engine::Vector3 WorldMapManager::ClipOffset() const {
  if (!scrollviewPanel) return engine::Vector3::zero;
  const engine::Vector2 offset = scrollviewPanel->clipOffset();
  return {offset.x, offset.y, 0};
}

engine::Vector3 WorldMapManager::NationPositionInPanel(const Nation& nation) const {
  // Where its land lies, not the middle of its picture: a nation with far-flung parts is
  // framed on its land rather than on the sea between them. A land within a pixel of the
  // picture's middle keeps the object's own place.
  engine::Vector3 world = nation.transform()->position();
  if (const ui::UITexture* shape = nation.NationTexture(); shape != nullptr && nation.ShapeWidth() > 0) {
    const engine::Vector2 centre = nation.OpaqueCentre();
    const engine::Vector3 local{centre.x - static_cast<float>(nation.ShapeWidth() / 2),
                                centre.y - static_cast<float>(nation.ShapeHeight() / 2), 0};
    if (std::abs(local.x) > 1 || std::abs(local.y) > 1) world = shape->transform()->TransformPoint(local);
  }
  engine::Vector3 local = scrollviewPanel ? scrollviewPanel->transform()->InverseTransformPoint(world) : nation.transform()->localPosition();
  local.z = 0;
  return local;
}

// A nation without a shape counts as zero by zero.
engine::Vector2 WorldMapManager::NationTextureSize(const Nation& nation) const {
  const ui::UITexture* shape = nation.NationTexture();
  return shape != nullptr ? shape->localSize() : engine::Vector2{};
}

// ---- Per frame ----

void WorldMapManager::Update() {
  const GameManager* game = GameManager::Instance();
  if (game != nullptr && game->isGameMode) return;
  // No touch, wheel or pinch reaches the map while an animation plays or a finished picture is
  // being shared.
  if (bPlayAni || worldmapMode == EWorldMapMode::ShareMode) return;
  HandleInput();
}

void WorldMapManager::LateUpdate() {
  const GameManager* game = GameManager::Instance();
  if (game != nullptr && game->isGameMode) return;
  if (bPlayAni) return;
  const float size = CameraSize();
  if (size == prevCameraSize) return;
  UpdateScrollRect();
  prevCameraSize = size;
  // After a zoom the view rests inside the map (centred where the map is smaller than it);
  // a framing move lands inside by itself and is left to finish.
  if (scrollView && !IsRoutineRunning(kMoveAndZoomRoutine) && !IsRoutineRunning(kMoveAndZoomOutRoutine)) {
    scrollView->RestrictWithinBounds(true);
  }
}

float WorldMapManager::WidestCameraSize() const {
  const float w = ViewWidth();
  const float h = ViewHeight();
  // The scroll bounds when the scene names them (how far the map may be seen), else the map.
  const ui::UIWidget* map = scrollView && scrollView->boundsWidget ? scrollView->boundsWidget.get() : nullptr;
  if (map == nullptr && worldMapParent) map = worldMapParent->GetComponent<ui::UIWidget>();
  if (map == nullptr || w <= 0 || h <= 0) return kPinchMaxSize;
  const float byWidth = static_cast<float>(map->width()) / w;
  const float byHeight = static_cast<float>(map->height()) / h;
  // Upright, the map fills the screen's height and scrolls sideways; otherwise all of it shows.
  const bool portrait = w < h;
  return std::max(portrait ? byHeight : std::max(byWidth, byHeight), 1.0f);
}

float WorldMapManager::ZoomOutLimit(float limit) const { return std::max(std::min(limit, WidestCameraSize()), 0.01f); }

engine::Vector2 WorldMapManager::ViewSizeAt(float size) const {
  const engine::Screen& screen = engine()->screen();
  const float aspect = screen.height() > 0 ? static_cast<float>(screen.width()) / static_cast<float>(screen.height()) : 1.0f;
  return {std::trunc(size * (orignalScrollviewHeight * aspect)), std::trunc(size * orignalScrollviewHeight)};
}

engine::Vector3 WorldMapManager::ClampViewCentre(const engine::Vector3& centre, float size) const {
  if (!scrollView) return centre;
  const engine::Vector3 shift = scrollView->ConstrainView({centre.x, centre.y}, ViewSizeAt(size));
  return centre - shift;
}

void WorldMapManager::ZoomAround(float size, const engine::Vector3& screenPoint) {
  engine::Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const engine::Vector3 before = camera->ScreenToWorldPoint(screenPoint);
  SetCameraSize(size);
  // The point of the map under the cursor (or between the fingers) stays under it.
  const engine::Vector3 after = camera->ScreenToWorldPoint(screenPoint);
  if (!scrollView) return;
  scrollView->StopMoving();
  scrollView->MoveAbsolute(after - before);
  UpdateScrollRect();
  prevCameraSize = size;
  scrollView->RestrictWithinBounds(true);
}

void WorldMapManager::HandleInput() {
  const engine::Input& input = engine()->input();
  if (input.touchCount() == 2) {
    OnPinchZoom();
    return;
  }
  if (scrollView && !scrollView->enabled()) scrollView->SetEnabled(true);
  HandleMapKeys();
  if (dStatus == EDragStatus::Pinched && input.touchCount() == 0) {
    dStatus = EDragStatus::Stopped;
    return;
  }
  // Only a wheel turn or a press or release can do anything below: an idle frame casts no ray.
  const bool pressed = input.GetMouseButtonDown(kPrimary);
  const bool released = dStatus == EDragStatus::Touched && input.GetMouseButtonUp(kPrimary);
  if (engine()->input().mouseScrollDelta().y == 0 && !pressed && !released) return;
  const engine::Vector3 pointer = input.mousePosition();
  if (PointerOverControl(pointer)) return;
  HandleWheel(pointer);
  if (dStatus == EDragStatus::Pinched || dStatus == EDragStatus::Scroll) return;
  if (input.GetMouseButtonDown(kPrimary)) OnTouchBegan(pointer);
  if (dStatus == EDragStatus::Touched && input.GetMouseButtonUp(kPrimary)) OnTouchEnded(pointer);
}

// Casts only against the layers the UI camera draws. Without a UI camera nothing is treated as
// covering the map.
bool WorldMapManager::PointerOverControl(const engine::Vector3& pointer) const {
  if (!uiCamera) return false;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(*scene(), uiCamera->ScreenPointToRay(pointer), engine::Physics::kInfinity,
                                  uiCamera->cullingMask, hit);
}

void WorldMapManager::HandleWheel(const engine::Vector3& pointer) {
  const float wheel = engine()->input().mouseScrollDelta().y;
  if (wheel == 0) return;
  // A desktop nicety: each notch is one zoom button press, within the buttons' limits,
  // toward the cursor.
  const float step = std::min(std::abs(wheel), 4.0f) * zoomValue;
  const float size = CameraSize();
  const float next = wheel > 0 ? std::max(size - step, minZoomInSize) : std::min(size + step, ZoomOutLimit(maxZoomOutSize));
  if (next != size) ZoomAround(next, pointer);
}

void WorldMapManager::OnPinchZoom() {
  dStatus = EDragStatus::Pinched;
  const engine::Input& input = engine()->input();
  const engine::Touch first = input.GetTouch(0);
  const engine::Touch second = input.GetTouch(1);
  const engine::Vector2 firstBefore = first.position - first.deltaPosition;
  const engine::Vector2 secondBefore = second.position - second.deltaPosition;
  const float previousDistance = (firstBefore - secondBefore).Length();
  const float currentDistance = (first.position - second.position).Length();
  const float size = CameraSize() + (previousDistance - currentDistance) * orthoZoomSpeed;
  const float next = std::clamp(size, kPinchMinSize, std::max(kPinchMinSize, ZoomOutLimit(kPinchMaxSize)));
  const engine::Vector2 centre = (first.position + second.position) * 0.5f;
  if (next != CameraSize()) ZoomAround(next, {centre.x, centre.y, 0});
  SetScrollViewEnabled(false);
}

void WorldMapManager::OnDragStarted() {
  engine::Log::Info("OnDragStarted");
  // This is what separates a scroll from a tap: HandleInput neither starts nor ends a tap while
  // the status is Scroll.
  dStatus = EDragStatus::Scroll;
}

void WorldMapManager::OnDragFinished() { dStatus = EDragStatus::Stopped; }

void WorldMapManager::OnTouchBegan(const engine::Vector3& pointer) {
  // Set before the early returns below, so a tap can pick a nation even when no touch effect can
  // be shown.
  dStatus = EDragStatus::Touched;
  const engine::Camera* camera = MainCamera();
  // The camera's pixel sizes are divisors further down, so a camera without an area gets no
  // effect.
  if (touchEffectTemplate.empty() || camera == nullptr || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) {
    return;
  }
  const engine::Template* effect = scene()->GetTemplate(touchEffectTemplate);
  if (effect == nullptr) {
    engine::Log::Error("WorldMapManager: the scene has no template '{}'", touchEffectTemplate);
    return;
  }
  engine::GameObject* object = ObjectPool::Instantiate(*effect);
  if (object == nullptr) return;
  const float w = ViewWidth();
  const float h = ViewHeight();
  // Set up while inactive, so that activating it plays it from the right place.
  object->SetActive(false);
  object->SetParent(effectPanel.get(), false);
  object->transform()->SetLocalScale(engine::Vector3::one);
  // Turns screen pixels into panel units with the origin at the centre. With a view 1280 wide on
  // 2560 pixels, a tap at x = 640 becomes 320 - 640 = -320.
  object->transform()->SetLocalPosition({pointer.x * w / static_cast<float>(camera->pixelWidth()) - w / 2,
                                         pointer.y * h / static_cast<float>(camera->pixelHeight()) - h / 2, 0});
  object->SetActive(true);
}

void WorldMapManager::OnTouchEnded(const engine::Vector3& pointer) {
  dStatus = EDragStatus::TouchEnded;
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const engine::Vector3 worldPoint = camera->ScreenToWorldPoint(pointer);
  const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(
      *scene(), camera->ScreenPointToRay(pointer), engine::Physics::kInfinity, engine::LayerMask::Everything);
  if (Nation* under = NationUnder(hits)) {
    PickNation(under, true);
    return;
  }
  // Nothing opaque under the tap: a nation whose pixels lie within a fingertip has it.
  if (Nation* near = NationWithinReach(worldPoint, camera->unitsPerPixel() * kFingerReachPixels)) {
    PickNation(near, false);
  }
}

Nation* WorldMapManager::NationUnder(const std::vector<engine::RaycastHit>& hits) const {
  // Nation rectangles overlap their neighbours and tiny nations lie wholly on their
  // neighbours' pixels (Liechtenstein, Vatican City, Lesotho): of the shapes opaque under the
  // tap, the smallest wins, so every nation has somewhere it can be picked.
  Nation* best = nullptr;
  for (const engine::RaycastHit& hit : hits) {
    engine::GameObject* object = hit.gameObject();
    Nation* nation = object != nullptr ? object->GetComponent<Nation>() : nullptr;
    if (nation == nullptr || !CanBePicked(*nation) || !HitsOpaquePixel(*nation, hit.point)) continue;
    if (best == nullptr || nation->OpaqueArea() < best->OpaqueArea()) best = nation;
  }
  return best;
}

Nation* WorldMapManager::NationWithinReach(const engine::Vector3& worldPoint, float worldReach) const {
  Nation* best = nullptr;
  float bestDistance = 0;
  for (const engine::Ref<Nation>& entry : nationList) {
    Nation* nation = entry.get();
    if (nation == nullptr || !nation->isActiveAndEnabled() || nation->ShapeWidth() <= 0) continue;
    const auto* box = nation->GetComponent<engine::BoxCollider>();
    if (box != nullptr && !box->enabled()) continue;
    const ui::UITexture* shape = nation->NationTexture();
    // The reach in the shape's own pixels, and the distance measured back in world units so
    // that nations drawn at different scales compare fairly.
    const float pixelsPerWorld = shape->transform()->InverseTransformVector({1, 0, 0}).Length();
    const float reach = worldReach * pixelsPerWorld;
    const engine::Vector2 pixel = nation->ShapePixelAt(worldPoint);
    if (pixel.x < -reach || pixel.y < -reach || pixel.x > static_cast<float>(nation->ShapeWidth()) + reach ||
        pixel.y > static_cast<float>(nation->ShapeHeight()) + reach) {
      continue;
    }
    const float pixels = nation->NearestOpaqueDistance(pixel, reach);
    if (pixels < 0) continue;
    const float distance = pixels / pixelsPerWorld;
    const bool closer = best == nullptr || distance < bestDistance ||
                        (distance == bestDistance && nation->OpaqueArea() < best->OpaqueArea());
    if (!closer) continue;
    best = nation;
    bestDistance = distance;
  }
  return best;
}

// Besides sorting out unusable nations, this guarantees what HitsOpaquePixel relies on: a shape
// with an image.
bool WorldMapManager::CanBePicked(const Nation& nation) const {
  const GameManager* game = GameManager::Instance();
  if (game == nullptr || game->GetNationInfoData(nation.NationName()) == nullptr) {
    engine::Log::Warning("WorldMapManager: {} is not in the nation table; not picked", nation.gameObject()->name());
    return false;
  }
  const ui::UITexture* shape = nation.NationTexture();
  if (shape == nullptr || !shape->mainTexture()) {
    engine::Log::Warning("WorldMapManager: {} has no shape; not picked", nation.NationName());
    return false;
  }
  return true;
}

bool WorldMapManager::HitsOpaquePixel(const Nation& nation, const engine::Vector3& worldPoint) const {
  const int w = nation.ShapeWidth();
  const int h = nation.ShapeHeight();
  const engine::Vector2 pixel = nation.ShapePixelAt(worldPoint);
  if (pixel.x < 0 || pixel.y < 0 || pixel.x > static_cast<float>(w) || pixel.y > static_cast<float>(h)) return false;
  // A read on the far edge (x = w or y = h) lands on the last column or row.
  const int x = std::min(static_cast<int>(pixel.x), w - 1);
  const int y = std::min(static_cast<int>(pixel.y), h - 1);
  const bool opaque = nation.IsOpaqueAt(x, y);
  engine::Log::Info("tourched world hit point -> " + Describe(worldPoint));
  engine::Log::Info(fmt::format("Clicked Position -> ({:.1f}, {:.1f})", pixel.x - static_cast<float>(w / 2),
                                pixel.y - static_cast<float>(h / 2)));
  engine::Log::Info(fmt::format("Clicked texturePos  -> ({}, {})", w / 2, h / 2));
  engine::Log::Info(fmt::format("Clicked pixel Position -> ({:.1f}, {:.1f})", pixel.x, pixel.y));
  engine::Log::Info(fmt::format("Clicked pixel color  -> {} ({})", opaque ? "opaque" : "clear", nation.NationName()));
  return opaque;
}

void WorldMapManager::PickNation(Nation* nation, bool hideSelectInvitation) {
  engine::Log::Info("Clicked Country Name -> " + nation->NationName());
  SelectNation(nation);
  // Only a pick confirmed by the pixel test hides this object here; a pick by rectangle passes
  // false and leaves it as it is.
  if (hideSelectInvitation && nationSelectUIObject) nationSelectUIObject->SetActive(false);
  ShowOptionMenu(false);
}

// ---- Zoom buttons ----

void WorldMapManager::OnMagnifyButtonClicked() {
  PlayClick();
  // A smaller size is a closer view. From 0.7 one press would give 0.2, so it stops at 0.5.
  SetCameraSize(std::max(CameraSize() - zoomValue, minZoomInSize));
}

void WorldMapManager::OnReduceButtonClicked() {
  PlayClick();
  SetCameraSize(std::min(CameraSize() + zoomValue, ZoomOutLimit(maxZoomOutSize)));
}

// ---- Selecting and framing ----

void WorldMapManager::SelectNation(Nation* nation) {
  if (nation == nullptr) return;
  // The old nation is deselected before the new one is selected. When the same nation is tapped
  // twice they are one object, and the reverse order would leave it unselected.
  if (selectedNation) selectedNation->SetSelect(false);
  nation->SetSelect(true);
  selectedNation = nation;
  // The info panel belongs to choosing a nation to play. While a picture is being framed it stays
  // out, and the camera size decides between the two framings.
  if (worldmapMode == EWorldMapMode::NationSelectMode) {
    const GameManager* game = GameManager::Instance();
    if (nationInfoUI && game != nullptr) nationInfoUI->SetNationInfoData(game->GetNationInfoData(nation->NationName()));
    StartRoutine(kMoveAndZoomRoutine, MoveAndZoomRoutine(nation));
  } else if (CameraSize() > kScreenShotZoomInAbove) {
    StartRoutine(kMoveAndZoomRoutine, MoveAndZoomRoutine(nation));
  } else {
    StartRoutine(kMoveAndZoomOutRoutine, MoveAndZoomOutRoutine(nation));
  }
  PlayClick();
}

float WorldMapManager::FramingSize(const Nation& nation, const engine::Vector2& area) const {
  const engine::Vector2 size = NationTextureSize(nation);
  const float smallest = size.x < kSmallNationSide || size.y < kSmallNationSide ? minZoomInSize : 1.0f;
  float framing = std::max(size.x / std::max(area.x - kFrameMargin, 1.0f), smallest);
  framing = std::max(framing, std::max(size.y / std::max(area.y - kFrameMargin, 1.0f), 1.0f));
  if (framing > 1) framing *= kFramePadding;
  // Never wider than the widest view: beyond it the map would float in empty sea.
  return std::min(framing, WidestCameraSize());
}

engine::Vector2 WorldMapManager::FramingArea() const {
  return {framingArea.x > 0 ? framingArea.x : ViewWidth(), framingArea.y > 0 ? framingArea.y : ViewHeight()};
}

engine::Routine WorldMapManager::MoveAndZoomRoutine(engine::Ref<Nation> nation) {
  if (!nation) co_return;
  const float framing = FramingSize(*nation, FramingArea());
  if (cameraEffectController) cameraEffectController->ZoomOutTarget(framing, kMoveSeconds);
  // The nation ends up in the room the info panel leaves free (by default right of the
  // centre); near the map's edges the view stops at the edge instead.
  const engine::Vector3 offset{framingCentre.x * framing, framingCentre.y * framing, 0};
  const engine::Vector3 target = ClampViewCentre(NationPositionInPanel(*nation) - offset, framing);
  engine::Routine approach = ApproachRoutine(target);
  co_await std::move(approach);
}

engine::Routine WorldMapManager::MoveAndZoomOutRoutine(engine::Ref<Nation> nation) {
  if (!nation) co_return;
  const engine::Vector2 size = NationTextureSize(*nation);
  const float byWidth = size.x / (ViewWidth() - kFrameMargin);
  const float byHeight = size.y / (ViewHeight() - kFrameMargin);
  engine::Log::Info(fmt::format("[minOrthographicSizeWidth] : {}", byWidth));
  engine::Log::Info(fmt::format("[minOrthographicSizeHeight] : {}", byHeight));
  const float needed = std::min(std::max(byWidth, byHeight), WidestCameraSize());
  const float current = CameraSize();
  float finalSize = current;
  if (needed > current) {
    engine::Log::Info("[Screen Out!!]");
    finalSize = needed;
  } else if (needed < minZoomInSize && current > minZoomInSize) {
    finalSize = minZoomInSize;
  }
  if (finalSize != current && cameraEffectController) cameraEffectController->ZoomOutTarget(finalSize, kMoveSeconds);
  const engine::Vector3 target =
      ClampViewCentre(NationPositionInPanel(*nation) + engine::Vector3{0, kZoomOutLift, 0}, finalSize);
  engine::Routine approach = ApproachRoutine(target);
  co_await std::move(approach);
}

void WorldMapManager::FrameNationAtOnce(const Nation& nation) {
  const float size = FramingSize(nation, {ViewWidth(), ViewHeight()});
  SetCameraSize(size);
  UpdateScrollRect();
  prevCameraSize = size;
  if (!scrollView) return;
  scrollView->StopMoving();
  const engine::Vector3 target = ClampViewCentre(NationPositionInPanel(nation), size);
  scrollView->MoveRelative(ClipOffset() - target);
}

engine::Vector2 WorldMapManager::NationPlaceOnScreen(const Nation& nation) const {
  const float size = CameraSize() > 0 ? CameraSize() : 1.0f;
  const engine::Vector3 fromCentre = NationPositionInPanel(nation) - ClipOffset();
  return {fromCentre.x / size, fromCentre.y / size};
}

engine::Routine WorldMapManager::ApproachRoutine(engine::Vector3 target) {
  const animation::CurveRef& linear = animation::TransformData<>::linearCurve();
  float elapsed = 0;
  while (true) {
    elapsed += engine()->time().deltaTime();
    const float f = linear->Evaluate(std::min(elapsed / kMoveSeconds, 1.0f));
    // A glide, or the spring the tap's release may start after this began, would pull the
    // view back from where this lands.
    if (scrollView) scrollView->StopMoving();
    // Each frame covers that share of what is left, so the last frame (f = 1) lands on it.
    if (scrollView) scrollView->MoveRelative((ClipOffset() - target) * f);
    if (elapsed >= kMoveSeconds) co_return;
    co_await engine::NextFrame{};
  }
}

// ---- Keyboard ----

namespace {

// The share of the view one arrow press moves it by.
constexpr float kKeyPanShare = 0.2f;

}  // namespace

void WorldMapManager::HandleMapKeys() {
  const engine::Input& input = engine()->input();
  if (!input.anyKeyDown() || MapPopupOpen()) return;
  const float dx = (input.GetKeyDown(engine::Key::Right) ? 1.0f : 0.0f) - (input.GetKeyDown(engine::Key::Left) ? 1.0f : 0.0f);
  const float dy = (input.GetKeyDown(engine::Key::Up) ? 1.0f : 0.0f) - (input.GetKeyDown(engine::Key::Down) ? 1.0f : 0.0f);
  if (dx != 0 || dy != 0) PanViewBy(dx * kKeyPanShare, dy * kKeyPanShare);
  if (input.GetKeyDown(engine::Key::Tab)) CentreNextNationOnScreen();
  if (input.GetKeyDown(engine::Key::Enter)) {
    if (Nation* nation = NationNearestViewCentre(true)) PickNation(nation, true);
  }
}

bool WorldMapManager::MapPopupOpen() const {
  if (!popupParent) return false;
  for (const engine::GameObject* child : popupParent->children()) {
    if (child->activeSelf() && !child->isPendingDestroy()) return true;
  }
  return false;
}

void WorldMapManager::PanViewBy(float fractionX, float fractionY) {
  if (!scrollView) return;
  const float size = CameraSize();
  const engine::Vector2 view = ViewSizeAt(size);
  const engine::Vector3 target =
      ClampViewCentre(ClipOffset() + engine::Vector3{view.x * fractionX, view.y * fractionY, 0}, size);
  scrollView->StopMoving();
  scrollView->MoveRelative(ClipOffset() - target);
  UpdateScrollRect();
}

Nation* WorldMapManager::NationNearestViewCentre(bool onScreenOnly) const {
  const engine::Vector2 view = ViewSizeAt(1.0f);
  Nation* best = nullptr;
  float bestDistance = 0;
  for (const engine::Ref<Nation>& entry : nationList) {
    Nation* nation = entry.get();
    if (nation == nullptr || !nation->isActiveAndEnabled() || !CanBePicked(*nation)) continue;
    const engine::Vector2 place = NationPlaceOnScreen(*nation);
    if (onScreenOnly && (std::abs(place.x) > view.x / 2 || std::abs(place.y) > view.y / 2)) continue;
    const float distance = place.x * place.x + place.y * place.y;
    if (best == nullptr || distance < bestDistance) {
      best = nation;
      bestDistance = distance;
    }
  }
  return best;
}

// The nations on screen in name order; the one after the nation now nearest the centre
// comes to the centre (the first again after the last).
void WorldMapManager::CentreNextNationOnScreen() {
  if (!scrollView) return;
  const engine::Vector2 view = ViewSizeAt(1.0f);
  std::vector<Nation*> onScreen;
  for (const engine::Ref<Nation>& entry : nationList) {
    Nation* nation = entry.get();
    if (nation == nullptr || !nation->isActiveAndEnabled() || !CanBePicked(*nation)) continue;
    const engine::Vector2 place = NationPlaceOnScreen(*nation);
    if (std::abs(place.x) <= view.x / 2 && std::abs(place.y) <= view.y / 2) onScreen.push_back(nation);
  }
  if (onScreen.empty()) return;
  std::sort(onScreen.begin(), onScreen.end(),
            [](const Nation* a, const Nation* b) { return a->NationName() < b->NationName(); });
  const Nation* centred = NationNearestViewCentre(true);
  auto next = std::find(onScreen.begin(), onScreen.end(), centred);
  next = (next == onScreen.end() || next + 1 == onScreen.end()) ? onScreen.begin() : next + 1;
  const float size = CameraSize();
  const engine::Vector3 target = ClampViewCentre(NationPositionInPanel(**next), size);
  scrollView->StopMoving();
  scrollView->MoveRelative(ClipOffset() - target);
  UpdateScrollRect();
}

}  // namespace quillmap
