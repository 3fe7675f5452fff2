/*
 * Builds the whole game scene in code: cameras, UI root, managers, board, controls, overlays,
 * world map and replay screen. Build runs the steps in a fixed order, and each step leaves
 * pointers in the builder's fields for later steps to hand to the components that need them. The
 * managers and the board controller are attached to inactive objects, which are switched on once
 * they are set up. Buttons exist before the board does and reach it through a shared reference
 * filled near the end. RegisterGameWorldScene hands the engine a function that runs the build and
 * then an optional extra step.
 */
#include "scenes/game_world_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "animation/camera_effect_controller.h"
#include "animation/effect_templates.h"
#include "board/board_popup_templates.h"
#include "board/custom_mesh_tile.h"
#include "board/tile_manager.h"
#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "replay/replay_manager.h"
#include "scenes/board_back_key.h"
#include "scenes/board_notice_popup.h"
#include "scenes/board_screen_layout.h"
#include "scenes/replay_screen_builder.h"
#include "scenes/scene_makers.h"
#include "scenes/scene_values.h"
#include "scenes/world_map_back_key.h"
#include "scenes/world_map_builder.h"
#include "screens/loading_ui_pannel.h"
#include "screens/native_share_manager.h"
#include "screens/screen_popup_templates.h"
#include "services/save_trouble_notice.h"
#include "services/ads_manager.h"
#include "services/desktop_android_stand_ins.h"
#include "services/event_tracking_manager.h"
#include "services/game_scene_sound.h"
#include "shell/game_manager.h"
#include "shell/game_ui_mamager.h"
#include "shell/notification_center.h"
#include "storage/language_setting.h"
#include "ui/event_delegate.h"
#include "ui/localization.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_camera.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"
#include "worldmap/nation_finder_popup.h"
#include "worldmap/player_statistics_popup.h"
#include "worldmap/story_popup_templates.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"


namespace scenes {
namespace {

namespace v = values;
using quillmap::TileManager;
using Places = BoardScreenPlaces;

// Used once and then dropped. Its raw pointers are borrowed from the scene and it deletes nothing;
// what lives on after it is what the components and the click handlers have copied.
class GameWorldBuilder {
 public:
  explicit GameWorldBuilder(engine::Scene& scene)
      : scene_(scene),
        uiLayer_(engine::LayerMask::NameToLayer(v::kUiLayerName)),
        worldLayer_(engine::LayerMask::NameToLayer(v::kWorldLayerName)) {
    // The UI and world layers are looked up by name, while the backdrop layer gets its name here.
    // This has to happen before BuildCameras and BuildBackdrop put objects on it.
    engine::LayerMask::DefineLayer(v::kBackdropLayer, v::kBackdropLayerName);
  }

  // The order carries dependencies. BuildCameras makes the UI root and layout_, which the screen
  // steps use; BuildOverlays makes popupParent_, which BuildWorldMap and BuildTileManager pass on;
  // BuildTileManager fills the board reference that RegisterTemplates reads. BuildLayoutAndKeys
  // has to follow every step that registers a widget with layout_, so that its Apply covers them
  // all.
  void Build() {
    LoadTexts();
    // The board's atlas decodes on a thread while the UI's decodes here.
    ui::UIAtlas::PrefetchImage(v::kBoardAtlasName);
    uiAtlas_ = LoadAtlas(v::kUiAtlasName);
    boardAtlas_ = LoadAtlas(v::kBoardAtlasName);
    BuildWorldMapStandIn();
    BuildManagers();
    BuildCameras();
    BuildBackdrop();
    BuildBoard();
    BuildBoardScreen();
    BuildHintScreen();
    BuildWorldMapScreen();
    BuildOverlays();
    BuildWorldMap();
    BuildTileManager();
    RegisterTemplates();
    FinishGameManager();
    BuildLayoutAndKeys();
    BuildReplayScreen(scene_, uiRootObject_);
  }

