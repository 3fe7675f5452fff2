#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/null_platform.h"
#include "engine/render_pass.h"
#include "engine/texture_packer.h"
#include "ui/ui_texture.h"
#include "ui_test_scene.h"

namespace {

std::vector<const engine::RecordedDrawCall*> Draws(uitest::UiScene& ui) {
  return ui.harness.windowDrawCalls();
}

// A picture of distinct texels: texel (x, y from the top) is (seed + x, seed + y, seed, 255).
std::shared_ptr<engine::Texture2D> Picture(int width, int height, std::uint8_t seed) {
  engine::PixelImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(seed + x), static_cast<std::uint8_t>(seed + y), seed, 255});
    }
  }
  return engine::Texture2D::FromImage(std::move(image));
}

ui::UITexture* TextureWidget(uitest::UiScene& ui, std::shared_ptr<engine::Texture2D> picture, int depth,
                             engine::Vector3 at) {
  auto* widget = ui.Child(ui.panel->gameObject(), "Picture", at)->AddComponent<ui::UITexture>();
  widget->SetMainTexture(std::move(picture));
  widget->SetDimensions(20, 10);
  widget->SetDepth(depth);
  return widget;
}

TEST(PanelTest, DrawsByDepthAndBatchesNeighboursThatShareATexture) {
  uitest::UiScene ui;
  auto otherAtlas = uitest::FixtureAtlas();
  ui::UISprite* top = ui.Sprite(nullptr, "dot", 10, 10, 2, {100, 0, 0});
  ui::UISprite* bottom = ui.Sprite(nullptr, "dot", 10, 10, 0, {-100, 0, 0});
  bottom->SetAtlas(otherAtlas);
  ui.Sprite(nullptr, "dot", 10, 10, 1, {0, 0, 0});
  ui.harness.Step();
  const auto& calls = ui.panel->drawCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].texture, otherAtlas->texture());
  EXPECT_EQ(calls[1].texture, ui.atlas->texture());
  EXPECT_EQ(calls[1].widgetCount, 2);
  // Depth 1 (at x 0) before depth 2 (at x 100) within the shared batch.
  EXPECT_FLOAT_EQ(calls[1].verts[0].x, -5);
  EXPECT_FLOAT_EQ(calls[1].verts[4].x, 95);

  auto draws = Draws(ui);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->vertexCount(), 4);
  EXPECT_EQ(draws[1]->vertexCount(), 8);
  EXPECT_NE(draws[0]->texture, draws[1]->texture);
  // The window pixel of UI point (-100, 0) is (540, 400).
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].x, 535);
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].y, 395);

  // Raising the bottom sprite above the others puts its batch last.
  bottom->SetDepth(5);
  ui.harness.Step();
  draws = Draws(ui);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->vertexCount(), 8);
  EXPECT_EQ(top->depth(), 2);
}

TEST(PanelTest, PanelsDrawInDepthOrderWhateverTheirCreation) {
  uitest::UiScene ui;
  ui.Sprite(nullptr, "dot", 10, 10, 0, {0, 0, 0});
  auto* front = ui.Child(ui.root, "Front")->AddComponent<ui::UIPanel>();
  ui.panel->SetDepth(3);
  front->SetDepth(1);
  ui.Sprite(front->gameObject(), "dot", 20, 20, 9, {0, 0, 0});
  ui.harness.Step();
  auto draws = Draws(ui);
  ASSERT_EQ(draws.size(), 1u);  // one texture, no clip: the two panels' batches join
  ASSERT_EQ(draws[0]->vertexCount(), 8);
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].x, 630);  // the 20-unit sprite of the depth-1 panel
  EXPECT_FLOAT_EQ(draws[0]->vertices[4].x, 635);
}

