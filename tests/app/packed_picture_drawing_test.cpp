// A packed picture drawn from its page must look exactly as it does drawn from a texture of its
// own. Both are drawn side by side through SDL's headless software renderer and read back.
//
// What this renderer does (measured here, SDL 2.26): a quad laid out as a plain rectangle
// (top-left corner first) is drawn as a stretched copy, which filters linearly when asked
// and never reads outside the whole texels its uvs name; the UI's layout (bottom-left corner
// first, triangles 0-1-2 and 2-3-0) goes through the triangle rasteriser, which samples the
// nearest texel whatever the filter. So nothing here filters across the picture's edge, and
// the frame is not what keeps the neighbours out on this renderer (it is on those that filter
// across: see the packer's own tests). What a page does add is float uvs: a page is trimmed
// to what it holds, its sides are rarely powers of two, and 1 - (y + height) / side lands a
// hair short of a texel edge (1 - 16/24 is 7.9999995 texels from the top). SDL truncates, so
// the whole picture came out one row off, a row of the neighbour's showing without a frame;
// the backend now moves such uvs past the edge. Measured then: exact equality, at 1:1,
// magnified and minified, at whole and fractional positions, both layouts, both filters, with
// a frame of 0, 1 or 2, on a grid page and a page of odd sides.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdl/sdl_platform.h"
#include "engine/texture2d.h"
#include "engine/texture_packer.h"

namespace {

using engine::GeometryVertex;
using engine::PixelImage;
using engine::Texture2D;
using engine::TextureFilter;
using engine::TexturePacker;

constexpr int kPicture = 8;
constexpr int kWindowWidth = 160;
constexpr int kWindowHeight = 80;
constexpr int kHalf = kWindowWidth / 2;  // own texture on the left half, the page on the right
constexpr std::array<std::uint8_t, 4> kNeighbour = {255, 0, 255, 255};
constexpr std::array<float, 4> kBackground = {0.2f, 0.3f, 0.4f, 1.0f};

// Distinct colours everywhere (no pixel is the neighbours' magenta), a transparent left
// column and top row, opaque right and bottom edges.
PixelImage Picture() {
  PixelImage image{kPicture, kPicture, std::vector<std::uint8_t>(kPicture * kPicture * 4)};
  for (int row = 0; row < kPicture; ++row) {
    for (int x = 0; x < kPicture; ++x) {
      std::uint8_t* pixel = image.rgba.data() + (row * kPicture + x) * 4;
      pixel[0] = static_cast<std::uint8_t>(30 + x * 28);
      pixel[1] = static_cast<std::uint8_t>(30 + row * 28);
      pixel[2] = static_cast<std::uint8_t>(((x + row) % 2) * 200 + 20);
      pixel[3] = (x == 0 || row == 0) ? 0 : 255;
    }
  }
  return image;
}

PixelImage Neighbour(int width, int height) {
  PixelImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), kNeighbour.begin(), kNeighbour.end());
  return image;
}

