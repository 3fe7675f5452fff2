#pragma once
// The world map: the scrollable, zoomable map of continents, zones and nations from which the
// player picks a nation and starts its board. It turns touches into scrolling, pinch zoom and
// a pick (a pick hits a nation only where the nation's own texture is opaque), frames the
// picked nation, opens the info panel, starts the game through the game manager, and when the
// board ends restores the map, refreshes progress and unlocks the next level. It also plays
// the intro and the first-clear animation and opens the map's popups.
//
// Scene fields are filled by the scene assembly while the object is inactive.

#include <string>
#include <vector>

#include "engine/vector2.h"
#include "engine/vector3.h"

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "shell/scene_singleton.h"
#include "shell/world_map_view.h"

namespace engine {
struct RaycastHit;
class BlurEffect;
class Camera;
class GameObject;
}  // namespace engine

namespace ui {
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UIWidget;
}  // namespace ui

namespace animation {
class CameraEffectController;
}

namespace quillmap {

class ContinentObject;
class Nation;
class NationInfoUI;

enum class EWorldMapMode : std::int32_t {
  NationSelectMode = 0,
  NationPaintMode = 1,  // never entered
  ScreenShotMode = 2,   // the share popup is open; the player frames the picture
  ShareMode = 3,        // the picture is taken; the map takes no input
};

enum class EDragStatus : std::int32_t {
  Stopped = 0,
  Pinched = 1,
  Touched = 2,
  DragEnded = 3,  // never set
  TouchEnded = 4,
  Scroll = 5,
};

// Names of the popup templates the world map opens under popupParent.
struct WorldMapPopupTemplateNames {
  static constexpr const char* Language = "LanguageSettingPopup";
  static constexpr const char* Exit = "ExitPopup";
  static constexpr const char* Share = "SharePopup";
  static constexpr const char* LevelSelect = "LevelSelectPopup";
  static constexpr const char* HowToPlay = "HowToPlayPopup";
  static constexpr const char* Review = "ReviewWritePopup";
  static constexpr const char* Ending = "EndingPopup";
  static constexpr const char* EndingCredit = "EndingCreditPopup";
  static constexpr const char* Unlock = "UnlockPopup";
  static constexpr const char* IntroLetter = "IntroLetterPopup";
};

class WorldMapManager : public SceneSingleton<WorldMapManager>, public IWorldMapView {
 public:
  static inline float xZoomOffset = 100;

  // State.
  EWorldMapMode worldmapMode = EWorldMapMode::NationSelectMode;
  int currentLevel = 0;
  EDragStatus dStatus = EDragStatus::Stopped;
  float orthoZoomSpeed = 0.0075f;
  float zoomValue = 0.5f;
  float maxZoomOutSize = 3.0f;
  float minZoomInSize = 0.5f;
  float prevCameraSize = 1;
  float orignalScrollviewHeight = 0;
  engine::Ref<Nation> selectedNation;
  std::vector<engine::Ref<Nation>> nationList;
  std::vector<engine::Ref<ContinentObject>> continentList;
  bool bPlayAni = false;
  bool bViewEnding = false;

  // Scene.
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<ui::UIScrollView> scrollView;
  engine::Ref<ui::UIPanel> scrollviewPanel;
  engine::Ref<engine::GameObject> popupParent;
  engine::Ref<engine::GameObject> worldMapParent;
  engine::Ref<engine::GameObject> continentParent;
  engine::Ref<engine::GameObject> logoObject;
  engine::Ref<ui::UIWidget> worldmapWidget;
  engine::Ref<ui::UIWidget> worldBackWidget;
  engine::Ref<ui::UIPanel> worldMapUi;
  engine::Ref<NationInfoUI> nationInfoUI;
  engine::Ref<animation::CameraEffectController> cameraEffectController;
  engine::Ref<ui::UISprite> sfxSprite;
  engine::Ref<ui::UISprite> vibrateSprite;
  engine::Ref<ui::UILabel> progressLabel;
  std::string touchEffectTemplate;
  engine::Ref<engine::GameObject> effectPanel;
  engine::Ref<engine::GameObject> sfxButton;
  engine::Ref<engine::GameObject> vibrateButton;
  engine::Ref<engine::GameObject> fullscreenButton;
  engine::Ref<engine::GameObject> languageButton;
  engine::Ref<engine::GameObject> optionQuickMenuBg;
  engine::Ref<engine::GameObject> zoomUIObject_M;
  engine::Ref<engine::GameObject> zoomUIObject_G;
  engine::Ref<engine::GameObject> shareButton;
  engine::Ref<engine::GameObject> nationSelectUIObject;
  engine::Ref<engine::GameObject> gameReadyUIObject;
  engine::Ref<engine::GameObject> newMarkObject;
  engine::Ref<engine::BlurEffect> blurEffect;  // found on mainCamera at start; may be absent

  // IWorldMapView.
  int GetCurrentLevel() const override { return currentLevel; }
  void SetCurrentLevel(int level) override;
  void UpdateGameMode() override;
  void RestoreWorldMap() override;
  void ProcessClearNationAnimation() override;

  // Called by the popups.
  void ChangeLevel(int selectLevel);
  void PlayBlurEffect(bool enable);
  void OnWorldMapUiAndBlur();
  void OffWorldMapUiAndBlur();
  void ShowUnlockAnimation();
  void OnNewMarkLevelSelectButton();
  void IntroAnimation();
  void EndIntroAnimation();
  void ShowReviewWritePopup();
  void ShowEndingPopup();
  void OnMakeScreenShotCompleteButtonClicked();
  void OnShareCompleteButtonClicked();
  float WorldMapUiAlpha() const;
  void SetWorldMapUiAlpha(float alpha);