TEST(PanelTest, AlphaMultipliesDownTheTree) {
  uitest::UiScene ui;
  ui::UISprite* parent = ui.Sprite(nullptr, "dot", 10, 10, 0);
  parent->SetAlpha(0.5f);
  ui::UISprite* child = ui.Sprite(parent->gameObject(), "dot", 10, 10, 1, {50, 0, 0});
  child->SetAlpha(0.5f);
  ui.panel->SetAlpha(0.5f);
  ui.harness.Step();
  auto draws = Draws(ui);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0]->vertexCount(), 8);
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].a, 0.25f);   // widget 0.5 x panel 0.5
  EXPECT_FLOAT_EQ(draws[0]->vertices[4].a, 0.125f);  // x its parent widget's 0.5

  // Fading the panel refills no widget: its batches are tinted.
  ui.panel->SetAlpha(1);
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 0);
  EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[4].a, 0.25f);

  ui.panel->SetAlpha(0);
  ui.harness.Step();
  EXPECT_TRUE(Draws(ui).empty());
}

// A panel that goes lets all its widgets go at once; they must come out clean (not still
// counted as waiting in the old panel's lists) and be drawn and moved by the next panel.
TEST(PanelTest, WidgetsOfARemovedPanelAreDrawnAndMovedByTheNextOne) {
  uitest::UiScene ui;
  auto* doomed = ui.Child(ui.root, "Doomed")->AddComponent<ui::UIPanel>();
  std::vector<ui::UISprite*> sprites;
  for (int i = 0; i < 3; ++i) sprites.push_back(ui.Sprite(doomed->gameObject(), "dot", 10, 10, i, {i * 20.0f, 0, 0}));
  ui.harness.Step();
  ASSERT_EQ(sprites[0]->panel(), doomed);
  // Moved in the frame the panel goes: queued there, never looked at by it.
  sprites[0]->transform()->SetLocalPosition({0, 30, 0});
  sprites[1]->SetColor({1, 0, 0, 1});
  ui.scene().Destroy(static_cast<engine::Component*>(doomed));
  ui.harness.Step();
  for (ui::UISprite* sprite : sprites) EXPECT_EQ(sprite->panel(), nullptr);

  // Under the scene's panel they are drawn where they are, and keep following their moves.
  for (ui::UISprite* sprite : sprites) sprite->gameObject()->SetParent(ui.panel->gameObject(), false);
  ui.harness.Step(2);
  ASSERT_EQ(sprites[0]->panel(), ui.panel);
  ASSERT_EQ(Draws(ui).size(), 1u);
  ASSERT_EQ(Draws(ui)[0]->vertexCount(), 12);
  EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[0].y, 400 + 30 - 5);
  EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[4].g, 0);
  for (int frame = 1; frame <= 3; ++frame) {
    sprites[0]->transform()->SetLocalPosition({0, frame * 10.0f, 0});
    sprites[2]->transform()->SetLocalPosition({40, frame * -10.0f, 0});
    ui.harness.Step();
    EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[0].y, 400 + frame * 10.0f - 5) << "frame " << frame;
    EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[8].y, 400 - frame * 10.0f - 5) << "frame " << frame;
  }
}

