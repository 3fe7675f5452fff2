#include <gtest/gtest.h>

#include "scenes/showcase_scene.h"
#include "support/scene_harness.h"
#include "ui/ui_label.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb ToRgb(float r, float g, float b) {
  return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f),
          static_cast<int>(b * 255 + 0.5f)};
}

// The colour of the last quad drawn over a window pixel (what ends up on top there).
std::optional<Rgb> TopColourAt(const std::vector<const engine::RecordedDrawCall*>& draws, float x,
                               float y) {
  std::optional<Rgb> top;
  for (const engine::RecordedDrawCall* draw : draws) {
    if (draw->clip && (x < draw->clip->x || x >= draw->clip->x + draw->clip->width ||
                       y < draw->clip->y || y >= draw->clip->y + draw->clip->height)) {
      continue;
    }
    const auto& v = draw->vertices;
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
      float left = std::min(v[q].x, v[q + 2].x), right = std::max(v[q].x, v[q + 2].x);
      float bottom = std::min(v[q].y, v[q + 2].y), top_ = std::max(v[q].y, v[q + 2].y);
      if (x >= left && x < right && y >= bottom && y < top_) top = ToRgb(v[q].r, v[q].g, v[q].b);
    }
  }
  return top;
}

TEST(ShowcaseTest, PaperOnBlueWithAWorkingButton) {
  engine::testing::SceneHarness harness;
  scenes::RegisterShowcaseScene(harness.engine());
  ASSERT_TRUE(harness.engine().LoadSceneNow(scenes::kShowcaseSceneName));
  harness.Step(3);

  const float* clear = harness.renderer().clearColor;
  EXPECT_EQ(ToRgb(clear[0], clear[1], clear[2]), (Rgb{0x1E, 0x3A, 0x5F}));
  auto draws = harness.windowDrawCalls();
  EXPECT_EQ(TopColourAt(draws, 640, 400), (Rgb{0xF4, 0xE9, 0xD0}));
  EXPECT_EQ(TopColourAt(draws, 3, 3), std::nullopt);  // the corner shows the clear colour

  // The list is clipped: its sixth row lies below the frame, where only paper shows.
  EXPECT_EQ(TopColourAt(draws, 390, 105), (Rgb{0xF4, 0xE9, 0xD0}));
  EXPECT_EQ(TopColourAt(draws, 250, 400 - 140 + 96), (Rgb{0xFF, 0xF8, 0xE8}));  // the first row

  auto* count = harness.scene().Find("Tap Count")->GetComponent<ui::UILabel>();
  harness.Tap(640 + 260, 400 - 70);
  harness.Tap(640 + 260, 400 - 70);
  EXPECT_EQ(count->text(), "Taps: [3C6E9E]2[-]");
}

}  // namespace