 private:
  // ---- Small makers ----

  engine::GameObject* Object(engine::GameObject* parent, const std::string& name, int layer,
                             engine::Vector3 at = {}) {
    return MakeObject(scene_, parent, name, layer, at);
  }

  engine::GameObject* UiObject(engine::GameObject* parent, const std::string& name) {
    return Object(parent, name, uiLayer_);
  }

  ui::UIPanel* Panel(engine::GameObject* object, int depth, int queue = v::kUiQueue) {
    return AddPanel(object, depth, queue);
  }

  ui::UISprite* Sprite(engine::GameObject* parent, const std::string& name, const std::string& spriteName,
                       int depth, bool sliced = false) {
    return MakeSprite(scene_, uiAtlas_, parent, name, spriteName, depth, sliced);
  }

  ui::UILabel* Label(engine::GameObject* parent, const std::string& name, int fontSize, const engine::Color& colour,
                     int depth, bool bold = false) {
    return MakeLabel(scene_, parent, name, fontSize, colour, depth, bold);
  }

  // A round button with a white glyph on it; its collider keeps touches off the board.
  ui::UISprite* RoundButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                            const std::string& icon, std::function<void()> onClick) {
    ui::UISprite* face = Sprite(parent, name, "ui_button_round_" + colour, 2);
    face->gameObject()->AddComponent<engine::BoxCollider>();
    auto* button = face->gameObject()->AddComponent<ui::UIButton>();
    button->hover = v::kButtonHover;
    button->pressed = v::kButtonPressed;
    // Both faces are named from the colour: "blue" gives ui_button_round_blue and
    // ui_button_round_blue_pressed. A new colour therefore needs both sprites in the UI atlas.
    button->normalSprite = "ui_button_round_" + colour;
    button->pressedSprite = "ui_button_round_" + colour + "_pressed";
    button->onClick.push_back(ui::EventDelegate(std::move(onClick)));
    // With an empty icon name the button is a plain face without a child.
    if (!icon.empty()) {
      ui::UISprite* glyph = Sprite(face->gameObject(), "Icon", icon, 3);
      // Given no place of its own, the glyph takes its size from the face less the inset. Apply
      // sizes placed widgets first, so the face already has its final size by then.
      layout_->PlaceSizeOnly(glyph, v::kIconInset);
    }
    return face;
  }

  // A click that reaches the board controller while it lives. The controls are built before
  // the controller, so they share a reference that is filled once it exists.
  std::function<void()> OnBoard(void (TileManager::*handler)()) {
    // The handler copies the shared pointer and not the builder, which is gone by the time anyone
    // clicks. While the reference is empty a click does nothing.
    return [board = board_, handler] {
      if (TileManager* target = board->get()) (target->*handler)();
    };
  }

  static std::shared_ptr<ui::UIAtlas> LoadAtlas(const std::string& name) {
    // A missing atlas is logged and replaced instead of stopping the build, so the scene still
    // comes up.
    std::shared_ptr<ui::UIAtlas> atlas = ui::UIAtlas::Load(name);
    if (atlas) return atlas;
    engine::Log::Error("Game_World: the {} atlas is missing; the builtin one stands in", name);
    return ui::UIAtlas::CreateBuiltin();
  }

  // A table that is already loaded is kept. A failed load is only logged and the build goes on.
  static void LoadTexts() {
    // The language component picks from the table when it wakes, so the table comes first.
    if (!ui::Localization::isLoaded() && !ui::Localization::Load()) {
      engine::Log::Error("Game_World: the localisation table could not be read; texts show their keys");
    }
  }

  // ---- Managers ----

  void BuildWorldMapStandIn() {
    // Before the player's progress, which hands the saved level to the world map it finds.
    // It stays inactive until the map is built and its fields are filled.
    engine::GameObject* object = scene_.CreateGameObject("WorldMap");
    object->SetActive(false);
    // The pointer is kept for BuildWorldMap, which passes it on with the parts that only exist by
    // then.
    worldMap_ = object->AddComponent<quillmap::WorldMapManager>();
  }

