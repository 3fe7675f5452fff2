/*
 * Builds a complete world map scene in code and hands out pointers to its parts, so a test can
 * tap, zoom and step time and then read the result. The constructor runs the build steps in a
 * fixed order: managers and the nation table, cameras, map, controls, popup templates, and last
 * the map manager, which is wired to what the earlier steps made. Objects whose components need
 * fields filled in are kept inactive until those fields are set. Nothing has been stepped when the
 * constructor returns, so a test can still change fields before Start runs the first frame.
 */
#pragma once
// A small world map for the world map controller's tests: three nations with shapes painted in
// memory (a diamond, so the corners of each rectangle are transparent), a sea collider under
// them, the scroll view and its clipping panel, the two cameras, the map's controls, a popup
// parent, two continents, and stand-in popup templates that note what the map opened and the
// level it handed them. A fake board notes the games started.
//
//   WorldMapFixture map;                    // built, not yet started
//   map.Start();                            // first frame: the map collects its nations
//   map.TapWorld(map.CentreOf("Upper"));    // a tap on the nation's middle
//   EXPECT_EQ(map.manager->selectedNation.get(), map.nation("Upper"));

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/camera_effect_controller.h"
#include "engine/blur_effect.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "shell/board_view.h"
#include "shell/game_manager.h"
#include "shell/nation_info_data.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/ui_camera.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/continent_object.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace quillmap::testing {

// Stands in for every popup the map opens: it takes InitPopup by name, as the real ones do.
class PopupProbe : public engine::Component {
 public:
  // Stays empty until InitPopup arrives with an int. The pointer form of any_cast gives null for
  // another type instead of throwing, so a wrong argument shows up as an empty value.
  std::optional<int> initLevel;
  void Awake() override {
    Expose("InitPopup", [this](const std::any& arg) {
      if (const int* level = std::any_cast<int>(&arg)) initLevel = *level;
    });
  }
};

// Takes the place of the game board by recording calls instead of playing. Every StartGame adds an
// entry, so comparing the whole vector also catches a game started twice.
class FakeBoard : public engine::Component, public IBoardView {
 public:
  // Entries read "nation name/table row name", such as "Upper/Upper", so a nation handed over with
  // another nation's row is visible in the text.
  std::vector<std::string> startedNations;
  int modeUpdates = 0;
  void UpdateGameMode() override { ++modeUpdates; }
  void StartGame(Nation* nation, const NationInfoData& nationInfo) override {
    // A null nation is recorded as "null" rather than dereferenced, so the test fails on a
    // comparison instead of crashing.
    startedNations.push_back(nation != nullptr ? nation->NationName() + "/" + nationInfo.name : "null");
  }
};

// Tests fill this by position: {"East", {40, 0, 0}, 20, 20, "", true, true, true} sets inTable,
// withShape and solid in that order. Add new fields at the end with a default, or existing
// initialisers change meaning.
struct FixtureNation {
  std::string name;
  engine::Vector3 at;  // centre, in the world map's units
  int width = 200;
  int height = 200;
  std::string group;    // "" puts it straight under worldMapParent
  // When false, BuildManagers skips the row but BuildMap still makes the object, which gives a
  // nation on the map that the table does not know.
  bool inTable = true;  // a row in the nation table
  bool withShape = true;
  // Has no effect when landColumns is above 0, because BuildMap tests that first.
  bool solid = false;  // opaque everywhere instead of a diamond
  int landColumns = 0;  // > 0: opaque only in the picture's leftmost columns (far-flung land)
};

// Opaque in the leftmost `columns` columns only.
inline std::shared_ptr<engine::Texture2D> WestShape(int width, int height, int columns) {
  auto texture = engine::Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y) {
    // Columns count from 0, so 100 makes x = 0 to 99 opaque. The clear pixels stay white and
    // differ in alpha alone.
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, engine::Color{1, 1, 1, x < columns ? 1.0f : 0.0f});
  }
  return texture;
}

// With every pixel opaque the shape equals its rectangle, so a test can work out distances to the
// land from the centre and half the size.
inline std::shared_ptr<engine::Texture2D> SolidShape(int width, int height) {
  auto texture = engine::Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, engine::Color{1, 1, 1, 1});
  }
  return texture;
}

