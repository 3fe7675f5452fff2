// The render pass through the null platform: sorting, projection, batching, clipping, meshes,
// textures and the blur effect.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/blur_effect.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/render_provider.h"
#include "engine/texture2d.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

// Feeds small sets of geometry to the render pass and inspects the draw calls that the null
// platform records. A test fills a provider's quads, Step asks the provider for items, and the
// renderer sorts, batches, projects and clips them. The fixture translates recorded texture
// handles back to indices, so expectations can be written as short lists. The last group covers
// textures themselves: row order, when pixel changes reach the renderer, and when the CPU pixels
// may be released.
struct Quad {
  // Null draws the quad untextured.
  Texture2D* texture = nullptr;
  // The three sort keys are equal by default, so quads keep the order they were added unless a
  // test changes one.
  int renderQueue = 3000;
  int panelDepth = 0;
  int widgetDepth = 0;
  // The rectangle below counts only when this is set.
  bool clip = false;
  Rect clipRect;
  Rect area{0, 0, 10, 10};
  BlendMode blend = BlendMode::Alpha;
};

// Hands over one item per quad, in the order given.
class QuadProvider : public RenderProvider {
 public:
  // Holds plain texture pointers, so whoever fills it must keep the textures alive through the
  // Step.
  std::vector<Quad> quads;
  void CollectRenderItems(RenderList& list) override {
    for (const Quad& q : quads) {
      // Storage comes from the list, so the provider need not keep vertices of its own.
      GeometryVertex* v = list.AllocateVertices(4);
      const Rect& a = q.area;
      // Corners run bottom-left, top-left, top-right, bottom-right. The texture's v counts from
      // the top, so the bottom corners have 1.
      v[0] = {a.x, a.y, 0, 1, 1, 1, 1, 1};
      v[1] = {a.x, a.yMax(), 0, 0, 1, 1, 1, 1};
      v[2] = {a.xMax(), a.yMax(), 1, 0, 1, 1, 1, 1};
      v[3] = {a.xMax(), a.y, 1, 1, 1, 1, 1, 1};
      RenderItem item;
      item.renderQueue = q.renderQueue;
      item.panelDepth = q.panelDepth;
      item.widgetDepth = q.widgetDepth;
      item.texture = q.texture;
      item.blend = q.blend;
      item.clip = q.clip;
      item.clipRect = q.clipRect;
      // No indices are set; four vertices without them are drawn as a quad with indices 0, 1, 2,
      // 2, 3, 0.
      item.vertices = v;
      item.vertexCount = 4;
      list.Add(item);
    }
  }
};

std::shared_ptr<Texture2D> SolidTexture(Color32 c, int w = 2, int h = 2) {
  PixelImage image;
  image.width = w;
  image.height = h;
  // Four bytes for each pixel, so the buffer ends with w * h * 4 bytes.
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
  return Texture2D::FromImage(std::move(image));
}

// Gives each test a new scene with one camera, one provider without quads, and a red, a green and
// a blue texture, in that order.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cameraObject = h.scene().CreateGameObject("Camera");
    camera = cameraObject->AddComponent<Camera>();
    // Moved back along z, away from the plane z = 0 where the quads lie, and centred on x = 0 and
    // y = 0.
    camera->transform()->SetPosition({0, 0, -10});
    provider = h.scene().CreateGameObject("Panel")->AddComponent<QuadProvider>();
    for (Color32 c : {Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}, Color32{0, 0, 255, 255}}) {
      textures.push_back(SolidTexture(c));
    }
  }
  // Covers the latest frame only and leaves out offscreen calls, so ask again after each Step.
  std::vector<const RecordedDrawCall*> Draws() { return h.windowDrawCalls(); }
  // The texture of each window draw call, by which of our textures it is (0, 1, 2; -1 none).
  std::vector<int> DrawTextures() {
    std::vector<int> which;
    for (const RecordedDrawCall* call : Draws()) {
      int found = -1;
      for (std::size_t i = 0; i < textures.size(); ++i) {
        // GetHandle does more than look up: for a texture the renderer does not have yet, it makes
        // the copy. Keep that in mind in tests about when an upload happens.
        if (textures[i]->GetHandle(h.renderer()) == call->texture) found = static_cast<int>(i);
      }
      which.push_back(found);
    }
    return which;
  }

  // Declared before the textures so that it is destroyed after them: a texture releases its
  // renderer copy when it goes, and the renderer must still exist then.
  testing::SceneHarness h;
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  QuadProvider* provider = nullptr;
  std::vector<std::shared_ptr<Texture2D>> textures;
};

