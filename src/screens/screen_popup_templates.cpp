/*
 * Lays out the popups as object trees in code and registers them as scene templates. A popup
 * builder makes a root, adds the popup's component, builds the frame and widgets, stores in the
 * component's fields those it works with later, and binds buttons to its methods by name. It then
 * ties the back key to one of those methods and calls Finish last. The language row is built more
 * plainly, without that root or finish, since it goes inside another popup's grid. Positions are
 * offsets from the parent's centre.
 */
#include "screens/screen_popup_templates.h"

#include <string>
#include <type_traits>
#include <vector>

#include "board/board_popup_templates.h"
#include "engine/color.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "screens/exit_popup.h"
#include "screens/how_to_play_popup.h"
#include "screens/in_game_share_popup.h"
#include "screens/language_setting_object.h"
#include "screens/language_setting_popup.h"
#include "screens/option_popup.h"
#include "screens/review_write_popup.h"
#include "screens/share_popup.h"
#include "ui/ngui_tools.h"
#include "ui/ui_button.h"
#include "ui/ui_drag_scroll_view.h"
#include "ui/ui_font.h"
#include "ui/ui_grid.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// Higher depths draw in front: row backs use 4, captions and switches 6, and a glyph on top of a
// switch kTextDepth + 1.
constexpr int kTextDepth = 6;
constexpr int kPauseWidth = 560;
constexpr int kPauseHeight = 600;

// A switch row: its caption on the left, the switch sprite (a button) on the right. The sprite's
// parent is the row, which the popup shows or hides.
ui::UISprite* SwitchRow(GameObject* frame, const std::string& name, const std::string& captionKey,
                        const std::string& sprite, float y, OptionPopup* popup, const std::string& method) {
  GameObject* row = ui::NGUITools::AddChild(frame, name);
  row->transform()->SetLocalPosition({0, y, 0});
  ui::UISprite* back = PopupLook::Sprite(row, "Back", "ui_row_back", 440, 100, 4);
  back->SetType(ui::UISprite::Type::Sliced);
  // Measured from the row's centre, the 190 wide caption around -100 ends at -5 and the 200 wide
  // switch around 105 starts at 5, so the two never touch. Both stay inside the 440 wide back.
  ui::UILabel* caption = PopupLook::Label(row, "Caption", captionKey, 32, 190, kTextDepth, {-100, 0, 0});
  caption->SetAlignment(ui::UILabel::Alignment::Left);
  ui::UISprite* toggle = PopupLook::Sprite(row, "Switch", sprite, 200, 88, kTextDepth, {105, 0, 0});
  // The button gets its touches through a collider on its own object, so the switch reacts and the
  // rest of the row does not.
  ui::NGUITools::AddWidgetCollider(toggle->gameObject());
  auto* button = toggle->gameObject()->AddComponent<ui::UIButton>();
  // The method is looked up by name on the popup, so it must be one that the popup exposes in
  // Awake.
  button->onClick.emplace_back(popup, method);
  return toggle;
}

