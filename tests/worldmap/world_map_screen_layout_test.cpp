// Where the world map screen puts the info panel, its Start button and the room a picked
// nation is framed in, for landscape and upright windows.

#include <gtest/gtest.h>

#include "scenes/world_map_screen_layout.h"

namespace {

using scenes::WidgetPlace;

bool Overlap(const WidgetPlace& a, const WidgetPlace& b) {
  return a.left() < b.right() && b.left() < a.right() && a.bottom() < b.top() && b.bottom() < a.top();
}

bool Inside(const WidgetPlace& inner, float width, float height) {
  return inner.left() >= -width / 2 && inner.right() <= width / 2 && inner.bottom() >= -height / 2 && inner.top() <= height / 2;
}

TEST(WorldMapScreenLayout, TheFramedNationHasRoomThePanelAndStartLeaveFree) {
  // Visible areas in UI units: the shorter side keeps 800 units. 1280x800, 720x1280,
  // 1080x2400 and 390x844 windows.
  const struct {
    const char* what;
    float width, height;
    bool portrait;
  } cases[] = {
      {"1280x800", 1280, 800, false},
      {"720x1280", 800, 800.0f * 1280 / 720, true},
      {"1080x2400", 800, 800.0f * 2400 / 1080, true},
      {"390x844", 800, 800.0f * 844 / 390, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const scenes::WorldMapScreenPlaces places = scenes::LayOutWorldMapScreen(c.width, c.height);
    EXPECT_EQ(places.portrait, c.portrait);
    EXPECT_FALSE(Overlap(places.framing, places.infoFrame));
    EXPECT_FALSE(Overlap(places.framing, places.infoStartButton));
    EXPECT_TRUE(Inside(places.framing, c.width, c.height));
    EXPECT_TRUE(Inside(places.infoFrame, c.width, c.height));
    EXPECT_TRUE(Inside(places.infoStartButton, c.width, c.height));
    // Room for a nation, not a sliver, and Start sits under it.
    EXPECT_GE(places.framing.width, 300);
    EXPECT_GE(places.framing.height, 250);
    EXPECT_FLOAT_EQ(places.infoStartButton.centre.x, places.framing.centre.x);
  }
}

}  // namespace