// Opaque inside the diamond that touches the middle of each side; the corners are clear.
inline std::shared_ptr<engine::Texture2D> DiamondShape(int width, int height) {
  auto texture = engine::Texture2D::Create(width, height);
  // Halving as floats keeps the true middle for odd sizes: a width of 201 gives 100.5, where
  // integer division would give 100 and tilt the diamond to one side.
  const float hw = static_cast<float>(width) / 2;
  const float hh = static_cast<float>(height) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The added 0.5 measures from the middle of the pixel, which keeps the shape symmetric. At
      // width 200, columns 99 and 100 both give 0.005, and columns 0 and 199 both give 0.995.
      const float dx = std::abs(static_cast<float>(x) + 0.5f - hw) / hw;
      const float dy = std::abs(static_cast<float>(y) + 0.5f - hh) / hh;
      // In a 200 x 200 shape a point 30 across and 30 down from the middle sums to about 0.6 and
      // is opaque; one 80 across and 80 down sums to about 1.6 and is clear.
      texture->SetPixel(x, y, dx + dy <= 1 ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0});
    }
  }
  return texture;
}

// Read while the fixture is being built, so changes must be made before it is passed to the
// constructor.
struct WorldMapFixtureOptions {
  std::vector<FixtureNation> nations = DefaultNations();
  bool playIntro = false;  // the game manager's first-launch flag
  bool withBlur = true;
  std::vector<std::string> missingPopups;  // templates the scene leaves out
  int screenWidth = 1280;
  int screenHeight = 800;

  // Upper and Lower overlap: Upper's bottom-right corner (transparent) lies over Lower's
  // opaque middle. Far sits on its own; Grouped lives one level down, in a group.
  static std::vector<FixtureNation> DefaultNations() {
    // Expected labels such as "0 / 4" and many tap points depend on these four entries. Grouped
    // spans x from -300 to 1300 and y from 150 to 450, clear of Upper and Lower.
    return {
        {"Upper", {0, 0, 0}, 200, 200, "", true, true},
        {"Lower", {120, -120, 0}, 200, 200, "", true, true},
        {"Far", {-600, 300, 0}, 60, 40, "", true, true},
        {"Grouped", {500, 300, 0}, 1600, 300, "Zone", true, true},
    };
  }
};

class WorldMapFixture {
 public:
  static constexpr float kCameraZ = -100;

  // The harness is declared before options_, so it is initialised first and HarnessFor reads the
  // options before they are moved from. Swapping the two declarations would make it read an
  // emptied object.
  explicit WorldMapFixture(WorldMapFixtureOptions options = {})
      : harness(HarnessFor(options)),
        options_(std::move(options)) {
    // Options live in a shared instance. Dropping it here and again in the destructor keeps a
    // sound or vibration switch flipped by one test out of the next.
    OptionManager::DropInstance();
    // Must come before the build steps, which use the layer number for UI objects and for the UI
    // camera's mask.
    uiLayer_ = engine::LayerMask::NameToLayer("UI");
    BuildManagers();
    // Has to run before BuildMap, which takes the clip width from cameraEffects.
    BuildCameras();
    BuildMap();
    BuildControls();
    BuildPopups();
    // Runs last because it copies pointers set by the steps before it; any step moved after it
    // would leave the manager holding null.
    BuildWorldMapManager();
  }
  ~WorldMapFixture() { OptionManager::DropInstance(); }

  // Static because it runs in the initialiser list, before any member exists.
  static engine::testing::HarnessOptions HarnessFor(const WorldMapFixtureOptions& options) {
    engine::testing::HarnessOptions harnessOptions;
    harnessOptions.width = options.screenWidth;
    harnessOptions.height = options.screenHeight;
    return harnessOptions;
  }

  // The member pointers refer to objects in this fixture's own scene, and a registered template
  // captures this. A copy would point back into the original.
  WorldMapFixture(const WorldMapFixture&) = delete;
  WorldMapFixture& operator=(const WorldMapFixture&) = delete;

  engine::Scene& scene() { return harness.scene(); }

  // The first frame: every component starts (the map last, as it was made last).
  void Start() { harness.Step(); }

  // Searches by the object's name and returns the first match, or null if there is none. Nations
  // without a table row are found too, since this list is the fixture's own.
  Nation* nation(const std::string& name) const {
    for (Nation* n : nations_) {
      if (n->gameObject()->name() == name) return n;
    }
    return nullptr;
  }

