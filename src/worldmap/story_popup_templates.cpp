/*
 * Builds five popups as object trees in code and registers each builder as a scene template. A
 * builder makes the root through PopupLook, adds the popup component, creates the pictures, labels
 * and buttons, hands them to the component's fields and calls PopupLook::Finish when the tree is
 * complete. Clicks and the back key reach the component through method names given as strings, so
 * renaming such a method means changing the strings here too. The letter and the ending draw from
 * story atlases, which are cached by name for the running engine.
 */
#include "worldmap/story_popup_templates.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_popup_templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "ui/event_delegate.h"
#include "ui/localization.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "worldmap/ending_credit_popup.h"
#include "worldmap/ending_popup.h"
#include "worldmap/level_select_layout.h"
#include "worldmap/intro_letter_popup.h"
#include "worldmap/level_select_object.h"
#include "worldmap/level_select_popup.h"
#include "worldmap/unlock_popup.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// Higher depths draw over lower ones. The builders add up to 3 to the picture depth for layers of
// their own, which at 13 still stay below the text.
constexpr int kPictureDepth = 10;
constexpr int kTextDepth = 18;
constexpr int kButtonDepth = 20;
// Added to a popup's paper size when its root is made, so that the ribbon and the shadow count in
// the size: the unlock popup asks for 540 + 40 by 540 + 40 + 60.
constexpr float kRibbonRoom = 60;
constexpr float kShadowRoom = 40;
const engine::Color kPaleText{1, 0.97f, 0.9f, 1};
// Light enough to read on the gray button.
const engine::Color kButtonGray{0.8f, 0.78f, 0.74f, 1};

// Without its image (a machine that cannot decode it) an atlas still knows its sprites' sizes
// and borders, so the popup keeps its layout.
std::shared_ptr<ui::UIAtlas> SpriteTableOnly(const std::string& name) {
  // Gives null without a running engine or without the atlas's JSON text, and the caller then goes
  // on to its next choice. The parse error is not reported.
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return nullptr;
  std::optional<std::string> json = running->resources().TryLoadText("Atlas/" + name);
  if (!json) return nullptr;
  std::string error;
  return ui::UIAtlas::FromJson(name, *json, nullptr, error);
}

constexpr const char* kLetterAtlas = "Story";

// The story pictures live in their own atlases, read once per engine like the UI atlas.
std::shared_ptr<ui::UIAtlas> StoryAtlas(const std::string& name) {
  // The cache outlives an engine, so it remembers the serial of the engine it was filled for. When
  // another engine runs, the old atlases are dropped before the lookup; 0 stands for no engine.
  static std::map<std::string, std::shared_ptr<ui::UIAtlas>> atlases;
  static std::uint64_t loadedFor = 0;
  const engine::Engine* running = engine::Engine::Current();
  const std::uint64_t serial = running != nullptr ? running->serial() : 0;
  if (loadedFor != serial) {
    atlases.clear();
    loadedFor = serial;
  }
  // A new name starts as a null entry, and each step runs only if the one before gave nothing: the
  // full atlas, its sprite table without the image, then the built-in atlas. The reference writes
  // the result into the map, so a fallback is also kept until the serial changes.
  std::shared_ptr<ui::UIAtlas>& atlas = atlases[name];
  if (!atlas) atlas = ui::UIAtlas::Load(name);
  if (!atlas) atlas = SpriteTableOnly(name);
  if (!atlas) atlas = ui::UIAtlas::CreateBuiltin();
  return atlas;
}

// PopupLook makes the widget in the common way; only its atlas is then replaced, so the sprite
// name must be one of the story atlas.
ui::UISprite* StorySprite(GameObject* parent, const std::string& atlas, const std::string& name,
                          const std::string& sprite, int width, int height, int depth, const Vector3& position = {}) {
  ui::UISprite* widget = PopupLook::Sprite(parent, name, sprite, width, height, depth, position);
  widget->SetAtlas(StoryAtlas(atlas));
  return widget;
}

// The popup's content, which the screen fit scales, without the paper frame of the board's
// popups (the story pictures are their own frames).
GameObject* Content(GameObject* root) {
  GameObject* content = ui::NGUITools::AddChild(root, "Frame");
  // Fit is called by hand because the content has only now been set. Without the fit component the
  // content is still made, but nothing scales it.
  if (auto* fit = root->GetComponent<PopupScreenFit>()) {
    fit->content = content;
    fit->Fit();
  }
  return content;
}