// A panel remembers the panels above it; the memory must follow a new parent, a panel made
// or removed above it, and new alphas and clips of the same panels.
TEST(PanelTest, NestedPanelsFollowThePanelsAboveThemWhateverChanges) {
  uitest::UiScene ui;
  auto* outer = ui.Child(ui.root, "Outer")->AddComponent<ui::UIPanel>();
  outer->SetDepth(1);
  auto* inner = ui.Child(outer->gameObject(), "Inner")->AddComponent<ui::UIPanel>();
  inner->SetDepth(2);
  ui.Sprite(inner->gameObject(), "dot", 10, 10, 0, {0, 0, 0});
  auto innerDraw = [&]() -> const engine::RecordedDrawCall* {
    for (const engine::RecordedDrawCall* call : Draws(ui)) {
      if (call->vertexCount() == 4) return call;
    }
    return nullptr;
  };
  outer->SetAlpha(0.5f);
  ui.harness.Step();
  ASSERT_NE(innerDraw(), nullptr);
  EXPECT_FLOAT_EQ(innerDraw()->vertices[0].a, 0.5f);
  EXPECT_FLOAT_EQ(inner->CalculateFinalAlpha(), 0.5f);

  // The outer panel starts clipping: the inner one is clipped by it.
  outer->SetClipping(ui::UIPanel::Clipping::SoftClip);
  outer->SetBaseClipRegion({0, 0, 100, 100});
  ui.harness.Step();
  EXPECT_TRUE(inner->hasCumulativeClipping());
  ASSERT_TRUE(innerDraw()->clip.has_value());
  EXPECT_EQ(innerDraw()->clip->width, 100);

  // Moved out from under it: neither its alpha nor its clip.
  inner->gameObject()->SetParent(ui.panel->gameObject(), false);
  ui.harness.Step();
  EXPECT_FLOAT_EQ(inner->CalculateFinalAlpha(), 1.0f);
  EXPECT_FALSE(inner->hasCumulativeClipping());
  EXPECT_FALSE(innerDraw()->clip.has_value());

  // A panel added on an object above it counts at once, and one removed stops counting.
  engine::GameObject* holder = ui.Child(ui.root, "Holder");
  inner->gameObject()->SetParent(holder, false);
  EXPECT_FLOAT_EQ(inner->CalculateFinalAlpha(), 1.0f);
  auto* added = holder->AddComponent<ui::UIPanel>();
  added->SetAlpha(0.25f);
  ui.harness.Step();
  EXPECT_FLOAT_EQ(inner->CalculateFinalAlpha(), 0.25f);
  ui.scene().Destroy(static_cast<engine::Component*>(added));
  ui.harness.Step(2);
  EXPECT_FLOAT_EQ(inner->CalculateFinalAlpha(), 1.0f);
}

TEST(PanelTest, ClippingSetsTheScissorCullsAndSplitsBatches) {
  uitest::UiScene ui;
  ui.panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
  ui.panel->SetBaseClipRegion({0, 0, 200, 100});
  ui.Sprite(nullptr, "dot", 20, 20, 0, {0, 0, 0});
  ui.Sprite(nullptr, "dot", 20, 20, 1, {500, 0, 0});  // outside the region: culled
  auto* free = ui.Child(ui.root, "Unclipped")->AddComponent<ui::UIPanel>();
  free->SetDepth(1);
  ui.Sprite(free->gameObject(), "dot", 20, 20, 0, {300, 0, 0});
  ui.harness.Step();
  auto draws = Draws(ui);
  ASSERT_EQ(draws.size(), 2u);  // same texture, but one clipped and one not
  ASSERT_TRUE(draws[0]->clip.has_value());
  EXPECT_EQ(draws[0]->clip->x, 540);
  EXPECT_EQ(draws[0]->clip->y, 350);
  EXPECT_EQ(draws[0]->clip->width, 200);
  EXPECT_EQ(draws[0]->clip->height, 100);
  EXPECT_EQ(draws[0]->vertexCount(), 4);
  EXPECT_FALSE(draws[1]->clip.has_value());

  // The clip offset moves the window over the content.
  ui.panel->SetClipOffset({500, 0});
  ui.harness.Step();
  draws = Draws(ui);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->clip->x, 1040);
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].x, 640 + 490);
}

TEST(PanelTest, KeepsItsBatchesUntilAWidgetChanges) {
  uitest::UiScene ui;
  std::vector<ui::UISprite*> sprites;
  for (int i = 0; i < 5; ++i)
    sprites.push_back(ui.Sprite(nullptr, "dot", 10, 10, i, {i * 20.0f, 0, 0}));
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 5);
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 0);

  sprites[2]->transform()->SetLocalPosition({40, 30, 0});
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 1);
  EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[8].y, 400 + 25);

  // Moving the panel itself moves everything without refilling anything.
  ui.panel->transform()->SetLocalPosition({0, -100, 0});
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 0);
  EXPECT_FLOAT_EQ(Draws(ui)[0]->vertices[8].y, 400 + 25 - 100);

  // A widget switched off leaves the batch; back on, it returns.
  sprites[0]->gameObject()->SetActive(false);
  ui.harness.Step();
  EXPECT_EQ(Draws(ui)[0]->vertexCount(), 16);
  sprites[0]->gameObject()->SetActive(true);
  ui.harness.Step();
  EXPECT_EQ(Draws(ui)[0]->vertexCount(), 20);
}