  // Where a picked nation is framed: its centre's offset from the view's centre and the room
  // it has, in UI units at camera size 1 (the screen layout sets them beside the info panel).
  // A zero area is the whole view.
  engine::Vector2 framingCentre{xZoomOffset, 0};
  engine::Vector2 framingArea{0, 0};

  void SelectNation(Nation* nation);
  // The nation of the map's list with that key, or nullptr.
  Nation* FindNation(const std::string& nationName) const;
  // Puts the nation in the middle of the view at once, at the zoom that frames it (coming
  // back from its board).
  void FrameNationAtOnce(const Nation& nation);
  // Where the nation's centre is drawn now, from the view's centre, in UI units.
  engine::Vector2 NationPlaceOnScreen(const Nation& nation) const;
  // The widest the camera goes: the whole map in a landscape view; the map's full height
  // upright, scrolling sideways.
  float WidestCameraSize() const;
  void UpdateGameProgress();
  void ResetOption();

  // Bound to the map's buttons.
  void OnStartButtonClicked();
  void OnMagnifyButtonClicked();
  void OnReduceButtonClicked();
  void OnOptionButtonClicked();
  void OnSfxButtonClicked();
  void OnVibrateButtonClicked();
  void OnFullScreenButtonClicked();
  void OnLanguageButtonClicked();
  void OnLevelSelectButtonClicked();
  void OnHowToPlayButtonClicked();
  void OnShareButtonClicked();
  void OnBackKeyButtonClicked();
  void OnExitNationModeButtonClicked();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // How long the camera takes to frame a picked nation.
  static constexpr float kMoveSeconds = 0.5f;
  // Pinch limits (the zoom buttons have their own, minZoomInSize and maxZoomOutSize).
  static constexpr float kPinchMinSize = 0.25f;
  static constexpr float kPinchMaxSize = 3.5f;

 private:
  // Camera and view.
  engine::Camera* MainCamera() const { return mainCamera.get(); }
  float CameraSize() const;
  void SetCameraSize(float size);
  float ViewWidth() const;
  float ViewHeight() const;
  void UpdateScrollRect();
  engine::Vector3 ClipOffset() const;
  // Where a nation's land lies (the middle of its opaque pixels), in the scroll panel's units,
  // where the clip offset lives.
  engine::Vector3 NationPositionInPanel(const Nation& nation) const;
  engine::Vector2 NationTextureSize(const Nation& nation) const;
  void SetScrollViewEnabled(bool enabled);

  // Input.
  void HandleInput();
  bool PointerOverControl(const engine::Vector3& pointer) const;
  void HandleWheel(const engine::Vector3& pointer);
  // Zooms to size keeping the map's point under screenPoint where it is, then keeps the view
  // inside the map.
  void ZoomAround(float size, const engine::Vector3& screenPoint);
  float ZoomOutLimit(float limit) const;
  engine::Vector2 ViewSizeAt(float size) const;
  // The view centre (the clip offset) nearest to centre that rests inside the map at size.
  engine::Vector3 ClampViewCentre(const engine::Vector3& centre, float size) const;
  float FramingSize(const Nation& nation, const engine::Vector2& area) const;
  engine::Vector2 FramingArea() const;
  void OnTouchBegan(const engine::Vector3& pointer);
  void OnTouchEnded(const engine::Vector3& pointer);
  void OnPinchZoom();
  void OnDragStarted();
  void OnDragFinished();
  // Whether the hit lies on an opaque pixel of the nation's shape.
  bool HitsOpaquePixel(const Nation& nation, const engine::Vector3& worldPoint) const;
  // The smallest nation opaque under the ray's hits, or nullptr.
  Nation* NationUnder(const std::vector<engine::RaycastHit>& hits) const;
  // The nation whose pixels come nearest the point, within worldReach world units.
  Nation* NationWithinReach(const engine::Vector3& worldPoint, float worldReach) const;
  // A nation the map can do nothing with (no table row, no shape) is passed over, logged.
  bool CanBePicked(const Nation& nation) const;
  void PickNation(Nation* nation, bool hideSelectInvitation);

  // Keyboard play on the map: arrows move the view, Tab centres the next nation on screen,
  // Enter picks the nation nearest the view's centre.
  void HandleMapKeys();
  void PanViewBy(float fractionX, float fractionY);
  void CentreNextNationOnScreen();
  Nation* NationNearestViewCentre(bool onScreenOnly) const;
  bool MapPopupOpen() const;

  // Camera moves.
  engine::Routine MoveAndZoomRoutine(engine::Ref<Nation> nation);
  engine::Routine MoveAndZoomOutRoutine(engine::Ref<Nation> nation);
  engine::Routine ApproachRoutine(engine::Vector3 target);
  engine::Routine StartGameRoutine(engine::Ref<Nation> nation);
  engine::Routine RestoreRoutine();
  engine::Routine BlurRoutine();
  void FadeWorldMap(float from, float to, float seconds);

  // Start-up.
  void CollectNations();
  void CollectContinents();

  // Story.
  engine::Routine IntroRoutine();
  void SetLogoAlpha(float alpha);
  engine::Routine EndIntroRoutine();
  engine::Routine ClearNationRoutine(engine::Ref<Nation> nation);

  // Options and popups.
  void PlayClick() const;
  void ShowOptionMenu(bool show);
  engine::GameObject* OpenPopup(const std::string& templateName);
  void OpenPopupWithLevel(const std::string& templateName, int level);

  int dragStartedListener_ = -1;
  int dragFinishedListener_ = -1;
  engine::Ref<ui::UIScrollView> subscribedScrollView_;
};

}  // namespace quillmap