  void BuildManagers() {
    engine::GameObject* managers = scene_.CreateGameObject("Managers");
    // The game manager loads the tables from resourcePathPrefix when it wakes: fill it first.
    managers->SetActive(false);
    game_ = managers->AddComponent<quillmap::GameManager>(v::kDataSetFolder);
    managers->AddComponent<quillmap::UserDataManager>();
    managers->AddComponent<quillmap::ReplayManager>();
    managers->AddComponent<quillmap::EventTrackingManager>();
    managers->AddComponent<quillmap::NotificationCenter>();
    managers->AddComponent<quillmap::LanguageSetting>();
    managers->AddComponent<quillmap::GameSceneSound>();
    managers->AddComponent<quillmap::NativeShareManager>();
    managers->AddComponent<quillmap::SaveTroubleNotice>();
    // Switched on only now, when every manager is attached, so one that looks for a neighbour on
    // this object while waking finds it there.
    managers->SetActive(true);
    // The desktop answers for the Android notification and permission classes.
    quillmap::RegisterDesktopAndroidStandIns(scene_.engine());
    // One ad front per run; it keeps itself across scene loads.
    scene_.CreateGameObject(quillmap::AdsManager::kObjectName)->AddComponent<quillmap::AdsManager>();

    engine::GameObject* music = scene_.CreateGameObject("BGM");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->clip = scene_.engine().resources().LoadAudioClip("Sound/BGM");
    source->loop = true;
    source->useMusicChannel = true;
    // The source is only set up here and not started; FinishGameManager hands it to the game
    // manager.
    bgm_ = source;
  }

  // ---- Cameras and roots ----

  engine::Camera* MakeCamera(const std::string& name, int layer, float depth, engine::CameraClearFlags clear) {
    engine::GameObject* object = Object(nullptr, name, layer, {0, 0, v::kCameraZ});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
    // The mask has a single bit, so a camera draws just its own layer: layer 5 gives 1 << 5 = 32.
    // An object put on the wrong layer is drawn by the wrong camera or by none.
    camera->cullingMask = 1 << layer;
    camera->depth = depth;
    camera->clearFlags = clear;
    camera->backgroundColor = v::kBackdropColour;
    return camera;
  }

  void BuildCameras() {
    // Only the backdrop camera clears to a colour. The other two clear depth alone, which keeps
    // the picture already drawn visible behind the board and the controls.
    MakeCamera("Backdrop Camera", v::kBackdropLayer, v::kBackdropCameraDepth, engine::CameraClearFlags::SolidColor);
    mainCamera_ = MakeCamera("Main Camera", worldLayer_, v::kMainCameraDepth, engine::CameraClearFlags::DepthOnly);
    mainCamera_->isMain = true;
    uiCamera_ = MakeCamera("UI Camera", uiLayer_, v::kUiCameraDepth, engine::CameraClearFlags::DepthOnly);
    uiCamera_->gameObject()->AddComponent<ui::UICamera>();

    // 800 units across the shorter side, as the board's sizes expect: 800 high in landscape,
    // 800 wide in portrait. Board and backdrop hang under the same root so every layer
    // shares its units.
    uiRootObject_ = UiObject(nullptr, "UI Root");
    uiRoot_ = uiRootObject_->AddComponent<ui::UIRoot>();
    uiRoot_->manualWidth = v::kDesignSide;
    uiRoot_->manualHeight = v::kDesignSide;
    uiRoot_->fitWidth = true;
    uiRoot_->fitHeight = true;
    // Brings the scale up to date at once, before the camera effects measure the view and before
    // anything is built under this root.
    uiRoot_->UpdateScale();

    auto* effects = mainCamera_->gameObject()->AddComponent<animation::CameraEffectController>();
    effects->uiRoot = uiRoot_;
    effects->camera = mainCamera_;
    effects->RefreshVisibleArea();
    cameraEffects_ = effects;

    // Created ahead of the controls because they register with it as they are built.
    layout_ = scene_.CreateGameObject("Board Screen Layout")->AddComponent<BoardScreenLayout>();
    layout_->uiRoot = uiRoot_;
  }

