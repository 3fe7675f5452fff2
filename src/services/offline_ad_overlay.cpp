/*
 * Puts a full-screen ad over the game and tells its opener how it went through two callbacks. Open
 * creates the object, stores the kind and the callbacks, has Build lay out the widgets and starts
 * one routine: a rewarded video counts down and then calls onFinished_, an interstitial only waits
 * before its close button appears. The button leads to Close, which ends a routine still waiting,
 * removes the object and calls onClosed_. After the countdown the overlay stays up until Close is
 * called.
 */
#include "services/offline_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "ui/localization.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"

namespace quillmap {
namespace {

constexpr int kVideoWidth = 640;
constexpr int kVideoHeight = 360;

// Keeps the atlas together with the flag that decides which of a widget's two sprite names to use
// with it.
struct OverlayArt {
  std::shared_ptr<ui::UIAtlas> atlas;
  bool builtin = false;

  // The atlas's own sprite, or the builtin stand-in when the game's atlas could not load.
  std::string Sprite(const std::string& name, const std::string& builtinName) const {
    return builtin ? builtinName : name;
  }
};

OverlayArt LoadArt() {
  OverlayArt art;
  art.atlas = ui::UIAtlas::Load("UI");
  if (!art.atlas) {
    art.atlas = ui::UIAtlas::CreateBuiltin();
    art.builtin = true;
  }
  return art;
}

ui::UISprite* AddSprite(engine::GameObject* parent, const std::string& name, const OverlayArt& art,
                        const std::string& sprite, const std::string& builtinSprite, int width,
                        int height, int depth) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  auto* widget = object->AddComponent<ui::UISprite>();
  widget->SetAtlas(art.atlas);
  widget->SetSpriteName(art.Sprite(sprite, builtinSprite));
  widget->SetDimensions(width, height);
  widget->SetDepth(depth);
  return widget;
}

ui::UILabel* AddLabel(engine::GameObject* parent, const std::string& name, int fontSize, int width,
                      int depth) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  auto* label = object->AddComponent<ui::UILabel>();
  label->SetFontSize(fontSize);
  label->SetDimensions(width, fontSize + 16);
  label->SetDepth(depth);
  return label;
}

// Puts the number in place of each "{0}" and goes on searching behind the inserted digits; a
// pattern without one comes back unchanged. "{0} of {0}" with 5 gives "5 of 5".
std::string Format(std::string pattern, int value) {
  const std::string placeholder = "{0}";
  const std::string number = std::to_string(value);
  for (std::size_t at = pattern.find(placeholder); at != std::string::npos;
       at = pattern.find(placeholder, at + number.size())) {
    pattern.replace(at, placeholder.size(), number);
  }
  return pattern;
}

}  // namespace

OfflineAdOverlay* OfflineAdOverlay::Open(engine::Scene& scene, Kind kind, float seconds,
                                         std::function<void()> onFinished,
                                         std::function<void()> onClosed) {
  engine::GameObject* root = nullptr;
  if (auto* uiRoot = scene.FindObjectOfType<ui::UIRoot>()) root = uiRoot->gameObject();
  engine::GameObject* object = root != nullptr ? ui::NGUITools::AddChild(root, kObjectName)
                                               : scene.CreateGameObject(kObjectName);
  if (root == nullptr) engine::Log::Warning("OfflineAdOverlay: no UI root; the ad shows at the top");
  auto* overlay = object->AddComponent<OfflineAdOverlay>();
  // Set before Build and the routine start: Build reads kind_ to decide what is visible, and a
  // countdown of zero seconds reaches onFinished_ without waiting.
  overlay->kind_ = kind;
  overlay->onFinished_ = std::move(onFinished);
  overlay->onClosed_ = std::move(onClosed);
  overlay->Build();
  if (kind == Kind::RewardedVideo) {
    overlay->StartRoutine("Countdown", overlay->Countdown(seconds));
  } else {
    overlay->StartRoutine("RevealClose", overlay->RevealClose(seconds));
  }
  return overlay;
}

