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
// Below three hits the ray met one nation rectangle and the backdrop at most: no pixel test.
constexpr std::size_t kPixelTestHitCount = 3;
// Beyond this size the screenshot framing zooms in rather than only centring.
constexpr float kScreenShotZoomInAbove = 2;

std::string Describe(const engine::Vector3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

}  // namespace

// ---- Camera and view ----

float WorldMapManager::CameraSize() const {
  const engine::Camera* camera = MainCamera();
  return camera != nullptr ? camera->orthographicSize : 1.0f;
}

void WorldMapManager::SetCameraSize(float size) {
  if (engine::Camera* camera = MainCamera()) camera->orthographicSize = size;
}

float WorldMapManager::ViewWidth() const { return cameraEffectController ? cameraEffectController->width : 0.0f; }

float WorldMapManager::ViewHeight() const { return cameraEffectController ? cameraEffectController->height : 0.0f; }

void WorldMapManager::UpdateScrollRect() {
  ui::UIPanel* panel = scrollviewPanel.get();
  if (panel == nullptr) return;
  const engine::Screen& screen = engine()->screen();
  const float size = CameraSize();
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
  const engine::Vector3 world = nation.transform()->position();
  engine::Vector3 local = scrollviewPanel ? scrollviewPanel->transform()->InverseTransformPoint(world) : nation.transform()->localPosition();
  local.z = 0;
  return local;
}

engine::Vector2 WorldMapManager::NationTextureSize(const Nation& nation) const {
  const ui::UITexture* shape = nation.NationTexture();
  return shape != nullptr ? shape->localSize() : engine::Vector2{};
}

// ---- Per frame ----

void WorldMapManager::Update() {
  const GameManager* game = GameManager::Instance();
  if (game != nullptr && game->isGameMode) return;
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
}

void WorldMapManager::HandleInput() {
  const engine::Input& input = engine()->input();
  if (input.touchCount() == 2) {
    OnPinchZoom();
    return;
  }
  if (scrollView && !scrollView->enabled()) scrollView->SetEnabled(true);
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
  HandleWheel();
  if (dStatus == EDragStatus::Pinched || dStatus == EDragStatus::Scroll) return;
  if (input.GetMouseButtonDown(kPrimary)) OnTouchBegan(pointer);
  if (dStatus == EDragStatus::Touched && input.GetMouseButtonUp(kPrimary)) OnTouchEnded(pointer);
}

bool WorldMapManager::PointerOverControl(const engine::Vector3& pointer) const {
  if (!uiCamera) return false;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(*scene(), uiCamera->ScreenPointToRay(pointer), engine::Physics::kInfinity,
                                  uiCamera->cullingMask, hit);
}

void WorldMapManager::HandleWheel() {
  const float wheel = engine()->input().mouseScrollDelta().y;
  if (wheel == 0) return;
  // A desktop nicety: each notch is one zoom button press, within the buttons' limits.
  const float step = std::min(std::abs(wheel), 4.0f) * zoomValue;
  const float size = CameraSize();
  SetCameraSize(wheel > 0 ? std::max(size - step, minZoomInSize) : std::min(size + step, maxZoomOutSize));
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
  SetCameraSize(std::clamp(size, kPinchMinSize, kPinchMaxSize));
  SetScrollViewEnabled(false);
}

void WorldMapManager::OnDragStarted() {
  engine::Log::Info("OnDragStarted");
  dStatus = EDragStatus::Scroll;
}

void WorldMapManager::OnDragFinished() { dStatus = EDragStatus::Stopped; }

void WorldMapManager::OnTouchBegan(const engine::Vector3& pointer) {
  dStatus = EDragStatus::Touched;
  const engine::Camera* camera = MainCamera();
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
  object->transform()->SetLocalPosition({pointer.x * w / static_cast<float>(camera->pixelWidth()) - w / 2,
                                         pointer.y * h / static_cast<float>(camera->pixelHeight()) - h / 2, 0});
  object->SetActive(true);
}

