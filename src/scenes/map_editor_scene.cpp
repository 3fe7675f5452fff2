/*
 * Builds the map editor's scene in code: two cameras, a scrollable grid with a picture behind it,
 * panels of text fields and buttons, a yes-or-no question, and the editor component that ties them
 * together. A short-lived builder makes the objects step by step and keeps pointers to those that
 * later steps need. The order matters: the grid reads the UI root's size, the controls register
 * their places with a layout object, and the editor takes pointers from all of these. Buttons
 * exist before the editor does, so their handlers reach it through a shared reference filled near
 * the end. The layout is applied last.
 */
#include "scenes/map_editor_scene.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "animation/camera_effect_controller.h"
#include "board/custom_mesh_tile.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "scenes/scene_values.h"
#include "services/game_scene_sound.h"
#include "ui/event_delegate.h"
#include "ui/localization.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_camera.h"
#include "ui/ui_drag_scroll_view.h"
#include "ui/ngui_tools.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "worldmap/editor/editor_grid_lines.h"
#include "worldmap/editor/editor_input_field.h"
#include "worldmap/editor/map_edit_manager.h"
#include "worldmap/editor/map_editor_layout.h"

namespace scenes {
namespace {

namespace v = values;
using quillmap::EditorInputField;
using quillmap::MapEditManager;
using quillmap::MapEditorLayout;
using quillmap::MapEditorPlaces;
using Fit = MapEditorLayout::Fit;

// ---- The editor's look ----
const engine::Color kEditorBackdrop = engine::Color::FromHex("22303C");  // behind the grid
const engine::Color kPictureTint{0.95f, 0.76f, 0.31f, 0.85f};          // the nation, in gold
const engine::Color kPanelTint = engine::Color::FromHex("FBF4E4");      // paper
const engine::Color kInk = engine::Color::FromHex("4A3826");
const engine::Color kFieldText = engine::Color::FromHex("FBF4E4");
const engine::Color kFieldFocused = engine::Color::FromHex("F2C14E");
const engine::Color kMessageText = engine::Color::FromHex("4A3826");
constexpr int kCaptionFontSize = 20;
constexpr int kFieldFontSize = 22;
constexpr int kHelpFontSize = 17;
constexpr int kButtonFontSize = 24;
constexpr int kMessageFontSize = 20;
constexpr int kFieldTextInset = 8;
constexpr int kButtonTextInset = 10;
constexpr int kIconInset = 12;
// Both UI panels start at the same render queue, so the gap between these two depths (10 and 20)
// is what puts the question above the controls. Keep the confirm panel's depth the higher one.
constexpr int kControlsPanelDepth = 10;
constexpr int kConfirmPanelDepth = 20;
const engine::Color kGridLineTint{1, 1, 1, 0.22f};
const engine::Color kConfirmDim{0, 0, 0, 0.45f};
// What the fields hold when the editor opens: enough for New to lay out a small grid at once.
constexpr const char* kStartCols = "10";
// The start values are text, not numbers, because they go straight into the fields as if typed. 10
// columns by 10 rows make 100 cells.
constexpr const char* kStartRows = "10";
constexpr const char* kStartDifficulty = "1";

// Serves one build only: a second Build on the same object would append five more entries to
// fields_ and link the old fields to the new ones. The raw pointers it keeps are just for wiring
// and do not own the objects.
class MapEditorBuilder {
 public:
  // Looks the layer numbers up once. Both names must be known layers, since the numbers later
  // serve as shift counts for the cameras' culling masks.
  explicit MapEditorBuilder(engine::Scene& scene)
      : scene_(scene),
        uiLayer_(engine::LayerMask::NameToLayer(v::kUiLayerName)),
        worldLayer_(engine::LayerMask::NameToLayer(v::kWorldLayerName)) {}

  // Texts and atlases come before the widgets that use them. BuildCameras also makes the UI root
  // that the grid and controls hang from, BuildEditor needs the pointers from every step before
  // it, and BuildLayout needs the finished editor.
  void Build() {
    LoadTexts();
    uiAtlas_ = LoadAtlas(v::kUiAtlasName);
    boardAtlas_ = LoadAtlas(v::kBoardAtlasName);
    scene_.CreateGameObject("Managers")->AddComponent<quillmap::GameSceneSound>();
    BuildCameras();
    BuildGrid();
    BuildControls();
    BuildEditor();
    BuildLayout();
  }