  // The middle of the picture, not of its opaque land. The name must exist, as the result of the
  // lookup is used without a check.
  engine::Vector3 CentreOf(const std::string& name) const { return nation(name)->transform()->position(); }

  // Makes the map's rectangle (its scroll bounds) this size.
  void SetMapSize(int width, int height) { worldMapParent->GetComponent<ui::UIWidget>()->SetDimensions(width, height); }

  // The pixel under a world point, as the main camera sees it now.
  engine::Vector3 ScreenPointOf(const engine::Vector3& world) const { return mainCamera->WorldToScreenPoint(world); }

  // Converts with the camera as it stands at the call. In the unscrolled view x = -530 is pixel
  // 110 at size 1 but pixel 375 at size 2, so set the camera before tapping.
  void TapWorld(const engine::Vector3& world) {
    const engine::Vector3 pixel = ScreenPointOf(world);
    harness.Tap(pixel.x, pixel.y);
  }

  // Templates of the popups open under the popup parent, in opening order.
  std::vector<std::string> OpenPopups() const {
    std::vector<std::string> names;
    for (engine::GameObject* child : popupParent->children()) {
      // Children marked for destruction can still be in the list, so they are left out; otherwise
      // a popup just closed would count as open.
      if (!child->isPendingDestroy()) names.push_back(child->name());
    }
    return names;
  }

  // Matches on the object's name, so it relies on an opened popup carrying its template's name.
  // Returns null when no such popup is open.
  PopupProbe* Popup(const std::string& templateName) const {
    for (engine::GameObject* child : popupParent->children()) {
      if (child->name() == templateName && !child->isPendingDestroy()) return child->GetComponent<PopupProbe>();
    }
    return nullptr;
  }

  void ClosePopups() {
    // The loop walks the parent's own child list, so it relies on Destroy leaving that list
    // unchanged until the step that follows.
    for (engine::GameObject* child : popupParent->children()) scene().Destroy(child);
    harness.Step();
  }

  // Records a first clear at the map's current level, as a won board does.
  void Clear(const std::string& name, double seconds = 60) { progress->RecordClearTime(name, seconds); }

  // Built first and destroyed last among the data members. The raw pointers below refer to objects
  // in its scene and own nothing.
  engine::testing::SceneHarness harness;
  GameManager* game = nullptr;
  UserDataManager* progress = nullptr;
  FakeBoard* board = nullptr;
  engine::Camera* mainCamera = nullptr;
  engine::Camera* uiCamera = nullptr;
  animation::CameraEffectController* cameraEffects = nullptr;
  // Stays null when withBlur is false, so check the option before using it.
  engine::BlurEffect* blur = nullptr;
  ui::UIScrollView* scrollView = nullptr;
  ui::UIPanel* scrollPanel = nullptr;
  engine::GameObject* worldMapParent = nullptr;
  engine::GameObject* continentParent = nullptr;
  std::vector<ContinentObject*> continents;
  engine::GameObject* popupParent = nullptr;
  engine::GameObject* effectPanel = nullptr;
  ui::UIPanel* worldMapUi = nullptr;
  engine::GameObject* uiControl = nullptr;  // a button with a collider, at (500, 300) UI units
  NationInfoUI* infoPanel = nullptr;
  ui::UIWidget* infoShown = nullptr;
  ui::UISprite* sfxSprite = nullptr;
  ui::UISprite* vibrateSprite = nullptr;
  ui::UILabel* progressLabel = nullptr;
  engine::GameObject* logo = nullptr;
  ui::UIWidget* worldmapWidget = nullptr;
  ui::UIWidget* worldBackWidget = nullptr;
  engine::GameObject* sfxButton = nullptr;
  engine::GameObject* vibrateButton = nullptr;
  engine::GameObject* fullscreenButton = nullptr;
  engine::GameObject* languageButton = nullptr;
  engine::GameObject* optionMenuBg = nullptr;
  engine::GameObject* zoomM = nullptr;
  engine::GameObject* zoomG = nullptr;
  engine::GameObject* shareButton = nullptr;
  engine::GameObject* nationSelectUI = nullptr;
  engine::GameObject* gameReadyUI = nullptr;
  engine::GameObject* newMark = nullptr;
  WorldMapManager* manager = nullptr;
  // Counted by the template's factory, so it rises once for every effect created, even if the
  // effect is gone later.
  int touchEffectsMade = 0;

