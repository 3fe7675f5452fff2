#pragma once
// The values of the game scene that the game's code leaves to the scene: names of objects,
// layers and atlases, colours, sizes, depths and render queues. Kept together so the look of
// the board screen can be changed in one place.

#include "engine/color.h"

namespace scenes::values {

// ---- Scene, layers, atlases ----
inline constexpr const char* kGameSceneName = "Game_World";
inline constexpr const char* kUiLayerName = "UI";
inline constexpr const char* kWorldLayerName = "Default";
// The board screen's backdrop has a layer and a camera of its own, so it stays behind the
// board whatever the main camera's zoom.
inline constexpr int kBackdropLayer = 8;
inline constexpr const char* kBackdropLayerName = "Backdrop";
inline constexpr const char* kUiAtlasName = "UI";
inline constexpr const char* kBoardAtlasName = "Board";
inline constexpr const char* kDataSetFolder = "World";

// ---- Cameras ----
inline constexpr float kCameraZ = -100.0f;
inline constexpr float kBackdropCameraDepth = -1.0f;
inline constexpr float kMainCameraDepth = 0.0f;
inline constexpr float kUiCameraDepth = 1.0f;

// ---- UI root: 800 units across the shorter side ----
inline constexpr int kDesignSide = 800;

// ---- Colours ----
inline const engine::Color kBackdropColour = engine::Color::FromHex("3B7C99");  // sea, dark
inline const engine::Color kHudTint = engine::Color::FromHex("FFFFFF");
inline const engine::Color kHudText = engine::Color::FromHex("FBF4E4");   // paper, light
inline const engine::Color kHudTitle = engine::Color::FromHex("4A3826");  // ink, on the paper bar
inline const engine::Color kHintBarTint = engine::Color::FromHex("F2C14E");  // gold
inline const engine::Color kHintText = engine::Color::FromHex("4A3826");     // ink
inline const engine::Color kButtonHover = engine::Color::FromHex("FFF3D6");
inline const engine::Color kButtonPressed = engine::Color::FromHex("C9B184");
inline const engine::Color kLongPressBack = engine::Color::FromHex("FFFFFF");
inline const engine::Color kLongPressFill = engine::Color::FromHex("F2C14E");
inline const engine::Color kNoticeText = engine::Color::FromHex("4A3826");
inline const engine::Color kDimmer{0, 0, 0, 0.45f};

// ---- Sizes (UI units) ----
inline constexpr int kTopBarLandscape = 50;   // the board's own top bar heights (t)
inline constexpr int kTopBarPortrait = 150;
inline constexpr int kTitleFontSize = 30;
inline constexpr int kCounterFontSize = 28;
inline constexpr int kHintFontSize = 28;
inline constexpr int kCounterIcon = 40;
inline constexpr int kCounterBackWidth = 190;
inline constexpr int kCounterBackHeight = 42;
inline constexpr int kClockBackWidth = 210;
inline constexpr int kBarButton = 46;          // pause, in the top bar
inline constexpr int kPortraitBarButton = 64;
inline constexpr int kFlagButton = 112;        // the flag-mode button, the sprite's own size
inline constexpr int kSideButton = 88;         // hint, zoom
inline constexpr int kIconInset = 22;          // icon = button - inset
inline constexpr int kEdgeMargin = 24;
inline constexpr int kButtonGap = 16;
inline constexpr int kLongPressWidth = 320;
inline constexpr int kLongPressHeight = 28;
inline constexpr int kNoticeWidth = 560;
inline constexpr int kNoticeHeight = 220;
inline constexpr float kNoticeSeconds = 3.0f;  // a map notice goes by itself after this

// ---- Zoom: one button press (or wheel notch) changes the camera's size by this much ----
// (TileManager's orthoZoomSpeed x its ZOOM_BUTTON_STEPS, 0.0075 x 50.)
inline constexpr float kZoomStep = 0.375f;

// ---- World map zoom: the buttons' step and limits of the camera's size ----
// The widest view shows the whole 4400-unit map across a landscape window.
inline constexpr float kWorldMapZoomStep = 0.5f;
inline constexpr float kWorldMapMaxZoomOut = 3.5f;
inline constexpr float kWorldMapMinZoomIn = 0.5f;

// ---- Cell meshes: each quad grows this much on every side so no seam shows between cells ----
inline constexpr float kBoardQuadOverlap = 0.5f;    // cells are 70 units wide
inline constexpr float kMinimapQuadOverlap = 0.1f;  // minimap cells are a unit or two

// ---- Depths and render queues ----
// The board (main camera): cells at the panel's queue + 1, effects above them.
inline constexpr int kBoardPanelQueue = 3000;
inline constexpr int kBoardEffectQueue = 3100;
// The UI camera: everything at queue 3000, ordered by panel depth; the minimap's mesh sorts
// by its renderer's sorting order between its background and its frame.
inline constexpr int kUiQueue = 3000;
inline constexpr int kMinimapMeshQueueOffset = -1;  // CustomMeshTile adds panel queue + 1
inline constexpr int kHudPanelDepth = 10;
inline constexpr int kMinimapBackDepth = 20;
inline constexpr int kMinimapMeshOrder = 21;
inline constexpr int kMinimapFrameDepth = 22;
inline constexpr int kHintPanelDepth = 30;
inline constexpr int kUiEffectDepth = 40;
inline constexpr int kPopupDepth = 100;
inline constexpr int kNoticeDepth = 200;

}  // namespace scenes::values
