// A UI that has never seen a mouse (a phone): nothing is hovered at the window's corner, where
// the mouse position rests, yet touches press and click; a mouse shows up with its first
// event. And a popup fitting itself to the UI root above it when it moves under another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_popup_templates.h"
#include "ui/ui_camera.h"
#include "ui_test_scene.h"

namespace {

using Events = std::vector<std::string>;

class PointerProbe : public engine::Component, public ui::UIEventHandler {
 public:
  Events events;
  void OnHover(bool isOver) override { events.push_back(isOver ? "hover" : "unhover"); }
  void OnPress(bool isPressed) override { events.push_back(isPressed ? "press" : "release"); }
  void OnClick() override { events.push_back("click"); }
};

// A control over the window's bottom-left corner (pixels -10 to 30 each way), where the mouse
// position rests until a mouse says otherwise.
struct CornerScene : uitest::UiScene {
  engine::GameObject* corner = nullptr;
  PointerProbe* probe = nullptr;
  CornerScene() {
    corner = HitSprite(nullptr, "Corner", 40, 40, 0, {-630, -390, 0})->gameObject();
    probe = corner->AddComponent<PointerProbe>();
  }
  void MouseMove(float x, float y) {
    engine::PlatformEvent e;
    e.type = engine::PlatformEventType::MouseMove;
    e.x = x;
    e.y = y;
    harness.Inject(e);
    harness.Step();
  }
};

TEST(PointerWithoutMouse, NothingIsHoveredUntilTheMouseMovesThenHoverWorksAsBefore) {
  CornerScene ui;
  ui.harness.Step(3);
  ASSERT_EQ(ui::UICamera::Raycast({0, 0, 0}), ui.corner) << "a ray where the mouse rests hits the corner";
  EXPECT_FALSE(ui.harness.engine().input().mousePresent());
  EXPECT_EQ(ui::UICamera::hoveredObject(), nullptr);
  EXPECT_FALSE(ui::UICamera::isPointerConsumed());
  EXPECT_TRUE(ui.probe->events.empty());

  ui.MouseMove(20, 20);
  EXPECT_EQ(ui::UICamera::hoveredObject(), ui.corner);
  EXPECT_TRUE(ui::UICamera::isPointerConsumed());
  ui.harness.Step();
  EXPECT_TRUE(ui::UICamera::isPointerConsumed()) << "still over it without a new event";
  ui.MouseMove(600, 400);
  EXPECT_EQ(ui::UICamera::hoveredObject(), nullptr);
  EXPECT_FALSE(ui::UICamera::isPointerConsumed());
  ui.MouseMove(10, 10);
  EXPECT_EQ(ui.probe->events, (Events{"hover", "unhover", "hover"}));
}

// With the camera taking touches the finger is handled as a touch; without, through the mouse
// that touches stand in for. Either way no real mouse is ever seen.
class TouchWithoutMouse : public ::testing::TestWithParam<bool> {};

TEST_P(TouchWithoutMouse, PressesAndClicksAndLeavesNothingHovered) {
  CornerScene ui;
  ui.uiCamera->useTouch = GetParam();
  ui.harness.useTouch = true;
  ui.harness.Step();
  ui.harness.Press(20, 20);
  EXPECT_TRUE(ui::UICamera::isPointerConsumed()) << "the finger is on the control";
  ui.harness.Release(20, 20);
  ui.harness.Step(2);
  EXPECT_FALSE(ui.harness.engine().input().mousePresent());
  Events seen = ui.probe->events;
  std::erase_if(seen, [](const std::string& e) { return e == "hover" || e == "unhover"; });
  EXPECT_EQ(seen, (Events{"press", "release", "click"}));
  EXPECT_EQ(ui::UICamera::hoveredObject(), nullptr) << "a lifted finger hovers nothing";
  EXPECT_FALSE(ui::UICamera::isPointerConsumed());

  // A tap beside the control presses nothing of it.
  ui.probe->events.clear();
  ui.harness.Tap(300, 300);
  ui.harness.Step();
  EXPECT_TRUE(ui.probe->events.empty());
}

INSTANTIATE_TEST_SUITE_P(CameraTakesTouches, TouchWithoutMouse, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "AsTouches" : "AsSimulatedMouse");
                         });

// ---- A popup under another UI root ----

// On the 1280x800 window a root of design height H shows H UI units high and 1.6 H wide. The
// popup's frame (1200x900) is scaled to fit inside a 16-unit margin below the 50-unit top bar,
// never above 1; the dimmer covers the whole screen plus 4 units.
struct FitCase {
  float scale;
  int dimWidth;
  int dimHeight;
};

const FitCase kUnder800{718.0f / 900.0f, 1284, 804};
const FitCase kUnder1600{1.0f, 2564, 1604};
const FitCase kUnder400{318.0f / 900.0f, 644, 404};

struct PopupScene : uitest::UiScene {
  engine::GameObject* tallRoot = nullptr;
  engine::GameObject* holder = nullptr;
  engine::GameObject* popup = nullptr;
  engine::GameObject* frame = nullptr;
  ui::UISprite* dimmer = nullptr;

  PopupScene() {
    tallRoot = Child(nullptr, "Tall Root");
    tallRoot->AddComponent<ui::UIRoot>()->manualHeight = 1600;
    tallRoot->GetComponent<ui::UIRoot>()->UpdateScale();
    holder = Child(root, "Holder");
    popup = Child(holder, "Popup");
    frame = Child(popup, "Frame");
    dimmer = Sprite(popup, "dot", 10, 10);
    auto* fit = popup->AddComponent<quillmap::PopupScreenFit>();
    fit->designWidth = 1200;
    fit->designHeight = 900;
    fit->dimmer = dimmer;
    fit->content = frame;
  }

  void ExpectFit(const FitCase& want, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(frame->transform()->localScale().x, want.scale, 1e-4f);
    EXPECT_EQ(dimmer->width(), want.dimWidth);
    EXPECT_EQ(dimmer->height(), want.dimHeight);
  }
};

TEST(PopupScreenFitRoot, RefitsTheFrameAfterTheRootAboveItChanges) {
  PopupScene ui;
  ASSERT_FLOAT_EQ(ui.tallRoot->transform()->localScale().y, 0.5f);
  ui.harness.Step();
  ui.ExpectFit(kUnder800, "under the 800 root");

  ui.popup->SetParent(ui.tallRoot, false);
  ui.harness.Step();
  ui.ExpectFit(kUnder1600, "moved itself under the 1600 root");

  ui.popup->SetParent(ui.holder, false);
  ui.harness.Step();
  ui.ExpectFit(kUnder800, "back");

  // Its parent moves, not the popup.
  ui.holder->SetParent(ui.tallRoot, false);
  ui.harness.Step();
  ui.ExpectFit(kUnder1600, "its parent moved under the 1600 root");
  ui.holder->SetParent(ui.root, false);
  ui.harness.Step();
  ui.ExpectFit(kUnder800, "its parent moved back");

  // A nearer root appears on the way up, then goes again.
  auto* nearer = ui.holder->AddComponent<ui::UIRoot>();
  nearer->manualHeight = 400;
  nearer->UpdateScale();
  ui.harness.Step();
  ui.ExpectFit(kUnder400, "a 400 root added on its parent");
  ui.scene().Destroy(nearer);
  ui.harness.Step();
  ui.ExpectFit(kUnder800, "that root destroyed");
  ui.harness.Step();
  ui.ExpectFit(kUnder800, "and gone");
}

}  // namespace
