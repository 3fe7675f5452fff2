// A picture that is mostly empty boxes, kept as its parts only: packed into a page and drawn
// by a texture widget, every pixel that shows must come out of the page as it was in the
// picture, in its place; and a damaged set of parts is refused.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/null_platform.h"
#include "engine/picture_tiles.h"
#include "engine/texture_packer.h"
#include "ui/ui_texture.h"
#include "ui_test_scene.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Two islands far apart in a 96 x 64 box; every pixel's colour tells where it is.
engine::PixelImage Islands() {
  engine::PixelImage image;
  image.width = kWidth;
  image.height = kHeight;
  image.rgba.resize(static_cast<size_t>(kWidth * kHeight * 4));
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      const bool land = (x >= 2 && x <= 10 && row >= 3 && row <= 9) || (x >= 80 && x <= 93 && row >= 50 && row <= 60);
      std::uint8_t* pixel = &image.rgba[static_cast<size_t>((row * kWidth + x) * 4)];
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(row);
      pixel[2] = 77;
      pixel[3] = land ? static_cast<std::uint8_t>(100 + x) : 0;
    }
  }
  return image;
}

std::array<std::uint8_t, 4> PixelOf(const engine::PixelImage& image, int x, int row) {
  const std::uint8_t* at = &image.rgba[(static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
  return {at[0], at[1], at[2], at[3]};
}

TEST(TextureParts, APictureKeptInPartsDrawsEveryShownPixelInPlaceFromItsPage) {
  uitest::UiScene ui;
  const engine::PixelImage picture = Islands();
  auto parts = engine::Texture2D::FromParts(kWidth, kHeight, engine::GatherTiles(engine::CutIntoTiles(picture, 16)));
  ASSERT_EQ(parts->width(), kWidth) << "it keeps the whole picture's size";
  ASSERT_EQ(parts->height(), kHeight);
  EXPECT_LT(parts->image().width * parts->image().height, kWidth * kHeight / 3) << "and only what shows";

  auto* widget = ui.Child(ui.panel->gameObject(), "Islands")->AddComponent<ui::UITexture>();
  widget->SetMainTexture(parts);
  widget->SetDimensions(kWidth, kHeight);
  engine::TexturePacker packer({.pageSide = 256, .border = 2, .name = "Test page"});
  ASSERT_TRUE(packer.Add(parts));
  ASSERT_EQ(packer.Finish().size(), 1u);
  ui.harness.Step();

  const auto draws = ui.harness.windowDrawCalls();
  ASSERT_EQ(draws.size(), 1u);
  const engine::PixelImage* page = ui.harness.renderer().TextureImage(draws[0]->texture);
  ASSERT_NE(page, nullptr);
  const std::vector<engine::GeometryVertex>& drawn = draws[0]->vertices;
  ASSERT_EQ(drawn.size() % 4, 0u);
  // The widget is centred on the window's middle (640, 400), one unit a pixel.
  const float left = 640 - kWidth / 2.0f;
  const float top = 400 + kHeight / 2.0f;
  std::vector<bool> covered(static_cast<size_t>(kWidth * kHeight), false);
  int wrong = 0;
  for (size_t q = 0; q < drawn.size(); q += 4) {
    // Bottom-left, top-left, top-right, bottom-right.
    const engine::GeometryVertex& low = drawn[q];
    const engine::GeometryVertex& high = drawn[q + 2];
    const int x0 = static_cast<int>(std::lround(low.x - left)), x1 = static_cast<int>(std::lround(high.x - left));
    const int row0 = static_cast<int>(std::lround(top - high.y)), row1 = static_cast<int>(std::lround(top - low.y));
    ASSERT_TRUE(x0 >= 0 && x1 <= kWidth && row0 >= 0 && row1 <= kHeight && x0 < x1 && row0 < row1);
    for (int row = row0; row < row1; ++row) {
      for (int x = x0; x < x1; ++x) {
        covered[static_cast<size_t>(row * kWidth + x)] = true;
        // The texel a sampler reads at the pixel's centre.
        const float fx = (static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0);
        const float fy = (static_cast<float>(row - row0) + 0.5f) / static_cast<float>(row1 - row0);
        const float u = low.u + (high.u - low.u) * fx;
        const float v = high.v + (low.v - high.v) * fy;
        const int tx = static_cast<int>(std::floor(u * static_cast<float>(page->width)));
        const int ty = static_cast<int>(std::floor(v * static_cast<float>(page->height)));
        wrong += PixelOf(*page, tx, ty) != PixelOf(picture, x, row);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  int uncovered = 0;
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      uncovered += PixelOf(picture, x, row)[3] != 0 && !covered[static_cast<size_t>(row * kWidth + x)];
    }
  }
  EXPECT_EQ(uncovered, 0) << "every pixel that shows is drawn";
}

TEST(TextureParts, PartsOutsideThePictureOrTheirImageAreRefused) {
  engine::PictureParts inside = engine::GatherTiles(engine::CutIntoTiles(Islands(), 16));
  ASSERT_FALSE(inside.parts.empty());
  struct Case {
    const char* name;
    void (*damage)(engine::PictureParts&);
  };
  const Case cases[] = {
      {"past the picture", [](engine::PictureParts& p) { p.parts[0].inPicture.x = kWidth - 2; }},
      {"past its image", [](engine::PictureParts& p) { p.parts[0].inImage.y = p.image.height; }},
      {"sizes that differ", [](engine::PictureParts& p) { p.parts[0].inImage.width -= 1; }},
      {"no parts", [](engine::PictureParts& p) { p.parts.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PictureParts damaged = inside;
    c.damage(damaged);
    engine::Log::Capture log;
    auto texture = engine::Texture2D::FromParts(kWidth, kHeight, std::move(damaged));
    EXPECT_EQ(texture->width(), 0);
    EXPECT_TRUE(texture->parts().empty());
    EXPECT_FALSE(log.entries().empty());
  }
  // A sound one keeps its pixels for the renderer, but they are not the picture's: reads are refused.
  auto sound = engine::Texture2D::FromParts(kWidth, kHeight, std::move(inside));
  engine::Log::Capture log;
  EXPECT_EQ(sound->GetPixel32(3, 3).a, 0);
  EXPECT_FALSE(log.entries().empty());
}

}  // namespace
