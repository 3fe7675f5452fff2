/*
 * Builds the board's popups in code and registers them with the scene as named templates. A
 * popup's builder makes an inactive root with a dimmer, hangs the frame, texts and buttons under
 * it with the shared PopupLook pieces, ties the buttons to handler methods by name and switches
 * the root on last. PopupScreenFit on that root scales and shifts the popup into the room the
 * window leaves and stretches the dimmer over the screen. It measures the content at Start; until
 * then the design size stands in. The firework and the tap cue are built without that fitting.
 */
#include "board/board_popup_templates.h"
#include "board/game_figures_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "animation/auto_destory_effect.h"
#include "animation/star_collect_effect.h"
#include "board/direct_undo_popup.h"
#include "board/fail_popup.h"
#include "board/hint_chance_popup.h"
#include "board/no_ad_popup.h"
#include "board/success_popup.h"
#include "board/tap_to_continue_cue.h"
#include "board/undo_chance_popup.h"
#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/template.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "screens/back_key.h"
#include "ui/event_delegate.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"

namespace quillmap {

// ---- PopupScreenFit ----

engine::Vector3 PopupScreenFit::ScreenSize() const {
  // Gives the window's size in UI root units, not pixels: a root scaled to 0.8 makes the 800 world
  // units hold 1000 of its own. Without a root the height stays at kCameraViewHeight and the
  // aspect comes from the window, or stays 1.6 while there is no window height to divide by.
  float height = ui::UIRoot::kCameraViewHeight;
  float aspect = 1.6f;
  // The root is looked for again only once parents or components anywhere changed.
  const std::uint64_t parents = engine::GameObject::parentChanges();
  const std::uint64_t components = engine::GameObject::componentChanges();
  if (rootParents_ != parents || rootComponents_ != components) {
    rootParents_ = parents;
    rootComponents_ = components;
    root_ = gameObject()->GetComponentInParent<ui::UIRoot>();
  }
  if (const ui::UIRoot* root = root_) {
    // The root's scale says how many of its units the UI camera's 800 world units hold.
    const float rootScale = root->transform()->lossyScale().y;
    height = rootScale > 0 ? ui::UIRoot::kCameraViewHeight / rootScale : static_cast<float>(root->activeHeight());
    aspect = root->aspect();
  } else if (engine() != nullptr && engine()->screen().height() > 0) {
    aspect = static_cast<float>(engine()->screen().width()) / static_cast<float>(engine()->screen().height());
  }
  return {height * aspect, height, 0};
}

void PopupScreenFit::Start() {
  // Measuring comes first: it reads the popup's unshifted place into home_, and Fit then moves the
  // popup from there.
  MeasureContent();
  Fit();
}

void PopupScreenFit::Remeasure() {
  if (!measured_) return;  // Start measures it anyway
  MeasureContent();
  // The key GrowTapAreas makes from positive sizes is never negative, so -1 has the next Fit work
  // the touch areas out again.
  grownFor_ = -1;
}

void PopupScreenFit::MeasureContent() {
  measured_ = true;
  // A button measured before keeps its design size, not the one it was grown to.
  std::vector<TapArea> known;
  known.swap(tapAreas_);
  for (engine::BoxCollider* collider : GetComponentsInChildren<engine::BoxCollider>(true)) {
    if (dimmer && collider->gameObject() == dimmer->gameObject()) continue;
    engine::Vector3 design = collider->size;
    for (const TapArea& area : known) {
      if (area.collider.get() == collider) design = area.designSize;
    }
    tapAreas_.push_back(TapArea{collider, design});
  }
  engine::GameObject* target = content ? content.get() : gameObject();
  const engine::Transform* frame = target->transform();
  home_ = transform()->localPosition();
  // The extent starts at the design box and can only grow from there, so a popup with little in it
  // is still fitted at its design size. With no design size the widgets are not measured and Fit
  // leaves the scale at 1.
  extent_ = Extent{-designWidth / 2, -designHeight / 2, designWidth / 2, designHeight / 2};
  if (designWidth <= 0 || designHeight <= 0) return;
  const auto reach = [this, frame](const engine::Transform& t, float x, float y) {
    // Goes through world space into the frame's own units. The scale Fit has put on the frame
    // cancels out, so a shrunk popup measures the same as one at full size.
    const engine::Vector3 local = frame->InverseTransformPoint(t.TransformPoint({x, y, 0}));
    extent_.left = std::min(extent_.left, local.x);
    extent_.right = std::max(extent_.right, local.x);
    extent_.bottom = std::min(extent_.bottom, local.y);
    extent_.top = std::max(extent_.top, local.y);
  };
  const ui::UIPanel* own = GetComponent<ui::UIPanel>();
  for (const ui::UIWidget* widget : target->GetComponentsInChildren<ui::UIWidget>(true)) {
    if (widget == dimmer.get()) continue;
    // A scroll view's pages reach no further than the view that clips them.
    const ui::UIPanel* panel = widget->gameObject()->GetComponentInParent<ui::UIPanel>();
    if (panel != nullptr && panel != own && panel->hasClipping()) {
      const ui::Vector4 view = panel->GetViewEdges();
      for (const float x : {view.x, view.z}) {
        for (const float y : {view.y, view.w}) reach(*panel->transform(), x, y);
      }
      continue;
    }
    const ui::Vector4 corners = widget->localCorners();
    for (const float x : {corners.x, corners.z}) {
      for (const float y : {corners.y, corners.w}) reach(*widget->transform(), x, y);
    }
  }
}

// Works from the window inwards: the safe area and the top bar are taken off, the popup is scaled
// and centred in what is left, then the touch areas and the dimmer follow from the new scale. It
// may run before Start, as Root and Frame make it do; the popup's position is then left alone.
void PopupScreenFit::Fit() {
  const engine::Vector3 screen = ScreenSize();
  const engine::Screen* pixels = engine() != nullptr ? &engine()->screen() : nullptr;
  // Safe-area insets come in pixels. With 800 units over a window 1600 pixels high, an inset of
  // 100 pixels takes 50 units.
  const float unitsPerPixel =
      pixels != nullptr && pixels->height() > 0 ? screen.y / static_cast<float>(pixels->height()) : 1.0f;
  const engine::SafeArea safe = pixels != nullptr ? pixels->safeArea() : engine::SafeArea{};
  const bool portrait = screen.x < screen.y;
  const float left = static_cast<float>(safe.left) * unitsPerPixel;
  const float right = static_cast<float>(safe.right) * unitsPerPixel;
  const float bottom = static_cast<float>(safe.bottom) * unitsPerPixel;
  // The landscape bar grows to hold a fingertip's pause button on a short window.
  const float pointScale = pixels != nullptr ? pixels->pixelsPerPoint() : 1.0f;
  const float barButton = std::ceil(kLeastTapPoints * pointScale * unitsPerPixel) + 4;
  const float bar = portrait ? kTopBarPortrait : std::max(kTopBarLandscape, barButton);
  const float top = static_cast<float>(safe.top) * unitsPerPixel + bar;

  float scale = 1;
  engine::Vector3 offset = engine::Vector3::zero;
  if (designWidth > 0 && designHeight > 0) {
    // Until the popup is built and measured, its design size stands for it.
    const Extent reach =
        measured_ ? extent_ : Extent{-designWidth / 2, -designHeight / 2, designWidth / 2, designHeight / 2};
    // The popup is scaled about its origin, so the side that reaches further counts twice: content
    // from -300 to 350 needs 700, not 650.
    const float width = 2 * std::max(-reach.left, reach.right);
    const float height = 2 * std::max(-reach.bottom, reach.top);
    const float roomWidth = screen.x - left - right - 2 * kMargin;
    const float roomHeight = screen.y - top - bottom - 2 * kMargin;
    // The tighter side decides, and a popup is never enlarged. The success popup's design box is
    // 780 high, so 624 units of room give a scale of 0.8.
    scale = std::min({1.0f, roomWidth / width, roomHeight / height});
    // A tiny window can leave no room or less than none; the floor keeps the scale from reaching
    // zero or turning negative, which would flip the popup.
    scale = std::max(scale, 0.1f);
    // The middle of the room left, where the popup's origin goes.
    offset = {(left - right) / 2, (bottom - top) / 2, 0};
  }
  engine::Transform* scaled = content ? content->transform() : transform();
  // Root fits once before Frame sets content, and that scale lands on the root. Left there, it
  // would multiply with the frame's: 0.8 twice is 0.64.
  if (scaled != transform() && transform()->localScale().x != 1) transform()->SetLocalScale(engine::Vector3::one);
  if (scaled->localScale().x != scale) scaled->SetLocalScale({scale, scale, scale});
  // The whole popup moves (its frame keeps its own place, which a shake moves about).
  const engine::Vector3 home = home_ + offset;
  // Half the difference of opposite insets is the shift: 100 units taken at the top and none at
  // the bottom lower the popup by 50. The move waits for the measuring because home_ is not known
  // before.
  if (measured_ && transform()->localPosition() != home) transform()->SetLocalPosition(home);
  GrowTapAreas(unitsPerPixel);
  ui::UIWidget* dim = dimmer.get();
  if (dim == nullptr) return;
  // The dimmer covers the whole screen wherever the popup sits, at whatever scale it is drawn
  // (it may hang under the scaled frame).
  const float rootScale = transform()->lossyScale().x;
  // The dimmer's scale against the popup root. Under a frame drawn at 0.8, a screen 1000 units
  // wide needs a dimmer about 1250 wide, and the shift that undoes the popup's offset is divided
  // the same way.
  const float dimLossy = dim->transform()->lossyScale().x;
  const float dimScale = rootScale != 0 && dimLossy != 0 ? dimLossy / rootScale : 1.0f;
  const engine::Vector3 dimShift =
      measured_ ? engine::Vector3{-offset.x, -offset.y, 0} / dimScale : engine::Vector3::zero;
  if (dim->transform()->localPosition() != dimShift) dim->transform()->SetLocalPosition(dimShift);
  const int width = static_cast<int>(std::ceil(screen.x / dimScale)) + 4;
  const int height = static_cast<int>(std::ceil(screen.y / dimScale)) + 4;
  if (dim->width() != width || dim->height() != height) dim->SetDimensions(width, height);
}

// A button smaller than a fingertip keeps its picture and takes touches a little around it,
// up to a fingertip, but never over the middle of a neighbour's touch area.
void PopupScreenFit::GrowTapAreas(float unitsPerPixel) {
  const engine::Screen* pixels = engine() != nullptr ? &engine()->screen() : nullptr;
  const float pointScale = pixels != nullptr ? pixels->pixelsPerPoint() : 1.0f;
  // In the UI root's units, a hair over so that rounding never leaves it a hair short.
  const float leastTap = kLeastTapPoints * pointScale * unitsPerPixel * 1.002f;
  // The buttons are known once the popup is built (measured).
  if (!measured_) return;
  const float rootScale = transform()->lossyScale().y;
  // The fingertip size, the root's scale and the frame's scale folded into one number. While it
  // stays the same, the sizes set last time are kept and the pairwise loop below is skipped.
  const float scaleKey = leastTap * 1000 + rootScale + (content ? content->transform()->localScale().x : 0);
  if (grownFor_ == scaleKey) return;
  grownFor_ = scaleKey;
  for (TapArea& area : tapAreas_) {
    engine::BoxCollider* collider = area.collider.get();
    if (collider == nullptr) continue;
    // The collider's units against the popup root's (which are the UI root's).
    const engine::Vector3 own = collider->transform()->lossyScale();
    // A collider under a frame at half scale needs twice the units for the same fingertip: root 1
    // and own 0.5 give 2. A zero scale cannot be divided by, so the factor is then 1.
    const float toLocalX = own.x != 0 && rootScale != 0 ? rootScale / own.x : 1;
    const float toLocalY = own.y != 0 && rootScale != 0 ? rootScale / own.y : 1;
    float width = std::max(area.designSize.x, leastTap * toLocalX);
    float height = std::max(area.designSize.y, leastTap * toLocalY);
    const engine::Vector3 centre = collider->transform()->TransformPoint(collider->center);
    for (const TapArea& other : tapAreas_) {
      const engine::BoxCollider* neighbour = other.collider.get();
      if (neighbour == nullptr || neighbour == collider) continue;
      const engine::Vector3 there = neighbour->transform()->TransformPoint(neighbour->center);
      const engine::Vector3 theirs = neighbour->transform()->lossyScale();
      // Half of each side's gap, in world units, on the axis along which they sit apart.
      const float dx = std::abs(there.x - centre.x);
      const float dy = std::abs(there.y - centre.y);
      // The neighbour's design size is used, not the size it may have been grown to, so the order
      // of the list does not decide which button gets the gap.
      const float theirHalfHeight = other.designSize.y * std::abs(theirs.y) / 2;
      const float theirHalfWidth = other.designSize.x * std::abs(theirs.x) / 2;
      const float myHalfHeight = height * std::abs(own.y) / 2;
      const float myHalfWidth = width * std::abs(own.x) / 2;
      // Neighbours side by side limit the width and those one above the other the height, provided
      // they overlap on the other axis. The limit is the distance between the centres, half of it
      // to either side: the success popup's two 240 wide buttons sit 256 apart, so each may grow
      // to 256 and they meet in the middle. The design size is kept even where neighbours are
      // closer.
      if (dx >= dy && dy < myHalfHeight + theirHalfHeight && own.x != 0) {
        width = std::max(area.designSize.x, std::min(width, dx / std::abs(own.x)));
      } else if (dy > dx && dx < myHalfWidth + theirHalfWidth && own.y != 0) {
        height = std::max(area.designSize.y, std::min(height, dy / std::abs(own.y)));
      }
    }
    collider->size = {width, height, area.designSize.z};
  }
}

// ---- PopupLook ----

namespace {

// Drawing order inside a popup's panel, from back to front. Button icons and captions go one above
// kButtonDepth, so a layer meant to cover the buttons has to start above that.
constexpr int kDimDepth = 0;
constexpr int kShadowDepth = 2;
constexpr int kFrameDepth = 3;
constexpr int kRibbonDepth = 4;
constexpr int kTextDepth = 6;
constexpr int kButtonDepth = 7;
constexpr float kDimAlpha = 0.55f;
constexpr int kCaptionSize = 30;

}  // namespace

// Without its image (a machine that cannot decode it) the atlas still knows every sprite's
// size and borders, so the popups keep their layout.
std::shared_ptr<ui::UIAtlas> PopupLook::SpriteTableOnly() {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return nullptr;
  std::optional<std::string> json = running->resources().TryLoadText("Atlas/UI");
  if (!json) return nullptr;
  std::string error;
  return ui::UIAtlas::FromJson("UI", *json, nullptr, error);
}

// Read once per engine: a popup holds a few dozen sprites and opens many times a game.
std::shared_ptr<ui::UIAtlas> PopupLook::Atlas() {
  // Known by the engine's serial, never its address: a new engine may be made where the old
  // one was, and its atlas pictures belong to the old renderer.
  static std::uint64_t loadedFor = 0;
  static std::shared_ptr<ui::UIAtlas> atlas;
  engine::Engine* running = engine::Engine::Current();
  const std::uint64_t serial = running != nullptr ? running->serial() : 0;
  if (atlas && loadedFor == serial) return atlas;
  loadedFor = serial;
  // Tried in order: the full atlas, the sprite table without its picture, the built-in atlas.
  // Whichever comes out is kept, so a failed load is not tried again until another engine runs.
  atlas = ui::UIAtlas::Load("UI");
  if (!atlas) atlas = SpriteTableOnly();
  if (!atlas) atlas = ui::UIAtlas::CreateBuiltin();
  return atlas;
}

const engine::Color& PopupLook::InkColour() {
  static const engine::Color ink{0.23f, 0.17f, 0.11f, 1};
  return ink;
}

engine::GameObject* PopupLook::Root(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                    float designWidth, float designHeight) {
  engine::GameObject* root = scene.CreateGameObject(name, parent);
  // Off while the parts are hung on it. Callers go on with Frame, the contents and BackKeyTo, and
  // end with Finish, which switches the popup on.
  root->SetActive(false);
  root->SetLayer(parent != nullptr ? parent->layer() : engine::LayerMask::NameToLayer("UI"));
  root->AddComponent<ui::UIPanel>()->SetDepth(kPanelDepth);
  ui::UITexture* dim = Plain(root, "Dim", 1, 1, kDimDepth);
  dim->SetColor(engine::Color{0, 0, 0, kDimAlpha});
  // Swallows every touch on the screen while the popup is up.
  ui::NGUITools::AddWidgetCollider(dim->gameObject());
  auto* fit = root->AddComponent<PopupScreenFit>();
  // The design size and the dimmer have to be set before Fit: without the first it would not
  // scale, without the second it would return before sizing the dimmer.
  fit->designWidth = designWidth;
  fit->designHeight = designHeight;
  fit->dimmer = dim;
  // Sized before the panel first sees it, so its first frame is already right.
  fit->Fit();
  return root;
}

void PopupLook::Finish(engine::GameObject* root) {
  if (root == nullptr) return;
  root->SetActive(true);
}

ui::UISprite* PopupLook::Sprite(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                int width, int height, int depth, const engine::Vector3& position) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  object->transform()->SetLocalPosition(position);
  auto* widget = object->AddComponent<ui::UISprite>();
  widget->SetAtlas(Atlas());
  widget->SetSpriteName(sprite);
  widget->SetDimensions(width, height);
  widget->SetDepth(depth);
  return widget;
}

