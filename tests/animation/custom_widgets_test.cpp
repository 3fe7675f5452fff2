// The custom widgets: the masked sprite's geometry (columns, rows, texture rectangles, the hole,
// the plain quad), the full-width texture, the pinch zoom's limits and its hold on the scroll
// view, the zoom follower and the fixed-resolution switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "animation/full_width_sprite.h"
#include "animation/orthographic_size_follower.h"
#include "animation/pinch_zoom.h"
#include "animation/ui_mask_sprite.h"
#include "animation/view_resoution.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "support/scene_harness.h"
#include "ui/ui_atlas.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_texture.h"

namespace animation {
namespace {

using engine::testing::SceneHarness;

// Drives a 400 x 300 mask sprite with a 200 x 100 hole over a 256 x 256 atlas. The tests change
// the sprite, pivot or hole and read back the geometry, so the numbers set here recur in their
// expectations.
class MaskSpriteTest : public ::testing::Test {
 protected:
  MaskSpriteTest() {
    atlas->SetTexture(engine::Texture2D::Create(256, 256));
    ui::UISpriteData framed;
    framed.name = "framed";
    framed.width = 64;
    framed.height = 64;
    // The border of 4 marks this sprite as framed. It also sets the band round the hole: edges at
    // 100 and, 4 further in, at 96.
    framed.borderLeft = framed.borderRight = framed.borderTop = framed.borderBottom = 4;
    atlas->AddSprite(framed);
    ui::UISpriteData plain;
    plain.name = "plain";
    plain.x = 64;
    plain.width = 32;
    plain.height = 32;
    atlas->AddSprite(plain);

    mask = h.scene().CreateGameObject("Mask")->AddComponent<UIMaskSprite>();
    mask->SetAtlas(atlas);
    mask->SetSpriteName("framed");
    mask->SetDimensions(400, 300);
    mask->centerSize = {200, 100};
  }

  // Calls OnFill directly on a new buffer, so the result holds the vertices of this one fill and
  // no earlier ones.
  ui::UIGeometry Fill() {
    ui::UIGeometry geometry;
    mask->OnFill(geometry);
    return geometry;
  }

  // The distinct x (or y) values of the vertices, in order.
  static std::vector<float> Distinct(const ui::UIGeometry& geometry, bool xs) {
    std::vector<float> values;
    for (const engine::Vector3& v : geometry.verts) values.push_back(xs ? v.x : v.y);
    std::sort(values.begin(), values.end());
    // std::unique drops only neighbouring equals, which is why the values are sorted first. The
    // order in which the sprite laid out its columns is therefore lost here.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
  }