TEST_F(RenderTest, OneDrawCallPerRunOfTheSameTexture) {
  struct Case {
    const char* name;
    // The first two lists run in parallel, one entry for each quad; the third has one entry for
    // each draw call.
    std::vector<int> textureOfEachQuad;
    std::vector<int> widgetDepths;
    std::vector<int> expectedDraws;
  };
  // Only neighbours after sorting share a call. In the second case equal depths keep six
  // alternating quads and six calls; in the third, the depths gather them into 0, 0, 1, 1, 2, 2
  // and three calls are enough.
  const std::vector<Case> cases{
      {"all one texture", {0, 0, 0, 0}, {0, 0, 0, 0}, {0}},
      {"interleaved", {0, 1, 2, 0, 1, 2}, {0, 0, 0, 0, 0, 0}, {0, 1, 2, 0, 1, 2}},
      {"interleaved, sorted by depth", {0, 1, 2, 0, 1, 2}, {1, 2, 3, 1, 2, 3}, {0, 1, 2}},
      {"runs", {2, 2, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    // The provider is shared by all cases, so the previous quads have to go first.
    provider->quads.clear();
    for (std::size_t i = 0; i < c.textureOfEachQuad.size(); ++i) {
      Quad q;
      q.texture = textures[static_cast<std::size_t>(c.textureOfEachQuad[i])].get();
      q.widgetDepth = c.widgetDepths[i];
      provider->quads.push_back(q);
    }
    h.Step();
    EXPECT_EQ(DrawTextures(), c.expectedDraws) << c.name;
  }
  // Every quad's six indices made it into the batches.
  int indices = 0;
  // Looks at the last case only: its six quads, merged into three calls, must still carry six
  // indices each.
  for (const RecordedDrawCall* call : Draws()) indices += call->indexCount();
  EXPECT_EQ(indices, 6 * 6);
}

TEST_F(RenderTest, QuadsAndIndexedItemsShareABatchWithTheRightIndices) {
  class Mixed : public RenderProvider {
   public:
    Texture2D* texture = nullptr;
    // Items carry pointers to these arrays; as members they outlast the call that hands them over.
    GeometryVertex quad[4] = {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 1, 0, 0, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 1, 1, 1},
                              {1, 0, 0, 0, 1, 1, 1, 1}};
    GeometryVertex triangle[3] = {{0, 0, 0, 0, 1, 1, 1, 1}, {2, 0, 0, 0, 1, 1, 1, 1}, {0, 2, 0, 0, 1, 1, 1, 1}};
    // Written backwards so that the supplied indices can be told from generated ones.
    int triangleIndices[3] = {2, 1, 0};
    void CollectRenderItems(RenderList& list) override {
      RenderItem q;
      q.texture = texture;
      q.vertices = quad;
      q.vertexCount = 4;
      // Copied from the quad so that texture and state match; any difference there would split the
      // batch.
      RenderItem t = q;
      t.vertices = triangle;
      t.vertexCount = 3;
      t.indices = triangleIndices;
      t.indexCount = 3;
      list.Add(q);
      list.Add(q);
      // Placed between quads so that the one after it starts at an uneven offset.
      list.Add(t);
      list.Add(q);
    }
  };
  provider->gameObject()->SetActive(false);
  auto* mixed = h.scene().CreateGameObject("Mixed")->AddComponent<Mixed>();
  mixed->texture = textures[0].get();
  h.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // Two quads, the triangle and another quad: 4 + 4 + 3 + 4.
  EXPECT_EQ(draws[0]->vertexCount(), 15);
  // Each item's indices are shifted by the vertices before it. The triangle starts at 8, so 2, 1,
  // 0 become 10, 9, 8, and the last quad starts at 11.
  EXPECT_EQ(draws[0]->indices, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 10, 9, 8, 11, 12, 13, 13, 14, 11}));
}