void WorldMapManager::OnTouchEnded(const engine::Vector3& pointer) {
  dStatus = EDragStatus::TouchEnded;
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(
      *scene(), camera->ScreenPointToRay(pointer), engine::Physics::kInfinity, engine::LayerMask::Everything);
  for (const engine::RaycastHit& hit : hits) {
    engine::GameObject* object = hit.gameObject();
    Nation* nation = object != nullptr ? object->GetComponent<Nation>() : nullptr;
    if (nation == nullptr || !CanBePicked(*nation)) continue;
    if (hits.size() < kPixelTestHitCount) {
      PickNation(nation, false);
      return;
    }
    // Nation rectangles overlap their neighbours: only the opaque shape decides, and a miss
    // lets the nation beneath have the tap.
    if (HitsOpaquePixel(*nation, hit.point)) {
      PickNation(nation, true);
      return;
    }
  }
}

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
  const ui::UITexture* shape = nation.NationTexture();
  const std::shared_ptr<engine::Texture2D> image = shape->mainTexture();
  const int w = shape->width();
  const int h = shape->height();
  // The point from the shape's centre, in the shape's own units (one unit a pixel).
  const engine::Vector3 fromCentre = shape->transform()->InverseTransformPoint(worldPoint);
  const engine::Vector2 pixel{fromCentre.x + static_cast<float>(w / 2), fromCentre.y + static_cast<float>(h / 2)};
  if (pixel.x < 0 || pixel.y < 0 || pixel.x > static_cast<float>(w) || pixel.y > static_cast<float>(h)) return false;
  // A read on the far edge (x = w or y = h) lands on the last column or row.
  const engine::Color color{1, 1, 1, nation.IsOpaqueAt(std::min(static_cast<int>(pixel.x), w - 1), std::min(static_cast<int>(pixel.y), h - 1)) ? 1.0f : 0.0f};
  engine::Log::Info("tourched world hit point -> " + Describe(worldPoint));
  engine::Log::Info("Clicked Position -> " + Describe(fromCentre));
  engine::Log::Info(fmt::format("Clicked texturePos  -> ({}, {})", w / 2, h / 2));
  engine::Log::Info(fmt::format("Clicked pixel Position -> ({:.1f}, {:.1f})", pixel.x, pixel.y));
  engine::Log::Info(fmt::format("Clicked pixel color  -> ({:.3f}, {:.3f}, {:.3f}, {:.3f})", color.r, color.g, color.b, color.a));
  return color.a > 0;
}

void WorldMapManager::PickNation(Nation* nation, bool hideSelectInvitation) {
  engine::Log::Info("Clicked Country Name -> " + nation->NationName());
  SelectNation(nation);
  if (hideSelectInvitation && nationSelectUIObject) nationSelectUIObject->SetActive(false);
  ShowOptionMenu(false);
}

// ---- Zoom buttons ----

void WorldMapManager::OnMagnifyButtonClicked() {
  PlayClick();
  SetCameraSize(std::max(CameraSize() - zoomValue, minZoomInSize));
}

void WorldMapManager::OnReduceButtonClicked() {
  PlayClick();
  SetCameraSize(std::min(CameraSize() + zoomValue, maxZoomOutSize));
}

// ---- Selecting and framing ----

void WorldMapManager::SelectNation(Nation* nation) {
  if (nation == nullptr) return;
  if (selectedNation) selectedNation->SetSelect(false);
  nation->SetSelect(true);
  selectedNation = nation;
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

engine::Routine WorldMapManager::MoveAndZoomRoutine(engine::Ref<Nation> nation) {
  if (!nation) co_return;
  const engine::Vector2 size = NationTextureSize(*nation);
  const float w = ViewWidth();
  const float h = ViewHeight();
  const float smallest = size.x < kSmallNationSide || size.y < kSmallNationSide ? minZoomInSize : 1.0f;
  float framing = std::max(size.x / (w - kFrameMargin), smallest);
  framing = std::max(framing, std::max(size.y / (h - kFrameMargin), 1.0f));
  if (framing > 1) framing *= kFramePadding;
  if (cameraEffectController) cameraEffectController->ZoomOutTarget(framing, kMoveSeconds);
  // The nation ends up right of the centre; the info panel takes the left side.
  const engine::Vector3 target = NationPositionInPanel(*nation) + engine::Vector3{-xZoomOffset * framing, 0, 0};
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
  const float needed = std::max(byWidth, byHeight);
  const float current = CameraSize();
  if (needed > current) {
    engine::Log::Info("[Screen Out!!]");
    if (cameraEffectController) cameraEffectController->ZoomOutTarget(needed, kMoveSeconds);
  } else if (needed < minZoomInSize && current > minZoomInSize) {
    if (cameraEffectController) cameraEffectController->ZoomOutTarget(minZoomInSize, kMoveSeconds);
  }
  const engine::Vector3 target = NationPositionInPanel(*nation) + engine::Vector3{0, kZoomOutLift, 0};
  engine::Routine approach = ApproachRoutine(target);
  co_await std::move(approach);
}

engine::Routine WorldMapManager::ApproachRoutine(engine::Vector3 target) {
  const animation::CurveRef& linear = animation::TransformData<>::linearCurve();
  float elapsed = 0;
  while (true) {
    elapsed += engine()->time().deltaTime();
    const float f = linear->Evaluate(std::min(elapsed / kMoveSeconds, 1.0f));
    // Each frame covers that share of what is left, so the last frame (f = 1) lands on it.
    if (scrollView) scrollView->MoveRelative((ClipOffset() - target) * f);
    if (elapsed >= kMoveSeconds) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace quillmap
