#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "ui/ui_button.h"
#include "ui/ui_scroll_view.h"
#include "ui_test_scene.h"

namespace {

// Stands for a popup whose handler is bound by name, as scenes bind level buttons.
class LevelPicker : public engine::Component {
 public:
  std::vector<int> picked;
  void Awake() override {
    // The name must match the string given to the EventDelegate that targets this component. The
    // parameter has to hold an int, since any_cast throws for another type.
    Expose("OnLevelButtonClicked",
           [this](const std::any& level) { picked.push_back(std::any_cast<int>(level)); });
  }
};

struct ButtonScene : uitest::UiScene {
  ui::UIButton* Button(engine::GameObject* parent, const std::string& name, engine::Vector3 at,
                       int depth = 0) {
    ui::UISprite* sprite = HitSprite(parent, name, 100, 40, depth, at);
    return sprite->gameObject()->AddComponent<ui::UIButton>();
  }
  // Takes UI units, while the harness expects window pixels, hence the conversion through Pixel.
  void TapAt(float x, float y) {
    engine::Vector2 p = Pixel(x, y);
    harness.Tap(p.x, p.y);
  }
};

TEST(ButtonTest, ClickActionsRunWithTheirParameters) {
  ButtonScene ui;
  ui::UIButton* button = ui.Button(nullptr, "Level", {0, 0, 0});
  auto* picker = ui.Child(ui.root, "Picker")->AddComponent<LevelPicker>();
  std::vector<int> seen;
  button->onClick.push_back(ui::EventDelegate(
      [&](const std::any& parameter) { seen.push_back(std::any_cast<int>(parameter)); },
      std::any(7)));
  button->onClick.push_back(ui::EventDelegate(picker, "OnLevelButtonClicked", std::any(2)));
  ui::UIButton* during = nullptr;
  // `current` is set only while the click actions run, so it has to be read from inside one. After
  // the tap it is null again.
  button->onClick.push_back(ui::EventDelegate([&] { during = ui::UIButton::current; }));
  ui.harness.Step();

  ui.TapAt(10, 5);
  EXPECT_EQ(seen, std::vector<int>{7});
  EXPECT_EQ(picker->picked, std::vector<int>{2});
  EXPECT_EQ(during, button);
  EXPECT_EQ(ui::UIButton::current, nullptr);

  ui.TapAt(200, 0);  // beside the button
  EXPECT_EQ(seen.size(), 1u);

  // The tap below hits the same spot that worked before, so the unchanged count is due to the
  // button being disabled.
  button->SetIsEnabled(false);
  ui.TapAt(10, 5);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(button->state(), ui::UIButton::State::Disabled);
}

TEST(ButtonTest, NoClickAfterADragOrOffTheButton) {
  ButtonScene ui;
  ui.panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
  ui.panel->SetBaseClipRegion({0, 0, 400, 200});
  auto* view = ui.panel->gameObject()->AddComponent<ui::UIScrollView>();
  // The content is 1000 wide behind a clip region 400 wide, which gives the view something to
  // scroll. Row has depth 1 to lie above it.
  ui.HitSprite(nullptr, "Content", 1000, 200, 0, {300, 0, 0});
  ui::UIButton* row = ui.Button(nullptr, "Row", {0, 0, 0}, 1);
  int clicks = 0;
  row->onClick.push_back(ui::EventDelegate([&] { ++clicks; }));
  ui.harness.Step();

  // A small wobble is still a tap.
  engine::Vector2 p = ui.Pixel(0, 0);
  ui.harness.Press(p.x, p.y);
  ui.harness.Move(p.x + 3, p.y);
  ui.harness.Release(p.x + 3, p.y);
  EXPECT_EQ(clicks, 1);

  // A press that scrolled the list is not.
  ui.harness.Press(p.x, p.y);
  // Goes 50 pixels to the left in steps of 10, against the 3 pixels of the wobble above.
  for (int i = 1; i <= 5; ++i) ui.harness.Move(p.x - 10.0f * i, p.y);
  ui.harness.Release(p.x - 50, p.y);
  EXPECT_EQ(clicks, 1);
  // Shows that the drag really moved the list. Without this, the missing click could have another
  // cause.
  EXPECT_LT(view->transform()->localPosition().x, 0);

  // Released beside the button: no click either.
  ui::UIButton* lone = ui.Button(ui.root, "Lone", {0, 300, 0});
  int loneClicks = 0;
  lone->onClick.push_back(ui::EventDelegate([&] { ++loneClicks; }));
  engine::Vector2 q = ui.Pixel(0, 300);
  ui.harness.Press(q.x, q.y);
  // Lone hangs under the root, not in the scrolling panel, so here the click is lost because of
  // where the release lands, 300 pixels away.
  ui.harness.Release(q.x + 300, q.y);
  EXPECT_EQ(loneClicks, 0);
}

TEST(ButtonTest, TheTopmostWidgetTakesTheTap) {
  ButtonScene ui;
  ui::UIButton* back = ui.Button(nullptr, "Back", {0, 0, 0}, 5);
  auto* popupPanel = ui.Child(ui.root, "Popup")->AddComponent<ui::UIPanel>();
  popupPanel->SetDepth(10);
  // Front has widget depth 0 and Back has 5, yet Front wins because its panel has depth 10: panel
  // depth counts before widget depth.
  ui::UIButton* front = ui.Button(popupPanel->gameObject(), "Front", {0, 0, 0}, 0);
  int backClicks = 0, frontClicks = 0;
  back->onClick.push_back(ui::EventDelegate([&] { ++backClicks; }));
  front->onClick.push_back(ui::EventDelegate([&] { ++frontClicks; }));
  ui.harness.Step();
  ui.TapAt(0, 0);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  // Once the popup is inactive, the same point reaches the button behind it.
  popupPanel->gameObject()->SetActive(false);
  ui.TapAt(0, 0);
  EXPECT_EQ(backClicks, 1);
}

TEST(ButtonTest, TheUiKeepsThePointerFromTheWorld) {
  ButtonScene ui;
  ui.Button(nullptr, "Control", {0, 0, 0});
  // A world collider on the default layer, which the UI camera does not see.
  engine::GameObject* world = ui.scene().CreateGameObject("Board");
  // Reaches far beyond the 100 by 40 control, so the points tested beside the control are not
  // simply empty space.
  world->AddComponent<engine::BoxCollider>()->size = {2000, 2000, 0};
  ui.harness.Step();

  // (640, 400) is the middle of the 1280 by 800 window, where the control sits, and 300 pixels to
  // the right is past its edge. IsOverUI answers for any given point, while isPointerConsumed
  // follows the injected pointer.
  EXPECT_TRUE(ui::UICamera::IsOverUI({640, 400, 0}));
  EXPECT_FALSE(ui::UICamera::IsOverUI({640 + 300, 400, 0}));
  EXPECT_EQ(ui::UICamera::Raycast({640, 400, 0}), ui.scene().Find("Control"));

  ui.harness.Move(640, 400);
  EXPECT_TRUE(ui::UICamera::isPointerConsumed());
  EXPECT_EQ(ui::UICamera::hoveredObject(), ui.scene().Find("Control"));
  ui.harness.Move(640 + 300, 400);
  EXPECT_FALSE(ui::UICamera::isPointerConsumed());

  // A press on a control keeps the pointer while it is held, even off the control.
  ui.harness.Press(640, 400);
  ui.harness.Move(640 + 300, 400);
  EXPECT_TRUE(ui::UICamera::isPointerConsumed());
  ui.harness.Release(640 + 300, 400);
  // The claim is checked one frame after the frame that handled the release.
  ui.harness.Step();
  EXPECT_FALSE(ui::UICamera::isPointerConsumed());

  // A world camera that uses events for its own objects does not take the pointer.
  ui.uiCamera->consumesPointer = false;
  EXPECT_FALSE(ui::UICamera::IsOverUI({640, 400, 0}));
  // Presses the same control that claimed the pointer above, so the flag alone makes the
  // difference.
  ui.harness.Press(640, 400);
  EXPECT_FALSE(ui::UICamera::isPointerConsumed());
  ui.harness.Release(640, 400);
}

TEST(ButtonTest, TouchesWorkLikeTheMouse) {
  ButtonScene ui;
  // From here on, Tap sends TouchDown and TouchUp for finger 0 in place of mouse events.
  ui.harness.useTouch = true;
  ui::UIButton* button = ui.Button(nullptr, "Touch", {0, 0, 0});
  int clicks = 0;
  button->onClick.push_back(ui::EventDelegate([&] { ++clicks; }));
  ui.harness.Step();
  ui.TapAt(0, 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// The board's flag button shows the mode on its sprite; a button with state sprites swaps
// them, one without leaves whatever its owner set.
TEST(ButtonTest, OnlyAButtonWithStateSpritesChangesItsSprite) {
  ButtonScene ui;
  ui::UIButton* plain = ui.Button(nullptr, "Flag", {0, 0, 0});
  ui::UIButton* swapping = ui.Button(nullptr, "Round", {0, 200, 0});
  swapping->normalSprite = "round";
  swapping->pressedSprite = "round_pressed";
  ui.harness.Step();

  auto* plainSprite = plain->GetComponent<ui::UISprite>();
  plainSprite->SetSpriteName("bt_flag_on");  // the owner shows a mode
  ui.TapAt(10, 5);
  // Two more frames give a late state change the chance to overwrite the owner's sprite before the
  // check.
  ui.harness.Step(2);
  EXPECT_EQ(plainSprite->spriteName(), "bt_flag_on");

  auto* swappingSprite = swapping->GetComponent<ui::UISprite>();
  const engine::Vector2 at = ui.Pixel(10, 205);
  ui.harness.Press(at.x, at.y);
  // The pressed sprite must already show after the single frame that Press steps, while the return
  // to normal gets two frames beyond the release.
  EXPECT_EQ(swappingSprite->spriteName(), "round_pressed");
  ui.harness.Release(at.x, at.y);
  ui.harness.Step(2);
  EXPECT_EQ(swappingSprite->spriteName(), "round");
}

}  // namespace

namespace {

struct Tint {
  float r, g, b;
};

bool HasTint(const ui::UIWidget& widget, Tint tint) {
  const engine::Color& c = widget.color();
  return std::abs(c.r - tint.r) < 0.01f && std::abs(c.g - tint.g) < 0.01f && std::abs(c.b - tint.b) < 0.01f;
}

// A page dot highlights itself from its click handler: the press and release fades of the
// button must not paint over that colour, now or later, and its state colours still show
// while it is pressed. A button nobody recolours keeps fading back to its own colour.
TEST(ButtonTest, AColourSetByTheGameOutlivesTheStateColours) {
  struct Case {
    const char* name;
    bool handlerRecolours;
    Tint afterClick;
  };
  const Tint normal{0.5f, 0.5f, 0.5f};
  const Tint highlight{1, 0.8f, 0.1f};
  const Case cases[] = {
      {"recoloured by its handler", true, highlight},
      {"left alone", false, normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene ui;
    ui::UIButton* button = ui.Button(nullptr, "Dot", {0, 0, 0});
    auto* sprite = button->GetComponent<ui::UISprite>();
    sprite->SetColor({normal.r, normal.g, normal.b, 1});
    button->pressed = {0.2f, 0.2f, 0.2f, 1};
    button->hover = {0.9f, 0.9f, 0.9f, 1};
    if (c.handlerRecolours) {
      button->onClick.push_back(ui::EventDelegate([&] { sprite->SetColor({highlight.r, highlight.g, highlight.b, 1}); }));
    }
    ui.harness.Step();
    ui.harness.useTouch = true;  // no hover: the release fades straight back to normal

    const engine::Vector2 at = ui.Pixel(10, 5);
    ui.harness.Press(at.x, at.y);
    ui.harness.StepSeconds(0.5);
    EXPECT_TRUE(HasTint(*sprite, {0.2f, 0.2f, 0.2f})) << "the pressed colour shows";
    ui.harness.Release(at.x, at.y);
    ui.harness.StepSeconds(1);
    EXPECT_TRUE(HasTint(*sprite, c.afterClick));

    // A second press tints it again and lets go back to the game's colour.
    ui.harness.Press(at.x, at.y);
    ui.harness.StepSeconds(0.5);
    EXPECT_TRUE(HasTint(*sprite, {0.2f, 0.2f, 0.2f}));
    ui.harness.Release(at.x, at.y);
    ui.harness.StepSeconds(1);
    EXPECT_TRUE(HasTint(*sprite, c.afterClick));
  }
}

// Disabling shows the disabled colour; a colour set meanwhile is the one enabling brings back.
TEST(ButtonTest, EnablingComesBackToTheColourSetWhileDisabled) {
  ButtonScene ui;
  ui::UIButton* button = ui.Button(nullptr, "Dot", {0, 0, 0});
  auto* sprite = button->GetComponent<ui::UISprite>();
  button->duration = 0;
  ui.harness.Step();
  button->SetIsEnabled(false);
  EXPECT_TRUE(HasTint(*sprite, {0.5f, 0.5f, 0.5f}));
  sprite->SetColor({0, 1, 0, 1});
  button->SetIsEnabled(true);
  ui.harness.Step();
  EXPECT_TRUE(HasTint(*sprite, {0, 1, 0}));
}

}  // namespace
