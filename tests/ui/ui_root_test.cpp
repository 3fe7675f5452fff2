#include <gtest/gtest.h>

#include "ui_test_scene.h"

namespace {

TEST(UIRootTest, FitsItsDesignSizeToTheScreen) {
  uitest::UiScene ui;
  auto* root = ui.root->GetComponent<ui::UIRoot>();
  ui.harness.Step();
  EXPECT_EQ(root->activeHeight(), 800);
  EXPECT_FLOAT_EQ(ui.root->transform()->localScale().x, 1);

  // The fixed-resolution switch of the options: 1152 x 720 fitted to the height.
  root->manualWidth = 1152;
  root->manualHeight = 720;
  ui.harness.Step();
  EXPECT_EQ(root->activeHeight(), 720);
  EXPECT_FLOAT_EQ(ui.root->transform()->localScale().y, 800.0f / 720.0f);

  // Fitting the width too: a portrait window grows the height so the design width fits.
  root->manualWidth = 1280;
  root->manualHeight = 800;
  root->fitWidth = true;
  ui.harness.Resize(800, 1280);
  ui.harness.Step();
  EXPECT_EQ(root->activeHeight(), 2048);

  root->scalingStyle = ui::UIRoot::Scaling::Flexible;
  ui.harness.Step();
  EXPECT_EQ(root->activeHeight(), 1280);
}

}  // namespace