// A plain white rectangle of its own small texture: stretched over the whole screen it stays
// one flat colour, which an atlas sprite magnified that far does not promise.
ui::UITexture* PopupLook::Plain(engine::GameObject* parent, const std::string& name, int width, int height,
                                int depth) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  auto* widget = object->AddComponent<ui::UITexture>();
  std::shared_ptr<engine::Texture2D> white = engine::Texture2D::Create(4, 4);
  // Sixteen white pixels fill the 4 x 4 texture. White lets the widget's colour come out as set,
  // such as the black at 0.55 that Root gives the dimmer.
  white->SetPixels(std::vector<engine::Color>(16, engine::Color{1, 1, 1, 1}));
  white->filterMode = engine::TextureFilter::Nearest;
  white->Apply();
  widget->SetMainTexture(white);
  widget->SetDimensions(width, height);
  widget->SetDepth(depth);
  return widget;
}

engine::GameObject* PopupLook::Frame(engine::GameObject* parent, int width, int height) {
  engine::GameObject* frame = ui::NGUITools::AddChild(parent, "Frame");
  // Forty units larger than the paper makes 20 on each side; lowered by 8, the shadow shows 28
  // below and 12 above.
  ui::UISprite* shadow = Sprite(frame, "Shadow", "ui_shadow", width + 40, height + 40, kShadowDepth, {0, -8, 0});
  shadow->SetType(ui::UISprite::Type::Sliced);
  shadow->fillCenter = false;  // under the paper anyway
  ui::UISprite* paper = Sprite(frame, "Paper", "ui_popup_frame", width, height, kFrameDepth);
  paper->SetType(ui::UISprite::Type::Sliced);
  // From here on Fit scales the frame instead of the root. It runs again at once to take back the
  // scale that Root's first Fit may have left on the root. A parent without PopupScreenFit just
  // gets the frame.
  if (auto* fit = parent->GetComponent<PopupScreenFit>()) {
    fit->content = frame;
    fit->Fit();
  }
  return frame;
}