 private:
  // ---- Small makers ----

  engine::GameObject* Object(engine::GameObject* parent, const std::string& name, int layer) {
    engine::GameObject* object = scene_.CreateGameObject(name, parent);
    // Set on each object because each camera draws a single layer. An object on the wrong layer
    // would be missed by the camera meant to show it.
    object->SetLayer(layer);
    return object;
  }

  ui::UISprite* Sprite(engine::GameObject* parent, const std::string& name, const std::string& spriteName, int depth) {
    auto* sprite = Object(parent, name, uiLayer_)->AddComponent<ui::UISprite>();
    sprite->SetAtlas(uiAtlas_);
    sprite->SetSpriteName(spriteName);
    // Slicing keeps the border art at its own size while the middle stretches, so one sprite fits
    // boxes of many sizes. Callers with round art, icons or a plain fill switch to Simple
    // afterwards.
    sprite->SetType(ui::UISprite::Type::Sliced);
    sprite->SetDepth(depth);
    return sprite;
  }

  ui::UILabel* Label(engine::GameObject* parent, const std::string& name, int fontSize, const engine::Color& colour,
                     int depth) {
    auto* label = Object(parent, name, uiLayer_)->AddComponent<ui::UILabel>();
    label->SetFont(ui::UIFont::DefaultPath());
    label->SetFontSize(fontSize);
    // The font size is therefore an upper limit: a long translation is drawn smaller to stay
    // inside its box instead of spilling out. The box itself must be sized by the caller or the
    // layout.
    label->SetOverflowMethod(ui::UILabel::Overflow::ShrinkContent);
    label->SetColor(colour);
    label->SetDepth(depth);
    return label;
  }

  // The place is a pointer to a member of MapEditorPlaces, so it says which spot is meant but
  // carries no coordinates. The text key doubles as the object's name.
  ui::UILabel* Caption(const std::string& key, quillmap::EditorPlace MapEditorPlaces::*place) {
    ui::UILabel* caption = Label(controls_, key, kCaptionFontSize, kInk, 2);
    caption->SetLocalizationKey(key);
    caption->SetPivot(ui::UIWidget::Pivot::Left);
    caption->SetAlignment(ui::UILabel::Alignment::Left);
    layout_->Place(caption, place, Fit::PinLeft);
    return caption;
  }

  // A dark box with a left-aligned text in it that takes typed keys once tapped.
  EditorInputField* Field(const std::string& name, const std::string& startText,
                          quillmap::EditorPlace MapEditorPlaces::*place) {
    // The parts of a field stack by depth: box 1, text 3, caret 4. Box and text share one place,
    // with the text inset by 8.
    ui::UISprite* back = Sprite(controls_, name + " Field", "ui_text_back", 1);
    back->gameObject()->AddComponent<engine::BoxCollider>();
    ui::UILabel* text = Label(controls_, name, kFieldFontSize, kFieldText, 3);
    text->SetPivot(ui::UIWidget::Pivot::Left);
    text->SetAlignment(ui::UILabel::Alignment::Left);
    text->SetSupportEncoding(false);  // typed text is shown as typed, brackets included
    text->SetText(startText);
    ui::UILabel* caret = Label(controls_, name + " Caret", kFieldFontSize, kFieldFocused, 4);
    caret->SetPivot(ui::UIWidget::Pivot::Left);
    // Unlike the box and the text, the caret is not registered with the layout, so it has no box
    // to shrink into and takes its size from its own text.
    caret->SetOverflowMethod(ui::UILabel::Overflow::ResizeFreely);
    caret->SetText(EditorInputField::CARET_TEXT);
    layout_->Place(back, place);
    layout_->Place(text, place, Fit::PinLeft, kFieldTextInset);

    // Sits on the same object as the collider, because NGUI-style touch events are sent to the
    // object whose collider was hit.
    auto* field = back->gameObject()->AddComponent<EditorInputField>();
    field->label = text;
    field->background = back;
    field->caret = caret;
    field->normalColor = engine::Color{1, 1, 1, 1};
    field->focusedColor = kFieldFocused;
    // Links the previous field to this one, so the order of the Field calls is the order in which
    // the fields follow each other. BuildControls links the last back to the first.
    if (!fields_.empty()) fields_.back()->nextField = field;
    fields_.push_back(field);
    return field;
  }

