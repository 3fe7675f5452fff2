#include <gtest/gtest.h>

#include <algorithm>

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

namespace {

// Reads the root from inside a frame, as the popups' fit does: the height the root says and
// the height its scale shows.
class RootProbe : public engine::Component {
 public:
  ui::UIRoot* root = nullptr;
  int saidHeight = 0;
  float shownHeight = 0;
  void Update() override {
    saidHeight = root->activeHeight();
    shownHeight = ui::UIRoot::kCameraViewHeight / root->transform()->lossyScale().y;
  }
};

TEST(UIRootTest, TheHeightItSaysIsTheHeightItsScaleShowsInEveryFrame) {
  struct Case {
    const char* what;
    int width, height;
  };
  uitest::UiScene ui;
  // Made before the root, so updated before it: a resize reaches it in the same frame as it
  // reaches the root.
  auto* probe = ui.scene().CreateGameObject("Probe")->AddComponent<RootProbe>();
  auto* root = ui.scene().CreateGameObject("Game UI Root")->AddComponent<ui::UIRoot>();
  probe->root = root;
  root->manualWidth = 800;
  root->manualHeight = 800;
  root->fitWidth = true;
  root->fitHeight = true;
  for (const Case c : {Case{"landscape", 1280, 800}, Case{"portrait", 720, 1280}, Case{"tall portrait", 1080, 2400},
                       Case{"odd portrait", 719, 1333}, Case{"square", 900, 900}, Case{"back to landscape", 1280, 800}}) {
    ui.harness.Resize(c.width, c.height);
    ui.harness.Step();
    EXPECT_FLOAT_EQ(probe->shownHeight, static_cast<float>(probe->saidHeight)) << c.what;
    ui.harness.Step();
    EXPECT_FLOAT_EQ(probe->shownHeight, static_cast<float>(probe->saidHeight)) << c.what << ", a frame later";
    // Either way the design square fits: its tighter side fills the screen.
    const float shownWidth = probe->shownHeight * root->aspect();
    EXPECT_GE(shownWidth + 0.5f, 800.0f) << c.what;
    EXPECT_GE(probe->shownHeight + 0.5f, 800.0f) << c.what;
    EXPECT_NEAR(std::min(shownWidth, probe->shownHeight), 800.0f, 0.5f) << c.what;
  }
}

}  // namespace