ui::UILabel* PopupLook::Title(engine::GameObject* frame, int frameHeight, const std::string& key, int width) {
  // The ribbon is centred on the frame's top edge, so 42 of its 84 units stand out above the
  // paper. FitHeight leaves 50 there.
  const float top = static_cast<float>(frameHeight) / 2;
  ui::UISprite* ribbon = Sprite(frame, "Ribbon", "ui_popup_title", width, 84, kRibbonDepth, {0, top, 0});
  ribbon->SetType(ui::UISprite::Type::Sliced);
  ui::UILabel* title = Label(ribbon->gameObject(), "Title", key, 36, width - 150, kTextDepth, {0, 4, 0});
  title->SetFont(ui::UIFont::BoldPath());
  title->SetColor(engine::Color{1, 0.97f, 0.9f, 1});
  return title;
}

ui::UILabel* PopupLook::Label(engine::GameObject* parent, const std::string& name, const std::string& key,
                              int fontSize, int width, int depth, const engine::Vector3& position) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  object->transform()->SetLocalPosition(position);
  auto* label = object->AddComponent<ui::UILabel>();
  label->SetFontSize(fontSize);
  // One line's height, 46 units at size 30; a longer text needs new dimensions, as Message gives
  // it.
  label->SetDimensions(width, fontSize + 16);
  label->SetDepth(depth);
  label->SetColor(InkColour());
  label->SetAlignment(ui::UILabel::Alignment::Center);
  // An empty key leaves the text to others, as with TimeRow's values and the game figures.
  if (!key.empty()) label->SetLocalizationKey(key);
  return label;
}