TEST(PanelTest, AWidgetMovedUnderAnotherPanelIsDrawnByIt) {
  uitest::UiScene ui;
  auto* clipped = ui.Child(ui.root, "Clipped")->AddComponent<ui::UIPanel>();
  clipped->SetClipping(ui::UIPanel::Clipping::SoftClip);
  clipped->SetBaseClipRegion({0, 0, 100, 100});
  engine::GameObject* group = ui.Child(ui.panel->gameObject(), "Group");
  ui::UISprite* sprite = ui.Sprite(group, "dot", 10, 10);
  ui.harness.Step();
  EXPECT_EQ(sprite->panel(), ui.panel);

  // The group's parent changes: the sprite below it follows to the clipping panel.
  group->SetParent(clipped->gameObject(), false);
  ui.harness.Step(2);
  EXPECT_EQ(sprite->panel(), clipped);
  EXPECT_TRUE(ui.panel->drawCalls().empty());
  auto draws = ui.harness.windowDrawCalls();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(draws[0]->clip.has_value());

  // Out from under every panel it draws nowhere, and comes back when put under one again.
  group->SetParent(nullptr, false);
  ui.harness.Step(2);
  EXPECT_EQ(sprite->panel(), nullptr);
  EXPECT_TRUE(ui.harness.windowDrawCalls().empty());
  group->SetParent(ui.panel->gameObject(), false);
  ui.harness.Step(2);
  EXPECT_EQ(sprite->panel(), ui.panel);
  EXPECT_EQ(ui.harness.windowDrawCalls().size(), 1u);
}

// Once a panel has settled it looks only at the widgets that told it of a change; every
// kind of change must still reach the batch, whichever widget and however deep.
TEST(PanelTest, ASettledPanelStillSeesEveryChange) {
  uitest::UiScene ui;
  engine::GameObject* group = ui.Child(ui.panel->gameObject(), "Group", {0, 100, 0});
  ui::UISprite* grouped = ui.Sprite(group, "dot", 10, 10, 0, {0, 0, 0});
  ui::UISprite* parent = ui.Sprite(nullptr, "dot", 10, 10, 1, {200, 0, 0});
  ui::UISprite* child = ui.Sprite(parent->gameObject(), "dot", 10, 10, 2, {0, 50, 0});
  ui.harness.Step(3);
  ASSERT_EQ(ui.panel->lastChangedWidgetCount(), 0);
  auto vertex = [&](int index) { return Draws(ui)[0]->vertices[static_cast<size_t>(index)]; };
  ASSERT_EQ(Draws(ui)[0]->vertexCount(), 12);

  // A plain object above a widget moves: the widget below it follows.
  group->transform()->SetLocalPosition({0, -100, 0});
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 1);
  EXPECT_FLOAT_EQ(vertex(0).y, 400 - 100 - 5);

  // A parent widget moves: so does its child, and nothing else.
  parent->transform()->SetLocalPosition({-200, 0, 0});
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 2);
  EXPECT_FLOAT_EQ(vertex(4).x, 640 - 200 - 5);
  EXPECT_FLOAT_EQ(vertex(8).x, 640 - 200 - 5);
  EXPECT_FLOAT_EQ(vertex(8).y, 400 + 50 - 5);

  // A colour, and a parent widget's alpha that only its child's final alpha shows.
  grouped->SetColor({1, 0, 0, 1});
  ui.harness.Step();
  EXPECT_FLOAT_EQ(vertex(0).g, 0);
  parent->SetAlpha(0.5f);
  ui.harness.Step();
  EXPECT_FLOAT_EQ(vertex(4).a, 0.5f);
  EXPECT_FLOAT_EQ(vertex(8).a, 0.5f);

  // Quiet again: nothing is refilled or moved.
  ui.harness.Step();
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 0);

  // A widget that goes away while it waits to be looked at leaves cleanly.
  grouped->transform()->SetLocalPosition({5, 5, 0});
  grouped->gameObject()->SetActive(false);
  ui.harness.Step();
  EXPECT_EQ(Draws(ui)[0]->vertexCount(), 8);
  ui.scene().Destroy(child->gameObject());
  ui.harness.Step(2);
  EXPECT_EQ(Draws(ui)[0]->vertexCount(), 4);
}