  SceneHarness h;
  std::shared_ptr<ui::UIAtlas> atlas = std::make_shared<ui::UIAtlas>("Test", nullptr);
  UIMaskSprite* mask = nullptr;
};

TEST_F(MaskSpriteTest, TextureRectanglesOfAFramedSprite) {
  // The cases below copy the rectangles out of the mask, so the fill has to come before them.
  Fill();
  struct Case {
    const char* name;
    engine::Rect uv;
    float uMin, uMax, vMin, vMax;  // in atlas pixels, v from the bottom
  };
  const Case cases[] = {
      {"outer", mask->mOuterUV, 0.5f, 63.5f, 256 - 63.5f, 256 - 0.5f},
      {"middle", mask->mMiddleUV, 3, 61, 256 - 61, 256 - 3},
      {"inner", mask->mInnerUV, 13.2f, 50.8f, 256 - 50.8f, 256 - 13.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Multiplying by the atlas size turns the coordinates back into pixels. The sprite sits at the
    // top of the atlas while v counts from the bottom, so its outer v range is 192.5 to 255.5.
    EXPECT_FLOAT_EQ(c.uv.xMin() * 256, c.uMin);
    EXPECT_FLOAT_EQ(c.uv.xMax() * 256, c.uMax);
    EXPECT_NEAR(c.uv.yMin() * 256, c.vMin, 1e-3);
    EXPECT_NEAR(c.uv.yMax() * 256, c.vMax, 1e-3);
  }
  const ui::Vector4 drawn = mask->drawingUVs();
  // The drawing coordinates are the outer rectangle in the order left, bottom, right, top.
  EXPECT_EQ(drawn, (ui::Vector4{mask->mOuterUV.xMin(), mask->mOuterUV.yMin(), mask->mOuterUV.xMax(),
                                mask->mOuterUV.yMax()}));
}

// Five columns by five rows give 25 cells; leaving out the middle one makes 24 quads, hence 96
// vertices. With a centred pivot the columns are 400 / 2 = 200, 200 / 2 = 100 and 100 - 4 = 96 on
// either side; the rows follow the same way from 300 and 100.
TEST_F(MaskSpriteTest, TwentyFourQuadsAroundAHoleOnThePivot) {
  const ui::UIGeometry geometry = Fill();
  ASSERT_EQ(geometry.verts.size(), 96u);
  ASSERT_EQ(geometry.uvs.size(), 96u);
  ASSERT_EQ(geometry.cols.size(), 96u);
  const std::vector<float> columns = {-200, -100, -96, 96, 100, 200};
  const std::vector<float> rows = {-150, -50, -46, 46, 50, 150};
  EXPECT_EQ(Distinct(geometry, true), columns);
  EXPECT_EQ(Distinct(geometry, false), rows);

  // Each grid line has its own texture line: the outer rectangle belongs to the sprite's edge, the
  // middle one to the hole's edge at 100 and the inner one to 96.
  const float u[6] = {mask->mOuterUV.xMin(), mask->mMiddleUV.xMin(), mask->mInnerUV.xMin(),
                      mask->mInnerUV.xMax(), mask->mMiddleUV.xMax(), mask->mOuterUV.xMax()};
  const float v[6] = {mask->mOuterUV.yMin(), mask->mMiddleUV.yMin(), mask->mInnerUV.yMin(),
                      mask->mInnerUV.yMax(), mask->mMiddleUV.yMax(), mask->mOuterUV.yMax()};
  // Column by column, bottom to top, each quad (Xi,Yj) (Xi,Yj+1) (Xi+1,Yj+1) (Xi+1,Yj).
  std::size_t quad = 0;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      // The skipped centre cell must not advance the quad counter, or the later cells would be
      // compared with the wrong vertices: cell 2,1 is quad 11 and cell 2,3 is quad 12.
      if (i == 2 && j == 2) continue;
      SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
      const std::size_t at = quad * 4;
      EXPECT_EQ(geometry.verts[at], (engine::Vector3{columns[i], rows[j], 0}));
      EXPECT_EQ(geometry.verts[at + 1], (engine::Vector3{columns[i], rows[j + 1], 0}));
      EXPECT_EQ(geometry.verts[at + 2], (engine::Vector3{columns[i + 1], rows[j + 1], 0}));
      EXPECT_EQ(geometry.verts[at + 3], (engine::Vector3{columns[i + 1], rows[j], 0}));
      // Two opposite corners are enough to pin the quad's texture rectangle; the other two corners
      // are not compared.
      EXPECT_EQ(geometry.uvs[at], (engine::Vector2{u[i], v[j]}));
      EXPECT_EQ(geometry.uvs[at + 2], (engine::Vector2{u[i + 1], v[j + 1]}));
      ++quad;
    }
  }
  // Nothing is drawn over the window between -96..96 and -46..46.
  for (std::size_t q = 0; q < 24; ++q) {
    const engine::Vector3& low = geometry.verts[q * 4];
    const engine::Vector3& high = geometry.verts[q * 4 + 2];
    // A quad counts as inside only when both its corners lie within the window. The band from 96
    // to 100 touches the edge but passes, because its high x is beyond 96.
    const bool insideHole = low.x >= -96 && high.x <= 96 && low.y >= -46 && high.y <= 46;
    EXPECT_FALSE(insideHole) << "quad " << q;
  }
  for (const engine::Color& c : geometry.cols) EXPECT_EQ(c, mask->drawingColor());
}

// The hole is measured from the origin, not from the middle of the rectangle. With the bottom-left
// pivot its edges are still -100 and 100, although the rectangle starts at 0. A width of 600 gives
// 300 and 296, both outside the sprite's own 200.
TEST_F(MaskSpriteTest, TheHoleStaysOnThePivotAndIsNotClamped) {
  struct Case {
    const char* name;
    ui::UIWidget::Pivot pivot;
    engine::Vector2 centerSize;
    std::vector<float> columns;
  };
  const Case cases[] = {
      // The rectangle runs 0..400; the hole stays round the origin, folding the left band over.
      {"bottom-left pivot", ui::UIWidget::Pivot::BottomLeft, {200, 100}, {-100, -96, 0, 96, 100, 400}},
      // Wider than the rectangle: the outer cells fold back inside.
      {"hole wider than the sprite", ui::UIWidget::Pivot::Center, {600, 100}, {-300, -296, -200, 200, 296, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mask->SetPivot(c.pivot);
    mask->centerSize = c.centerSize;
    const ui::UIGeometry geometry = Fill();
    // Folded cells are still emitted, so the count stays at 24 however the columns overlap.
    EXPECT_EQ(geometry.quadCount(), 24);
    EXPECT_EQ(Distinct(geometry, true), c.columns);
  }
}

// Without borders the hole is ignored and one quad covers the full 400 x 300. Its u range is inset
// by half a pixel: the sprite starts at 64 and is 32 wide, so it runs from 64.5 to 95.5.
TEST_F(MaskSpriteTest, ASpriteWithoutBordersIsOnePlainQuad) {
  mask->SetSpriteName("plain");
  const ui::UIGeometry geometry = Fill();
  ASSERT_EQ(geometry.quadCount(), 1);
  EXPECT_EQ(geometry.verts[0], (engine::Vector3{-200, -150, 0}));
  EXPECT_EQ(geometry.verts[2], (engine::Vector3{200, 150, 0}));
  EXPECT_FLOAT_EQ(geometry.uvs[0].x, 64.5f / 256);
  EXPECT_FLOAT_EQ(geometry.uvs[2].x, 95.5f / 256);
  // The type still reads Sliced even though a single quad was drawn.
  EXPECT_EQ(mask->type(), ui::UISprite::Type::Sliced);
}

TEST_F(MaskSpriteTest, NothingWithoutATextureOrASprite) {
  mask->SetSpriteName("missing");
  EXPECT_FALSE(Fill().hasVertices());
  // Restores a valid sprite name, so that the second empty fill can only come from the missing
  // texture.
  mask->SetSpriteName("framed");
  atlas->SetTexture(nullptr);
  EXPECT_FALSE(Fill().hasVertices());
}

// The buffer already holds one quad when the fill starts. The listener must therefore get offset
// 4, the first vertex of this fill, and see 4 + 96 = 100 vertices in total.
TEST_F(MaskSpriteTest, ThePostFillListenerSeesWhereThisFillBegan) {
  int calls = 0;
  int offset = -1;
  std::size_t seen = 0;
  mask->onPostFill = [&](ui::UIWidget* widget, int bufferOffset, std::vector<engine::Vector3>& verts,
                         std::vector<engine::Vector2>&, std::vector<engine::Color>&) {
    EXPECT_EQ(widget, mask);
    ++calls;
    offset = bufferOffset;
    seen = verts.size();
  };
  ui::UIGeometry geometry;
  geometry.AddQuad({0, 0, 1, 1}, {0, 0, 1, 1}, engine::Color::white);
  mask->OnFill(geometry);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(seen, 100u);
}

// The offset comes off before the division by the scale: (1422 - 100) / 2 = 661, where the other
// order would give 611. A height or a scale of zero yields 0 instead of a division.
TEST(FullWidthSpriteTest, WidthForTheScreen) {
  struct Case {
    int width, height, offset;
    float scale;
    int expected;
  };
  const Case cases[] = {
      {1920, 1080, 0, 1, 1422},   // 1920 x 800 / 1080, the remainder dropped
      {1280, 800, 0, 1, 1280},   {1080, 1920, 0, 1, 450}, {1920, 1080, 100, 2, 661},
      {1920, 1080, 0, 0.3f, 4740}, {1920, 0, 0, 1, 0},    {1920, 1080, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FullWidthSprite::FullWidth(c.width, c.height, c.offset, c.scale), c.expected)
        << c.width << "x" << c.height << " offset " << c.offset << " scale " << c.scale;
  }
}

TEST(FullWidthSpriteTest, StretchesTheTextureOnItsObjectWhenItStarts) {
  engine::testing::HarnessOptions options;
  options.width = 1920;
  options.height = 1080;
  SceneHarness h(options);
  engine::GameObject* object = h.scene().CreateGameObject("Backdrop");
  auto* texture = object->AddComponent<ui::UITexture>();
  texture->SetDimensions(10, 10);
  object->AddComponent<FullWidthSprite>();
  // An object without a texture has nothing to stretch; its component must get through the start
  // with its sprite reference left empty.
  engine::GameObject* bare = h.scene().CreateGameObject("Bare");
  auto* lonely = bare->AddComponent<FullWidthSprite>();
  h.Step();
  EXPECT_EQ(texture->width(), 1422);
  EXPECT_EQ(texture->height(), 10);
  EXPECT_FALSE(lonely->sprite);
}

// Puts the camera and the pinch component on one object and the scroll view on another, linked by
// hand. The step at the end lets the components start before a test sends touches.
class PinchZoomTest : public ::testing::Test {
 protected:
  PinchZoomTest() {
    h.useTouch = true;
    engine::GameObject* cameraObject = h.scene().CreateGameObject("Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* list = h.scene().CreateGameObject("List");
    list->AddComponent<ui::UIPanel>();
    scrollView = list->AddComponent<ui::UIScrollView>();
    pinch = cameraObject->AddComponent<PinchZoom>();
    pinch->camera = camera;
    pinch->scrollView = scrollView;
    h.Step();
  }

  // Injects one touch event without stepping, so a test can place or move several fingers within
  // the same frame and then step once.
  void Finger(std::int64_t id, engine::PlatformEventType type, float x, float y) {
    engine::PlatformEvent e;
    e.type = type;
    e.fingerId = id;
    e.x = x;
    e.y = y;
    h.Inject(e);
  }

  SceneHarness h;
  engine::Camera* camera = nullptr;
  ui::UIScrollView* scrollView = nullptr;
  PinchZoom* pinch = nullptr;
};

// Fingers moving together raise the size and fingers moving apart lower it, at 0.01 per pixel.
// Closing by 500 px would add 5 and is held at 1.5; opening by 600 px would take off 6 and is held
// at 0.5.
TEST_F(PinchZoomTest, TheSizeStaysBetweenItsLimits) {
  struct Case {
    const char* name;
    float from, to;
    float expected;
  };
  const Case cases[] = {
      {"closing a little", 300, 280, 1.2f},  // 20 px closer x 0.01
      {"closing far", 600, 100, 1.5f},
      {"opening far", 100, 700, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The camera keeps its size between cases, so each one has to start again from 1.
    camera->orthographicSize = 1;
    h.Pinch({640, 400}, c.from, c.to, 4);
    EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4);
  }
}

// The scroll view is off only while exactly two fingers are down. The test walks the count through
// two, three, two and none, checking the switch after each change.
TEST_F(PinchZoomTest, TwoFingersHoldTheScrollViewAndAThirdLetsItGo) {
  Finger(0, engine::PlatformEventType::TouchDown, 500, 400);
  Finger(1, engine::PlatformEventType::TouchDown, 800, 400);
  h.Step();
  EXPECT_FALSE(scrollView->enabled());
  Finger(2, engine::PlatformEventType::TouchDown, 650, 200);
  h.Step();
  EXPECT_TRUE(scrollView->enabled());
  const float size = camera->orthographicSize;
  // The gap between the first two fingers shrinks from 300 to 100 px, a move that would change the
  // size if only two fingers were down.
  Finger(0, engine::PlatformEventType::TouchMove, 600, 400);
  Finger(1, engine::PlatformEventType::TouchMove, 700, 400);
  h.Step();
  EXPECT_EQ(camera->orthographicSize, size) << "three fingers do not pinch";
  Finger(2, engine::PlatformEventType::TouchUp, 650, 200);
  h.Step(2);  // a lifted finger still counts in the frame it ends
  EXPECT_FALSE(scrollView->enabled());
  Finger(0, engine::PlatformEventType::TouchUp, 600, 400);
  Finger(1, engine::PlatformEventType::TouchUp, 700, 400);
  h.Step(2);
  EXPECT_TRUE(scrollView->enabled());
}

// The camera's size becomes the marker's scale on all three axes. A size of 0 would collapse the
// marker, so the last scale of 2.5 stays.
TEST(OrthographicSizeFollowerTest, ScalesWithTheCameraAfterTheFrame) {
  SceneHarness h;
  auto* camera = h.scene().CreateGameObject("Camera")->AddComponent<engine::Camera>();
  engine::GameObject* marker = h.scene().CreateGameObject("Marker");
  marker->AddComponent<OrthographicSizeFollower>()->camera = camera;
  camera->orthographicSize = 2.5f;
  h.Step();
  EXPECT_EQ(marker->transform()->localScale(), (engine::Vector3{2.5f, 2.5f, 2.5f}));
  camera->orthographicSize = 0;
  h.Step();
  EXPECT_EQ(marker->transform()->localScale(), (engine::Vector3{2.5f, 2.5f, 2.5f})) << "a size of 0 is ignored";
}

TEST(ViewResoutionTest, FixedDesignAndFullScreenToggle) {
  SceneHarness h;
  engine::GameObject* rootObject = h.scene().CreateGameObject("UI Root");
  auto* root = rootObject->AddComponent<ui::UIRoot>();
  // Starts with the opposite fit, so that the checks below show the call clearing it.
  root->fitWidth = true;
  auto* view = h.scene().CreateGameObject("View")->AddComponent<ViewResoution>();
  view->uiroot = root;
  EXPECT_EQ(ViewResoution::Instance(), view);
  view->ChangeResoultion();
  EXPECT_EQ(root->manualWidth, 1152);
  EXPECT_EQ(root->manualHeight, 720);
  EXPECT_TRUE(root->fitHeight);
  EXPECT_FALSE(root->fitWidth);
  EXPECT_EQ(root->activeHeight(), 720);

  engine::Screen& screen = h.engine().screen();
  const bool before = screen.fullScreen();
  // Sends the click by method name, so renaming the handler means changing this string too. The
  // second toggle calls the method directly and must return to the starting mode.
  h.scene().Find("View")->SendMessage("OnFullScreenButtonClicked");
  h.Step();
  EXPECT_EQ(screen.fullScreen(), !before);
  EXPECT_EQ(screen.width(), 1152);
  EXPECT_EQ(screen.height(), 720);
  view->OnFullScreenButtonClicked();
  h.Step();
  EXPECT_EQ(screen.fullScreen(), before);
}

}  // namespace
}  // namespace animation