TEST_F(RenderTest, SortsByRenderQueueThenPanelDepthThenWidgetDepthThenOrderAdded) {
  auto quad = [&](int texture, int queue, int panel, int widget) {
    Quad q;
    q.texture = textures[static_cast<std::size_t>(texture)].get();
    q.renderQueue = queue;
    q.panelDepth = panel;
    q.widgetDepth = widget;
    return q;
  };
  // The second and fourth quads both use texture 1 and end up side by side, so they merge despite
  // different panel depths: five quads give four calls. The third and fifth have equal keys and
  // keep the order in which they were added.
  provider->quads = {quad(0, 3100, 0, 0), quad(1, 3000, 5, -3), quad(2, 3000, 1, 9), quad(0, 3000, 1, -1),
                     quad(1, 3000, 1, 9)};
  h.Step();
  // (3000,1,-1) tex0, (3000,1,9) tex2, (3000,1,9) tex1 [added later], (3000,5,-3) tex1, (3100,...) tex0
  EXPECT_EQ(DrawTextures(), (std::vector<int>{0, 2, 1, 0}));
}

TEST_F(RenderTest, CamerasDrawByDepthAndOnlyTheLayersInTheirMask) {
  auto* ui = h.scene().CreateGameObject("UICamera")->AddComponent<Camera>();
  ui->depth = 1;
  ui->clearFlags = CameraClearFlags::DepthOnly;
  // NameToLayer gives a layer's number, while the mask wants one bit for each layer, hence the
  // shift.
  ui->cullingMask = 1 << LayerMask::NameToLayer("UI");
  // The complement of the other mask, so no quad is drawn by both cameras.
  camera->cullingMask = ~(1 << LayerMask::NameToLayer("UI"));
  auto* uiPanel = h.scene().CreateGameObject("UIPanel")->AddComponent<QuadProvider>();
  uiPanel->gameObject()->SetLayer(LayerMask::NameToLayer("UI"));
  Quad low;
  low.texture = textures[1].get();
  low.renderQueue = 1000;  // lower queue, but a later camera
  uiPanel->quads = {low};
  Quad world;
  world.texture = textures[0].get();
  // A far higher queue than the UI quad's 1000, yet drawn first: queues order items within one
  // camera, and camera depth comes before them.
  world.renderQueue = 5000;
  provider->quads = {world};
  h.Step();
  EXPECT_EQ(DrawTextures(), (std::vector<int>{0, 1}));
  // Only the camera's depth changes, and the order turns round.
  ui->depth = -1;
  h.Step();
  EXPECT_EQ(DrawTextures(), (std::vector<int>{1, 0}));
}

TEST_F(RenderTest, ClippingSplitsBatchesAndBecomesAPixelScissor) {
  Quad plain;
  plain.texture = textures[0].get();
  Quad clipped = plain;
  clipped.clip = true;
  clipped.clipRect = {-100, -50, 200, 100};  // world units; size 1 on 1280x800 is 1 px each
  // All four share a texture, so only the change of clip can split them: plain, two clipped,
  // plain.
  provider->quads = {plain, clipped, clipped, plain};
  h.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_FALSE(draws[0]->clip.has_value());
  ASSERT_TRUE(draws[1]->clip.has_value());
  // With the camera at the origin of a 1280x800 window, -100 + 640 is 540 and, in the next check,
  // -50 + 400 is 350.
  EXPECT_EQ(draws[1]->clip->x, 540);
  EXPECT_EQ(draws[1]->clip->y, 350);
  EXPECT_EQ(draws[1]->clip->width, 200);
  EXPECT_EQ(draws[1]->clip->height, 100);
  EXPECT_EQ(draws[1]->vertexCount(), 8) << "the two clipped quads share a batch";
  EXPECT_FALSE(draws[2]->clip.has_value());

  // A clip that falls outside the window leaves nothing to draw.
  clipped.clipRect = {5000, 5000, 10, 10};
  // At one pixel to a unit, 5000 lies far beyond the window's edge. The quad is dropped
  // altogether, not sent with an empty scissor.
  provider->quads = {clipped};
  h.Step();
  EXPECT_TRUE(Draws().empty());
}

TEST_F(RenderTest, ProjectsWorldUnitsToPixelsThroughTheCamera) {
  Quad q;
  q.area = {0, 0, 100, 100};
  provider->quads = {q};
  // Doubles the world units behind each pixel, so distances on screen are halved.
  camera->orthographicSize = 2;
  camera->transform()->SetPosition({100, 0, -10});
  h.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // Vertices keep the provider's corner order, so 0 is the bottom-left and 2 the top-right.
  const GeometryVertex& bottomLeft = draws[0]->vertices[0];
  const GeometryVertex& topRight = draws[0]->vertices[2];
  // 2 world units per pixel; the camera looks at x = 100.
  EXPECT_FLOAT_EQ(bottomLeft.x, 640 - 50);
  EXPECT_FLOAT_EQ(bottomLeft.y, 400);
  // World x = 100 is where the camera looks, hence the middle of the window; the left edge, 100
  // units away, lands 50 pixels to its left.
  EXPECT_FLOAT_EQ(topRight.x, 640);
  EXPECT_FLOAT_EQ(topRight.y, 450);
  EXPECT_EQ(draws[0]->texture, 0u) << "untextured";
}

