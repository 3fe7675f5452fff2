/*
 * Checks the geometry sprites produce by reading vertices straight from the panel's draw calls
 * instead of from rendered pixels. Each test builds a scene, changes a sprite or the progress bar
 * driving it, steps the harness so the batch reflects the change, then compares corner positions
 * and texture coordinates. Vertices come four to a quad, so indices 0 and 2 are opposite corners
 * and are enough to give its rectangle.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "ui/ui_progress_bar.h"
#include "ui_test_scene.h"

namespace {

struct Corner {
  float x, y, u, v;
};

// The panel's batch vertices: position in the panel's units and the renderer's uv (v down).
std::vector<Corner> Corners(ui::UIPanel& panel) {
  // The corners are copied out in draw order, so the result must be fetched again after each step
  // to see new geometry.
  std::vector<Corner> out;
  for (const ui::UIDrawCall& call : panel.drawCalls()) {
    for (const engine::GeometryVertex& v : call.verts) out.push_back({v.x, v.y, v.u, v.v});
  }
  return out;
}

TEST(SpriteTest, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
  uitest::UiScene ui;
  ui::UISprite* sprite = ui.Sprite(nullptr, "box", 100, 60);
  sprite->SetType(ui::UISprite::Type::Sliced);
  ui.harness.Step();
  std::vector<Corner> corners = Corners(*ui.panel);
  // Nine quads of four vertices, stored column by column from the left and bottom to top within a
  // column.
  ASSERT_EQ(corners.size(), 36u);
  const float xs[] = {-50, -42, 42, 50};
  const float ys[] = {-30, -22, 22, 30};
  // "box" spans texels 0..32 of a 64-texel atlas, with 8-texel borders.
  const float us[] = {0, 8 / 64.0f, 24 / 64.0f, 32 / 64.0f};
  // Index 0 pairs with the bottom edge at y -30, and v grows downwards, so the list starts at
  // 32/64 and reaches 0 at the top edge.
  const float vs[] = {32 / 64.0f, 24 / 64.0f, 8 / 64.0f, 0};  // from the top row down
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      const Corner* quad = &corners[static_cast<size_t>((column * 3 + row) * 4)];
      // bottom-left, top-left, top-right, bottom-right
      const int cx[] = {column, column, column + 1, column + 1};
      const int ry[] = {row, row + 1, row + 1, row};
      for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message()
                     << "column " << column << " row " << row << " corner " << k);
        EXPECT_FLOAT_EQ(quad[k].x, xs[cx[k]]);
        EXPECT_FLOAT_EQ(quad[k].y, ys[ry[k]]);
        EXPECT_FLOAT_EQ(quad[k].u, us[cx[k]]);
        EXPECT_FLOAT_EQ(quad[k].v, vs[ry[k]]);
      }
    }
  }

  // Narrower than its two borders: the borders share what there is instead of folding over.
  sprite->SetDimensions(10, 60);
  ui.harness.Step();
  corners = Corners(*ui.panel);
  ASSERT_EQ(corners.size(), 36u);
  EXPECT_FLOAT_EQ(corners[0].x, -5);
  EXPECT_FLOAT_EQ(corners[3 * 4].x, 0);      // middle column starts at the centre
  EXPECT_FLOAT_EQ(corners[3 * 4 + 2].x, 0);  // and has no width
  EXPECT_FLOAT_EQ(corners[6 * 4 + 2].x, 5);
}

TEST(SpriteTest, PivotPlacesTheRectangle) {
  uitest::UiScene ui;
  ui::UISprite* sprite = ui.Sprite(nullptr, "dot", 40, 20);
  struct Case {
    ui::UIWidget::Pivot pivot;
    float left, bottom;
  };
  // Expected edges are relative to the pivot at the origin: with TopLeft, a 40x20 sprite runs from
  // x 0 to 40 and y -20 to 0.
  const Case cases[] = {
      {ui::UIWidget::Pivot::Center, -20, -10},    {ui::UIWidget::Pivot::TopLeft, 0, -20},
      {ui::UIWidget::Pivot::BottomRight, -40, 0}, {ui::UIWidget::Pivot::Left, 0, -10},
      {ui::UIWidget::Pivot::Top, -20, -20},
  };
  for (const Case& c : cases) {
    sprite->SetPivot(c.pivot);
    ui.harness.Step();
    std::vector<Corner> corners = Corners(*ui.panel);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0].x, c.left);
    EXPECT_FLOAT_EQ(corners[0].y, c.bottom);
    EXPECT_FLOAT_EQ(corners[2].x, c.left + 40);
    EXPECT_FLOAT_EQ(corners[2].y, c.bottom + 20);
  }
}

TEST(SpriteTest, AMissingSpriteIsReportedOnceAndDrawnInMagenta) {
  uitest::UiScene ui;
  // Capturing starts before either sprite exists, so a report made during creation is counted too.
  engine::Log::Capture log;
  ui::UISprite* first = ui.Sprite(nullptr, "no_such_sprite", 20, 20);
  ui.Sprite(nullptr, "no_such_sprite", 20, 20, 1);
  ui.harness.Step();
  first->SetDimensions(30, 30);  // a refill asks again
  ui.harness.Step();
  EXPECT_EQ(log.CountContaining("no_such_sprite"), 1);
  const auto& calls = ui.panel->drawCalls();
  // Both sprites share one untextured call, hence eight vertices.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texture, nullptr);
  ASSERT_EQ(calls[0].verts.size(), 8u);
  EXPECT_EQ(calls[0].verts[0].r, 1);
  EXPECT_EQ(calls[0].verts[0].g, 0);
  EXPECT_EQ(calls[0].verts[0].b, 1);
}

TEST(SpriteTest, ProgressBarCutsAFilledSpriteOrResizesAnyOther) {
  uitest::UiScene ui;
  ui::UISprite* fill = ui.Sprite(nullptr, "dot", 100, 20);
  fill->SetPivot(ui::UIWidget::Pivot::Left);
  fill->SetType(ui::UISprite::Type::Filled);
  auto* bar = fill->gameObject()->AddComponent<ui::UIProgressBar>();
  bar->foregroundWidget = fill;
  // Starts outside the bar's 0 to 1 range, so a callback that never ran can't pass for a reported
  // value.
  float reported = -1;
  bar->onChange.Add([&](float value) { reported = value; });
  bar->SetValue(0.25f);
  ui.harness.Step();
  EXPECT_FLOAT_EQ(reported, 0.25f);
  std::vector<Corner> corners = Corners(*ui.panel);
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_FLOAT_EQ(corners[0].x, 0);
  EXPECT_FLOAT_EQ(corners[2].x, 25);
  EXPECT_FLOAT_EQ(corners[0].u, 32 / 64.0f);
  EXPECT_FLOAT_EQ(corners[2].u, (32 + 4) / 64.0f);  // a quarter of the 16 texels

  bar->fillDirection = ui::UIProgressBar::FillDirection::RightToLeft;
  // Assigning the direction isn't a value change, so the fill is reapplied explicitly. The value
  // is still 0.25, now covering 75 to 100.
  bar->ForceUpdate();
  ui.harness.Step();
  corners = Corners(*ui.panel);
  EXPECT_FLOAT_EQ(corners[0].x, 75);
  EXPECT_FLOAT_EQ(corners[2].x, 100);

  bar->SetValue(1.5f);  // clamped
  EXPECT_FLOAT_EQ(bar->value(), 1);

  ui::UISprite* sliced = ui.Sprite(nullptr, "box", 200, 20, 1, {0, 100, 0});
  sliced->SetType(ui::UISprite::Type::Sliced);
  auto* other = sliced->gameObject()->AddComponent<ui::UIProgressBar>();
  other->foregroundWidget = sliced;
  other->SetValue(0.4f);
  // 0.4 of 200 is 80, and the width changes at once, without a step.
  EXPECT_EQ(sliced->width(), 80);
  // Going back to 200 shows that the full width is remembered, not taken from the current 80.
  other->SetValue(1);
  EXPECT_EQ(sliced->width(), 200);
}

}  // namespace