// Null when the root has no fit component, so callers test the result before they colour the
// dimmer or bind a click to it.
ui::UIWidget* Dimmer(GameObject* root) {
  auto* fit = root->GetComponent<PopupScreenFit>();
  return fit != nullptr ? fit->dimmer.get() : nullptr;
}

// A click on a picture calls the popup's method; the picture keeps its colour (the button's
// tint goes to an empty child).
void BindUntintedClick(GameObject* object, engine::Component* target, const std::string& method) {
  auto* button = object->AddComponent<ui::UIButton>();
  button->tweenTarget = ui::NGUITools::AddChild(object, "NoTint");
  button->onClick.emplace_back(target, method);
}

// A picture needs a collider of its own before it can be clicked. BindUntintedClick adds none and
// suits only objects that already take touches, as the dimmer does.
void ClickTo(GameObject* object, engine::Component* target, const std::string& method) {
  ui::NGUITools::AddWidgetCollider(object);
  BindUntintedClick(object, target, method);
}

// A tap anywhere outside the buttons: the dimmer already takes every touch.
void TapAnywhere(GameObject* root, engine::Component* target, const std::string& method) {
  if (ui::UIWidget* dim = Dimmer(root)) BindUntintedClick(dim->gameObject(), target, method);
}

// PopupLook::Label is given only a width; the height is set here, for texts of several lines.
ui::UILabel* TextBlock(GameObject* parent, const std::string& name, const std::string& key, int fontSize, int width,
                       int height, int depth, const Vector3& position) {
  ui::UILabel* label = PopupLook::Label(parent, name, key, fontSize, width, depth, position);
  label->SetDimensions(width, height);
  return label;
}

// ---- The intro letter ----

constexpr int kLetterWidth = 540;
// Together with the width of 540 this is the size of the paper; the root is made 60 units larger
// each way.
constexpr int kLetterHeight = 675;
constexpr int kLetterLineWidth = 344;
constexpr float kLetterLinePitch = 38.5f;