TEST_F(RenderTest, ItemsMayBeRelativeToATransformAndTinted) {
  // A provider that caches its vertices in local space across frames.
  class CachedPanel : public RenderProvider {
   public:
    // Local coordinates, 10 units a side, with white opaque corners so that the tint can be read
    // directly from the result.
    GeometryVertex vertices[4] = {{0, 0, 0, 1, 1, 1, 1, 1}, {0, 10, 0, 0, 1, 1, 1, 1}, {10, 10, 1, 0, 1, 1, 1, 1},
                                  {10, 0, 1, 1, 1, 1, 1, 1}};
    void CollectRenderItems(RenderList& list) override {
      RenderItem item;
      item.vertices = vertices;
      item.vertexCount = 4;
      // A pointer to the matrix kept by the transform, not a copy, so the vertices can stay
      // unchanged when the panel moves.
      item.transform = &transform()->localToWorldMatrix();
      // Multiplied into each vertex colour: 1 times 0.5 gives the green and 1 times 0.25 the alpha
      // checked below.
      item.tint = {1, 0.5f, 1, 0.25f};
      list.Add(item);
    }
  };
  provider->gameObject()->SetActive(false);
  auto* panel = h.scene().CreateGameObject("Cached")->AddComponent<CachedPanel>();
  panel->transform()->SetPosition({100, 100, 0});
  panel->transform()->SetLocalScale({3, 3, 1});
  h.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // The corner at 10 is scaled by 3 and moved by 100, which gives 130, then shifted to the
  // window's middle.
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].x, 640 + 130);
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].y, 400 + 130);
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].g, 0.5f);
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].a, 0.25f);
  EXPECT_FLOAT_EQ(panel->vertices[2].a, 1.0f) << "the provider's own vertices are untouched";
}

TEST_F(RenderTest, MeshRendererDrawsItsTrianglesWithTheMaterial) {
  provider->gameObject()->SetActive(false);
  auto mesh = Mesh::Create();
  mesh->vertices = {{0, 0, 0}, {0, 70, 0}, {70, 70, 0}, {70, 0, 0}};
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh->colors = {Color::white, Color::white, Color{1, 0, 0, 1}, Color::white};
  // Vertex 99 does not exist among four, so that triangle is left out whole and 6 of the 9 indices
  // are drawn.
  mesh->triangles = {0, 1, 2, 2, 3, 0, 0, 1, 99};  // the last triangle points past the vertices
  auto material = Material::Create(textures[2]);
  // Combined with the vertex colours: corner 2 is red, so its green stays 0, and its alpha of 1
  // becomes 0.5.
  material->color = {1, 1, 1, 0.5f};
  auto* renderer = h.scene().CreateGameObject("Board")->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  renderer->material = material;
  renderer->transform()->SetPosition({-70, 0, 0});
  h.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->texture, textures[2]->GetHandle(h.renderer()));
  EXPECT_EQ(draws[0]->indexCount(), 6);
  // The corner at 0 is moved by -70 and then by half the window's width.
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].x, 640 - 70);
  EXPECT_FLOAT_EQ(draws[0]->vertices[0].v, 1.0f) << "mesh uv count from the bottom, the renderer's from the top";
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].v, 0.0f);
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].g, 0.0f);
  EXPECT_FLOAT_EQ(draws[0]->vertices[2].a, 0.5f);
}

TEST_F(RenderTest, BlurRendersOffscreenAndCompositesOnce) {
  Quad q;
  q.texture = textures[0].get();
  provider->quads = {q};
  auto* blur = cameraObject->AddComponent<BlurEffect>();
  // Sets how many downward passes there are; the expected count below is built on this 2.
  blur->iterations = 2;
  h.Step();
  std::vector<const RecordedDrawCall*> window = Draws();
  ASSERT_EQ(window.size(), 1u) << "only the composite reaches the window";
  EXPECT_NE(window[0]->texture, textures[0]->GetHandle(h.renderer()));
  // The total less the single composite. With four copies for each of three passes and one drawing
  // of the scene, 13 calls stay offscreen.
  int offscreen = static_cast<int>(h.drawCalls().size()) - 1;
  // The scene once, then 4 copies per pass: 2 down, 1 back up.
  EXPECT_EQ(offscreen, 1 + 4 * 3);
  // Without the effect the scene goes straight to the window again, with its own texture and no
  // offscreen calls.
  blur->SetEnabled(false);
  h.Step();
  EXPECT_EQ(h.drawCalls().size(), 1u);
  EXPECT_EQ(Draws()[0]->texture, textures[0]->GetHandle(h.renderer()));
}