  // A sliced button of one of the atlas's colours with a localised caption, calling the editor.
  ui::UISprite* CaptionedButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                const std::string& textKey, void (MapEditManager::*handler)(), ui::UILabel*& text) {
    // The colour is part of the sprite names: "green" gives "ui_button_green" and
    // "ui_button_green_pressed", and the atlas needs both. The caller receives the label through
    // the last parameter and must size it, as nothing here does.
    ui::UISprite* face = Sprite(parent, name, "ui_button_" + colour, 2);
    face->gameObject()->AddComponent<engine::BoxCollider>();
    auto* button = face->gameObject()->AddComponent<ui::UIButton>();
    button->hover = v::kButtonHover;
    button->pressed = v::kButtonPressed;
    button->normalSprite = "ui_button_" + colour;
    button->pressedSprite = "ui_button_" + colour + "_pressed";
    button->onClick.push_back(ui::EventDelegate(OnEditor(handler)));
    text = Label(face->gameObject(), "Label", kButtonFontSize, kInk, 3);
    text->SetLocalizationKey(textKey);
    return face;
  }

  ui::UISprite* TextButton(const std::string& name, const std::string& colour, const std::string& textKey,
                           quillmap::EditorPlace MapEditorPlaces::*place, void (MapEditManager::*handler)()) {
    ui::UILabel* text = nullptr;
    ui::UISprite* face = CaptionedButton(controls_, name, colour, textKey, handler, text);
    layout_->Place(face, place);
    // The label is a child of the face and already moves with it. It takes only its size from the
    // place; adding the position as well would shift it twice.
    layout_->Place(text, place, Fit::SizeOnly, kButtonTextInset);
    return face;
  }

  ui::UISprite* RoundButton(const std::string& name, const std::string& icon,
                            quillmap::EditorPlace MapEditorPlaces::*place, void (MapEditManager::*handler)()) {
    ui::UISprite* face = Sprite(controls_, name, "ui_button_round_paper", 2);
    // Undoes the slicing set by Sprite, so the round art scales as a whole. The icon below is
    // treated the same way.
    face->SetType(ui::UISprite::Type::Simple);
    face->gameObject()->AddComponent<engine::BoxCollider>();
    auto* button = face->gameObject()->AddComponent<ui::UIButton>();
    button->hover = v::kButtonHover;
    button->pressed = v::kButtonPressed;
    button->normalSprite = "ui_button_round_paper";
    button->pressedSprite = "ui_button_round_paper_pressed";
    button->onClick.push_back(ui::EventDelegate(OnEditor(handler)));
    ui::UISprite* glyph = Sprite(face->gameObject(), "Icon", icon, 3);
    glyph->SetType(ui::UISprite::Type::Simple);
    layout_->Place(face, place);
    layout_->Place(glyph, place, Fit::SizeOnly, kIconInset);
    return face;
  }

  // The controls are built before the editor, so they share a reference filled once it exists.
  std::function<void()> OnEditor(void (MapEditManager::*handler)()) {
    // The lambda copies the shared pointer, not the builder, so it stays valid after the builder
    // is gone. The editor is looked up at each click: a button made before BuildEditor still
    // works, and a click with no editor does nothing.
    return [editor = editor_, handler] {
      if (MapEditManager* target = editor->get()) (target->*handler)();
    };
  }

  static std::shared_ptr<ui::UIAtlas> LoadAtlas(const std::string& name) {
    // Each atlas falls back separately, so a missing board atlas leaves the UI atlas as loaded. A
    // failed load is logged and the build carries on.
    std::shared_ptr<ui::UIAtlas> atlas = ui::UIAtlas::Load(name);
    if (atlas) return atlas;
    engine::Log::Error("MapEditor: the {} atlas is missing; the builtin one stands in", name);
    return ui::UIAtlas::CreateBuiltin();
  }