  // BuildPopups registers the template under this name and BuildWorldMapManager gives the manager
  // the same one; the two must agree for a touch to create an effect.
  static constexpr const char* kTouchEffect = "FixtureTouchEffect";
  // Centred on the origin, this puts the map's top edge at y = 800 and its sides at x = -1500 and
  // 1500. Framing tests count on the top edge stopping the view.
  static constexpr int kMapWidth = 3000;
  static constexpr int kMapHeight = 1600;

 private:
  // The position is relative to the parent, and a null parent makes a root object. The layer is
  // passed for each object because the two cameras select what they show by layer.
  engine::GameObject* Object(engine::GameObject* parent, const std::string& name, int layer,
                             engine::Vector3 at = {}) {
    engine::GameObject* object = scene().CreateGameObject(name, parent);
    object->SetLayer(layer);
    object->transform()->SetLocalPosition(at);
    return object;
  }

  void BuildManagers() {
    // The table is the fixture's own: a data set folder that does not exist loads nothing.
    engine::GameObject* managers = Object(nullptr, "Managers", 0);
    // Inactive while the two components are added, so both are in place when the object is
    // switched on.
    managers->SetActive(false);
    game = managers->AddComponent<GameManager>("NoSuchDataSet");
    progress = managers->AddComponent<UserDataManager>();
    managers->SetActive(true);
    game->isAfterLauchGame = options_.playIntro;
    for (const FixtureNation& n : options_.nations) {
      if (!n.inTable) continue;
      NationInfoData row;
      // The size before the push is the row's position, so the index stays equal to the place in
      // the list even when nations without a row are skipped.
      row.index = static_cast<int>(game->nationInfoDataList.size());
      row.name = n.name;
      row.tile = 100;
      row.grade = 1;
      game->nationInfoDataList.push_back(row);
      // The list and the dictionary must hold the same rows. Keep names unique: the list would
      // take a duplicate, while emplace keeps the first entry.
      game->nationInfoDataDic.emplace(row.name, row);
    }
    board = Object(nullptr, "Board", 0)->AddComponent<FakeBoard>();
  }

  void BuildCameras() {
    engine::GameObject* mainObject = Object(nullptr, "Main Camera", 0, {0, 0, kCameraZ});
    mainCamera = mainObject->AddComponent<engine::Camera>();
    mainCamera->isMain = true;
    // Shows layer 0 alone, where the map's objects are. The controls are on the UI layer and
    // belong to the second camera.
    mainCamera->cullingMask = 1 << 0;
    // The map's own events: drags over the map reach the scroll view; they never take the
    // pointer from the world.
    auto* events = mainObject->AddComponent<ui::UICamera>();
    events->consumesPointer = false;
    cameraEffects = mainObject->AddComponent<animation::CameraEffectController>();
    cameraEffects->camera = mainCamera;
    // The casts matter: in integers 1280 / 800 is 1 and the width would come out as 800, whereas
    // in floats it is 1.6 x 800 = 1280.
    cameraEffects->width = static_cast<float>(options_.screenWidth) / static_cast<float>(options_.screenHeight) * 800;
    cameraEffects->height = 800;
    if (options_.withBlur) blur = mainObject->AddComponent<engine::BlurEffect>();

    engine::GameObject* uiObject = Object(nullptr, "UI Camera", uiLayer_, {0, 0, kCameraZ});
    uiCamera = uiObject->AddComponent<engine::Camera>();
    uiCamera->cullingMask = 1 << uiLayer_;
    // Orders this camera after the main one, whose depth is left at its default, so the controls
    // lie over the map.
    uiCamera->depth = 1;
    uiObject->AddComponent<ui::UICamera>();
  }