TEST(Texture2D, GetPixelCountsRowsFromTheBottomAndClamps) {
  // Rows as stored in a file: the top row first.
  PixelImage image;
  image.width = 2;
  image.height = 2;
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255,    // top: red, green
                0, 0, 255, 255, 255, 255, 255, 0};  // bottom: blue, clear white
  // The image is copied in; its first row is the top one, so y = 0 reads the second half of the
  // bytes.
  auto texture = Texture2D::FromImage(image);
  EXPECT_EQ(texture->GetPixel(0, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(texture->GetPixel(1, 0), (Color{1, 1, 1, 0}));
  EXPECT_EQ(texture->GetPixel(0, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(texture->GetPixel(1, 1), (Color{0, 1, 0, 1}));
  EXPECT_EQ(texture->GetPixel(-5, 99), (Color{1, 0, 0, 1})) << "clamped to the top-left";
  // Each coordinate is clamped on its own: 7 becomes column 1 and -1 the bottom row.
  EXPECT_EQ(texture->GetPixel(7, -1), (Color{1, 1, 1, 0}));
  std::vector<Color32> pixels = texture->GetPixels32();
  ASSERT_EQ(pixels.size(), 4u);
  EXPECT_EQ(pixels[0], (Color32{0, 0, 255, 255})) << "bottom row first";
  EXPECT_EQ(pixels[3], (Color32{0, 255, 0, 255}));
}

TEST(Texture2D, ApplyRefreshesTheRendererCopy) {
  testing::SceneHarness h;
  auto texture = Texture2D::Create(2, 1);
  // Asking for the handle is what creates the renderer's copy.
  TextureHandle handle = texture->GetHandle(h.renderer());
  ASSERT_NE(handle, 0u);
  texture->SetPixel(1, 0, Color::red);
  EXPECT_EQ(texture->GetHandle(h.renderer()), handle);
  // The texture is 2 pixels wide, so byte 4 is the red of the second pixel. Asking for the handle
  // again did not publish the write.
  EXPECT_EQ(h.renderer().TextureImage(handle)->rgba[4], 0) << "not published before Apply";
  texture->Apply();
  // The existing copy is refreshed under the same handle, so handles already passed on stay valid.
  EXPECT_EQ(texture->GetHandle(h.renderer()), handle);
  EXPECT_EQ(h.renderer().TextureImage(handle)->rgba[4], 255);
  int live = h.renderer().liveTextureCount();
  // Gives up the only owner; the texture's end also releases the renderer's copy.
  texture.reset();
  EXPECT_EQ(h.renderer().liveTextureCount(), live - 1);
}

TEST(Texture2D, ASharedTextureIsUploadedAgainForALaterEngine) {
  auto texture = Texture2D::Create(1, 1);  // e.g. a built-in atlas kept across scenes
  for (int round = 0; round < 2; ++round) {
    testing::SceneHarness h;  // the same stack slot each time: same renderer address
    // Comparing renderer addresses would not reveal the change of engine, so the texture needs
    // another way to tell; otherwise it would return a handle the new renderer does not know.
    TextureHandle handle = texture->GetHandle(h.renderer());
    ASSERT_NE(handle, 0u);
    EXPECT_NE(h.renderer().TextureImage(handle), nullptr) << "round " << round;
  }
}

// Pictures that are only drawn let their CPU pixels go once the renderer has its copy.
class UnreadableTexture : public RenderTest {
 protected:
  // Replaces earlier quads and runs one frame, so the window shows this texture alone.
  void DrawOneQuadOf(Texture2D* texture) {
    Quad quad;
    quad.texture = texture;
    provider->quads = {quad};
    h.Step();
  }
};

TEST_F(UnreadableTexture, KeepsDrawingAfterItsPixelsGoAndRefusesReadsWithALogLine) {
  Texture2D* texture = textures[0].get();
  texture->name = "Sea";
  texture->MarkNoLongerReadable();
  EXPECT_FALSE(texture->isReadable());
  EXPECT_FALSE(texture->pixelsDropped()) << "not before the renderer has its copy";
  // Until the pixels really go, reads still give true values although isReadable is already false.
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));

  DrawOneQuadOf(texture);
  ASSERT_EQ(DrawTextures(), (std::vector<int>{0}));
  EXPECT_TRUE(texture->pixelsDropped());
  // Only the bytes are released; width and height survive for layout and drawing.
  EXPECT_TRUE(texture->image().rgba.empty());
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 2);
  const PixelImage* copy = h.renderer().TextureImage(Draws()[0]->texture);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->rgba[0], 255) << "the renderer's copy is whole";

  Log::Capture log;
  // After the drop, reads return an empty result and writes do nothing. These five calls log a
  // single error together.
  EXPECT_EQ(texture->GetPixel(0, 0), Color::clear);
  EXPECT_EQ(texture->GetPixel32(1, 1), Color32{});
  EXPECT_TRUE(texture->GetPixels32().empty());
  texture->SetPixel(0, 0, Color::white);
  texture->Apply();
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line per texture, not one per read";
  EXPECT_TRUE(log.Contains("'Sea'"));

  // Drawn again (and after the refused write) with the same copy.
  TextureHandle handle = Draws()[0]->texture;
  // The refused SetPixel and Apply must not leave the texture marked as changed: an upload now
  // would have no pixels to send.
  DrawOneQuadOf(texture);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0]->texture, handle);
  EXPECT_EQ(h.renderer().TextureImage(handle)->rgba[0], 255);
}