namespace {

void BindClick(engine::GameObject* object, const std::string& pressedSprite, engine::Component* target,
               const std::string& method) {
  // The handler is given by its name as text, so renaming a popup's method means changing the
  // string at the builder too; the compiler does not notice a mismatch.
  ui::NGUITools::AddWidgetCollider(object);
  auto* button = object->AddComponent<ui::UIButton>();
  button->pressedSprite = pressedSprite;
  button->onClick.emplace_back(target, method);
}

}  // namespace

engine::GameObject* PopupLook::Button(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                      const std::string& icon, const std::string& captionKey, int width,
                                      const engine::Vector3& position, engine::Component* target,
                                      const std::string& method) {
  // The colour is part of the sprite name: "green" gives ui_button_green and
  // ui_button_green_pressed, and the atlas needs both.
  const std::string sprite = "ui_button_" + colour;
  ui::UISprite* back = Sprite(parent, name, sprite, width, kButtonHeight, kButtonDepth, position);
  back->SetType(ui::UISprite::Type::Sliced);
  BindClick(back->gameObject(), sprite + "_pressed", target, method);
  const bool captioned = !captionKey.empty();
  // At a width of 240 the icon's middle lies at -72, so it covers -102 to -42. The caption is 140
  // wide around 30, from -40 to 100, and clears it. Without a caption the icon sits in the middle.
  const float iconX = captioned ? -static_cast<float>(width) / 2 + 48 : 0;
  if (!icon.empty()) Sprite(back->gameObject(), "Icon", icon, 60, 60, kButtonDepth + 1, {iconX, 2, 0});
  if (captioned) {
    const int captionWidth = width - (icon.empty() ? 32 : 100);
    const float captionX = icon.empty() ? 0 : 30;
    ui::UILabel* caption =
        Label(back->gameObject(), "Caption", captionKey, kCaptionSize, captionWidth, kButtonDepth + 1, {captionX, 2, 0});
    caption->SetColor(colour == "paper" ? InkColour() : engine::Color{1, 1, 1, 1});
  }
  return back->gameObject();
}