std::array<std::uint8_t, 4> PixelAt(const PixelImage& image, int x, int rowFromTop) {
  const std::size_t at = (static_cast<std::size_t>(rowFromTop) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

enum class Layout { StretchedCopy, Triangles };
enum class Neighbours { Grid, Mixed };

struct UvRect {
  float u0, v0, u1, v1;  // the renderer's rule: (0, 0) is the image's top-left
};

// The picture's rectangle in its page, from pageRect (bottom-up) to the renderer's rule.
UvRect PageUvs(const Texture2D& picture) {
  const engine::Rect& place = picture.pageRect();
  const auto toRenderer = [&place](float u, float v) {
    const float pageU = place.x + u * place.width;
    const float pageV = place.y + v * place.height;  // from the page's bottom
    return std::array<float, 2>{pageU, 1.0f - pageV};
  };
  // The image's top-left is (0, 1) bottom-up, its bottom-right (1, 0).
  const auto topLeft = toRenderer(0, 1);
  const auto bottomRight = toRenderer(1, 0);
  return {topLeft[0], topLeft[1], bottomRight[0], bottomRight[1]};
}

// A picture packed among neighbours, with both textures uploaded.
struct Packed {
  std::shared_ptr<Texture2D> picture;
  std::vector<std::shared_ptr<Texture2D>> neighbours;
  std::shared_ptr<Texture2D> page;
};

class PackedPictureDrawing : public ::testing::Test {
 protected:
  // One window for the whole suite: opening one costs more than the drawing of a case.
  static void SetUpTestSuite() {
    platform_ = std::make_unique<engine::sdl::SdlPlatform>();
    engine::WindowConfig config;
    config.width = kWindowWidth;
    config.height = kWindowHeight;
    config.headless = true;
    if (!platform_->Init(config, initError_)) platform_.reset();
  }
  static void TearDownTestSuite() { platform_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(platform_) << initError_;
    ASSERT_EQ(renderer().OutputSize().width, kWindowWidth);
  }

  static engine::Renderer& renderer() { return platform_->renderer(); }

  // Grid: eight neighbours the picture's size around it (it is added fifth; all equally tall,
  // they fill the page row by row). Mixed: neighbours of other sizes, for a page of odd sides.
  static Packed Pack(int border, TextureFilter filter, Neighbours neighbours) {
    const bool grid = neighbours == Neighbours::Grid;
    const int side = grid ? 3 * (kPicture + 2 * border) : 64;
    TexturePacker packer({.pageSide = side, .border = border, .filter = filter, .name = "drawn"});
    Packed packed;
    const std::vector<std::array<int, 2>> mixed = {{13, 9}, {5, 7}, {11, 3}, {3, 12}, {9, 9}, {6, 2}, {17, 5}};
    const std::size_t count = grid ? 8 : mixed.size();
    for (std::size_t i = 0; i <= count; ++i) {
      std::shared_ptr<Texture2D> texture;
      if (i == count / 2) {
        texture = packed.picture = Texture2D::FromImage(Picture());
      } else {
        const std::array<int, 2> size = grid ? std::array<int, 2>{kPicture, kPicture} : mixed[i % mixed.size()];
        texture = Texture2D::FromImage(Neighbour(size[0], size[1]));
        packed.neighbours.push_back(texture);
      }
      texture->filterMode = filter;
      EXPECT_TRUE(packer.Add(texture));
    }
    const std::vector<std::shared_ptr<Texture2D>> pages = packer.Finish();
    EXPECT_EQ(pages.size(), 1u);
    if (!pages.empty()) packed.page = pages[0];
    return packed;
  }

  void DrawQuad(engine::TextureHandle texture, float x, float y, float size, UvRect uv, Layout layout) {
    if (layout == Layout::Triangles) {
      const GeometryVertex vertices[4] = {{x, y, uv.u0, uv.v1, 1, 1, 1, 1},
                                          {x, y + size, uv.u0, uv.v0, 1, 1, 1, 1},
                                          {x + size, y + size, uv.u1, uv.v0, 1, 1, 1, 1},
                                          {x + size, y, uv.u1, uv.v1, 1, 1, 1, 1}};
      const int indices[6] = {0, 1, 2, 2, 3, 0};
      renderer().DrawGeometry(texture, vertices, 4, indices, 6);
      return;
    }
    const GeometryVertex vertices[4] = {{x, y + size, uv.u0, uv.v0, 1, 1, 1, 1},
                                        {x + size, y + size, uv.u1, uv.v0, 1, 1, 1, 1},
                                        {x + size, y, uv.u1, uv.v1, 1, 1, 1, 1},
                                        {x, y, uv.u0, uv.v1, 1, 1, 1, 1}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer().DrawGeometry(texture, vertices, 4, indices, 6);
  }

  // The picture from its own texture on the left half, from its page on the right half.
  PixelImage DrawBoth(const Packed& packed, float x, float y, float size, Layout layout) {
    renderer().BeginFrame();
    renderer().Clear(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    const engine::TextureHandle own = packed.picture->GetHandle(renderer());
    const engine::TextureHandle page = packed.page->GetHandle(renderer());
    EXPECT_NE(own, 0u);
    EXPECT_NE(page, 0u);
    DrawQuad(own, x, y, size, {0, 0, 1, 1}, layout);
    DrawQuad(page, x + kHalf, y, size, PageUvs(*packed.picture), layout);
    return renderer().ReadPixels();
  }

  struct Comparison {
    int differing = 0;  // pixels
    int neighbourOnPage = 0;
    int neighbourOwn = 0;
    int drawnOwn = 0;  // pixels of the left half that are not the background
  };

  static Comparison Compare(const PixelImage& shot) {
    Comparison result;
    const PixelImage background{1, 1,
                                {static_cast<std::uint8_t>(kBackground[0] * 255 + 0.5f),
                                 static_cast<std::uint8_t>(kBackground[1] * 255 + 0.5f),
                                 static_cast<std::uint8_t>(kBackground[2] * 255 + 0.5f), 255}};
    for (int row = 0; row < shot.height; ++row) {
      for (int x = 0; x < kHalf; ++x) {
        const auto own = PixelAt(shot, x, row);
        const auto page = PixelAt(shot, x + kHalf, row);
        if (own != page) ++result.differing;
        if (own == kNeighbour) ++result.neighbourOwn;
        if (page == kNeighbour) ++result.neighbourOnPage;
        if (own != PixelAt(background, 0, 0)) ++result.drawnOwn;
      }
    }
    return result;
  }

  static inline std::unique_ptr<engine::sdl::SdlPlatform> platform_;
  static inline std::string initError_;
};

// ---------------------------------------------------------------------------------------

TEST_F(PackedPictureDrawing, TheGridPutsThePictureAmidNeighboursOnEverySide) {
  for (int border : {0, 1, 2}) {
    const Packed packed = Pack(border, TextureFilter::Linear, Neighbours::Grid);
    ASSERT_TRUE(packed.page);
    const engine::Rect& place = packed.picture->pageRect();
    const float texel = 1.0f / static_cast<float>(packed.page->width());
    EXPECT_NEAR(place.x, (kPicture + 3.0f * border) * texel, 1e-5f) << border;
    EXPECT_NEAR(place.y, (kPicture + 3.0f * border) * texel, 1e-5f) << border;
    EXPECT_EQ(packed.page->width(), 3 * (kPicture + 2 * border));
    EXPECT_EQ(packed.page->height(), 3 * (kPicture + 2 * border));
  }
}

// The cases below mean something only while some of their pages' uvs fall a hair short of a
// texel edge, as trimmed pages make them.
bool SomeUvFallsShortOfATexelEdge(const Packed& packed) {
  const UvRect uv = PageUvs(*packed.picture);
  const float width = static_cast<float>(packed.page->width());
  const float height = static_cast<float>(packed.page->height());
  bool shortOfAnEdge = false;
  for (const float texels : {uv.u0 * width, uv.u1 * width, uv.v0 * height, uv.v1 * height}) {
    const float edge = std::round(texels);
    EXPECT_NEAR(texels, edge, 1e-3f);
    if (texels < edge) shortOfAnEdge = true;
  }
  return shortOfAnEdge;
}

TEST_F(PackedPictureDrawing, ThePagesDrawnHaveUvsAHairShortOfATexelEdge) {
  EXPECT_TRUE(SomeUvFallsShortOfATexelEdge(Pack(0, TextureFilter::Linear, Neighbours::Grid)));
  EXPECT_TRUE(SomeUvFallsShortOfATexelEdge(Pack(1, TextureFilter::Linear, Neighbours::Mixed)));
  EXPECT_TRUE(SomeUvFallsShortOfATexelEdge(Pack(2, TextureFilter::Linear, Neighbours::Mixed)));
}

TEST_F(PackedPictureDrawing, AtOneToOneOnWholePixelsTheCopyShowsThePicturesOwnBytesFromBoth) {
  const Packed packed = Pack(2, TextureFilter::Linear, Neighbours::Grid);
  ASSERT_TRUE(packed.page);
  const PixelImage picture = Picture();
  // Only the copy: the triangle rasteriser itself reads some texels one column off at 1:1,
  // from a texture of its own as much as from the page (the cases below compare those two).
  {
    // Bottom-left at (4, 4): the picture's top row is window row 80 - 4 - 8 = 68.
    const PixelImage shot = DrawBoth(packed, 4, 4, kPicture, Layout::StretchedCopy);
    const int top = kWindowHeight - 4 - kPicture;
    int checked = 0;
    for (int row = 0; row < kPicture; ++row) {
      for (int x = 0; x < kPicture; ++x) {
        const auto expected = PixelAt(picture, x, row);
        if (expected[3] != 255) continue;  // the transparent edges blend; compared below
        const std::array<std::uint8_t, 4> opaque = {expected[0], expected[1], expected[2], 255};
        EXPECT_EQ(PixelAt(shot, 4 + x, top + row), opaque) << "own " << x << ", row " << row;
        EXPECT_EQ(PixelAt(shot, kHalf + 4 + x, top + row), opaque) << "page " << x << ", row " << row;
        ++checked;
      }
    }
    EXPECT_EQ(checked, (kPicture - 1) * (kPicture - 1));
    EXPECT_EQ(Compare(shot).differing, 0);
  }
}

// Each drawn at 1:1, between pixels, magnified and minified: side in pixels (the picture is
// 8) and bottom-left corner.
constexpr std::array<std::array<float, 3>, 6> kDraws = {{
    {8, 4, 4},
    {8, 4.37f, 4.61f},
    {32, 4, 4},
    {20, 3.5f, 6.25f},
    {4, 4, 4},
    {5, 4.37f, 4.61f},
}};

struct DrawCase {
  int border;
  TextureFilter filter;
  Layout layout;
  Neighbours neighbours;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << "border " << c.border << (c.filter == TextureFilter::Linear ? " linear" : " nearest")
       << (c.layout == Layout::Triangles ? " triangles" : " copy")
       << (c.neighbours == Neighbours::Grid ? " grid" : " mixed");
}

class PackedPictureDrawingCases : public PackedPictureDrawing, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(PackedPictureDrawingCases, ThePageDrawsExactlyWhatItsOwnTextureDraws) {
  const DrawCase& c = GetParam();
  const Packed packed = Pack(c.border, c.filter, c.neighbours);
  ASSERT_TRUE(packed.page);
  for (const auto& [size, x, y] : kDraws) {
    SCOPED_TRACE(::testing::Message() << "size " << size << " at " << x << ", " << y);
    const Comparison result = Compare(DrawBoth(packed, x, y, size, c.layout));
    // Something was drawn, or equality would say nothing.
    EXPECT_GT(result.drawnOwn, static_cast<int>(size * size) / 2);
    EXPECT_EQ(result.neighbourOwn, 0);
    EXPECT_EQ(result.neighbourOnPage, 0);
    EXPECT_EQ(result.differing, 0);
  }
}

std::vector<DrawCase> DrawCases() {
  std::vector<DrawCase> cases;
  for (int border : {0, 1, 2}) {
    for (TextureFilter filter : {TextureFilter::Linear, TextureFilter::Nearest}) {
      for (Layout layout : {Layout::StretchedCopy, Layout::Triangles}) {
        for (Neighbours neighbours : {Neighbours::Grid, Neighbours::Mixed}) cases.push_back({border, filter, layout, neighbours});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Draws, PackedPictureDrawingCases, ::testing::ValuesIn(DrawCases()));

TEST_F(PackedPictureDrawing, TheStretchedCopyFiltersLinearlyAndTheTrianglesDoNot) {
  // What the cases above stand on: magnified, the linear and nearest textures differ in the
  // stretched copy only.
  auto linear = Texture2D::FromImage(Picture());
  auto nearest = Texture2D::FromImage(Picture());
  nearest->filterMode = TextureFilter::Nearest;
  for (Layout layout : {Layout::StretchedCopy, Layout::Triangles}) {
    renderer().BeginFrame();
    renderer().Clear(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    DrawQuad(linear->GetHandle(renderer()), 4, 4, 32, {0, 0, 1, 1}, layout);
    DrawQuad(nearest->GetHandle(renderer()), 4 + kHalf, 4, 32, {0, 0, 1, 1}, layout);
    const Comparison result = Compare(renderer().ReadPixels());
    if (layout == Layout::StretchedCopy) {
      EXPECT_GT(result.differing, 100);
    } else {
      EXPECT_EQ(result.differing, 0);
    }
  }
}

}  // namespace
