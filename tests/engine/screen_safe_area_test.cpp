// The screen's safe area: what the platform reports, what a host sets over it, and that no
// value can squeeze the controls to nothing.

#include <gtest/gtest.h>

#include "engine/null_platform.h"
#include "engine/screen.h"

namespace {

class NotchedPlatform : public engine::NullPlatform {
 public:
  engine::SafeArea insets;
  engine::SafeArea SafeAreaInsets() const override { return insets; }
};

TEST(ScreenSafeArea, FollowsThePlatformUntilAHostSetsItsOwn) {
  NotchedPlatform platform;
  engine::Screen screen(platform);
  screen.Refresh(390, 844);
  EXPECT_TRUE(screen.safeArea().none()) << "a desktop window has none";

  platform.insets = {47, 0, 34, 0};
  EXPECT_TRUE(screen.safeArea().none()) << "read once a frame, with the size";
  screen.Refresh(390, 844);
  EXPECT_EQ(screen.safeArea(), (engine::SafeArea{47, 0, 34, 0}));

  screen.SetSafeArea({59, 0, 21, 0});  // the web page's CSS insets, say
  screen.Refresh(390, 844);
  EXPECT_EQ(screen.safeArea(), (engine::SafeArea{59, 0, 21, 0}));
  screen.SetSafeArea({});
  EXPECT_EQ(screen.safeArea(), (engine::SafeArea{47, 0, 34, 0})) << "an empty one gives the platform's back";
}

TEST(ScreenSafeArea, KeepsEachInsetWithinAThirdOfItsSide) {
  NotchedPlatform platform;
  engine::Screen screen(platform);
  screen.Refresh(390, 844);
  struct Case {
    engine::SafeArea set;
    engine::SafeArea seen;
  };
  const Case cases[] = {
      {{5000, 5000, 5000, 5000}, {281, 130, 281, 130}},
      {{-20, 10, -1, 7}, {0, 10, 0, 7}},
      {{281, 130, 281, 130}, {281, 130, 281, 130}},
  };
  for (const Case& c : cases) {
    screen.SetSafeArea(c.set);
    EXPECT_EQ(screen.safeArea(), c.seen);
  }
}

TEST(ScreenSafeArea, PointsArePixelsUnlessTheHostSaysOtherwise) {
  NotchedPlatform platform;
  engine::Screen screen(platform);
  EXPECT_EQ(screen.pixelsPerPoint(), 1.0f);
  screen.SetPixelsPerPoint(3);
  EXPECT_EQ(screen.pixelsPerPoint(), 3.0f);
  screen.SetPixelsPerPoint(0);  // nonsense is ignored
  EXPECT_EQ(screen.pixelsPerPoint(), 3.0f);
}

}  // namespace
