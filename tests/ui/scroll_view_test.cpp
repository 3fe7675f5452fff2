#include <gtest/gtest.h>

#include <cmath>

#include "ui/spring_panel.h"
#include "ui/ui_drag_scroll_view.h"
#include "ui/ui_scroll_view.h"
#include "ui_test_scene.h"

namespace {

// A 400x200 window over a row of five 200x200 cells (1000 units of content), its left edge
// on the window's left edge. The cells carry colliders, so drags on them reach the view.
struct ScrollScene : uitest::UiScene {
  ui::UIScrollView* view = nullptr;
  int started = 0, finished = 0, glides = 0, stopped = 0;

  ScrollScene() {
    panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 400, 200});
    view = panel->gameObject()->AddComponent<ui::UIScrollView>();
    view->movement = ui::UIScrollView::Movement::Horizontal;
    for (int i = 0; i < 5; ++i) HitSprite(nullptr, "cell", 200, 200, i, {-100 + 200.0f * i, 0, 0});
    view->onDragStarted.Add([this] { ++started; });
    view->onDragFinished.Add([this] { ++finished; });
    view->onMomentumMove.Add([this] { ++glides; });
    view->onStoppedMoving.Add([this] { ++stopped; });
    harness.Step();
  }
  float x() const { return view->transform()->localPosition().x; }
  void DragBy(float dx, int frames) {
    engine::Vector2 start = Pixel(0, 0);
    harness.Press(start.x, start.y);
    for (int i = 1; i <= frames; ++i) harness.Move(start.x + dx * i / frames, start.y);
  }
  void Release(float dx) { harness.Release(Pixel(dx, 0).x, Pixel(0, 0).y); }
};

TEST(ScrollViewTest, MoveRelativeShiftsTheClipOffsetTheOtherWay) {
  ScrollScene ui;
  ui.view->MoveRelative({-30, 10, 0});
  EXPECT_FLOAT_EQ(ui.x(), -30);
  EXPECT_FLOAT_EQ(ui.view->transform()->localPosition().y, 10);
  EXPECT_FLOAT_EQ(ui.panel->clipOffset().x, 30);
  EXPECT_FLOAT_EQ(ui.panel->clipOffset().y, -10);
  // The window stays where it was on screen.
  ui.harness.Step();
  auto draws = ui.harness.windowDrawCalls();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0]->clip->x, 440);
}

TEST(ScrollViewTest, APressThatMovesLessThanTheThresholdIsNoDrag) {
  ScrollScene ui;
  ui.DragBy(-3, 3);  // the mouse threshold is 4 pixels
  ui.Release(-3);
  ui.harness.Step(5);
  EXPECT_EQ(ui.started, 0);
  EXPECT_FLOAT_EQ(ui.x(), 0);
  EXPECT_FLOAT_EQ(ui.panel->clipOffset().x, 0);
}

TEST(ScrollViewTest, ADragFollowsThePointerThenGlidesToAStop) {
  ScrollScene ui;
  ui.DragBy(-120, 6);
  EXPECT_EQ(ui.started, 1);
  EXPECT_TRUE(ui.view->isDragging());
  EXPECT_NEAR(ui.x(), -120, 0.01);
  EXPECT_NEAR(ui.panel->clipOffset().x, 120, 0.01);
  ui.Release(-120);
  EXPECT_EQ(ui.finished, 1);

  // After the release the content keeps going the same way, each step shorter than the last.
  std::vector<float> steps;
  float last = ui.x();
  for (int i = 0; i < 8; ++i) {
    ui.harness.Step();
    steps.push_back(last - ui.x());
    last = ui.x();
  }
  EXPECT_GT(ui.glides, 0);
  EXPECT_GT(steps[0], 0);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
  ASSERT_TRUE(ui.harness.StepUntil([&] { return ui.stopped > 0; }, 200));
  float rest = ui.x();
  ui.harness.Step(10);
  EXPECT_FLOAT_EQ(ui.x(), rest);
  EXPECT_NEAR(ui.panel->clipOffset().x, -rest, 1e-3);
  EXPECT_LT(rest, -120);
  EXPECT_GE(rest, -600);  // never past the content's right edge
}

TEST(ScrollViewTest, ContentDraggedOutSpringsBackWithinBounds) {
  ScrollScene ui;
  ui.DragBy(150, 5);  // pulls the content's left edge into the window
  EXPECT_GT(ui.x(), 0);
  EXPECT_LT(ui.x(), 150);  // past the edge it follows at half speed
  ui.Release(150);
  ASSERT_NE(ui.view->GetComponent<ui::SpringPanel>(), nullptr);
  auto* spring = ui.view->GetComponent<ui::SpringPanel>();
  ASSERT_TRUE(ui.harness.StepUntil([&] { return !spring->enabled(); }, 120));
  EXPECT_NEAR(ui.x(), 0, 1e-3);
  EXPECT_NEAR(ui.panel->clipOffset().x, 0, 1e-3);

  // Out past the far end, restricting at once lands the last cell on the right edge.
  ui.view->MoveRelative({-900, 0, 0});
  EXPECT_TRUE(ui.view->RestrictWithinBounds(true));
  EXPECT_NEAR(ui.x(), -600, 1e-3);
  EXPECT_FALSE(ui.view->RestrictWithinBounds(true));
}

TEST(ScrollViewTest, SpringPanelLandsExactlyAndSaysSo) {
  ScrollScene ui;
  bool done = false;
  ui::SpringPanel* spring = ui::SpringPanel::Begin(ui.panel->gameObject(), {-400, 0, 0}, 8);
  spring->onFinished = [&] { done = true; };
  ui.harness.Step();
  EXPECT_LT(ui.x(), 0);
  EXPECT_GT(ui.x(), -400);
  ASSERT_TRUE(ui.harness.StepUntil([&] { return done; }, 120));
  EXPECT_FLOAT_EQ(ui.x(), -400);
  EXPECT_NEAR(ui.panel->clipOffset().x, 400, 1e-3);
}

TEST(ScrollViewTest, ADisabledScrollViewIgnoresDrags) {
  ScrollScene ui;
  ui.view->SetEnabled(false);
  ui.DragBy(-100, 5);
  ui.Release(-100);
  EXPECT_EQ(ui.started, 0);
  EXPECT_FLOAT_EQ(ui.x(), 0);
}

TEST(ScrollViewTest, DragsOnAnObjectElsewhereCanMoveTheView) {
  ScrollScene ui;
  // A handle outside the scroll view's tree, e.g. a map drawn by another camera.
  ui::UISprite* handle = ui.HitSprite(ui.root, "Handle", 200, 100, 0, {0, 300, 0});
  handle->gameObject()->AddComponent<ui::UIDragScrollView>()->scrollView = ui.view;
  engine::Vector2 p = ui.Pixel(0, 300);
  ui.harness.Press(p.x, p.y);
  for (int i = 1; i <= 4; ++i) ui.harness.Move(p.x - 20.0f * i, p.y);
  ui.harness.Release(p.x - 80, p.y);
  EXPECT_EQ(ui.started, 1);
  EXPECT_LT(ui.x(), -79);
}

}  // namespace