  static void LoadTexts() {
    // A table that is already loaded is kept, and Load is not called again. A failed load does not
    // stop the build.
    if (!ui::Localization::isLoaded() && !ui::Localization::Load()) {
      engine::Log::Error("MapEditor: the localisation table could not be read; texts show their keys");
    }
  }

  // ---- Cameras, root ----

  engine::Camera* MakeCamera(const std::string& name, int layer, float depth, engine::CameraClearFlags clear) {
    engine::GameObject* object = Object(nullptr, name, layer);
    object->transform()->SetLocalPosition({0, 0, v::kCameraZ});
    auto* camera = object->AddComponent<engine::Camera>();
    // Orthographic size is half the view's height, so the camera sees 2 world units from top to
    // bottom. An NGUI root scales its units to match: with an active height of 1000, one unit is 2
    // / 1000 = 0.002 in the world.
    camera->orthographicSize = 1;
    // Turns the layer number into a mask with one bit set: layer 5, for instance, gives 1 << 5 =
    // 32. The camera draws that layer and no other.
    camera->cullingMask = 1 << layer;
    camera->depth = depth;
    camera->clearFlags = clear;
    // Matters only for the camera that clears to a solid colour. With DepthOnly the colour is not
    // used.
    camera->backgroundColor = kEditorBackdrop;
    return camera;
  }

  void BuildCameras() {
    mainCamera_ = MakeCamera("Main Camera", worldLayer_, v::kMainCameraDepth, engine::CameraClearFlags::SolidColor);
    mainCamera_->isMain = true;
    // The grid's own events: drags on it move the scroll view. They do not count as the UI.
    auto* gridEvents = mainCamera_->gameObject()->AddComponent<ui::UICamera>();
    gridEvents->consumesPointer = false;
    // Clears depth but not colour, so the grid drawn by the main camera stays visible around the
    // controls.
    uiCamera_ = MakeCamera("UI Camera", uiLayer_, v::kUiCameraDepth, engine::CameraClearFlags::DepthOnly);
    uiCamera_->gameObject()->AddComponent<ui::UICamera>();

    rootObject_ = Object(nullptr, "UI Root", uiLayer_);
    uiRoot_ = rootObject_->AddComponent<ui::UIRoot>();
    // An equal width and height with both fits on keeps a square of this side fully in view, as in
    // NGUI. On a screen twice as wide as high the active height is the side itself; on one twice
    // as high as wide it grows to two sides.
    uiRoot_->manualWidth = v::kDesignSide;
    uiRoot_->manualHeight = v::kDesignSide;
    uiRoot_->fitWidth = true;
    uiRoot_->fitHeight = true;
    // Done at once rather than left to a later update, because BuildGrid reads the root's active
    // height and aspect during this same build.
    uiRoot_->UpdateScale();

    cameraEffects_ = mainCamera_->gameObject()->AddComponent<animation::CameraEffectController>();
    cameraEffects_->uiRoot = uiRoot_;
    cameraEffects_->camera = mainCamera_;
    // Must follow the two assignments above, which give the controller its root and camera.
    cameraEffects_->RefreshVisibleArea();
  }

  // ---- The grid and the picture (main camera) ----

