#pragma once
// A button: a box collider the event system hits, a list of click actions, and a look for
// each state (a colour, or a sprite, for normal / hover / pressed / disabled) applied to the
// widget on tweenTarget (its own object by default).
//
// A colour the game puts on the widget itself (a page dot's highlight) wins over the state
// colours: the button takes it as its new normal colour instead of fading it away, so hover
// and press still tint the widget and then come back to the game's colour.

#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "ui/event_delegate.h"
#include "ui/ui_camera.h"

namespace ui {

class UISprite;
class UIWidget;

class UIButton : public engine::Component, public UIEventHandler {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  std::vector<EventDelegate> onClick;

  engine::Ref<engine::GameObject> tweenTarget;
  engine::Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
  engine::Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  // Seconds a colour change takes (0: at once).
  float duration = 0.2f;
  // Sprites per state; an empty name keeps the normal sprite.
  std::string normalSprite;
  std::string hoverSprite;
  std::string pressedSprite;
  std::string disabledSprite;

  // The button clicked most recently, while its actions run.
  static UIButton* current;

  bool isEnabled() const;
  // Turns the collider on or off and shows the disabled look.
  void SetIsEnabled(bool enabled);
  State state() const { return mState; }
  // The normal colour: the target widget's colour when the button woke.
  const engine::Color& defaultColor() const { return mDefaultColor; }
  void SetDefaultColor(const engine::Color& color) { mDefaultColor = color; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // UIEventHandler
  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
  void OnClick() override;

 private:
  UIWidget* TargetWidget() const;
  void SetState(State state, bool instant);
  // Whether someone else changed the widget's colour since the button last set it; if so,
  // that colour becomes the normal one and a running fade stops.
  bool AdoptColourSetElsewhere(UIWidget& widget);
  void Apply(UIWidget& widget, const engine::Color& colour);

  State mState = State::Normal;
  bool mHovered = false;
  engine::Color mDefaultColor{1, 1, 1, 1};
  engine::Color mFrom{1, 1, 1, 1};
  engine::Color mTo{1, 1, 1, 1};
  // The colour the button last gave the widget (alpha aside, which belongs to fades).
  engine::Color mApplied{1, 1, 1, 1};
  float mFade = 1;
};

}  // namespace ui
