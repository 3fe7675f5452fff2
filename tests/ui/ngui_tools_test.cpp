/*
 * Covers the helpers that build children from templates, play a sound and give a widget a
 * collider. Each test makes its own scene and checks both the returned object and its effect on
 * the scene or the null audio device. Bad arguments are expected to give a null result rather than
 * a crash.
 */
#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/log.h"
#include "ui/ngui_tools.h"
#include "ui_test_scene.h"

namespace {

TEST(NGUIToolsTest, AddChildPlacesATemplateUnderItsParent) {
  uitest::UiScene ui;
  // The builder sets a name, position and scale that AddChild must replace with the template's
  // name, zero and one. It sets no layer, so the layer checked on the root and on its nested label
  // has to come from AddChild.
  engine::Template row{"Row", [](engine::Scene& scene, engine::GameObject* parent) {
                         engine::GameObject* root = scene.CreateGameObject("ignored", parent);
                         root->transform()->SetLocalPosition({50, 60, 0});
                         root->transform()->SetLocalScale({3, 3, 3});
                         scene.CreateGameObject("Label", root);
                         return root;
                       }};
  engine::GameObject* list = ui.Child(ui.panel->gameObject(), "List", {10, 0, 0});
  engine::GameObject* child = ui::NGUITools::AddChild(list, row);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->name(), "Row");
  EXPECT_EQ(child->parent(), list);
  EXPECT_EQ(child->transform()->localPosition(), engine::Vector3::zero);
  EXPECT_EQ(child->transform()->localScale(), engine::Vector3::one);
  EXPECT_EQ(child->layer(), ui.uiLayer);
  EXPECT_EQ(child->children().at(0)->layer(), ui.uiLayer);

  ui.scene().RegisterTemplate(row);
  EXPECT_NE(ui::NGUITools::AddChildFromTemplate(list, "Row"), nullptr);
  // Captures the log so the test can check that the failed lookup names the missing template.
  engine::Log::Capture log;
  EXPECT_EQ(ui::NGUITools::AddChildFromTemplate(list, "Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_EQ(ui::NGUITools::AddChild(nullptr, row), nullptr);

  ui::NGUITools::SetActive(child, false);
  EXPECT_FALSE(ui::NGUITools::GetActive(child));
}

TEST(NGUIToolsTest, PlaySoundReturnsTheSourceThatPlayedIt) {
  uitest::UiScene ui;
  // Switched on before playing so that the null device records the play.
  ui.harness.platform().nullAudio().available = true;
  auto clip = std::make_shared<engine::AudioClip>("click", std::vector<std::uint8_t>{1, 2, 3});
  engine::AudioSource* source = ui::NGUITools::PlaySound(clip, 0.5f);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->gameObject(), ui.cameraObject);
  const auto& plays = ui.harness.platform().nullAudio().plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  // A missing clip or zero volume plays nothing, so there is no source to return.
  EXPECT_EQ(ui::NGUITools::PlaySound(nullptr, 1), nullptr);
  EXPECT_EQ(ui::NGUITools::PlaySound(clip, 0), nullptr);
}

TEST(NGUIToolsTest, AWidgetColliderFollowsTheWidget) {
  uitest::UiScene ui;
  ui::UISprite* sprite = ui.Sprite(nullptr, "dot", 40, 20);
  sprite->SetPivot(ui::UIWidget::Pivot::BottomLeft);
  engine::BoxCollider* collider = ui::NGUITools::AddWidgetCollider(sprite->gameObject());
  // With the pivot at the bottom left, the middle of a 40 by 20 widget lies at (20, 10) from its
  // origin.
  EXPECT_EQ(collider->center, (engine::Vector3{20, 10, 0}));
  EXPECT_EQ(collider->size, (engine::Vector3{40, 20, 0}));
  // No frame is stepped here: the collider must be resized within the call itself.
  sprite->SetDimensions(100, 50);
  EXPECT_EQ(collider->size, (engine::Vector3{100, 50, 0}));
}

}  // namespace