  void BuildGrid() {
    // The grid hangs under the UI root, so it shares the root's scale, but it is on the world
    // layer, so the main camera draws it and not the UI camera.
    engine::GameObject* panelObject = Object(rootObject_, "Grid Scroll Panel", worldLayer_);
    scrollPanel_ = panelObject->AddComponent<ui::UIPanel>();
    scrollPanel_->startingRenderQueue = v::kBoardPanelQueue;
    scrollPanel_->SetClipping(ui::UIPanel::Clipping::SoftClip);
    const auto height = static_cast<float>(uiRoot_->activeHeight());
    // The region is a centre followed by a size. With an active height of 1000 and an aspect of
    // 1.5 it is 1500 by 1000 around the middle, which is the whole view at build time.
    scrollPanel_->SetBaseClipRegion({0, 0, height * uiRoot_->aspect(), height});
    scrollView_ = panelObject->AddComponent<ui::UIScrollView>();
    scrollView_->movement = ui::UIScrollView::Movement::Unrestricted;

    scrollBounds_ = Object(panelObject, "Scroll Bounds", worldLayer_)->AddComponent<ui::UIWidget>();
    engine::GameObject* holder = Object(panelObject, "Picture Holder", worldLayer_);
    picture_ = Object(holder, "bgTexture", worldLayer_)->AddComponent<ui::UITexture>();
    picture_->SetColor(kPictureTint);
    picture_->SetDepth(0);
    // Hidden for now, since no texture has been given to it yet.
    picture_->gameObject()->SetActive(false);

    engine::GameObject* meshObject = Object(panelObject, "cMesh", worldLayer_);
    gridMesh_ = meshObject->AddComponent<quillmap::CustomMeshTile>();
    gridMesh_->atlas = boardAtlas_;
    // There are no cells yet, so the collider starts with no area to hit. It must share this
    // object with the drag component below, which passes drags that land on the collider to the
    // scroll view.
    meshObject->AddComponent<engine::BoxCollider>()->size = engine::Vector3::zero;
    meshObject->AddComponent<ui::UIWidget>()->SetDimensions(0, 0);
    meshObject->AddComponent<ui::UIDragScrollView>()->scrollView = scrollView_;

    // Over the picture and the cells: the lines between the cells.
    gridLines_ = Object(panelObject, "Grid Lines", worldLayer_)->AddComponent<quillmap::EditorGridLines>();
    gridLines_->SetColor(kGridLineTint);
    gridLines_->SetDepth(2);
  }

  // ---- New's question, before it wipes a grid that holds cells ----

  ui::UISprite* ConfirmButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                              const std::string& textKey, float x, void (MapEditManager::*handler)()) {
    ui::UILabel* text = nullptr;
    ui::UISprite* face = CaptionedButton(parent, name, colour, textKey, handler, text);
    // The layout does not know the question's buttons, so their sizes are fixed here. The collider
    // has to repeat the face's 220 by 72, or the touch area would differ from what is seen. The
    // 200 by 56 label leaves margins of 10 at the sides and 8 above and below.
    face->SetDimensions(220, 72);
    face->transform()->SetLocalPosition({x, -80, 0});
    face->GetComponent<engine::BoxCollider>()->size = {220, 72, 0};
    text->SetDimensions(200, 56);
    return face;
  }

  void BuildNewConfirm() {
    confirm_ = Object(rootObject_, "New Confirm", uiLayer_);
    auto* panel = confirm_->AddComponent<ui::UIPanel>();
    panel->SetDepth(kConfirmPanelDepth);
    panel->startingRenderQueue = v::kUiQueue;
    // Holds every touch while the question is up.
    ui::UISprite* dim = Sprite(confirm_, "Dim", "ui_white", 0);
    dim->SetType(ui::UISprite::Type::Simple);
    dim->SetDimensions(8000, 8000);
    dim->SetColor(kConfirmDim);
    // Comes after SetDimensions because the collider takes its size from the widget. Added
    // earlier, it would not cover the full 8000 by 8000.
    ui::NGUITools::AddWidgetCollider(dim->gameObject());
    ui::UISprite* paper = Sprite(confirm_, "Paper", "ui_panel_inset", 1);
    paper->SetColor(kPanelTint);
    // The paper spans 300 to each side and 150 up and down. The question fills heights -5 to 105
    // and the buttons -116 to -44, so they do not touch. Buttons centred at -125 and 125 leave a
    // gap of 30 between them.
    paper->SetDimensions(600, 300);
    ui::UILabel* question = Label(confirm_, "Question", kMessageFontSize + 2, kInk, 3);
    question->SetLocalizationKey(MapEditManager::MESSAGE_NEW_CONFIRM);
    question->SetDimensions(540, 110);
    question->transform()->SetLocalPosition({0, 50, 0});
    ConfirmButton(confirm_, "New Wipe Button", "green", "ui_editor_new_wipe", -125,
                  &MapEditManager::OnNewConfirmButtonClicked);
    ConfirmButton(confirm_, "New Keep Button", "paper", "ui_editor_new_keep", 125,
                  &MapEditManager::OnNewCancelButtonClicked);
    // Assembled in full and then switched off, so showing the question later takes no more than
    // activating this one object.
    confirm_->SetActive(false);
  }

  // ---- The controls (UI camera) ----