  void BuildBackdrop() {
    engine::GameObject* backdrop = Object(uiRootObject_, "Game Background", v::kBackdropLayer);
    gameBgPanel_ = Panel(backdrop, 0);
    auto* picture = Object(backdrop, "Background", v::kBackdropLayer)->AddComponent<ui::UISprite>();
    picture->SetAtlas(uiAtlas_);
    picture->SetSpriteName("ui_board_back");
    // A starting size only. The layout resizes the picture to the screen whenever BackgroundSize
    // gives a size for it.
    picture->SetDimensions(v::kDesignSide, v::kDesignSide);
    backdrop->AddComponent<quillmap::GameUIMamager>()->bgSprite = picture;
    layout_->backdrop = picture;
  }

  // ---- The board (main camera) ----

  void BuildBoard() {
    engine::GameObject* panelObject = Object(uiRootObject_, "Board Scroll Panel", worldLayer_);
    scrollPanel_ = Panel(panelObject, 0, v::kBoardPanelQueue);

    engine::GameObject* meshObject = Object(panelObject, "cMesh", worldLayer_);
    boardMesh_ = meshObject->AddComponent<quillmap::CustomMeshTile>();
    // The collider and the widget below start at zero size, as no map is laid out yet.
    meshObject->AddComponent<engine::BoxCollider>()->size = engine::Vector3::zero;
    meshObject->AddComponent<ui::UIWidget>()->SetDimensions(0, 0);
    numberMesh_ = Object(panelObject, "cMeshNumber", worldLayer_)->AddComponent<quillmap::CustomMeshTile>();
    for (quillmap::CustomMeshTile* mesh : {boardMesh_, numberMesh_}) {
      mesh->atlas = boardAtlas_;
      mesh->vertexMagicNumber = v::kBoardQuadOverlap;
    }

    // Effects on cells sit in the board's units and scroll with it, drawn over the cells.
    effectPanel_ = Object(panelObject, "effectPanel", worldLayer_);
    Panel(effectPanel_, 1, v::kBoardEffectQueue);
  }

  // ---- The board screen's controls (UI camera) ----