void OfflineAdOverlay::Build() {
  auto* panel = gameObject()->AddComponent<ui::UIPanel>();
  panel->SetDepth(kPanelDepth);
  const OverlayArt art = LoadArt();

  // Starts at 1 by 1; FitToScreen at the end of Build gives it its real size.
  ui::UISprite* dim = AddSprite(gameObject(), "Dim", art, "ui_white", "white", 1, 1, 0);
  dim->SetColor(engine::Color{0, 0, 0, 0.85f});
  ui::NGUITools::AddWidgetCollider(dim->gameObject());  // swallows touches meant for the board
  dimBackground = dim;

  ui::UISprite* video = AddSprite(gameObject(), "Video", art, "ui_panel_inset", "panel",
                                  kVideoWidth, kVideoHeight, 1);
  video->SetType(ui::UISprite::Type::Sliced);
  video->SetColor(engine::Color{0.15f, 0.15f, 0.18f, 1});
  ui::UISprite* icon = AddSprite(video->gameObject(), "Icon", art, "icon_video", "circle", 96, 96, 2);
  icon->transform()->SetLocalPosition(engine::Vector3{0, 40, 0});

  ui::UILabel* countdown = AddLabel(video->gameObject(), "Countdown", 32, kVideoWidth - 40, 3);
  countdown->transform()->SetLocalPosition(engine::Vector3{0, -80, 0});
  countdownLabel = countdown;
  countdown->gameObject()->SetActive(kind_ == Kind::RewardedVideo);

  ui::UISprite* button = AddSprite(gameObject(), "CloseButton", art, "ui_button_paper", "panel",
                                   240, 84, 4);
  button->SetType(ui::UISprite::Type::Sliced);
  // -360 / 2 - 80 puts the button at y = -260, and it moves along when kVideoHeight changes.
  button->transform()->SetLocalPosition(engine::Vector3{0, -kVideoHeight / 2.0f - 80, 0});
  ui::NGUITools::AddWidgetCollider(button->gameObject());
  auto* clicks = button->gameObject()->AddComponent<ui::UIButton>();
  // The handler holds a Ref and tests it, so a click that arrives once the overlay is gone does
  // nothing.
  const engine::Ref<OfflineAdOverlay> self = this;
  clicks->onClick.emplace_back(std::function<void()>([self] { if (self) self->Close(); }));
  ui::UILabel* closeText = AddLabel(button->gameObject(), "Label", 30, 220, 5);
  closeText->SetColor(engine::Color{0.2f, 0.16f, 0.1f, 1});
  closeText->SetLocalizationKey("ui_ad_close");
  closeButton = button->gameObject();
  // A rewarded video can be closed from the start, before its reward; an interstitial's button
  // waits for RevealClose.
  closeButton->SetActive(kind_ == Kind::RewardedVideo);

  FitToScreen();
}

bool OfflineAdOverlay::canClose() const {
  return !closed_ && closeButton && closeButton->activeSelf();
}

// closed_ is set first, so a second call, even one made from the callback, returns at once.
// Stopping the routines means that a video closed early never reaches onFinished_. The callback is
// moved into a local because the overlay has already been given up for destruction when it runs.
void OfflineAdOverlay::Close() {
  if (closed_) return;
  closed_ = true;
  StopAllRoutines();
  std::function<void()> report = std::move(onClosed_);
  Destroy(gameObject());
  if (report) report();
}

void OfflineAdOverlay::ShowCountdown() {
  if (ui::UILabel* label = countdownLabel.get()) {
    label->SetText(Format(ui::Localization::Get("ui_ad_watching"), secondsLeft_));
  }
}

// Waits in steps that end on whole seconds: a start of 2.5 shows 3 for half a second, then 2 and 1
// for a second each. Zero or a negative start skips the loop and finishes without a wait.
engine::Routine OfflineAdOverlay::Countdown(float seconds) {
  float remaining = std::max(0.0f, seconds);
  while (remaining > 0.0f) {
    secondsLeft_ = static_cast<int>(std::ceil(remaining));
    ShowCountdown();
    // Whole seconds on the label; a fractional start waits out its fraction first.
    const float fraction = remaining - std::floor(remaining);
    const float step = fraction > 0.0f ? fraction : 1.0f;
    co_await engine::RealSeconds{step};
    remaining -= step;
  }
  secondsLeft_ = 0;
  // Set before the callback runs, so isFinished() already answers true inside it.
  finished_ = true;
  if (ui::UILabel* label = countdownLabel.get()) label->gameObject()->SetActive(false);
  if (onFinished_) onFinished_();
}

engine::Routine OfflineAdOverlay::RevealClose(float seconds) {
  co_await engine::RealSeconds{std::max(0.0f, seconds)};
  finished_ = true;
  if (engine::GameObject* button = closeButton.get()) button->SetActive(true);
}

void OfflineAdOverlay::Update() { FitToScreen(); }

void OfflineAdOverlay::FitToScreen() {
  ui::UIWidget* dim = dimBackground.get();
  if (dim == nullptr) return;
  // These values stand when there is neither a UI root nor a screen with a height above 0; that
  // height test also prevents a division by zero. Without a root only the aspect comes from the
  // screen, so 1920 by 1080 gives a height of 800 and a width of 1423.
  int height = 800;
  float aspect = 1.6f;
  if (auto* uiRoot = gameObject()->GetComponentInParent<ui::UIRoot>()) {
    height = uiRoot->activeHeight();
    aspect = uiRoot->aspect();
  } else if (engine() != nullptr && engine()->screen().height() > 0) {
    aspect = static_cast<float>(engine()->screen().width()) / engine()->screen().height();
  }
  const int width = static_cast<int>(std::ceil(height * aspect));
  // A little larger than the screen, so no edge pixel lets a touch through.
  if (dim->width() != width + 4 || dim->height() != height + 4) dim->SetDimensions(width + 4, height + 4);
}

}  // namespace quillmap