// Widgets right under a panel that only move are drawn without matrices; every other change
// (a turn, a new scale, an alpha, a new parent, going out and back) must still land exactly
// where a widget drawn the long way would be. Random changes, checked every frame against
// positions worked out by hand.
TEST(PanelTest, MovedWidgetsLandWhereTheirTransformsSayWhateverElseChanges) {
  struct Expected {
    engine::Vector3 position;
    float degrees = 0;
    float scale = 1;
    float alpha = 1;
    bool grouped = false;
    bool active = true;
  };
  uitest::UiScene ui;
  const engine::Vector3 groupOffset{30, -20, 0};
  engine::GameObject* group = ui.Child(ui.panel->gameObject(), "Group", groupOffset);
  constexpr int kCount = 12;
  std::vector<ui::UISprite*> sprites;
  std::vector<Expected> expected(kCount);
  for (int i = 0; i < kCount; ++i) {
    expected[i].position = {i * 15.0f - 90, 0, 0};
    sprites.push_back(ui.Sprite(nullptr, "dot", 10, 10, i, expected[i].position));
  }
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int frame = 0; frame < 400; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    for (int change = pick(6); change > 0; --change) {
      const int i = pick(kCount);
      Expected& want = expected[static_cast<size_t>(i)];
      engine::Transform* at = sprites[static_cast<size_t>(i)]->transform();
      switch (pick(10)) {
        case 0:
          want.degrees = static_cast<float>(pick(4) * 30);
          at->SetLocalEulerAngles({0, 0, want.degrees});
          break;
        case 1:
          want.scale = pick(2) == 0 ? 1.0f : 2.0f;
          at->SetLocalScale({want.scale, want.scale, 1});
          break;
        case 2:
          want.alpha = pick(2) == 0 ? 1.0f : 0.5f;
          sprites[static_cast<size_t>(i)]->SetAlpha(want.alpha);
          break;
        case 3:
          want.grouped = !want.grouped;
          at->gameObject()->SetParent(want.grouped ? group : ui.panel->gameObject(), false);
          break;
        case 4:
          want.active = !want.active;
          at->gameObject()->SetActive(want.active);
          break;
        case 5:
          ui.panel->transform()->SetLocalPosition({static_cast<float>(pick(50)), 0, 0});
          break;
        default:
          // Mostly moves, sometimes to where it already is.
          if (pick(4) != 0) want.position = {static_cast<float>(pick(300) - 150), static_cast<float>(pick(200) - 100), 0};
          at->SetLocalPosition(want.position);
          break;
      }
    }
    ui.harness.Step();
    std::vector<engine::GeometryVertex> drawn;
    for (const ui::UIDrawCall& call : ui.panel->drawCalls()) drawn.insert(drawn.end(), call.verts.begin(), call.verts.end());
    size_t at = 0;
    for (int i = 0; i < kCount; ++i) {
      const Expected& want = expected[static_cast<size_t>(i)];
      if (!want.active) continue;
      ASSERT_LE(at + 4, drawn.size()) << "sprite " << i << " is missing";
      const float radians = want.degrees * 3.14159265f / 180;
      const engine::Vector3 origin = want.position + (want.grouped ? groupOffset : engine::Vector3{});
      const float corners[4][2] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
      for (int k = 0; k < 4; ++k) {
        const float x = corners[k][0] * want.scale, y = corners[k][1] * want.scale;
        EXPECT_NEAR(drawn[at].x, origin.x + x * std::cos(radians) - y * std::sin(radians), 1e-3) << "sprite " << i;
        EXPECT_NEAR(drawn[at].y, origin.y + x * std::sin(radians) + y * std::cos(radians), 1e-3) << "sprite " << i;
        EXPECT_FLOAT_EQ(drawn[at].a, want.alpha) << "sprite " << i;
        ++at;
      }
    }
    EXPECT_EQ(at, drawn.size());
    if (HasFailure()) return;
  }
}