  void BuildControls() {
    // Has to exist before the first control, since Caption, Field and both button makers call
    // Place on it.
    layout_ = scene_.CreateGameObject("Map Editor Layout")->AddComponent<MapEditorLayout>();
    layout_->uiRoot = uiRoot_;
    controls_ = Object(rootObject_, "Editor Controls", uiLayer_);
    auto* panel = controls_->AddComponent<ui::UIPanel>();
    panel->SetDepth(kControlsPanelDepth);
    panel->startingRenderQueue = v::kUiQueue;

    // Both panels take the pointer, so nothing under them reaches the grid.
    for (auto [name, place] : {std::pair{"Side Panel", &MapEditorPlaces::sidePanel},
                               std::pair{"Bottom Panel", &MapEditorPlaces::bottomPanel}}) {
      ui::UISprite* back = Sprite(controls_, name, "ui_panel_inset", 0);
      back->SetColor(kPanelTint);
      back->gameObject()->AddComponent<engine::BoxCollider>();
      layout_->Place(back, place);
    }

    Caption("ui_editor_name", &MapEditorPlaces::nameCaption);
    mapName_ = Field("labelMapFile", "", &MapEditorPlaces::nameField);
    Caption("ui_editor_cols", &MapEditorPlaces::colsCaption);
    cols_ = Field("labelCols", kStartCols, &MapEditorPlaces::colsField);
    Caption("ui_editor_rows", &MapEditorPlaces::rowsCaption);
    rows_ = Field("labelRows", kStartRows, &MapEditorPlaces::rowsField);
    Caption("ui_editor_difficulty", &MapEditorPlaces::difficultyCaption);
    difficulty_ = Field("labelDifficulty", kStartDifficulty, &MapEditorPlaces::difficultyField);
    Caption("ui_editor_picture", &MapEditorPlaces::pictureCaption);
    pictureName_ = Field("labelBgImageFile", "", &MapEditorPlaces::pictureField);
    // Closes the ring: name, columns, rows, difficulty, picture, then name again. It must stay
    // after the last Field call, or a later field would replace this link.
    fields_.back()->nextField = fields_.front();

    Caption("ui_editor_tiles", &MapEditorPlaces::tilesCaption);
    // A plain label rather than a Field: it has no collider and takes no typing. It uses the same
    // left inset as the field texts, so the number lines up with them.
    tiles_ = Label(controls_, "labelTiles", kFieldFontSize, kInk, 3);
    tiles_->SetPivot(ui::UIWidget::Pivot::Left);
    tiles_->SetAlignment(ui::UILabel::Alignment::Left);
    tiles_->SetText("0");
    layout_->Place(tiles_, &MapEditorPlaces::tilesValue, Fit::PinLeft, kFieldTextInset);

    ui::UILabel* help = Label(controls_, "Key Help", kHelpFontSize, kInk, 2);
    help->SetLocalizationKey("ui_editor_keys");
    help->SetPivot(ui::UIWidget::Pivot::Left);
    help->SetAlignment(ui::UILabel::Alignment::Left);
    layout_->Place(help, &MapEditorPlaces::keyHelp, Fit::PinLeft);

    TextButton("Load Button", "blue", "ui_editor_load", &MapEditorPlaces::loadButton,
               &MapEditManager::OnLoadButtonClicked);
    TextButton("New Button", "paper", "ui_editor_new", &MapEditorPlaces::newButton,
               &MapEditManager::OnNewButtonClicked);
    TextButton("Save Button", "green", "ui_editor_save", &MapEditorPlaces::saveButton,
               &MapEditManager::OnSaveButtonClicked);
    RoundButton("Zoom In Button", "icon_zoom_in", &MapEditorPlaces::zoomInButton,
                &MapEditManager::OnMagnifyButtonClicked);
    RoundButton("Zoom Out Button", "icon_zoom_out", &MapEditorPlaces::zoomOutButton,
                &MapEditManager::OnReduceButtonClicked);

    message_ = Label(controls_, "labelMessage", kMessageFontSize, kMessageText, 3);
    // With encoding off, square brackets in a message are shown as they are instead of being read
    // as NGUI colour codes.
    message_->SetSupportEncoding(false);
    layout_->Place(message_, &MapEditorPlaces::message);
    BuildNewConfirm();
  }

  // ---- The editor ----