  void BuildMap() {
    engine::GameObject* scroll = Object(nullptr, "Scroll View", 0);
    scrollPanel = scroll->AddComponent<ui::UIPanel>();
    scrollPanel->SetClipping(ui::UIPanel::Clipping::SoftClip);
    scrollPanel->SetBaseClipRegion({0, 0, static_cast<float>(cameraEffects->width), 800});
    scrollView = scroll->AddComponent<ui::UIScrollView>();
    scrollView->movement = ui::UIScrollView::Movement::Unrestricted;

    Object(scroll, "WorldEdge", 0)->AddComponent<ui::UIWidget>();
    worldMapParent = Object(scroll, "worldMapParent", 0);
    auto* mapRectangle = worldMapParent->AddComponent<ui::UIWidget>();
    mapRectangle->SetDimensions(kMapWidth, kMapHeight);
    scrollView->boundsWidget = mapRectangle;
    engine::GameObject* sea = Object(worldMapParent, "Sea", 0);
    // The collider keeps this size when a test calls SetMapSize, which changes the scroll bounds
    // only.
    sea->AddComponent<engine::BoxCollider>()->size = {static_cast<float>(kMapWidth), static_cast<float>(kMapHeight), 1};

    for (const FixtureNation& n : options_.nations) {
      engine::GameObject* parent = worldMapParent;
      if (!n.group.empty()) {
        parent = FindOrMakeGroup(n.group);
      }
      // The option gives the place on the map, so the group's offset is taken off: Grouped at
      // (500, 300) in a group at (100, 50) gets the local place (400, 250). Directly under the map
      // the offset is zero.
      engine::GameObject* object = Object(parent, n.name, 0, n.at - parent->transform()->localPosition());
      // Kept inactive so that the cover and edge textures are set by the time the nation is
      // switched on.
      object->SetActive(false);
      auto* shape = object->AddComponent<ui::UITexture>();
      shape->SetDimensions(n.width, n.height);
      object->AddComponent<engine::BoxCollider>()->size = {static_cast<float>(n.width), static_cast<float>(n.height), 1};
      auto* nationComponent = object->AddComponent<Nation>();
      if (n.withShape) {
        nationComponent->preloadedCover = n.landColumns > 0 ? WestShape(n.width, n.height, n.landColumns)
                                          : n.solid         ? SolidShape(n.width, n.height)
                                                            : DiamondShape(n.width, n.height);
      }
      // Set even without a cover, so a nation made with withShape false differs from the others by
      // its cover alone.
      nationComponent->preloadedEdge = engine::Texture2D::Create(n.width, n.height);
      object->SetActive(true);
      nations_.push_back(nationComponent);
    }

    continentParent = Object(scroll, "Continents", 0);
    for (const char* name : {"Asia", "Europe"}) {
      engine::GameObject* object = Object(continentParent, name, 0);
      auto* continent = object->AddComponent<ContinentObject>();
      continent->continentName = name;
      continent->areaWidget = Object(object, "Area", 0, {0, 40, 0})->AddComponent<ui::UIWidget>();
      continent->areaEdgeWidget = Object(object, "Edge", 0, {0, 40, 0})->AddComponent<ui::UIWidget>();
      continents.push_back(continent);
    }
  }

  // Looks among the map's direct children, so nations naming the same group share one object. A
  // group must not reuse the name of the sea or of an ungrouped nation, or that object would
  // become the parent.
  engine::GameObject* FindOrMakeGroup(const std::string& name) {
    for (engine::GameObject* child : worldMapParent->children()) {
      if (child->name() == name) return child;
    }
    // An offset group: framing must follow the nation's place on the map, not in its group.
    return Object(worldMapParent, name, 0, {100, 50, 0});
  }

  void BuildControls() {
    engine::GameObject* root = Object(nullptr, "worldMapUi", uiLayer_);
    worldMapUi = root->AddComponent<ui::UIPanel>();
    // These controls get no collider. Of the objects made here only uiControl has one, which makes
    // it the place to test a tap caught by the UI.
    const auto plain = [&](const char* name) { return Object(root, name, uiLayer_); };
    sfxButton = plain("Sfx Button");
    sfxSprite = sfxButton->AddComponent<ui::UISprite>();
    vibrateButton = plain("Vibrate Button");
    vibrateSprite = vibrateButton->AddComponent<ui::UISprite>();
    fullscreenButton = plain("Fullscreen Button");
    languageButton = plain("Language Button");
    optionMenuBg = plain("Option Menu Bg");
    zoomM = plain("Zoom M");
    zoomG = plain("Zoom G");
    shareButton = plain("Share Button");
    nationSelectUI = plain("Nation Select UI");
    gameReadyUI = plain("Game Ready UI");
    newMark = plain("New Mark");
    newMark->SetActive(false);
    progressLabel = plain("Progress")->AddComponent<ui::UILabel>();
    uiControl = Object(root, "A Control", uiLayer_, {500, 300, 0});
    uiControl->AddComponent<engine::BoxCollider>()->size = {100, 100, 1};

    logo = plain("Logo");
    worldmapWidget = plain("World Map Widget")->AddComponent<ui::UIWidget>();
    worldBackWidget = plain("World Back Widget")->AddComponent<ui::UIWidget>();
    effectPanel = plain("Effect Panel");

    engine::GameObject* info = Object(nullptr, "Nation Info", uiLayer_);
    // Inactive until mapInfoObject is set, so the panel is not switched on without the widget it
    // shows and hides.
    info->SetActive(false);
    infoPanel = info->AddComponent<NationInfoUI>();
    infoShown = Object(info, "Shown", uiLayer_)->AddComponent<ui::UIWidget>();
    infoPanel->mapInfoObject = infoShown;
    info->SetActive(true);
  }