TEST(PanelTest, PicturesSharingAPageShareABatchAndDrawTheirOwnTexels) {
  uitest::UiScene ui;
  std::vector<std::shared_ptr<engine::Texture2D>> pictures = {Picture(8, 4, 10), Picture(6, 6, 100), Picture(5, 3, 200)};
  std::vector<ui::UITexture*> widgets;
  for (size_t i = 0; i < pictures.size(); ++i) {
    widgets.push_back(TextureWidget(ui, pictures[i], 1, {static_cast<float>(i) * 40 - 40, 0, 0}));
  }
  // Drawn once on their own: a batch each.
  ui.harness.Step();
  ASSERT_EQ(Draws(ui).size(), 3u);

  engine::TexturePacker packer({.pageSide = 64, .border = 1, .name = "Test page"});
  for (const auto& picture : pictures) ASSERT_TRUE(packer.Add(picture));
  std::vector<std::shared_ptr<engine::Texture2D>> pages = packer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  widgets[1]->SetUVRect({0.5f, 0, 0.5f, 1});  // the right half only
  ui.harness.Step();
  const auto& calls = ui.panel->drawCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texture, pages[0]);
  EXPECT_EQ(calls[0].widgetCount, 3);
  ASSERT_EQ(Draws(ui).size(), 1u);
  // Each corner's uv lands on the picture's own corner texels in the page (renderer uvs count
  // rows from the top); the half-drawn one starts at its middle column.
  const engine::PixelImage* page = ui.harness.renderer().TextureImage(Draws(ui)[0]->texture);
  ASSERT_NE(page, nullptr);
  auto texelAt = [&](float u, float v, float towardsU, float towardsV) {
    // Half a texel inwards, as a sampler at the corner would read.
    const int x = static_cast<int>(std::floor(u * static_cast<float>(page->width) + towardsU * 0.5f));
    const int y = static_cast<int>(std::floor(v * static_cast<float>(page->height) + towardsV * 0.5f));
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(page->width) + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{page->rgba[at], page->rgba[at + 1], page->rgba[at + 2]};
  };
  const std::vector<engine::GeometryVertex>& drawn = Draws(ui)[0]->vertices;
  ASSERT_EQ(drawn.size(), 12u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    const int seed = std::array<int, 3>{10, 100, 200}[i];
    const int width = pictures[i]->width(), height = pictures[i]->height();
    const int firstColumn = i == 1 ? width / 2 : 0;
    // Quads run bottom-left, top-left, top-right, bottom-right.
    const engine::GeometryVertex& bottomLeft = drawn[i * 4];
    const engine::GeometryVertex& topRight = drawn[i * 4 + 2];
    EXPECT_EQ(texelAt(bottomLeft.u, bottomLeft.v, 1, -1), (std::array<int, 3>{seed + firstColumn, seed + height - 1, seed}));
    EXPECT_EQ(texelAt(topRight.u, topRight.v, -1, 1), (std::array<int, 3>{seed + width - 1, seed, seed}));
  }
  // The widgets still name their own pictures.
  EXPECT_EQ(widgets[2]->mainTexture(), pictures[2]);
}

TEST(PanelTest, APictureThatLeavesItsPageIsDrawnOnItsOwnAgain) {
  uitest::UiScene ui;
  auto first = Picture(4, 4, 1);
  auto second = Picture(4, 4, 50);
  TextureWidget(ui, first, 1, {-30, 0, 0});
  TextureWidget(ui, second, 1, {30, 0, 0});
  engine::TexturePacker packer({.pageSide = 32, .name = "Test page"});
  packer.Add(first);
  packer.Add(second);
  std::vector<std::shared_ptr<engine::Texture2D>> pages = packer.Finish();
  pages[0]->MarkNoLongerReadable();
  ui.harness.Step();
  ASSERT_EQ(Draws(ui).size(), 1u);
  ASSERT_TRUE(pages[0]->pixelsDropped());

  // The page cannot take the change any more: the picture goes its own way and is drawn so.
  second->SetPixel(0, 0, engine::Color::white);
  second->Apply();
  ASSERT_EQ(second->page(), nullptr);
  ui.harness.Step();
  const auto& calls = ui.panel->drawCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].texture, pages[0]);
  EXPECT_EQ(calls[1].texture, second);
  const auto draws = Draws(ui);
  ASSERT_EQ(draws.size(), 2u);
  // Its own texture, whole: uvs 0..1 again.
  EXPECT_FLOAT_EQ(draws[1]->vertices[0].u, 0);
  EXPECT_FLOAT_EQ(draws[1]->vertices[2].u, 1);
  const engine::PixelImage* own = ui.harness.renderer().TextureImage(draws[1]->texture);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->width, 4);
}