  void BuildEditor() {
    engine::GameObject* object = scene_.CreateGameObject("MapEditManager");
    // Kept inactive while it is wired. In an engine with Unity's life cycle, a component added to
    // an active object would wake at once and find its fields still null.
    object->SetActive(false);
    auto* editor = object->AddComponent<MapEditManager>();
    editor->uiCamera = uiCamera_;
    editor->mainCamera = mainCamera_;
    editor->scrollView = scrollView_;
    editor->scrollviewPanel = scrollPanel_;
    // The editor gets the fields' text labels here. The input components themselves are handed
    // over separately, through inputFields below.
    editor->labelMapFile = mapName_->label;
    editor->labelCols = cols_->label;
    editor->labelRows = rows_->label;
    editor->labelDifficulty = difficulty_->label;
    editor->labelBgImageFile = pictureName_->label;
    editor->labelTiles = tiles_;
    editor->labelMessage = message_;
    editor->bgTexture = picture_;
    editor->scrollBounds = scrollBounds_;
    editor->cMesh = gridMesh_;
    editor->gridLines = gridLines_;
    editor->newConfirmObject = confirm_;
    editor->cameraEffectController = cameraEffects_;
    // Keeps the order in which the fields were made, from map name to picture.
    for (EditorInputField* field : fields_) editor->inputFields.emplace_back(field);
    *editor_ = editor;
    // Activation comes last, after every pointer is set and the shared reference is filled, so the
    // editor wakes fully wired and the buttons can already reach it.
    object->SetActive(true);
  }

  void BuildLayout() {
    // Apply has to run after the last Place call and with the editor set, so that it works on the
    // complete set of registered widgets.
    layout_->editor = editor_->get();
    layout_->Apply();
  }

  engine::Scene& scene_;
  int uiLayer_;
  int worldLayer_;
  std::shared_ptr<ui::UIAtlas> uiAtlas_;
  std::shared_ptr<ui::UIAtlas> boardAtlas_;

  engine::Camera* mainCamera_ = nullptr;
  engine::Camera* uiCamera_ = nullptr;
  engine::GameObject* rootObject_ = nullptr;
  ui::UIRoot* uiRoot_ = nullptr;
  animation::CameraEffectController* cameraEffects_ = nullptr;

  ui::UIPanel* scrollPanel_ = nullptr;
  ui::UIScrollView* scrollView_ = nullptr;
  ui::UITexture* picture_ = nullptr;
  ui::UIWidget* scrollBounds_ = nullptr;
  quillmap::CustomMeshTile* gridMesh_ = nullptr;
  quillmap::EditorGridLines* gridLines_ = nullptr;
  engine::GameObject* confirm_ = nullptr;

  MapEditorLayout* layout_ = nullptr;
  engine::GameObject* controls_ = nullptr;
  // In order of creation. Field links neighbours through it, BuildControls closes the ring with
  // it, and BuildEditor copies it to the editor.
  std::vector<EditorInputField*> fields_;
  EditorInputField* mapName_ = nullptr;
  EditorInputField* cols_ = nullptr;
  EditorInputField* rows_ = nullptr;
  EditorInputField* difficulty_ = nullptr;
  EditorInputField* pictureName_ = nullptr;
  ui::UILabel* tiles_ = nullptr;
  ui::UILabel* message_ = nullptr;

  // Allocated along with the builder, so handlers can copy the pointer while the reference inside
  // is still empty. BuildEditor must assign through it; pointing editor_ at a new reference would
  // leave the handlers already made with the empty one.
  std::shared_ptr<engine::Ref<MapEditManager>> editor_ = std::make_shared<engine::Ref<MapEditManager>>();
};

}  // namespace

// The builder is a temporary that is destroyed at the end of this statement. Only the scene's
// objects, and what their handlers hold, live on.
void BuildMapEditorScene(engine::Scene& scene) { MapEditorBuilder(scene).Build(); }

// Registers the build function under the scene's name and builds nothing itself. The lambda
// captures nothing, so it does not depend on the life of any object here.
void RegisterMapEditorScene(engine::Engine& engine) {
  engine.RegisterScene(kMapEditorSceneName, [](engine::Scene& scene) { BuildMapEditorScene(scene); });
}

}  // namespace scenes
