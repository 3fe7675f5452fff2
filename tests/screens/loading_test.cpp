// The loading overlay the board shows while an ad is fetched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/loading_object.h"
#include "screens/loading_ui_pannel.h"
#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_root.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

// Builds a bare scene with a UI root and the loading overlay, then shows and hides the overlay and
// reads its label as time is stepped. The language is fixed to English before the overlay is
// created, because the expected texts are written out in English.
class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    ui::Localization::Load();
    ui::Localization::SetLanguage("English");
    root = h.scene().CreateGameObject("UI Root");
    root->AddComponent<ui::UIRoot>();
    pannel = LoadingUIPannel::Create(root);
    h.Step();
  }

  SceneHarness h;
  engine::GameObject* root = nullptr;
  LoadingUIPannel* pannel = nullptr;
};

TEST_F(LoadingTest, HiddenAtStartShownAndHiddenOnRequest) {
  ASSERT_NE(pannel, nullptr);
  EXPECT_EQ(LoadingUIPannel::Instance(), pannel);
  EXPECT_FALSE(pannel->isShown());
  pannel->Show();
  EXPECT_TRUE(pannel->isShown());
  pannel->Hide();
  EXPECT_FALSE(pannel->isShown());
  // Takes away the object the overlay switches on, so Show has to cope with a null pointer and
  // isShown has to stay false.
  pannel->loadingObject = nullptr;
  pannel->Show();  // nothing to show: nothing happens
  EXPECT_FALSE(pannel->isShown());
}

TEST_F(LoadingTest, DotsCycleEveryThreeTenths) {
  pannel->Show();
  auto* loading = pannel->loadingObject->GetComponent<LoadingObject>();
  ASSERT_NE(loading, nullptr);
  const std::string base = ui::Localization::Get("loading");
  ASSERT_EQ(base, "Loading");
  std::vector<std::string> seen{loading->labelText->text()};
  // The text is read once before any time passes and after each of seven steps, giving eight
  // entries: zero to five dots, then none again, then one.
  for (int step = 0; step < 7; ++step) {
    h.StepSeconds(0.3);
    seen.push_back(loading->labelText->text());
  }
  const std::vector<std::string> expected{"Loading", "Loading.", "Loading..", "Loading...",
                                          "Loading....", "Loading.....", "Loading", "Loading."};
  EXPECT_EQ(seen, expected);
  // Shown again, it starts over.
  pannel->Hide();
  // The last text had one dot, so plain "Loading" proves that showing the overlay resets the
  // count.
  pannel->Show();
  EXPECT_EQ(loading->labelText->text(), "Loading");
}

}  // namespace
}  // namespace quillmap::testing