// Whatever changes, a frame drawn from the batches the render pass kept equals the same frame
// projected afresh: a kept batch that missed a change would show here.
TEST(PanelTest, KeptBatchesDrawWhatAFreshProjectionDraws) {
  uitest::UiScene ui;
  engine::NullRenderer freshRenderer;
  freshRenderer.SetOutputSize(1280, 800);
  engine::RenderPass fresh(freshRenderer);
  fresh.keepProjectedItems = false;
  auto otherAtlas = uitest::FixtureAtlas();
  std::vector<ui::UISprite*> sprites;
  for (int i = 0; i < 10; ++i) {
    sprites.push_back(ui.Sprite(nullptr, i % 3 == 0 ? "box" : "dot", 10 + i, 12, i % 4, {i * 20.0f - 100, 0, 0}));
  }
  auto* second = ui.Child(ui.root, "Second")->AddComponent<ui::UIPanel>();
  second->SetDepth(2);
  for (int i = 0; i < 4; ++i) {
    ui.Sprite(second->gameObject(), "dot", 16, 16, i, {0, i * 30.0f - 45, 0});
  }
  std::vector<std::shared_ptr<engine::Texture2D>> pictures = {Picture(8, 8, 0), Picture(6, 9, 90)};
  engine::TexturePacker packer({.pageSide = 64, .name = "Test page"});
  for (const auto& picture : pictures) packer.Add(picture);
  packer.Finish();
  std::vector<ui::UITexture*> textures = {TextureWidget(ui, pictures[0], 5, {-50, 60, 0}),
                                          TextureWidget(ui, pictures[1], 5, {50, 60, 0})};

  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int keptFrames = 0;
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Every third frame changes nothing, so kept batches are drawn often.
    const int changes = frame % 3 == 0 ? 0 : pick(3) + 1;
    for (int change = 0; change < changes; ++change) {
      ui::UISprite* sprite = sprites[static_cast<size_t>(pick(static_cast<int>(sprites.size())))];
      switch (pick(11)) {
        case 0: sprite->transform()->SetLocalPosition({static_cast<float>(pick(400) - 200), static_cast<float>(pick(300) - 150), 0}); break;
        case 1: sprite->SetAlpha(pick(2) == 0 ? 1.0f : 0.4f); break;
        case 2: sprite->SetSpriteName(pick(2) == 0 ? "box" : "dot"); break;
        case 3: sprite->SetAtlas(pick(2) == 0 ? ui.atlas : otherAtlas); break;
        case 4: sprite->SetDepth(pick(6)); break;
        case 5: sprite->gameObject()->SetActive(!sprite->gameObject()->activeSelf()); break;
        case 6: ui.panel->SetAlpha(pick(2) == 0 ? 1.0f : 0.6f); break;
        case 7: second->transform()->SetLocalPosition({static_cast<float>(pick(100)), 0, 0}); break;
        case 8: ui.cameraObject->transform()->SetLocalPosition({static_cast<float>(pick(40) - 20), 0, 0}); break;
        case 9:
          ui.panel->SetClipping(pick(2) == 0 ? ui::UIPanel::Clipping::SoftClip : ui::UIPanel::Clipping::None);
          ui.panel->SetBaseClipRegion({0, 0, static_cast<float>(200 + pick(200)), 300});
          break;
        default: textures[static_cast<size_t>(pick(2))]->SetColor(pick(2) == 0 ? engine::Color::white : engine::Color{1, 0.5f, 0.5f, 1}); break;
      }
    }
    ui.harness.Step();
    fresh.Render(ui.scene());
    if (ui.harness.engine().renderPass().lastKeptItemCount() > 0) ++keptFrames;
    const auto kept = ui.harness.windowDrawCalls();
    const auto projected = freshRenderer.windowDrawCalls();
    ASSERT_EQ(kept.size(), projected.size());
    for (size_t c = 0; c < kept.size(); ++c) {
      SCOPED_TRACE("draw " + std::to_string(c));
      ASSERT_EQ(kept[c]->vertices.size(), projected[c]->vertices.size());
      for (size_t v = 0; v < kept[c]->vertices.size(); ++v) {
        const engine::GeometryVertex& a = kept[c]->vertices[v];
        const engine::GeometryVertex& b = projected[c]->vertices[v];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
            << "vertex " << v << " kept (" << a.x << ", " << a.y << ") fresh (" << b.x << ", " << b.y << ")";
      }
      EXPECT_EQ(kept[c]->indices, projected[c]->indices);
      EXPECT_EQ(kept[c]->clip.has_value(), projected[c]->clip.has_value());
    }
    freshRenderer.BeginFrame();
  }
  // The comparison means something only if kept batches were drawn.
  EXPECT_GT(keptFrames, 100);
}