engine::GameObject* PopupLook::RoundButton(engine::GameObject* parent, const std::string& name,
                                           const std::string& colour, const std::string& icon, int size,
                                           const engine::Vector3& position, engine::Component* target,
                                           const std::string& method) {
  const std::string sprite = "ui_button_round_" + colour;
  ui::UISprite* back = Sprite(parent, name, sprite, size, size, kButtonDepth, position);
  BindClick(back->gameObject(), sprite + "_pressed", target, method);
  // Multiplied before divided, in whole numbers: 84 * 6 / 10 is 50, while 6 / 10 first would be 0.
  Sprite(back->gameObject(), "Icon", icon, size * 6 / 10, size * 6 / 10, kButtonDepth + 1);
  return back->gameObject();
}

void PopupLook::BackKeyTo(engine::GameObject* root, engine::Component* target, const std::string& method) {
  // The builders here pass a handler that one of the popup's buttons also uses, so key and button
  // take the same path.
  auto* backKey = root->AddComponent<BackKey>();
  backKey->target = target;
  backKey->methodName = method;
}

// ---- The board's popups ----

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// Frame sizes in design units. Titles and corner buttons are placed from the frame's edges, but
// the rows between have fixed places measured from its middle, so a changed height means moving
// them by hand.
constexpr int kResultWidth = 560;
// Both result popups end with a row for the replay button.
constexpr int kSuccessHeight = 680;
constexpr int kFailHeight = 720;
constexpr int kChoiceWidth = 540;
constexpr int kChoiceHeight = 380;
constexpr int kNoticeWidth = 500;
constexpr int kNoticeHeight = 320;
// Room for the ribbon above the frame and the shadow around it.
constexpr int kRibbonRoom = 60;
constexpr int kShadowRoom = 40;