  void BuildBoardScreen() {
    // This root has no panel of its own: the HUD and the minimap below it each bring theirs, so
    // they can be ordered separately and still be shown or hidden together.
    gameUI_ = UiObject(uiRootObject_, "gameUI");
    engine::GameObject* hud = UiObject(gameUI_, "Board HUD");
    Panel(hud, v::kHudPanelDepth);

    // Depths within the HUD panel: 0 is the bar, 1 the counter backs, 2 the icons and button
    // faces, 3 the texts and glyphs, 4 and 5 the long-press bar. A new control should fit into
    // this order, or it may disappear behind its background.
    ui::UISprite* bar = Sprite(hud, "Top Bar", "ui_hud_bar", 0, true);
    bar->SetColor(v::kHudTint);
    // The bar does nothing when pressed, but its collider stops touches between the controls from
    // reaching the board beneath.
    bar->gameObject()->AddComponent<engine::BoxCollider>();
    layout_->Place(bar, &Places::topBar);

    nationName_ = Label(hud, "Nation Name", v::kTitleFontSize, v::kHudTitle, 3, true);
    layout_->Place(nationName_, &Places::nationName);

    layout_->Place(Sprite(hud, "Mines Back", "ui_text_back", 1, true), &Places::minesBack);
    layout_->Place(Sprite(hud, "Mines Icon", "icon_mine", 2), &Places::minesIcon);
    mineCount_ = Label(hud, "Mines Count", v::kCounterFontSize, v::kHudText, 3);
    layout_->Place(mineCount_, &Places::minesLabel);
    layout_->Place(Sprite(hud, "Clock Back", "ui_text_back", 1, true), &Places::clockBack);
    layout_->Place(Sprite(hud, "Clock Icon", "icon_clock", 2), &Places::clockIcon);
    timer_ = Label(hud, "Clock", v::kCounterFontSize, v::kHudText, 3);
    layout_->Place(timer_, &Places::clockLabel);

    pauseButton_ = RoundButton(hud, "Pause Button", "blue", "icon_pause", OnBoard(&TileManager::OnOptionButtonClicked));
    layout_->Place(pauseButton_, &Places::pauseButton);

    // Not made by RoundButton, because the face itself shows the flag mode. It starts with the
    // board's own "off" sprite and is handed to the board as flagModeButtonSprite; the button gets
    // no normal or pressed sprite names that would compete with it.
    flagButton_ = Sprite(hud, "Flag Button", TileManager::SPRITE_FLAG_OFF, 2);
    flagButton_->gameObject()->AddComponent<engine::BoxCollider>();
    auto* flagClick = flagButton_->gameObject()->AddComponent<ui::UIButton>();
    flagClick->hover = v::kButtonHover;
    flagClick->pressed = v::kButtonPressed;
    flagClick->onClick.push_back(ui::EventDelegate(OnBoard(&TileManager::OnFlagButtonClicked)));
    layout_->Place(flagButton_, &Places::flagButton);

    hintButton_ = RoundButton(hud, "Hint Button", "yellow", "icon_hint", OnBoard(&TileManager::OnHintButtonClicked));
    layout_->Place(hintButton_, &Places::hintButton);
    ui::UISprite* zoomIn = RoundButton(hud, "Zoom In Button", "paper", "icon_zoom_in",
                                       OnBoard(&TileManager::OnMagnifyButtonClicked));
    layout_->Place(zoomIn, &Places::zoomInButton);
    ui::UISprite* zoomOut = RoundButton(hud, "Zoom Out Button", "paper", "icon_zoom_out",
                                        OnBoard(&TileManager::OnReduceButtonClicked));
    layout_->Place(zoomOut, &Places::zoomOutButton);

    BuildLongPressBar(hud);
    BuildMinimap();
  }

  void BuildLongPressBar(engine::GameObject* hud) {
    ui::UISprite* back = Sprite(hud, "Long Press Bar", "ui_progress_back", 4, true);
    back->SetColor(v::kLongPressBack);
    layout_->Place(back, &Places::longPressBar);
    ui::UISprite* fill = Sprite(back->gameObject(), "Fill", "ui_progress_fill", 5);
    fill->SetType(ui::UISprite::Type::Filled);
    fill->SetColor(v::kLongPressFill);
    // Sized from the same place as its back with no inset, so the two match exactly. Being
    // size-only, it keeps its position at the centre of its parent.
    layout_->PlaceSizeOnly(fill, 0, &Places::longPressBar);
    longClickBar_ = back->gameObject()->AddComponent<ui::UIProgressBar>();
    longClickBar_->foregroundWidget = fill;
    longClickBar_->SetValue(0);
    // Starts empty and hidden, and the board receives it as longClickBar. The layout still sizes
    // it meanwhile, since Apply does not ask whether a widget is active.
    back->gameObject()->SetActive(false);
  }