  void BuildPopups() {
    popupParent = Object(nullptr, "Popups", uiLayer_);
    for (const char* name : {WorldMapPopupTemplateNames::Language, WorldMapPopupTemplateNames::Exit,
                             WorldMapPopupTemplateNames::Share, WorldMapPopupTemplateNames::LevelSelect,
                             WorldMapPopupTemplateNames::HowToPlay, WorldMapPopupTemplateNames::Review,
                             WorldMapPopupTemplateNames::Ending, WorldMapPopupTemplateNames::EndingCredit,
                             WorldMapPopupTemplateNames::Unlock, WorldMapPopupTemplateNames::IntroLetter}) {
      // The list holds std::string, so this compares the text of the names and not the addresses
      // of the constants.
      if (std::find(options_.missingPopups.begin(), options_.missingPopups.end(), name) != options_.missingPopups.end()) {
        continue;
      }
      scene().RegisterTemplate({name, [](engine::Scene& s, engine::GameObject* parent) {
                                  engine::GameObject* popup = s.CreateGameObject("popup", parent);
                                  popup->AddComponent<PopupProbe>();
                                  return popup;
                                }});
    }
    scene().RegisterTemplate({kTouchEffect, [this](engine::Scene& s, engine::GameObject* parent) {
                                ++touchEffectsMade;
                                return s.CreateGameObject("effect", parent);
                              }});
  }

  void BuildWorldMapManager() {
    engine::GameObject* object = Object(nullptr, "WorldMapManager", 0);
    // Held inactive through the whole wiring below, so the manager is switched on with its
    // references in place.
    object->SetActive(false);
    manager = object->AddComponent<WorldMapManager>();
    // The zoom tests' expected numbers come from these three values: a button or wheel step
    // changes the size by 0.5 and stops at 0.5 and 3.
    manager->zoomValue = 0.5f;
    manager->maxZoomOutSize = 3.0f;
    manager->minZoomInSize = 0.5f;
    manager->uiCamera = uiCamera;
    manager->mainCamera = mainCamera;
    manager->scrollView = scrollView;
    manager->scrollviewPanel = scrollPanel;
    manager->popupParent = popupParent;
    manager->worldMapParent = worldMapParent;
    manager->continentParent = continentParent;
    manager->logoObject = logo;
    manager->worldmapWidget = worldmapWidget;
    manager->worldBackWidget = worldBackWidget;
    manager->worldMapUi = worldMapUi;
    manager->nationInfoUI = infoPanel;
    manager->cameraEffectController = cameraEffects;
    manager->sfxSprite = sfxSprite;
    manager->vibrateSprite = vibrateSprite;
    manager->progressLabel = progressLabel;
    manager->touchEffectTemplate = kTouchEffect;
    manager->effectPanel = effectPanel;
    manager->sfxButton = sfxButton;
    manager->vibrateButton = vibrateButton;
    manager->fullscreenButton = fullscreenButton;
    manager->languageButton = languageButton;
    manager->optionQuickMenuBg = optionMenuBg;
    manager->zoomUIObject_M = zoomM;
    manager->zoomUIObject_G = zoomG;
    manager->shareButton = shareButton;
    manager->nationSelectUIObject = nationSelectUI;
    manager->gameReadyUIObject = gameReadyUI;
    manager->newMarkObject = newMark;
    object->SetActive(true);
  }

  WorldMapFixtureOptions options_;
  int uiLayer_ = 5;
  std::vector<Nation*> nations_;
};

}  // namespace quillmap::testing