TEST_F(UnreadableTexture, MarkedAfterItWasDrawnLetsGoAtOnceAndAReadableOneKeepsItsPixels) {
  DrawOneQuadOf(textures[1].get());
  // The renderer's copy is already up to date, so there is nothing to wait for and the pixels go
  // inside this call.
  textures[1]->MarkNoLongerReadable();
  EXPECT_TRUE(textures[1]->pixelsDropped());

  // The control case: drawing alone does not release pixels. Two by two pixels of four bytes leave
  // 16.
  DrawOneQuadOf(textures[2].get());
  EXPECT_TRUE(textures[2]->isReadable());
  EXPECT_FALSE(textures[2]->pixelsDropped());
  EXPECT_EQ(textures[2]->GetPixel32(1, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(textures[2]->image().rgba.size(), 16u);
}

TEST_F(UnreadableTexture, ChangesNotYetPublishedAreUploadedBeforeThePixelsGo) {
  Texture2D* texture = textures[0].get();
  DrawOneQuadOf(texture);
  // White over red lifts the green byte from 0 to 255, so that byte shows whether the change was
  // published.
  texture->SetPixel(0, 0, Color::white);
  texture->Apply();
  // Releasing the pixels here would lose the white pixel, since Apply alone has not sent it yet.
  texture->MarkNoLongerReadable();
  EXPECT_FALSE(texture->pixelsDropped()) << "the renderer's copy is stale until the next draw";
  DrawOneQuadOf(texture);
  EXPECT_TRUE(texture->pixelsDropped());
  // Pixel (0, 0) is the bottom-left: the third texel of the rows from the top.
  EXPECT_EQ(h.renderer().TextureImage(Draws()[0]->texture)->rgba[8 + 1], 255);
}

TEST(Texture2D, WithoutItsPixelsALaterRendererDrawsNothingOfIt) {
  auto texture = Texture2D::Create(1, 1);
  texture->SetPixels32({Color32{10, 20, 30, 255}});
  texture->MarkNoLongerReadable();
  {
    testing::SceneHarness h;
    // Uploading through the handle is enough to trigger the release; no frame has to be drawn.
    ASSERT_NE(texture->GetHandle(h.renderer()), 0u);
    EXPECT_TRUE(texture->pixelsDropped());
  }
  // This renderer has no copy, and the pixels one could be made from are gone.
  testing::SceneHarness later;
  auto* camera = later.scene().CreateGameObject("Camera")->AddComponent<Camera>();
  camera->transform()->SetPosition({0, 0, -10});
  auto* provider = later.scene().CreateGameObject("Panel")->AddComponent<QuadProvider>();
  Quad quad;
  quad.texture = texture.get();
  provider->quads = {quad};
  Log::Capture log;
  // The quad is skipped, not drawn with handle 0, which would mean untextured; the failure is
  // logged once.
  later.Step();
  EXPECT_TRUE(later.windowDrawCalls().empty()) << "no untextured box in its place";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