  void BuildMinimap() {
    // The board places the minimap from the screen's top-left corner and sizes it per map.
    engine::GameObject* anchor = UiObject(gameUI_, "Minimap Anchor");
    layout_->minimapAnchor = anchor;
    minimapPanel_ = UiObject(anchor, "minimapPanel");
    Panel(minimapPanel_, v::kMinimapBackDepth);
    minimapBg_ = Sprite(minimapPanel_, "Minimap Background", "ui_minimap_back", 0, true);
    // A square to begin with, since the width depends on the map.
    minimapBg_->SetDimensions(quillmap::TileManager::MINIMAP_HEIGHT, quillmap::TileManager::MINIMAP_HEIGHT);

    engine::GameObject* meshObject = UiObject(minimapPanel_, "cMeshMinimap");
    // Sorted by its renderer between the background's panel and the frame's.
    meshObject->AddComponent<engine::MeshRenderer>()->sortingOrder = v::kMinimapMeshOrder;
    minimapMesh_ = meshObject->AddComponent<quillmap::CustomMeshTile>();
    minimapMesh_->atlas = boardAtlas_;
    minimapMesh_->vertexMagicNumber = v::kMinimapQuadOverlap;
    minimapMesh_->addNumber = v::kMinimapMeshQueueOffset;

    // The frame needs a panel of its own. Widgets of one panel are drawn together, and the mesh
    // has to come between the background and the frame.
    engine::GameObject* frame = UiObject(minimapPanel_, "Minimap Frame Panel");
    Panel(frame, v::kMinimapFrameDepth);
    minimapRange_ = Sprite(frame, "Minimap Range", "ui_minimap_frame", 0, true);
    // Hidden until there is a map to show; the board gets this object as minimapPanel.
    minimapPanel_->SetActive(false);
  }

  void BuildHintScreen() {
    hintUI_ = UiObject(uiRootObject_, "hintUI");
    Panel(hintUI_, v::kHintPanelDepth);
    ui::UISprite* bar = Sprite(hintUI_, "Hint Bar", "ui_hud_bar", 0, true);
    bar->SetColor(v::kHintBarTint);
    bar->gameObject()->AddComponent<engine::BoxCollider>();
    layout_->Place(bar, &Places::hintBar);
    hintDesc_ = Label(hintUI_, "Hint Description", v::kHintFontSize, v::kHintText, 3);
    // Set by key and not as plain text, so the wording comes from the localisation table.
    hintDesc_->SetLocalizationKey("Hint_UI_Desc");
    layout_->Place(hintDesc_, &Places::hintDesc);
    ui::UISprite* exit = RoundButton(hintUI_, "Hint Exit Button", "red", "icon_close",
                                     OnBoard(&TileManager::OnHintExitButtonClicked));
    layout_->Place(exit, &Places::hintExitButton);
    // Hidden at the start. Its widgets are registered with the layout all the same, so they are
    // already in place when hint mode first shows them.
    hintUI_->SetActive(false);
  }

  void BuildWorldMapScreen() {
    // Everything of the world map hangs under this root, which the game manager shows on
    // the map and hides on the board.
    worldMapUI_ = UiObject(uiRootObject_, "worldMapUI");
  }

  // Collects what the earlier steps made into one bundle. It must run after BuildOverlays, or
  // popupParent would still be null.
  void BuildWorldMap() {
    WorldMapBuildInputs inputs;
    inputs.uiRoot = uiRootObject_;
    inputs.uiRootComponent = uiRoot_;
    inputs.worldMapUI = worldMapUI_;
    inputs.popupParent = popupParent_;
    inputs.mainCamera = mainCamera_;
    inputs.uiCamera = uiCamera_;
    inputs.cameraEffects = cameraEffects_;
    inputs.uiAtlas = uiAtlas_;
    inputs.manager = worldMap_;
    inputs.dataSetFolder = v::kDataSetFolder;
    // The scenes:: prefix is required: inside the class the bare name finds this method, which
    // takes no arguments, and the call would not compile.
    scenes::BuildWorldMap(scene_, inputs);
  }