// A scroll moves the panel one way and its clip the other: what shows is exactly what lies in
// the clip, in the panel's units, while the widgets keep their place in those units (a move of
// the panel alone rewrites nothing). Widgets that move in the same frames land where they say.
TEST(PanelTest, AScrolledPanelShowsExactlyWhatLiesInItsClip) {
  uitest::UiScene ui;
  ui.panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
  ui.panel->SetBaseClipRegion({0, 0, 100, 60});
  constexpr int kCount = 24;
  std::vector<ui::UISprite*> sprites;
  std::vector<float> xs;
  for (int i = 0; i < kCount; ++i) {
    xs.push_back(static_cast<float>(i) * 25 - 300);
    sprites.push_back(ui.Sprite(nullptr, "dot", 10, 10, 0, {xs.back(), 0, 0}));
  }
  ui.harness.Step();
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  float scrolled = 0;
  for (int frame = 0; frame < 200; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const float step = static_cast<float>(pick(31) - 15);
    scrolled += step;
    // As the scroll view does it.
    ui.panel->transform()->SetLocalPosition({scrolled, 0, 0});
    ui.panel->SetClipOffset({-scrolled, 0});
    const bool widgetMoves = pick(3) == 0;
    if (widgetMoves) {
      const int i = pick(kCount);
      xs[static_cast<size_t>(i)] = static_cast<float>(pick(600) - 300);
      sprites[static_cast<size_t>(i)]->transform()->SetLocalPosition({xs[static_cast<size_t>(i)], 0, 0});
    }
    ui.harness.Step();
    if (!widgetMoves && step != 0) {
      EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 0) << "the panel's move rewrote widgets";
    }
    // The clip, in the panel's units, is centred at -scrolled: a 10-wide sprite at x shows
    // when [x - 5, x + 5] meets [-scrolled - 50, -scrolled + 50].
    std::vector<float> expected;
    for (float x : xs) {
      if (x + 5 >= -scrolled - 50 && x - 5 <= -scrolled + 50) expected.push_back(x);
    }
    std::vector<float> drawn;
    int widgets = 0;
    for (const ui::UIDrawCall& call : ui.panel->drawCalls()) {
      widgets += call.widgetCount;
      for (size_t v = 0; v < call.verts.size(); v += 4) drawn.push_back(call.verts[v].x + 5);
    }
    EXPECT_EQ(widgets, static_cast<int>(expected.size()));
    std::sort(expected.begin(), expected.end());
    std::sort(drawn.begin(), drawn.end());
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t k = 0; k < drawn.size(); ++k) EXPECT_FLOAT_EQ(drawn[k], expected[k]);
    // And on screen: the first drawn vertex is the panel's units shifted by the scroll.
    const auto draws = Draws(ui);
    if (!expected.empty()) {
      ASSERT_EQ(draws.size(), 1u);
      float least = 1e9f;
      for (const engine::GeometryVertex& v : draws[0]->vertices) least = std::min(least, v.x);
      EXPECT_FLOAT_EQ(least, 640 + scrolled + expected.front() - 5);
    }
    if (HasFailure()) return;
  }
}

}  // namespace