// A frame of 560 by 680 gives 600 by 780. The popup is centred, so the extra is shared: 20 left
// and right, 50 above and below.
float FitWidth(int frameWidth) { return static_cast<float>(frameWidth + kShadowRoom); }
float FitHeight(int frameHeight) { return static_cast<float>(frameHeight + kShadowRoom + kRibbonRoom); }

// A dark row with a glyph, a caption and a value (the clock texts of the success popup).
ui::UILabel* TimeRow(GameObject* frame, const std::string& name, const std::string& icon, const std::string& key,
                     float y) {
  // The row reaches from -220 to 220. In it the icon covers -210 to -162, the caption -150 to -10
  // and the value -5 to 195, so widening the caption or the value means moving the other.
  ui::UISprite* back = PopupLook::Sprite(frame, name, "ui_text_back", 440, 68, kRibbonDepth, {0, y, 0});
  back->SetType(ui::UISprite::Type::Sliced);
  ui::UISprite* glyph = PopupLook::Sprite(back->gameObject(), "Icon", icon, 48, 48, kTextDepth, {-186, 0, 0});
  glyph->SetColor(engine::Color{1, 0.85f, 0.4f, 1});
  ui::UILabel* caption = PopupLook::Label(back->gameObject(), "Caption", key, 28, 140, kTextDepth, {-80, 0, 0});
  caption->SetColor(engine::Color{1, 0.97f, 0.9f, 1});
  caption->SetAlignment(ui::UILabel::Alignment::Left);
  ui::UILabel* value = PopupLook::Label(back->gameObject(), "Value", "", 32, 200, kTextDepth, {95, 0, 0});
  value->SetColor(engine::Color{1, 1, 1, 1});
  value->SetAlignment(ui::UILabel::Alignment::Right);
  value->SetText("00:00:000");
  return value;
}

// A text of up to three lines across a frame.
ui::UILabel* Message(GameObject* frame, const std::string& key, int width, float y) {
  ui::UILabel* message = PopupLook::Label(frame, "Message", key, 30, width, kTextDepth, {0, y, 0});
  message->SetDimensions(width, 120);
  message->SetMaxLineCount(3);
  return message;
}

GameObject* BuildSuccess(Scene& scene, GameObject* parent) {
  GameObject* root =
      PopupLook::Root(scene, parent, BoardPopupTemplateNames::Success, FitWidth(kResultWidth), FitHeight(kSuccessHeight));
  // The component is added before the parts because the buttons need it as their target. Its
  // fields are filled before Finish switches the popup on.
  auto* popup = root->AddComponent<SuccessPopup>();
  GameObject* frame = PopupLook::Frame(root, kResultWidth, kSuccessHeight);
  popup->popupObj = frame;
  PopupLook::Title(frame, kSuccessHeight, "ui_success_title", 380);
  PopupLook::Sprite(frame, "Trophy", "icon_trophy", 96, 96, kTextDepth, {0, 170, 0})
      ->SetColor(engine::Color{1, 0.8f, 0.25f, 1});
  popup->labelCurrentTime = TimeRow(frame, "CurrentTime", "icon_clock", "ui_time", 50);
  popup->labelBestTime = TimeRow(frame, "BestTime", "icon_trophy", "ui_best_time", -30);
  // Made empty and kept in no field of the popup. Both result popups give it the shared name
  // kGameFiguresLabelName, so the name must not change in one place alone.
  PopupLook::Label(frame, kGameFiguresLabelName, "", 24, 460, kTextDepth, {0, -86, 0})->SetColor(PopupLook::InkColour());
  popup->labelNewBest = PopupLook::Label(frame, "NewBest", "ui_new_best", 30, 440, kTextDepth, {0, 252, 0});
  popup->labelNewBest->SetColor(engine::Color{0.85f, 0.35f, 0.1f, 1});
  popup->labelNewBest->SetFont(ui::UIFont::BoldPath());
  // Off until a new best is to be shown. Its place at 252 lies between the ribbon, which ends at
  // 298, and the trophy, whose top is at 218.
  popup->labelNewBest->gameObject()->SetActive(false);
  popup->homeButtonObject = PopupLook::Button(frame, "WorldMapButton", "blue", "icon_home", "ui_world_map", 240,
                                              {-128, -150, 0}, popup, "OnWorldMapButtonClicked");
  popup->retryButtonObject = PopupLook::Button(frame, "RetryButton", "green", "icon_retry", "ui_retry", 240,
                                               {128, -150, 0}, popup, "OnRestartButtonClicked");
  // The two buttons above run from -248 to -8 and from 8 to 248; at 496 units this one ends flush
  // with their outer edges.
  popup->replayButtonObject = PopupLook::Button(frame, "ReplayButton", "paper", "icon_replay", "ui_replay", 496,
                                                {0, -262, 0}, popup, "OnReplayButtonClicked");
  // The firework is named here, not built, so its template has to be registered with the scene as
  // well.
  popup->fireworkTemplate = BoardPopupTemplateNames::Firework;
  // Centred at (-250, 310), the 84 wide button juts 12 units over the frame's left and top edges
  // and stays inside the 600 by 780 design box.
  PopupLook::RoundButton(frame, "LookAtBoardButton", "paper", "icon_magnifier", 84,
                         {-kResultWidth / 2.0f + 30, kSuccessHeight / 2.0f - 30, 0}, popup, "OnLookAtBoardButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnWorldMapButtonClicked");
  PopupLook::Finish(root);
  return root;
}

