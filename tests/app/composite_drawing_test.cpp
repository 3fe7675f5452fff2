// Layers that stay as they were, drawn once offscreen and then as two window-sized pictures,
// through SDL's software renderer in an offscreen window: the window shows the same pixels as
// when every layer is drawn as it comes, whatever moves under and over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render_pass.h"
#include "engine/render_provider.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/texture2d.h"

namespace {

using engine::Color;
using engine::GeometryVertex;
using engine::PixelImage;

// One quad of a picture, in window pixels; its content version changes with Move or SetTint.
class Layer : public engine::RenderProvider {
 public:
  engine::Texture2D* texture = nullptr;
  float x = 0, y = 0, w = 10, h = 10;
  Color tint = Color::white;
  int depth = 0;
  engine::BlendMode blend = engine::BlendMode::Alpha;
  void Move(float newX, float newY) {
    x = newX;
    y = newY;
    version_ = engine::RenderItem::NewContentVersion();
  }
  void CollectRenderItems(engine::RenderList& list) override {
    GeometryVertex* v = list.AllocateVertices(4);
    v[0] = {x, y, 0, 1, 1, 1, 1, 1};
    v[1] = {x, y + h, 0, 0, 1, 1, 1, 1};
    v[2] = {x + w, y + h, 1, 0, 1, 1, 1, 1};
    v[3] = {x + w, y, 1, 1, 1, 1, 1, 1};
    engine::RenderItem item;
    item.texture = texture;
    item.vertices = v;
    item.vertexCount = 4;
    item.widgetDepth = depth;
    item.tint = tint;
    item.blend = blend;
    item.contentVersion = version_;
    list.Add(item);
  }

 private:
  std::uint64_t version_ = engine::RenderItem::NewContentVersion();
};

// Colours and coverage that vary across the picture, soft edges included.
std::shared_ptr<engine::Texture2D> Picture(int seed) {
  PixelImage image;
  image.width = 32;
  image.height = 32;
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      const auto byte = [](int value) { return static_cast<std::uint8_t>(value & 255); };
      image.rgba.insert(image.rgba.end(), {byte(column * 8 + seed * 40), byte(row * 8 + seed * 90),
                                           byte(255 - column * 4 - seed * 30), byte((row * 32 + column * 5 + seed * 60) % 256)});
    }
  }
  return engine::Texture2D::FromImage(std::move(image));
}

class CompositeDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WindowConfig config;
    config.width = 160;
    config.height = 120;
    config.headless = true;
    std::string error;
    ASSERT_TRUE(platform_.Init(config, error)) << error;
    engine::EngineOptions options;
    options.assetsPath = QUILLMAP_ASSETS_DIR;
    options.dataPath = ::testing::TempDir() + "/composite_drawing";
    options.configPath = options.dataPath;
    options.fixedDeltaTime = 1.0 / 30.0;
    engine_ = std::make_unique<engine::Engine>(platform_, options);
    engine::Scene& scene = engine_->scene();
    auto* camera = scene.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    // A pixel a unit, the origin at the window's bottom-left.
    camera->orthographicSize = 120.0f / 800.0f;
    camera->transform()->SetPosition({80, 60, -10});
    for (int i = 0; i < 7; ++i) pictures_.push_back(Picture(i));
    under_ = AddLayer(0, 0, 0, 160, 120);
    for (int i = 1; i <= 4; ++i) steady_.push_back(AddLayer(i, 10.0f * i, 5.0f * i, 90, 80));
    over_ = AddLayer(5, 40, 30, 60, 50);
    // The pass draws offscreen only what stayed as it was for a frame: two frames to settle.
    Draw();
    Draw();
  }
  void TearDown() override {
    engine_.reset();
    platform_.Shutdown();
  }

  Layer* AddLayer(int picture, float x, float y, float w, float h) {
    auto* layer = engine_->scene().CreateGameObject("Layer")->AddComponent<Layer>();
    layer->texture = pictures_[static_cast<std::size_t>(picture)].get();
    layer->depth = picture;
    layer->x = x;
    layer->y = y;
    layer->w = w;
    layer->h = h;
    return layer;
  }
  engine::RenderPass& pass() { return engine_->renderPass(); }
  PixelImage Draw() {
    engine_->renderer().BeginFrame();
    pass().Render(engine_->scene());
    return engine_->renderer().ReadPixels();
  }
  // The frame as it is, drawn once from the composite and once layer by layer.
  // `exact`: the run begins with the window's clear, so its composite is the frame itself.
  void ExpectSamePixelsBothWays(const char* what, bool exact = false) {
    pass().compositeSteadyRuns = true;
    const int before = pass().compositeFramesDrawn();
    const PixelImage composited = Draw();
    EXPECT_EQ(pass().compositeFramesDrawn(), before + 1) << what << ": drawn from the composite";
    pass().compositeSteadyRuns = false;
    const PixelImage direct = Draw();
    ASSERT_EQ(composited.rgba.size(), direct.rgba.size());
    // The same blend in another order of rounding, on 8-bit channels: each layer drawn
    // offscreen may round a step the other way, and on most pixels nothing differs.
    const int layers = static_cast<int>(steady_.size());
    int worst = 0;
    long total = 0;
    for (std::size_t i = 0; i < direct.rgba.size(); ++i) {
      if (i % 4 == 3) continue;  // the window's own alpha is not shown
      const int difference = std::abs(int(composited.rgba[i]) - int(direct.rgba[i]));
      worst = std::max(worst, difference);
      total += difference;
    }
    EXPECT_LE(worst, exact ? 0 : layers) << what;
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(direct.rgba.size() / 4 * 3), 0.5) << what;
    pass().compositeSteadyRuns = true;
  }

  engine::sdl::SdlPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::shared_ptr<engine::Texture2D>> pictures_;
  Layer* under_ = nullptr;
  std::vector<Layer*> steady_;
  Layer* over_ = nullptr;
};