GameObject* BuildPauseMenu(Scene& scene, GameObject* parent) {
  // The root gets the outer size, 600 by 700: 40 more than the frame for the shadow, and 60 more
  // in height for the title ribbon.
  GameObject* root = PopupLook::Root(scene, parent, ScreenPopupTemplateNames::PauseMenu, kPauseWidth + 40,
                                     kPauseHeight + 100);
  auto* popup = root->AddComponent<OptionPopup>();
  GameObject* frame = PopupLook::Frame(root, kPauseWidth, kPauseHeight);
  PopupLook::Title(frame, kPauseHeight, "ui_pause", 360);
  // The centre lies 30 units in from the frame's top right corner, at (250, 270). The button is 84
  // wide, so it reaches 12 units past both edges.
  PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84,
                         {kPauseWidth / 2.0f - 30, kPauseHeight / 2.0f - 30, 0}, popup, "OnCancelButtonClicked");
  // The "on" sprites are just a starting picture; ResetOption sets the right ones from the saved
  // options when the popup starts.
  popup->sfxSprite = SwitchRow(frame, "SoundRow", "ui_sound", OptionPopup::SPRITE_SOUND_ON, 200, popup,
                               "OnSfxButtonClicked");
  popup->vibrateSprite = SwitchRow(frame, "VibrateRow", "ui_vibration", OptionPopup::SPRITE_VIBRATE_ON, 95, popup,
                                   "OnVibrateButtonClicked");
  // Only the world map's menu switches the window; the row is hidden when the menu starts.
  ui::UISprite* fullscreen = SwitchRow(frame, "FullScreenRow", "ui_fullscreen", "ui_button_round_paper", -10, popup,
                                       "OnFullScreenButtonClicked");
  // SwitchRow makes a switch 200 by 88, the shape of the on/off pictures. This one is a round
  // button with an icon, so it is made square again.
  fullscreen->SetDimensions(88, 88);
  PopupLook::Sprite(fullscreen->gameObject(), "Icon", "icon_fullscreen", 56, 56, kTextDepth + 1)
      ->SetColor(PopupLook::InkColour());
  popup->fullscreenSprite = fullscreen;
  // The logic board switch takes the full-screen row's place, which the board's menu hides.
  ui::UISprite* logicBoard = SwitchRow(frame, "LogicBoardRow", "ui_logic_board", "ui_button_round_paper", -10,
                                       popup, "OnLogicBoardButtonClicked");
  logicBoard->SetDimensions(96, 96);  // a thumb's reach on a phone, where the menu is drawn smaller
  ui::UISprite* logicCheck = PopupLook::Sprite(logicBoard->gameObject(), "Check", "icon_check", 56, 56, kTextDepth + 1);
  logicCheck->SetColor(PopupLook::InkColour());
  // The popup needs both: it finds the row to show through the switch's parent, while ResetOption
  // turns the check on and off and leaves the switch as it is.
  popup->logicBoardSprite = logicBoard;
  popup->logicBoardCheck = logicCheck;
  // Resume, the close button and the back key share one handler, so all three clear the board's
  // pause in the same way.
  PopupLook::Button(frame, "ResumeButton", "green", "icon_play", "ui_resume", 440, {0, -110, 0}, popup,
                    "OnCancelButtonClicked");
  // Two 215 wide buttons centred 112 to either side leave a gap of 9 units, and their outer edges,
  // at 219.5, line up with the 440 wide resume button above.
  PopupLook::Button(frame, "RestartButton", "yellow", "icon_retry", "ui_retry", 215, {-112, -215, 0}, popup,
                    "OnRestartButtonClicked");
  PopupLook::Button(frame, "WorldMapButton", "blue", "icon_home", "ui_world_map", 215, {112, -215, 0}, popup,
                    "OnWorldMapButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// The share popup fills the screen: the picture (600 high, the screen's shape) in a frame, the
// buttons under it, the top bar above it.
constexpr float kPictureY = 30;
// The picture's frame is 620 high around kPictureY, so it ends at -280; the centre of the buttons
// is 65 units below that.
constexpr float kButtonRowY = -345;
constexpr float kTopBarY = 360;
constexpr int kFlashSize = 4000;  // wider than any screen is in UI units

// Both share popups share one layout; only the board's has a placeholder for the picture.
template <typename Popup>
GameObject* BuildShare(Scene& scene, GameObject* parent, const char* name) {
  // The layout's size depends on the screen's shape, so the root is made with 0 by 0 and the real
  // design size is set further down.
  GameObject* root = PopupLook::Root(scene, parent, name, 0, 0);
  auto* popup = root->AddComponent<Popup>();
  // Everything that must leave the view while the picture is taken belongs under this body. The
  // white flash is put on the root instead, so it does not move with it.
  GameObject* body = ui::NGUITools::AddChild(root, "Body");
  popup->popupObject = body;
  // The map or board stays unshaded for the picture; the dimmer only keeps touches off it.
  if (auto* fit = root->GetComponent<PopupScreenFit>(); fit != nullptr && fit->dimmer) {
    fit->dimmer->SetAlpha(0);
    fit->dimmer->gameObject()->SetParent(body, false);
  }

  GameObject* topBar = ui::NGUITools::AddChild(body, "TopBar");
  topBar->transform()->SetLocalPosition({0, kTopBarY, 0});
  PopupLook::Sprite(topBar, "Back", "ui_text_back", 420, 64, 4)->SetType(ui::UISprite::Type::Sliced);
  PopupLook::Label(topBar, "Caption", "ui_share_take", 30, 380, kTextDepth)->SetColor(engine::Color{1, 1, 1, 1});
  popup->topUIObject = topBar;

  GameObject* picture = ui::NGUITools::AddChild(body, "Picture");
  picture->transform()->SetLocalPosition({0, kPictureY, 0});
  // Read once, when the popup is built. The frame, placeholder, image, reload button and design
  // width all use this one number, so they stay lined up with each other.
  const int shownWidth = InGameSharePopup::ShownWidth(scene.engine().screen().width(), scene.engine().screen().height());
  // With 20 units more than the picture each way, a 10 unit border shows all round. The depths
  // stack the frame at 3, the placeholder at 4 and the image at 5.
  ui::UISprite* frame = PopupLook::Sprite(picture, "Frame", "ui_image_frame", shownWidth + 20, 620, 3);
  frame->SetType(ui::UISprite::Type::Sliced);
  popup->imageFrame = frame;
  // The branch is dropped at compile time for the other popup type, which therefore needs no
  // imageLoading member. A plain if would not compile without one.
  if constexpr (std::is_same_v<Popup, InGameSharePopup>) {
    popup->imageLoading = PopupLook::Sprite(picture, "Loading", "ui_image_loading", shownWidth, 600, 4);
  }
  GameObject* textureObject = ui::NGUITools::AddChild(picture, "Image");
  auto* texture = textureObject->AddComponent<ui::UITexture>();
  texture->SetDimensions(shownWidth, 600);
  texture->SetDepth(5);
  popup->captureImageTexture = texture;
  // The 64 wide button sits in the picture's lower right corner, 8 units from both edges. As a
  // child of the picture it is shown and hidden with it.
  PopupLook::RoundButton(picture, "ReloadButton", "paper", "icon_retry", 64, {shownWidth / 2.0f - 40, -260, 0}, popup,
                         "OnReloadButtonClicked");
  popup->captureImageObject = picture;

  // The camera and share buttons take the same place, so just one of them should show at a time;
  // the popup holds both to switch between them.
  popup->buttonCameara = PopupLook::Button(body, "CameraButton", "yellow", "icon_camera", "ui_share_take", 200,
                                           {-105, kButtonRowY, 0}, popup, "OnCameraButtonClicked");
  popup->buttonShare = PopupLook::Button(body, "ShareButton", "yellow", "icon_share", "ui_share", 200,
                                         {-105, kButtonRowY, 0}, popup, "OnSoicalShareButtonClicked");
  PopupLook::Button(body, "OkButton", "green", "icon_ok", "ui_ok", 200, {105, kButtonRowY, 0}, popup,
                    "OnOkButtonClicked");

  // Scaled and moved as one below the top bar, so the caption never covers the nation's name.
  if (auto* fit = root->GetComponent<PopupScreenFit>()) {
    // The width leaves 10 units on each side of the picture's frame. The height is twice the
    // distance from the centre to the top edge of the 64 high bar, 2 * (360 + 32) = 784, because
    // the body is fitted around its centre.
    fit->designWidth = static_cast<float>(shownWidth + 40);
    fit->designHeight = 2 * (kTopBarY + 32);
    fit->content = body;
  }

  // Depth 50 puts the flash in front of the other widgets laid out here, and alpha 0 keeps it
  // unseen until the popup raises it.
  ui::UITexture* flash = PopupLook::Plain(root, "WhiteFlash", kFlashSize, kFlashSize, 50);
  flash->SetAlpha(0);
  popup->whiteSprite = flash;
  PopupLook::BackKeyTo(root, popup, "OnOkButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// A template takes a function of scene and parent, so this and the next function fix the popup
// type and the name that BuildShare also needs.
GameObject* BuildBoardShare(Scene& scene, GameObject* parent) {
  return BuildShare<InGameSharePopup>(scene, parent, ScreenPopupTemplateNames::BoardShare);
}

GameObject* BuildWorldMapShare(Scene& scene, GameObject* parent) {
  return BuildShare<SharePopup>(scene, parent, WorldMapPopupTemplateNames::Share);
}

// ---- The world map's popups ----

// Room for the ribbon above a frame and the shadow around it.
constexpr int kRibbonRoom = 60;
constexpr int kShadowRoom = 40;
constexpr int kRowDepth = 4;

// These turn a frame's size into the outer size that PopupLook::Root is given. The review frame,
// 560 by 420, becomes 600 by 520.
float FitWidth(int frameWidth) { return static_cast<float>(frameWidth + kShadowRoom); }
float FitHeight(int frameHeight) { return static_cast<float>(frameHeight + kShadowRoom + kRibbonRoom); }

// Width and height are those of the frame itself, not the outer size from FitWidth and FitHeight,
// or the button would float off the corner.
GameObject* CloseButton(GameObject* frame, int width, int height, engine::Component* popup, const char* method) {
  return PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84,
                                {width / 2.0f - 30, height / 2.0f - 30, 0}, popup, method);
}

// A text of up to `lines` lines across a frame.
ui::UILabel* Message(GameObject* parent, const std::string& name, const std::string& key, int fontSize, int width,
                     int height, int lines, const Vector3& position) {
  // PopupLook::Label takes a width but no height, so the box and the line limit are set
  // afterwards. Height, font size and line count must be chosen to fit together.
  ui::UILabel* message = PopupLook::Label(parent, name, key, fontSize, width, kTextDepth, position);
  message->SetDimensions(width, height);
  message->SetMaxLineCount(lines);
  return message;
}

// ---- Language picker ----

constexpr int kLanguageWidth = 520;
constexpr int kLanguageHeight = 540;
// The distance from one row to the next. A row's back is 92 high, which leaves a gap of 12 units.
constexpr float kLanguageRowHeight = 104;
constexpr int kLanguageRowWidth = 440;

// A row: the language's name in the current language over its name in itself, and the tick.
// The whole row is the button.
GameObject* BuildLanguageRow(Scene& scene, GameObject* parent) {
  GameObject* root = scene.CreateGameObject(ScreenPopupTemplateNames::LanguageRow, parent);
  // The row stays inactive until its fields are filled, so it is never live half built; the last
  // step turns it on.
  root->SetActive(false);
  // Objects are drawn by the cameras that show their layer, so a row takes its parent's. A row
  // built without a parent falls back to the "UI" layer.
  root->SetLayer(parent != nullptr ? parent->layer() : engine::LayerMask::NameToLayer("UI"));
  auto* row = root->AddComponent<LanguageSettingObject>();
  ui::UISprite* back = PopupLook::Sprite(root, "Back", "ui_row_back", kLanguageRowWidth, 92, kRowDepth);
  back->SetType(ui::UISprite::Type::Sliced);
  ui::NGUITools::AddWidgetCollider(back->gameObject());
  back->gameObject()->AddComponent<ui::UIButton>()->onClick.emplace_back(row, "OnButtonClicked");
  row->bgSprite = back;
  ui::UILabel* name = PopupLook::Label(root, "Name", "", 32, 300, kTextDepth, {-50, 14, 0});
  name->SetAlignment(ui::UILabel::Alignment::Left);
  row->label = name;
  ui::UILabel* ownName = PopupLook::Label(root, "OwnName", "", 24, 300, kTextDepth, {-50, -22, 0});
  ownName->SetAlignment(ui::UILabel::Alignment::Left);
  ownName->SetColor(engine::Color{0.45f, 0.36f, 0.26f, 1});
  row->label2 = ownName;
  // The tick is centred on 170 and starts at 140. The two names, 300 wide around -50, end at 100,
  // so a long name stops short of it.
  row->toggleSprite = PopupLook::Sprite(root, "Tick", "ui_tick", 60, 60, kTextDepth, {kLanguageRowWidth / 2.0f - 50, 0, 0});
  root->SetActive(true);
  return root;
}

GameObject* BuildLanguage(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::Language, FitWidth(kLanguageWidth),
                                     FitHeight(kLanguageHeight));
  auto* popup = root->AddComponent<LanguageSettingPopup>();
  GameObject* frame = PopupLook::Frame(root, kLanguageWidth, kLanguageHeight);
  PopupLook::Title(frame, kLanguageHeight, "ui_language", 340);
  CloseButton(frame, kLanguageWidth, kLanguageHeight, popup, "OnCancelButtonClicked");
  GameObject* gridObject = ui::NGUITools::AddChild(frame, "Grid");
  // With the centre pivot the rows spread evenly around this point, whatever their number. Three
  // rows take 312 units, from 211 down to -101, clear of the buttons at -200.
  gridObject->transform()->SetLocalPosition({0, 55, 0});
  auto* grid = gridObject->AddComponent<ui::UIGrid>();
  grid->arrangement = ui::UIGrid::Arrangement::Vertical;
  grid->pivot = ui::UIWidget::Pivot::Center;
  grid->cellWidth = kLanguageRowWidth;
  grid->cellHeight = kLanguageRowHeight;
  popup->grid = grid;
  // The grid is left empty here. The popup gets the row's template name and the grid to put the
  // rows in.
  popup->languageObjectTemplate = ScreenPopupTemplateNames::LanguageRow;
  PopupLook::Button(frame, "CancelButton", "gray", "icon_close", "ui_cancel", 210, {-115, -200, 0}, popup,
                    "OnCancelButtonClicked");
  PopupLook::Button(frame, "OkButton", "green", "icon_ok", "ui_ok", 210, {115, -200, 0}, popup, "OnOkButtonClicked");
  // The back key leaves the way Cancel does, not the way OK does.
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// ---- How to play ----

constexpr int kHelpWidth = 720;
constexpr int kHelpHeight = 680;
constexpr int kPageWidth = 640;
constexpr int kPageHeight = 370;
// Sets the number of pages, dots and picture lists together. A new page also needs its entry in
// HelpArt, since a missing one would leave that page without pictures, and its "ui_howto_title_"
// and "ui_howto_desc_" texts, numbered from 0.
constexpr int kHelpPageCount = 6;
// The pages are 370 high around this height and end at -125. The 28 high dots around kDotsY begin
// at -166, 41 units lower.
constexpr float kPagesY = 60;
constexpr float kDotsY = -180;
constexpr float kDotSpacing = 96;  // a fingertip apart, so each dot can take a whole one
const engine::Color kDotSelected{0.86f, 0.55f, 0.16f, 1};
const engine::Color kDotUnselected{0.78f, 0.70f, 0.58f, 1};

// One glyph of a help page. The sprite's name also names its object, white leaves the sprite's own
// colours, and x is the offset from the page's centre; the height is the same for all glyphs.
struct PageArt {
  const char* sprite;
  engine::Color tint;
  float x;
};

// Each page's picture: a few of the game's own glyphs.
const std::vector<PageArt>& HelpArt(int page) {
  // A function's static is set at the first call, not at program start, and ink must come before
  // the table that copies it. Both live until the program ends, so the returned reference stays
  // valid.
  static const engine::Color ink = PopupLook::InkColour();
  static const std::vector<PageArt> art[kHelpPageCount] = {
      {{"icon_magnifier", ink, -70}, {"icon_zoom_in", ink, 10}, {"icon_play", engine::Color{0.35f, 0.65f, 0.3f, 1}, 90}},
      {{"block_0", engine::Color::white, -60}, {"block_mine", engine::Color::white, 20}},
      {{"icon_flag_mode", engine::Color{0.85f, 0.3f, 0.25f, 1}, -40}, {"icon_mark_question", ink, 40}},
      {{"icon_undo", ink, -80}, {"icon_hint", engine::Color{0.9f, 0.7f, 0.2f, 1}, 0}, {"icon_lock", ink, 80}},
      // The keyboard's pages: the board's keys, then the map's.
      {{"block_0", engine::Color::white, -60}, {"icon_flag_mode", engine::Color{0.85f, 0.3f, 0.25f, 1}, 20}},
      {{"icon_magnifier", ink, -40}, {"icon_zoom_in", ink, 40}},
  };
  // The page must be from 0 to kHelpPageCount - 1, as in the loop that builds the pages.
  return art[page];
}

void BuildHelpPage(GameObject* pages, int page) {
  const std::string index = std::to_string(page);
  // The page's full cell, exactly one view wide, so the content's bounds are whole pages and
  // a drag that ends at either end rests on a page, not a few units off it.
  GameObject* cell = ui::NGUITools::AddChild(pages, "Page" + index);
  // Pages lie side by side, one view width apart: page 0 at 0, page 2 at 1280, page 5 at 3200.
  cell->transform()->SetLocalPosition({static_cast<float>(page * kPageWidth), 0, 0});
  cell->AddComponent<ui::UIWidget>()->SetDimensions(kPageWidth, kPageHeight);
  // A drag anywhere on a page moves the pages.
  ui::NGUITools::AddWidgetCollider(cell);
  cell->AddComponent<ui::UIDragScrollView>();
  // The sheet is 24 narrower than its page, so two neighbouring sheets show a gap of 24 units
  // during a drag.
  ui::UISprite* sheet = PopupLook::Sprite(cell, "Sheet", "ui_panel_inset", kPageWidth - 24, kPageHeight - 16, kRowDepth);
  sheet->SetType(ui::UISprite::Type::Sliced);
  for (const PageArt& art : HelpArt(page)) {
    PopupLook::Sprite(cell, art.sprite, art.sprite, 72, 72, kTextDepth, {art.x, 105, 0})->SetColor(art.tint);
  }
  ui::UILabel* title =
      PopupLook::Label(cell, "Title", "ui_howto_title_" + index, 34, kPageWidth - 80, kTextDepth, {0, 30, 0});
  title->SetFont(ui::UIFont::BoldPath());
  // The text box runs from -15 down to -165, between the title at 30 and the sheet's lower edge at
  // -177.
  Message(cell, "Desc", "ui_howto_desc_" + index, 26, kPageWidth - 90, 150, 4, {0, -90, 0});
}

GameObject* BuildHowToPlay(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::HowToPlay, FitWidth(kHelpWidth),
                                     FitHeight(kHelpHeight));
  auto* popup = root->AddComponent<HowToPlayPopup>();
  GameObject* frame = PopupLook::Frame(root, kHelpWidth, kHelpHeight);
  PopupLook::Title(frame, kHelpHeight, "ui_help", 380);
  CloseButton(frame, kHelpWidth, kHelpHeight, popup, "OnCancelButtonClicked");

  // A scroll view moves its own object, so the fixed height is set on this holder and the object
  // with the pages can rest at 0 for the first page.
  GameObject* pagesHolder = ui::NGUITools::AddChild(frame, "PageView");
  pagesHolder->transform()->SetLocalPosition({0, kPagesY, 0});
  GameObject* pages = ui::NGUITools::AddChild(pagesHolder, "Pages");
  auto* panel = pages->AddComponent<ui::UIPanel>();
  // The pages have a panel of their own, because the clipping must cut off the neighbouring pages
  // but not the frame. One depth higher, it draws in front of the popup's panel.
  panel->SetDepth(PopupLook::kPanelDepth + 1);
  panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
  // The region is given as centre x, centre y, width and height. It is exactly one page, so at
  // rest no neighbour shows.
  panel->SetBaseClipRegion({0, 0, static_cast<float>(kPageWidth), static_cast<float>(kPageHeight)});
  auto* view = pages->AddComponent<ui::UIScrollView>();
  view->movement = ui::UIScrollView::Movement::Horizontal;
  for (int page = 0; page < kHelpPageCount; ++page) BuildHelpPage(pages, page);
  popup->scrollViewPanel = panel;

  for (int dot = 0; dot < kHelpPageCount; ++dot) {
    // Centres the row of dots: with six, dot 0 is at (0 - 2.5) * 96 = -240 and dot 5 at 240.
    const float x = (static_cast<float>(dot) - (kHelpPageCount - 1) / 2.0f) * kDotSpacing;
    ui::UISprite* sprite = PopupLook::Sprite(frame, "Dot" + std::to_string(dot), "ui_dot", 28, 28, kTextDepth, {x, kDotsY, 0});
    // The first dot starts selected because the view starts on page 0. The popup gets the same two
    // colours below, so its later changes match this start.
    sprite->SetColor(dot == 0 ? kDotSelected : kDotUnselected);
    ui::NGUITools::AddWidgetCollider(sprite->gameObject());
    // No method is bound here; the popup receives the dots in page order, so a dot's place in the
    // list is its page.
    sprite->gameObject()->AddComponent<ui::UIButton>();
    popup->dotButtonList.emplace_back(sprite->gameObject());
  }
  popup->selectColor = kDotSelected;
  popup->noSelectColor = kDotUnselected;
  // A fingertip's room between the pages, the dots and the button, for a phone held upright.
  PopupLook::Button(frame, "OkButton", "green", "icon_ok", "ui_ok", 220, {0, -275, 0}, popup, "OnCancelButtonClicked");
  // Help has nothing to confirm, so OK, the close button and the back key all use the one closing
  // method.
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// ---- Review request and quit confirmation ----

constexpr int kReviewWidth = 560;
constexpr int kReviewHeight = 420;
constexpr int kExitWidth = 500;
constexpr int kExitHeight = 340;

GameObject* BuildReview(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::Review, FitWidth(kReviewWidth),
                                     FitHeight(kReviewHeight));
  auto* popup = root->AddComponent<ReviewWritePopup>();
  GameObject* frame = PopupLook::Frame(root, kReviewWidth, kReviewHeight);
  PopupLook::Title(frame, kReviewHeight, "ui_review_title", 460);
  for (int star = 0; star < 5; ++star) {
    // The middle star, number 2, is at 0 and the others are 68 apart, from -136 to 136. They are
    // decoration: no button is added to them.
    PopupLook::Sprite(frame, "Star" + std::to_string(star), "icon_star", 60, 60, kTextDepth,
                      {static_cast<float>(star - 2) * 68, 105, 0})
        ->SetColor(engine::Color{1, 0.8f, 0.25f, 1});
  }
  Message(frame, "Message", "ui_review_desc", 30, kReviewWidth - 80, 110, 3, {0, 10, 0});
  PopupLook::Button(frame, "LaterButton", "gray", "icon_close", "ui_review_later", 240, {-132, -120, 0}, popup,
                    "OnCancelButtonClicked");
  // The method's name is spelled as ReviewWritePopup declares it; a change must be made in both
  // places, since the string is not checked when compiling.
  PopupLook::Button(frame, "WriteButton", "green", "icon_star", "ui_review_write", 240, {132, -120, 0}, popup,
                    "OnWriteReviewButtionClicked");
  // Back counts as "later": it closes the popup without recording a visit to the store.
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

GameObject* BuildExit(Scene& scene, GameObject* parent) {
  // This popup has no title ribbon or close button, but takes its outer size from the same helpers
  // as the others: 540 by 440.
  GameObject* root =
      PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::Exit, FitWidth(kExitWidth), FitHeight(kExitHeight));
  auto* popup = root->AddComponent<ExitPopup>();
  GameObject* frame = PopupLook::Frame(root, kExitWidth, kExitHeight);
  PopupLook::Sprite(frame, "Icon", "icon_exit", 84, 84, kTextDepth, {0, 90, 0})->SetColor(PopupLook::InkColour());
  Message(frame, "Message", "ui_quit_confirm", 32, kExitWidth - 80, 90, 2, {0, 0, 0});
  PopupLook::Button(frame, "CancelButton", "gray", "icon_close", "ui_cancel", 210, {-115, -100, 0}, popup,
                    "OnCancelButtonClicked");
  PopupLook::Button(frame, "ExitButton", "red", "icon_exit", "ui_exit", 210, {115, -100, 0}, popup,
                    "OnExitButtonClicked");
  // Back answers the question with Cancel, so leaving the game takes a press of the exit button.
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

}  // namespace

// Popups are opened by name, so this must run before the first is asked for. The language row has
// to be registered as well, because BuildLanguage refers to it by name alone. A new popup needs a
// builder with the same parameters and a line here.
void RegisterScreenPopupTemplates(engine::Scene& scene) {
  scene.RegisterTemplate(engine::Template{ScreenPopupTemplateNames::PauseMenu, BuildPauseMenu});
  scene.RegisterTemplate(engine::Template{ScreenPopupTemplateNames::BoardShare, BuildBoardShare});
  scene.RegisterTemplate(engine::Template{ScreenPopupTemplateNames::LanguageRow, BuildLanguageRow});
  scene.RegisterTemplate(engine::Template{WorldMapPopupTemplateNames::Language, BuildLanguage});
  scene.RegisterTemplate(engine::Template{WorldMapPopupTemplateNames::HowToPlay, BuildHowToPlay});
  scene.RegisterTemplate(engine::Template{WorldMapPopupTemplateNames::Review, BuildReview});
  scene.RegisterTemplate(engine::Template{WorldMapPopupTemplateNames::Exit, BuildExit});
  scene.RegisterTemplate(engine::Template{WorldMapPopupTemplateNames::Share, BuildWorldMapShare});
}

}  // namespace quillmap