  void BuildOverlays() {
    uiEffectPanel_ = UiObject(uiRootObject_, "uiEffectPanel");
    Panel(uiEffectPanel_, v::kUiEffectDepth);
    popupParent_ = UiObject(uiRootObject_, "Popup Parent");
    Panel(popupParent_, v::kPopupDepth);
    // The overlay is not kept in a field, as no later step needs it. A failure is logged and the
    // scene is built without it.
    if (quillmap::LoadingUIPannel::Create(uiRootObject_) == nullptr) {
      engine::Log::Error("Game_World: the loading overlay could not be built");
    }
  }

  // ---- The board controller ----

  void BuildTileManager() {
    engine::GameObject* object = scene_.CreateGameObject("TileManager");
    // Inactive while the fields below are filled, so the board does not wake with its controls
    // still null.
    object->SetActive(false);
    TileManager* board = object->AddComponent<TileManager>();
    board->uiCamera = uiCamera_;
    board->scrollviewPanel = scrollPanel_;
    board->popupParent = popupParent_;
    board->flagModeButtonSprite = flagButton_;
    board->mineCountLabel = mineCount_;
    board->timerLabel = timer_;
    board->nationNameLabel = nationName_;
    board->hintDescLabel = hintDesc_;
    board->gameBgPanel = gameBgPanel_;
    board->longClickBar = longClickBar_;
    // The three buttons are passed as whole objects, so hiding one takes its icon and its collider
    // with it.
    board->hintButtonObject = hintButton_->gameObject();
    board->optionButtonObject = pauseButton_->gameObject();
    board->flagButtonObject = flagButton_->gameObject();
    board->effectPanel = effectPanel_;
    board->uiEffectPanel = uiEffectPanel_;
    board->cameraEffectController = cameraEffects_;
    board->cMesh = boardMesh_;
    board->cMeshNumber = numberMesh_;
    board->cMeshMinimap = minimapMesh_;
    board->minimapBgSprite = minimapBg_;
    board->minimapRangeSprite = minimapRange_;
    board->minimapPanel = minimapPanel_;
    // Only names are stored here. The templates themselves are registered in the next step, so
    // nothing may ask for them while the board is waking.
    board->touchEffectTemplate = animation::EffectTemplateNames::Touch;
    board->flagEffectTemplate = animation::EffectTemplateNames::Flag;
    board->undoPositionEffectTemplate = animation::EffectTemplateNames::UndoPosition;
    board->hintEffectTemplate = animation::EffectTemplateNames::HintResult;
    board->hintSpinEffectTemplate = animation::EffectTemplateNames::HintSpin;
    board->openTileEffectTemplate = animation::EffectTemplateNames::TileOpen;
    *board_ = board;
    // The shared reference is set before this line, so the buttons can already reach the board
    // when it wakes.
    object->SetActive(true);
  }

  void RegisterTemplates() {
    animation::RegisterEffectTemplates(scene_);
    quillmap::RegisterBoardPopupTemplates(scene_);
    quillmap::RegisterScreenPopupTemplates(scene_);
    quillmap::RegisterStoryPopupTemplates(scene_);
    quillmap::RegisterNationFinderPopupTemplate(scene_);
    quillmap::RegisterPlayerStatisticsPopupTemplate(scene_);
    // The name is read from the board itself, so this method can only run after BuildTileManager;
    // before that the reference is empty.
    const std::string& notice = (*board_)->boardNoticePopupTemplate;
    // Checked after all the registrations above, so a template that one of them put under this
    // name is kept.
    if (scene_.GetTemplate(notice) == nullptr) {
      RegisterBoardNoticeTemplate(scene_, notice);
    }
  }

  // The game manager has been awake since BuildManagers, but these objects did not exist then. It
  // must therefore not rely on them while waking.
  void FinishGameManager() {
    game_->gameUI = gameUI_;
    game_->hintUI = hintUI_;
    game_->worldMapUI = worldMapUI_;
    game_->BGM = bgm_;
  }