TEST_F(CompositeDrawing, TheWindowShowsWhatTheLayersDrawnOneByOneShowWhileWhatIsUnderAndOverMoves) {
  under_->Move(3, 2);
  over_->Move(50, 20);
  pass().compositeSteadyRuns = true;
  Draw();  // settles the run between them
  const int built = pass().compositesBuilt();
  for (int step = 0; step < 3; ++step) {
    under_->Move(-2.0f * step, 1.0f * step);
    over_->Move(30.0f + 7 * step, 10.0f + 3 * step);
    ExpectSamePixelsBothWays("what moves under and over");
  }
  EXPECT_EQ(pass().compositesBuilt(), built) << "nothing of the run changed: built once";
}

TEST_F(CompositeDrawing, AChangeInTheRunDrawsItLayerByLayerAndThenBuildsItAgain) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes{
      {"a layer of the run moved", [&] { steady_[1]->Move(25, 18); }},
      {"a layer of the run was tinted", [&] { steady_[2]->tint = Color(1, 0.5f, 0.5f, 0.7f); }},
      {"a picture of the run was rewritten", [&] {
         pictures_[3]->SetPixel(4, 4, Color(0, 1, 0, 1));
         pictures_[3]->Apply();
       }},
  };
  for (const Change& change : changes) {
    change.make();
    // What lies under and over the run moves too, so that only the run's own change decides.
    over_->Move(over_->x + 1, over_->y);
    under_->Move(under_->x, under_->y + 1);
    pass().compositeSteadyRuns = true;
    const int drawnBefore = pass().compositeFramesDrawn();
    const int builtBefore = pass().compositesBuilt();
    Draw();
    if (std::string(change.what) != "a picture of the run was rewritten") {
      EXPECT_EQ(pass().compositeFramesDrawn(), drawnBefore) << change.what << ": not steady, drawn as it comes";
    }
    under_->Move(static_cast<float>(pass().compositesBuilt()), 0);
    ExpectSamePixelsBothWays(change.what);
    EXPECT_GT(pass().compositesBuilt(), builtBefore) << change.what << ": the old composite is not drawn";
  }
}

TEST_F(CompositeDrawing, AFrameAtRestIsOneOpaqueCopyWithTheSamePixels) {
  ExpectSamePixelsBothWays("everything at rest", /*exact=*/true);
  const int built = pass().compositesBuilt();
  ExpectSamePixelsBothWays("again", /*exact=*/true);
  EXPECT_EQ(pass().compositesBuilt(), built);
  // Something moving over it leaves the rest (clear included) to the composite.
  over_->Move(20, 20);
  Draw();
  ExpectSamePixelsBothWays("the top layer moved", /*exact=*/true);
}

TEST_F(CompositeDrawing, AnAdditiveLayerIsNeverPartOfTheComposite) {
  for (Layer* layer : steady_) layer->blend = engine::BlendMode::Additive;
  Draw();
  Draw();
  under_->Move(4, 4);
  pass().compositeSteadyRuns = true;
  const int before = pass().compositeFramesDrawn();
  Draw();
  EXPECT_EQ(pass().compositeFramesDrawn(), before);
}

}  // namespace