GameObject* BuildIntroLetter(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::IntroLetter, kLetterWidth + 60,
                                     kLetterHeight + 60);
  auto* popup = root->AddComponent<IntroLetterPopup>();
  GameObject* content = Content(root);
  ui::UISprite* letter =
      StorySprite(content, kLetterAtlas, "Letter", "intro_letter01", kLetterWidth, kLetterHeight, kPictureDepth);
  popup->letterBackGround = letter;
  // The paper and the dimmer around it lead to the same method, so a tap on either moves the
  // letter on; only the close button and the back key cancel.
  ClickTo(letter->gameObject(), popup, "OnNextButtonClicked");
  TapAnywhere(root, popup, "OnNextButtonClicked");

  // Top to bottom over the ruled lines of the paper (38.5 units apart): the greeting on the
  // first line, the body on the next six, the closing after a blank line, and a last line at
  // the bottom, which folds away first.
  struct Line {
    const char* name;
    int fontSize;
    int rows;
    float top;
  };
  // The tops follow from the pitch: the body's six rows end at 178 - 231 = -53, one blank line
  // leads to about -91 for the closing, and its three rows to about -206 for the footer.
  const Line lines[] = {{"Greeting", 26, 1, 216}, {"Body", 22, 6, 178}, {"Closing", 22, 3, -91},
                        {"Footer", 22, 1, -206}};
  for (const Line& line : lines) {
    // The height is the rows times the pitch, cut to a whole number, plus 6 to spare: 38 + 6 = 44
    // for one row, 231 + 6 = 237 for the body.
    ui::UILabel* label = TextBlock(letter->gameObject(), line.name, "", line.fontSize, kLetterLineWidth,
                                   static_cast<int>(line.rows * kLetterLinePitch) + 6, kTextDepth,
                                   {-kLetterLineWidth / 2.0f, line.top, 0});
    label->SetPivot(ui::UIWidget::Pivot::TopLeft);
    label->SetAlignment(ui::UILabel::Alignment::Left);
    // A line of the 22-unit face is 32 units high; the spacing puts each on its ruled line.
    label->SetSpacing(0, static_cast<int>(kLetterLinePitch) - 32);
    label->SetText("");
    // The order of the table becomes the index in the popup's list: greeting 0, body 1, closing 2,
    // footer 3. Moving a row in the table moves its index too.
    popup->labels.push_back(label);
  }
  // Until the first tap the paper is blank: the cue says what a tap does.
  ui::UILabel* cue = TextBlock(letter->gameObject(), "TapToRead", "ui_letter_tap_to_read", 26, kLetterLineWidth, 40,
                               kTextDepth, {0, -262, 0});
  cue->SetColor(engine::Color::FromHex("8A6A48"));
  popup->cueLabel = cue;
  // Measured from the middle of the content, so half the paper's size less 24 puts the button's
  // position just inside the upper right corner, at 246, 313.5.
  PopupLook::RoundButton(content, "CloseButton", "red", "icon_close", 72,
                         {kLetterWidth / 2.0f - 24, kLetterHeight / 2.0f - 24, 0}, popup, "OnCancelButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// ---- The ending scene ----

constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 400;
constexpr int kEndingWidth = 860;
constexpr int kEndingHeight = 720;

// Returns the label and hands the strip behind it back through the reference. Both calls put their
// strip in the same place, so whoever shows one must hide the other, or the two texts lie over
// each other.
ui::UILabel* SpeechBack(GameObject* content, const std::string& name, ui::UISprite*& back) {
  // Two below the text depth gives 16: above the scene at 10 and the newspaper at 12, below its
  // own label at 18.
  back = StorySprite(content, "StoryEnding", name, "ending_text_back", kEndingWidth - 80, 132, kTextDepth - 2,
                     {0, -170, 0});
  // Sliced keeps the corners of the picture in shape while the middle stretches to 780 by 132.
  back->SetType(ui::UISprite::Type::Sliced);
  ui::UILabel* label =
      TextBlock(back->gameObject(), "Text", "", 28, kEndingWidth - 140, 104, kTextDepth, Vector3{0, 0, 0});
  label->SetMaxLineCount(3);
  return label;
}

GameObject* BuildEnding(Scene& scene, GameObject* parent) {
  GameObject* root =
      PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::Ending, kEndingWidth + 20, kEndingHeight + 20);
  auto* popup = root->AddComponent<EndingPopup>();
  GameObject* content = Content(root);
  // Centred at x = -90, the 640 wide scene reaches to x = 230. The 336 wide newspaper, centred at
  // 250, begins at 82, so before its tilt it covers the last 148 units of the scene.
  popup->bossSprite =
      StorySprite(content, "StoryEnding", "Scene", "ending_1", kSceneWidth, kSceneHeight, kPictureDepth, {-90, 130, 0});
  // The newspaper lies over the right of the scene, a little askew, so the scene behind it
  // still shows when it changes.
  ui::UISprite* news = StorySprite(content, "StoryEnding", "News", "ending_news", 336, 240, kPictureDepth + 2,
                                   {250, 170, 0});
  news->transform()->SetLocalEulerAngles({0, 0, -5});
  popup->newsSprite = news;
  // SpeechBack fills a plain pointer, so a local variable receives the strip and the popup's field
  // is set from it.
  ui::UISprite* newsBack = nullptr;
  popup->newsLabel = SpeechBack(content, "NewsBack", newsBack);
  popup->newsBackSprite = newsBack;
  ui::UISprite* bossBack = nullptr;
  popup->bossLabel = SpeechBack(content, "BossBack", bossBack);
  popup->bossBackSprite = bossBack;
  // The button's position is -360 + 50 = -310, under the text strips, whose lower edge is at -170
  // - 66 = -236.
  popup->mNextButton = PopupLook::Button(content, "NextButton", "green", "icon_arrow_right", "ui_next", 220,
                                         {kEndingWidth / 2.0f - 150, -kEndingHeight / 2.0f + 50, 0}, popup,
                                         "OnNextButtonClicked");
  popup->mCancelButton = PopupLook::RoundButton(content, "CloseButton", "red", "icon_close", 72,
                                                {kEndingWidth / 2.0f - 40, kEndingHeight / 2.0f - 40, 0}, popup,
                                                "OnCancelButtonClicked");
  // A tap beside the buttons does the same as the Next button, while the back key does the same as
  // the close button.
  TapAnywhere(root, popup, "OnNextButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// ---- The end credits ----

constexpr int kCreditWidth = 700;
// The font size goes into the height of each block, so changing it also moves the blocks below.
constexpr int kCreditFontSize = 30;
constexpr int kCreditLastFontSize = 40;
constexpr float kCreditLineFactor = 1.5f;  // a line of the face is about 1.5 of its size high
constexpr float kCreditGap = 80;
// The last block ends the roll in the middle of the screen, where it rests before the close.
constexpr float kLastBlockY = -EndingCreditPopup::END_Y;

// Counts up from ui_credits_01 until a key is missing, so a new block needs only the next number
// in the localization. The numbers must have no gap: without 05, the keys from 06 on are not
// found. Without 01 the list is empty and the roll has no blocks.
std::vector<std::string> CreditKeys() {
  std::vector<std::string> keys;
  for (int number = 1;; ++number) {
    std::string key = fmt::format("ui_credits_{:02}", number);
    if (!ui::Localization::Exists(key)) break;
    keys.push_back(std::move(key));
  }
  return keys;
}

GameObject* BuildEndingCredit(Scene& scene, GameObject* parent) {
  // The credits hang on the root itself instead of going through Content, so they are not handed
  // to the screen fit here.
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::EndingCredit, 0, 0);
  // Nearly opaque, at 0.92, so that the pale text stands out from the map behind it.
  if (ui::UIWidget* dim = Dimmer(root)) dim->SetColor(engine::Color{0.04f, 0.05f, 0.1f, 0.92f});
  auto* popup = root->AddComponent<EndingCreditPopup>();
  GameObject* credits = ui::NGUITools::AddChild(root, "Credits");
  const std::vector<std::string> keys = CreditKeys();
  // The blocks stack down from the top of the roll, each as tall as its lines; the last one
  // rests in the middle of the screen when the roll stops, unless the stack reaches past it.
  float top = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A single block counts as the first and not as the last: it stays at the top of the roll in
    // the normal size.
    const bool last = i + 1 == keys.size() && keys.size() > 1;
    // The text is fetched only to count its lines; the label gets the key. Only newlines count, so
    // the line breaks belong in the localized text: a line that the label wraps by itself adds no
    // height to the stack.
    const std::string text = ui::Localization::Get(keys[i]);
    const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const int fontSize = last ? kCreditLastFontSize : kCreditFontSize;
    // Three lines at size 30 give 3 * 30 * 1.5 = 135, so the next block starts 135 + 80 = 215
    // units lower.
    const int height = static_cast<int>(static_cast<float>(lineCount * fontSize) * kCreditLineFactor);
    // The top lies half a height above the resting place, which centres the block on it: 30 above
    // for one line of size 40, which is 60 high. Since y falls down the roll, min picks the lower
    // place, and a long stack pushes the last block further down instead of being overlapped.
    if (last) top = std::min(top, kLastBlockY + static_cast<float>(height) / 2);
    ui::UILabel* block = TextBlock(credits, "Block" + std::to_string(i + 1), keys[i], fontSize, kCreditWidth,
                                   height, kTextDepth, {0, top, 0});
    // With the pivot at the top, a block's y is its upper edge, which is what the stacking reckons
    // with, and any resizing goes downwards.
    block->SetPivot(ui::UIWidget::Pivot::Top);
    block->SetColor(kPaleText);
    block->SetOverflowMethod(ui::UILabel::Overflow::ResizeHeight);
    if (i == 0 || last) block->SetFont(ui::UIFont::BoldPath());
    top -= static_cast<float>(height) + kCreditGap;
  }
  // All blocks share this one parent, so the popup can roll the whole text by moving a single
  // object.
  popup->creditObj = credits;
  // A child of the root and not of the credits, so that it does not travel with the roll.
  popup->cancelButton =
      PopupLook::RoundButton(root, "CloseButton", "red", "icon_close", 72, {0, 0, 0}, popup, "OnCancelButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// ---- The unlock popup ----

constexpr int kUnlockWidth = 540;
constexpr int kUnlockHeight = 540;

// The picture, title and description are made with the sprite and keys of level 1, in the form of
// the popup's own patterns: ui_level_back_{0}, LevelSelect_{0} and LevelSelect_Desc_{0}.
GameObject* BuildUnlock(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::Unlock, kUnlockWidth + kShadowRoom,
                                     kUnlockHeight + kShadowRoom + kRibbonRoom);
  auto* popup = root->AddComponent<UnlockPopup>();
  GameObject* frame = PopupLook::Frame(root, kUnlockWidth, kUnlockHeight);
  PopupLook::Title(frame, kUnlockHeight, "ui_unlock_title", 420);
  ui::UISprite* paper = PopupLook::Sprite(frame, "Paper", "ui_level_back_1", 400, 240, UnlockPopup::PAPER_DEPTH,
                                          {0, 70, 0});
  popup->paper = paper;
  // Shares its position with the paper and is readable there only because TEXT_DEPTH, 18, lies
  // above PAPER_DEPTH, 15.
  ui::UILabel* title = PopupLook::Label(frame, "LevelTitle", "LevelSelect_1", 44, 360, UnlockPopup::TEXT_DEPTH,
                                        {0, 70, 0});
  title->SetFont(ui::UIFont::BoldPath());
  popup->title = title;
  ui::UILabel* desc = TextBlock(frame, "LevelDesc", "LevelSelect_Desc_1", 26, kUnlockWidth - 80, 80,
                                UnlockPopup::TEXT_DEPTH, {0, -95, 0});
  desc->SetMaxLineCount(2);
  popup->desc = desc;
  // OK and the back key call the same method, so there is one way to close this popup.
  PopupLook::Button(frame, "OkButton", "green", "icon_ok", "ui_ok", 240, {0, -kUnlockHeight / 2.0f + 55, 0}, popup,
                    "OnCancelButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// ---- The level select popup ----

ui::UIWidget* FindWidget(GameObject* parent, const std::string& name) {
  // Looks at direct children only and stops at the first one with the name, even if that one
  // carries no widget.
  for (GameObject* child : parent->children()) {
    if (child->name() == name) return child->GetComponent<ui::UIWidget>();
  }
  return nullptr;
}

constexpr int kSelectWidth = 1080;
constexpr int kSelectHeight = 580;
// Three entries at -345, 0 and 345 with pictures 300 wide reach 495 to either side, inside the
// paper's 540.
constexpr float kEntrySpacing = 345;

// Makes one column of the popup: picture, lock, stamp, name, description and button. The name,
// description and caption are left empty, and the entry gets references to them so that they can
// be filled later.
LevelSelectObject* LevelEntry(GameObject* frame, int level, const std::vector<engine::Color>& colours) {
  GameObject* object = ui::NGUITools::AddChild(frame, "Level" + std::to_string(level));
  // Level 1 stands in the middle; level 0 is one spacing to its left and level 2 one to its right.
  object->transform()->SetLocalPosition({(static_cast<float>(level) - 1) * kEntrySpacing, -10, 0});
  auto* entry = object->AddComponent<LevelSelectObject>();
  entry->labelColorList = colours;
  entry->grayColor = kButtonGray;
  entry->background = PopupLook::Sprite(object, "Background", fmt::format("ui_level_back_{}", level), 300, 180,
                                        kPictureDepth, {0, 125, 0});
  // Shade and icon hang under one object at the picture's place, so switching that object shows or
  // hides the whole lock.
  GameObject* lock = ui::NGUITools::AddChild(object, "Lock");
  lock->transform()->SetLocalPosition({0, 125, 0});
  // The picture's own shape, darkened.
  ui::UISprite* shade =
      PopupLook::Sprite(lock, "Shade", fmt::format("ui_level_back_{}", level), 300, 180, kPictureDepth + 1);
  shade->SetColor(engine::Color{0.1f, 0.08f, 0.06f, 0.6f});
  PopupLook::Sprite(lock, "Icon", "icon_lock", 84, 84, kPictureDepth + 2)->SetColor(kPaleText);
  entry->lockObject = lock;
  // Centred near the picture's upper right corner at 150, 215, so the stamp sticks out a little
  // over both edges. Its depth puts it above the lock's icon as well.
  ui::UISprite* stamp = PopupLook::Sprite(object, "Complete", "ui_complete", 110, 110, kPictureDepth + 3, {105, 175, 0});
  stamp->transform()->SetLocalEulerAngles({0, 0, -12});
  entry->completeImage = stamp;
  ui::UILabel* name = PopupLook::Label(object, "LevelName", "", 38, 300, kTextDepth, {0, 0, 0});
  name->SetFont(ui::UIFont::BoldPath());
  entry->levelLabel = name;
  ui::UILabel* desc = TextBlock(object, "LevelDesc", "", 22, 290, 96, kTextDepth, {0, -80, 0});
  desc->SetMaxLineCount(3);
  entry->subLabel = desc;
  // Starts with the gray sprite; the entry keeps the sprite, the button and the caption as
  // separate references, so each can be changed alone.
  ui::UISprite* back =
      PopupLook::Sprite(object, "Button", LevelSelectObject::grayStr, 240, 80, kButtonDepth, {0, -180, 0});
  back->SetType(ui::UISprite::Type::Sliced);
  ui::NGUITools::AddWidgetCollider(back->gameObject());
  // No click is bound here. That is left to the popup, which is why it has to be added after the
  // entries.
  auto* button = back->gameObject()->AddComponent<ui::UIButton>();
  entry->button = button;
  entry->buttonImage = back;
  ui::UILabel* caption = PopupLook::Label(back->gameObject(), "Caption", "", 30, 210, kButtonDepth + 1, {0, 2, 0});
  caption->SetFont(ui::UIFont::BoldPath());
  entry->buttonLabel = caption;
  return entry;
}

GameObject* BuildLevelSelect(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, WorldMapPopupTemplateNames::LevelSelect, kSelectWidth + kShadowRoom,
                                     kSelectHeight + kShadowRoom + kRibbonRoom);
  // The root stays inactive while the entries and the popup are added; the popup's list of entries
  // is set only after its component exists.
  root->SetActive(false);
  GameObject* frame = PopupLook::Frame(root, kSelectWidth, kSelectHeight);
  ui::UILabel* title = PopupLook::Title(frame, kSelectHeight, "ui_level_select", 420);
  // Made only to read the default colours, and attached to no object. A change to
  // UnlockPopup::labelColors therefore shows in both popups.
  const UnlockPopup colours;  // the levels' colours are the unlock popup's
  const std::vector<engine::Color> levelColours(colours.labelColors.begin(), colours.labelColors.end());
  std::vector<engine::Ref<LevelSelectObject>> entries;
  // Built in level order, so an entry's index in the list is its level.
  for (int level = 0; level < 3; ++level) entries.emplace_back(LevelEntry(frame, level, levelColours));
  // Added after the entries so that it finds their buttons when it wakes.
  auto* popup = root->AddComponent<LevelSelectPopup>();
  popup->levelObjectList = entries;
  GameObject* close = PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84,
                                             {kSelectWidth / 2.0f - 30, kSelectHeight / 2.0f - 30, 0}, popup,
                                             "OnCancelButtonClicked");
  auto* layout = frame->AddComponent<LevelSelectLayout>();
  // The layout gets the same sizes and spacing the tree was built with, so both must keep using
  // these constants.
  layout->row = {kSelectWidth, kSelectHeight, kEntrySpacing};
  layout->shadowRoom = kShadowRoom;
  layout->ribbonRoom = kRibbonRoom;
  for (const engine::Ref<LevelSelectObject>& entry : entries) layout->entries.emplace_back(entry->gameObject());
  // Paper and Shadow are looked up by name among the frame's direct children, so these strings
  // must match the names that PopupLook::Frame gives them.
  layout->paper = FindWidget(frame, "Paper");
  layout->shadow = FindWidget(frame, "Shadow");
  // The title is the label; the layout gets the object that holds it.
  layout->ribbon = title->gameObject()->parent();
  layout->closeButton = close;
  layout->fit = root->GetComponent<PopupScreenFit>();
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// A builder is a plain function pointer and can carry no state, so it takes what it needs from its
// scene, its parent and the constants above.
void Register(Scene& scene, const char* name, GameObject* (*build)(Scene&, GameObject*)) {
  scene.RegisterTemplate(engine::Template{name, build});
}

}  // namespace

// Uses the same constant as BuildIntroLetter, so the image decoded ahead is the one the letter
// asks for.
void PrefetchIntroLetterAtlas() { ui::UIAtlas::PrefetchImage(kLetterAtlas); }

// A further popup needs a name in WorldMapPopupTemplateNames, a builder and a line here.
void RegisterStoryPopupTemplates(engine::Scene& scene) {
  Register(scene, WorldMapPopupTemplateNames::IntroLetter, BuildIntroLetter);
  Register(scene, WorldMapPopupTemplateNames::Ending, BuildEnding);
  Register(scene, WorldMapPopupTemplateNames::EndingCredit, BuildEndingCredit);
  Register(scene, WorldMapPopupTemplateNames::Unlock, BuildUnlock);
  Register(scene, WorldMapPopupTemplateNames::LevelSelect, BuildLevelSelect);
}

}  // namespace quillmap