GameObject* BuildFail(Scene& scene, GameObject* parent) {
  GameObject* root =
      PopupLook::Root(scene, parent, BoardPopupTemplateNames::Fail, FitWidth(kResultWidth), FitHeight(kFailHeight));
  // Unlike in the success popup, the frame is the one part stored in a field; the buttons reach
  // the popup through their method names.
  auto* popup = root->AddComponent<FailPopup>();
  GameObject* frame = PopupLook::Frame(root, kResultWidth, kFailHeight);
  popup->popupObj = frame;
  PopupLook::Title(frame, kFailHeight, "ui_fail_title", 380);
  PopupLook::Sprite(frame, "Mine", "icon_mine", 110, 110, kTextDepth, {0, 180, 0});
  PopupLook::Label(frame, kGameFiguresLabelName, "", 24, 460, kTextDepth, {0, 106, 0})->SetColor(PopupLook::InkColour());
  PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84, {kResultWidth / 2.0f - 30, kFailHeight / 2.0f - 30, 0},
                         popup, "OnCancelButtonClicked");
  PopupLook::RoundButton(frame, "LookAtBoardButton", "paper", "icon_magnifier", 84,
                         {-kResultWidth / 2.0f + 30, kFailHeight / 2.0f - 30, 0}, popup, "OnLookAtBoardButtonClicked");
  // The four buttons of this column stand 110, 110 and 105 units apart, so one more needs a taller
  // frame and new places.
  PopupLook::Button(frame, "RetryButton", "green", "icon_retry", "ui_retry", 380, {0, 40, 0}, popup,
                    "OnRestartButtonClicked");
  PopupLook::Button(frame, "ShareButton", "yellow", "icon_share", "ui_share", 380, {0, -70, 0}, popup,
                    "OnShareButtonClicked");
  PopupLook::Button(frame, "WorldMapButton", "blue", "icon_home", "ui_world_map", 380, {0, -180, 0}, popup,
                    "OnWorldMapButtonClicked");
  PopupLook::Button(frame, "ReplayButton", "paper", "icon_replay", "ui_replay", 380, {0, -285, 0}, popup,
                    "OnReplayButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// One button of the pair, as plain pointers to texts that must last while BuildChoice runs; the
// callers pass literals. The method has to name a handler of the popup type given to BuildChoice.
struct Choice {
  const char* colour;
  const char* icon;
  const char* captionKey;
  const char* method;
};

// The frame of the undo and hint offers: a title, a question, and a no / yes pair of buttons.
template <typename Popup>
GameObject* BuildChoice(Scene& scene, GameObject* parent, const char* templateName, const char* titleKey,
                        const char* messageKey, const Choice& no, const Choice& yes, const char* backMethod) {
  GameObject* root = PopupLook::Root(scene, parent, templateName, FitWidth(kChoiceWidth), FitHeight(kChoiceHeight));
  // The popup type is just added as a component and takes part through the method names. None of
  // its fields is set, so a popup that needs its frame or labels handed to it takes a builder of
  // its own.
  auto* popup = root->AddComponent<Popup>();
  GameObject* frame = PopupLook::Frame(root, kChoiceWidth, kChoiceHeight);
  PopupLook::Title(frame, kChoiceHeight, titleKey, 340);
  Message(frame, messageKey, kChoiceWidth - 80, 40);
  // Two buttons of 230 at -125 and 125 leave 20 units between them and 30 to either edge of the
  // 540 wide frame.
  PopupLook::Button(frame, "NoButton", no.colour, no.icon, no.captionKey, 230, {-125, -100, 0}, popup, no.method);
  PopupLook::Button(frame, "YesButton", yes.colour, yes.icon, yes.captionKey, 230, {125, -100, 0}, popup, yes.method);
  PopupLook::BackKeyTo(root, popup, backMethod);
  PopupLook::Finish(root);
  return root;
}

GameObject* BuildUndoChance(Scene& scene, GameObject* parent) {
  return BuildChoice<UndoChancePopup>(
      scene, parent, BoardPopupTemplateNames::UndoChance, "ui_undo", "ui_undo_chance_desc",
      Choice{"gray", "icon_close", "ui_give_up", "OnCancelButtonClicked"},
      Choice{"green", "icon_video", "ui_watch_video", "OnShowAdButtonClicked"}, "OnCancelButtonClicked");
}

GameObject* BuildDirectUndo(Scene& scene, GameObject* parent) {
  // The same title and the same way to decline as the undo offer above, but yes calls
  // OnAcceptButtonClicked instead of asking for a video.
  return BuildChoice<DirectUndoPopup>(
      scene, parent, BoardPopupTemplateNames::DirectUndo, "ui_undo", "ui_undo_direct_desc",
      Choice{"gray", "icon_close", "ui_give_up", "OnCancelButtonClicked"},
      Choice{"green", "icon_undo", "ui_undo", "OnAcceptButtonClicked"}, "OnCancelButtonClicked");
}

GameObject* BuildHintChance(Scene& scene, GameObject* parent) {
  return BuildChoice<HintChancePopup>(
      scene, parent, BoardPopupTemplateNames::HintChance, "ui_hint", "ui_hint_chance_desc",
      Choice{"gray", "icon_close", "ui_cancel", "OnCancelButtonClicked"},
      Choice{"green", "icon_video", "ui_watch_video", "OnShowAdButtonClicked"}, "OnCancelButtonClicked");
}

GameObject* BuildNoAd(Scene& scene, GameObject* parent) {
  // There is one answer, so the OK button and the back key call the same handler. No ribbon is
  // made here; the room FitHeight adds for one stays free.
  GameObject* root =
      PopupLook::Root(scene, parent, BoardPopupTemplateNames::NoAd, FitWidth(kNoticeWidth), FitHeight(kNoticeHeight));
  auto* popup = root->AddComponent<NoAdPopup>();
  GameObject* frame = PopupLook::Frame(root, kNoticeWidth, kNoticeHeight);
  PopupLook::Sprite(frame, "Icon", "icon_video", 72, 72, kTextDepth, {0, 100, 0})->SetColor(PopupLook::InkColour());
  Message(frame, "ui_no_ad", kNoticeWidth - 80, 10);
  PopupLook::Button(frame, "OkButton", "green", "icon_ok", "ui_ok", 240, {0, -95, 0}, popup, "OnOkButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnOkButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// A burst that pops up around the success popup and goes back to its pool.
constexpr float kFireworkLifetime = 0.8f;

GameObject* BuildFirework(Scene& scene, GameObject* parent) {
  // Made without PopupLook::Root, so it gets no panel, dimmer or collider of its own and takes no
  // touches from the buttons around it. It is switched on once the sprite and the lifetime are
  // set.
  GameObject* root = scene.CreateGameObject(BoardPopupTemplateNames::Firework, parent);
  root->SetActive(false);
  root->SetLayer(parent != nullptr ? parent->layer() : engine::LayerMask::NameToLayer("UI"));
  ui::UISprite* burst = PopupLook::Sprite(root, "Burst", "fx_firework_burst", 256, 256, 1);
  auto* pop = root->AddComponent<animation::StarCollectEffect>();
  pop->spriteStar = burst;
  root->AddComponent<animation::AutoDestoryEffect>()->duration = kFireworkLifetime;
  root->SetActive(true);
  return root;
}

// Over the board, low in the view and under every popup; no collider, so the tap it asks
// for reaches the board.
GameObject* BuildTapToContinue(Scene& scene, GameObject* parent) {
  GameObject* root = scene.CreateGameObject(BoardPopupTemplateNames::TapToContinue, parent);
  root->SetActive(false);
  root->SetLayer(parent != nullptr ? parent->layer() : engine::LayerMask::NameToLayer("UI"));
  root->AddComponent<ui::UIPanel>()->SetDepth(PopupLook::kPanelDepth - 10);
  // A fixed place in the parent's units; no PopupScreenFit moves or scales the cue.
  root->transform()->SetLocalPosition({0, -300, 0});
  auto* cue = root->AddComponent<TapToContinueCue>();
  PopupLook::Sprite(root, "Back", "ui_text_back", 400, 76, kRibbonDepth)->SetType(ui::UISprite::Type::Sliced);
  cue->label = PopupLook::Label(root, "Text", TapToContinueCue::kTextKey, 36, 370, kTextDepth);
  cue->label->SetColor(engine::Color{1, 0.97f, 0.9f, 1});
  cue->label->SetFont(ui::UIFont::BoldPath());
  root->SetActive(true);
  return root;
}

void Register(Scene& scene, const char* name, engine::GameObject* (*build)(Scene&, GameObject*)) {
  // Hands over the function, not a finished object. The builder gets its parent as an argument and
  // has to cope with null, as Root does by taking the UI layer then.
  scene.RegisterTemplate(engine::Template{name, build});
}

}  // namespace

// Has to run on a scene before a popup is opened there by name. The success popup also names the
// firework, so those two belong together. A new popup needs a name, a builder and a line here.
void RegisterBoardPopupTemplates(engine::Scene& scene) {
  Register(scene, BoardPopupTemplateNames::Success, BuildSuccess);
  Register(scene, BoardPopupTemplateNames::Fail, BuildFail);
  Register(scene, BoardPopupTemplateNames::UndoChance, BuildUndoChance);
  Register(scene, BoardPopupTemplateNames::DirectUndo, BuildDirectUndo);
  Register(scene, BoardPopupTemplateNames::HintChance, BuildHintChance);
  Register(scene, BoardPopupTemplateNames::NoAd, BuildNoAd);
  Register(scene, BoardPopupTemplateNames::Firework, BuildFirework);
  Register(scene, BoardPopupTemplateNames::TapToContinue, BuildTapToContinue);
}

}  // namespace quillmap
