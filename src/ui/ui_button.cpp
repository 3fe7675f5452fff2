/*
 * Gives a widget a look for each button state and runs the click actions. Pointer events arrive
 * through OnHover, OnPress and OnClick; the first two pick a state, and SetState either applies
 * its colour at once or sets up a fade that Update carries on frame by frame. mApplied remembers
 * the last colour the button wrote, which is how it notices a colour set by other code. Sprites
 * change at once, without a fade.
 */
#include "ui/ui_button.h"

#include <algorithm>
#include <cmath>

#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

UIButton* UIButton::current = nullptr;

// Looked up on each use, so tweenTarget may be changed or vanish at run time. The result is null
// when the object has no widget.
UIWidget* UIButton::TargetWidget() const {
  engine::GameObject* target = tweenTarget.get();
  if (target == nullptr) target = gameObject();
  return target->GetComponent<UIWidget>();
}

void UIButton::Awake() {
  if (UIWidget* widget = TargetWidget()) {
    mDefaultColor = widget->color();
    mApplied = mDefaultColor;
    // A normalSprite set beforehand is kept; otherwise the sprite shown now becomes the one to
    // return to.
    if (auto* sprite = dynamic_cast<UISprite*>(widget); sprite != nullptr && normalSprite.empty()) {
      normalSprite = sprite->spriteName();
    }
  }
}

void UIButton::OnEnable() {
  SetState(isEnabled() ? State::Normal : State::Disabled, true);
}

bool UIButton::isEnabled() const {
  if (!enabled()) return false;
  auto* collider = GetComponent<engine::BoxCollider>();
  return collider == nullptr || collider->enabled();
}

void UIButton::SetIsEnabled(bool isOn) {
  if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(isOn);
  // OnHover is ignored while disabled, so a hover kept from before could go stale and show after
  // the next press.
  if (!isOn) mHovered = false;
  SetState(isOn ? State::Normal : State::Disabled, false);
}

namespace {

bool SameTint(const engine::Color& a, const engine::Color& b) {
  // About half of one 8-bit colour step, so rounding doesn't pass for a change. Alpha is left out
  // because fades own it.
  constexpr float kTolerance = 1.0f / 512;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

}  // namespace

bool UIButton::AdoptColourSetElsewhere(UIWidget& widget) {
  if (SameTint(widget.color(), mApplied)) return false;
  mDefaultColor = widget.color();
  mApplied = widget.color();
  mFade = 1;
  return true;
}

// The button's own colour changes must go through here; a plain SetColor would look like one made
// by other code and become the normal colour.
void UIButton::Apply(UIWidget& widget, const engine::Color& colour) {
  widget.SetColor(colour);
  mApplied = colour;
}

void UIButton::SetState(State state, bool instant) {
  mState = state;
  UIWidget* widget = TargetWidget();
  if (widget == nullptr) return;
  // Must come before the colour is chosen, so that a return to Normal already uses the adopted
  // one.
  AdoptColourSetElsewhere(*widget);
  engine::Color colour = state == State::Hover      ? hover
                         : state == State::Pressed  ? pressed
                         : state == State::Disabled ? disabledColor
                                                    : mDefaultColor;
  // The widget's own alpha belongs to whoever fades it; a state only tints.
  colour.a = widget->alpha();
  mFrom = widget->color();
  mTo = colour;
  // A duration of zero or less finishes here, which also keeps Update from dividing by it.
  mFade = instant || duration <= 0 ? 1 : 0;
  if (mFade >= 1) Apply(*widget, mTo);
  // A button without state sprites leaves its sprite alone: its owner may be showing a mode
  // with it (the board's flag button), which a press must not undo.
  const bool swapsSprites = !hoverSprite.empty() || !pressedSprite.empty() || !disabledSprite.empty();
  if (auto* sprite = dynamic_cast<UISprite*>(widget); sprite != nullptr && swapsSprites) {
    const std::string& name = state == State::Hover      ? hoverSprite
                              : state == State::Pressed  ? pressedSprite
                              : state == State::Disabled ? disabledSprite
                                                         : normalSprite;
    if (!name.empty())
      sprite->SetSpriteName(name);
    else if (!normalSprite.empty())
      sprite->SetSpriteName(normalSprite);
  }
}

void UIButton::Update() {
  if (mFade >= 1) return;
  UIWidget* widget = TargetWidget();
  if (widget == nullptr) return;
  // The game set a colour during the fade (a click handler highlighting its button): it stays.
  if (AdoptColourSetElsewhere(*widget)) return;
  // With the default 0.2 seconds, a 0.05 second frame adds 0.25, so the fade takes four frames,
  // even while game time is scaled.
  mFade = std::min(1.0f, mFade + engine()->time().unscaledDeltaTime() / duration);
  engine::Color colour = engine::Color::Lerp(mFrom, mTo, mFade);
  colour.a = widget->alpha();
  Apply(*widget, colour);
}

void UIButton::OnHover(bool isOver) {
  if (!isEnabled()) return;
  mHovered = isOver;
  // While pressed, the hover is only remembered; OnPress(false) uses it to choose the next state.
  if (mState != State::Pressed) SetState(isOver ? State::Hover : State::Normal, false);
}

void UIButton::OnPress(bool isPressed) {
  if (!isEnabled()) return;
  SetState(isPressed ? State::Pressed : (mHovered ? State::Hover : State::Normal), false);
}

void UIButton::OnClick() {
  if (!isEnabled()) return;
  // Restored afterwards, so a click triggered from inside another click's actions gives current
  // back to the outer button.
  UIButton* previous = current;
  current = this;
  EventDelegate::Execute(onClick);
  current = previous;
}

}  // namespace ui