  void BuildLayoutAndKeys() {
    // Applied here so that every widget has its place before the first frame. The component's own
    // Start applies again; that second pass counts as a resize, but RefitBoard returns early
    // unless a game with tiles is running.
    layout_->Apply();
    auto* keys = scene_.CreateGameObject("Back Key")->AddComponent<BoardBackKey>();
    keys->popupParent = popupParent_;
    keys->hintUI = hintUI_;
    auto* mapKeys = scene_.CreateGameObject("World Map Back Key")->AddComponent<WorldMapBackKey>();
    // Both back keys watch the same parent, because the board and the world map are given one
    // common place for their popups.
    mapKeys->popupParent = popupParent_;
  }

  engine::Scene& scene_;
  int uiLayer_;
  int worldLayer_;
  // Held as shared pointers because the sprites and meshes are given the same atlas and go on
  // using it after the builder is gone.
  std::shared_ptr<ui::UIAtlas> uiAtlas_;
  std::shared_ptr<ui::UIAtlas> boardAtlas_;

  // Each pointer below is null until the step that makes its object has run, so a step may only
  // read what an earlier one in Build has set.
  quillmap::GameManager* game_ = nullptr;
  engine::AudioSource* bgm_ = nullptr;
  engine::Camera* mainCamera_ = nullptr;
  engine::Camera* uiCamera_ = nullptr;
  engine::GameObject* uiRootObject_ = nullptr;
  ui::UIRoot* uiRoot_ = nullptr;
  animation::CameraEffectController* cameraEffects_ = nullptr;
  BoardScreenLayout* layout_ = nullptr;

  ui::UIPanel* gameBgPanel_ = nullptr;
  ui::UIPanel* scrollPanel_ = nullptr;
  quillmap::CustomMeshTile* boardMesh_ = nullptr;
  quillmap::CustomMeshTile* numberMesh_ = nullptr;
  engine::GameObject* effectPanel_ = nullptr;

  engine::GameObject* gameUI_ = nullptr;
  ui::UILabel* nationName_ = nullptr;
  ui::UILabel* mineCount_ = nullptr;
  ui::UILabel* timer_ = nullptr;
  ui::UISprite* pauseButton_ = nullptr;
  ui::UISprite* flagButton_ = nullptr;
  ui::UISprite* hintButton_ = nullptr;
  ui::UIProgressBar* longClickBar_ = nullptr;
  engine::GameObject* minimapPanel_ = nullptr;
  ui::UISprite* minimapBg_ = nullptr;
  ui::UISprite* minimapRange_ = nullptr;
  quillmap::CustomMeshTile* minimapMesh_ = nullptr;

  engine::GameObject* hintUI_ = nullptr;
  ui::UILabel* hintDesc_ = nullptr;
  engine::GameObject* worldMapUI_ = nullptr;
  quillmap::WorldMapManager* worldMap_ = nullptr;
  engine::GameObject* uiEffectPanel_ = nullptr;
  engine::GameObject* popupParent_ = nullptr;

  // Allocated along with the builder and empty at first, so that OnBoard can copy the pointer
  // before there is a board. BuildTileManager fills it once, and every handler made earlier sees
  // the board from then on.
  std::shared_ptr<engine::Ref<TileManager>> board_ = std::make_shared<engine::Ref<TileManager>>();
};

}  // namespace

void BuildGameWorldScene(engine::Scene& scene) { GameWorldBuilder(scene).Build(); }

void RegisterGameWorldScene(engine::Engine& engine, std::function<void(engine::Scene&)> afterBuild) {
  // The engine keeps this function and may call it for more than one load of the scene, so
  // afterBuild is called in place and not moved out. It sees the finished scene, and an empty one
  // is skipped.
  engine.RegisterScene(kGameWorldSceneName, [afterBuild = std::move(afterBuild)](engine::Scene& scene) {
    BuildGameWorldScene(scene);
    if (afterBuild) afterBuild(scene);
  });
}

}  // namespace scenes
