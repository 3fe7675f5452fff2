/*
 * Drives one grid of six cells through three layouts and compares the cells' local positions with
 * worked-out ones. All cases reuse the same objects, so each starts from the positions the last
 * one left, and a layout happens only after the flag is raised and a frame is stepped.
 */
#include <gtest/gtest.h>

#include "ui/ui_grid.h"
#include "ui_test_scene.h"

namespace {

TEST(GridTest, RepositionLaysChildrenOutInCells) {
  uitest::UiScene ui;
  engine::GameObject* object = ui.Child(ui.panel->gameObject(), "Grid");
  auto* grid = object->AddComponent<ui::UIGrid>();
  grid->cellWidth = 100;
  grid->cellHeight = 50;
  grid->maxPerLine = 2;
  std::vector<engine::GameObject*> cells;
  // Starting at 999 makes a cell that was never placed fail; z starts at 3 because the layout must
  // leave it alone.
  for (int i = 0; i < 6; ++i)
    cells.push_back(ui.Child(object, "Cell" + std::to_string(i), {999, 999, 3}));
  cells[1]->SetActive(false);  // hidden cells take no place

  struct Case {
    ui::UIGrid::Arrangement arrangement;
    ui::UIWidget::Pivot pivot;
    std::vector<engine::Vector2> expected;  // for cells 0, 2, 3, 4, 5
  };
  // Five visible cells, two per line, span 100 by 100 between first and last. The centre pivot
  // therefore shifts each position by (-50, 50): (0, -100) becomes (-50, -50).
  const Case cases[] = {
      {ui::UIGrid::Arrangement::Horizontal,
       ui::UIWidget::Pivot::TopLeft,
       {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
      {ui::UIGrid::Arrangement::Vertical,
       ui::UIWidget::Pivot::TopLeft,
       {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
      {ui::UIGrid::Arrangement::Horizontal,
       ui::UIWidget::Pivot::Center,
       {{-50, 50}, {50, 50}, {-50, 0}, {50, 0}, {-50, -50}}},
  };
  for (const Case& c : cases) {
    grid->arrangement = c.arrangement;
    grid->pivot = c.pivot;
    grid->repositionNow = true;
    ui.harness.Step();
    int k = 0;
    for (int i : {0, 2, 3, 4, 5}) {
      engine::Vector3 p = cells[static_cast<size_t>(i)]->transform()->localPosition();
      EXPECT_FLOAT_EQ(p.x, c.expected[static_cast<size_t>(k)].x) << "cell " << i;
      EXPECT_FLOAT_EQ(p.y, c.expected[static_cast<size_t>(k)].y) << "cell " << i;
      EXPECT_FLOAT_EQ(p.z, 3) << "cell " << i;
      ++k;
    }
  }
}

}  // namespace
