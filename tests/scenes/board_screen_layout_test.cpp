// Where the board screen's controls go on phones held either way and on desktop windows,
// with the safe areas phones have: inside them, a fingertip across, apart from one another,
// and, held upright, in the thumb's reach along the bottom.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenes/board_screen_layout.h"

namespace {

using scenes::BoardScreenFrame;
using scenes::BoardScreenPlaces;
using scenes::WidgetPlace;

struct Device {
  const char* name;
  int width, height;                    // pixels
  int top, right, bottom, left;         // safe-area insets, pixels
  float pixelsPerPoint;
};

const std::vector<Device>& Devices() {
  static const std::vector<Device> devices = {
      {"phone 390x844 with a notch and a home bar", 390, 844, 47, 0, 34, 0, 1},
      {"phone 412x915 with a camera hole", 412, 915, 24, 0, 16, 0, 1},
      {"phone 720x1280", 720, 1280, 0, 0, 0, 0, 1},
      {"phone 1170x2532 drawn at three pixels a point", 1170, 2532, 141, 0, 102, 0, 3},
      {"phone on its side, notch on the left", 844, 390, 0, 47, 21, 47, 1},
      {"window 1280x800", 1280, 800, 0, 0, 0, 0, 1},
      {"window 1280x720", 1280, 720, 0, 0, 0, 0, 1},
      {"window 1920x1080", 1920, 1080, 0, 0, 0, 0, 1},
  };
  return devices;
}

// The UI is 800 units across the shorter side.
std::pair<float, float> UiSize(const Device& d) {
  const float shorter = static_cast<float>(std::min(d.width, d.height));
  return {800.0f * static_cast<float>(d.width) / shorter, 800.0f * static_cast<float>(d.height) / shorter};
}

BoardScreenFrame FrameOf(const Device& d) {
  return scenes::BoardScreenFrameFor(d.width, d.height, UiSize(d).second, d.top, d.right, d.bottom, d.left,
                                     d.pixelsPerPoint);
}

bool Overlap(const WidgetPlace& a, const WidgetPlace& b) {
  return a.left() < b.right() && b.left() < a.right() && a.bottom() < b.top() && b.bottom() < a.top();
}

TEST(BoardScreenLayout, TheFrameMeasuresInsetsAndAFingertipInUiUnits) {
  // 390 points across: 800 units, so a point is 800 / 390 units.
  const BoardScreenFrame phone = scenes::BoardScreenFrameFor(390, 844, 800.0f * 844 / 390, 47, 0, 34, 0, 1);
  EXPECT_NEAR(phone.top, 47 * 800.0f / 390, 1e-3f);
  EXPECT_NEAR(phone.bottom, 34 * 800.0f / 390, 1e-3f);
  EXPECT_NEAR(phone.leastTap, 44 * 800.0f / 390, 1e-3f);
  // The same phone drawn at three pixels a point: the same units.
  const BoardScreenFrame sharp = scenes::BoardScreenFrameFor(1170, 2532, 800.0f * 844 / 390, 141, 0, 102, 0, 3);
  EXPECT_NEAR(sharp.top, phone.top, 1e-3f);
  EXPECT_NEAR(sharp.leastTap, phone.leastTap, 1e-3f);
  // A desktop window: a point is a pixel is a unit.
  EXPECT_NEAR(scenes::BoardScreenFrameFor(1280, 800, 800, 0, 0, 0, 0, 1).leastTap, 44, 1e-3f);
}

TEST(BoardScreenLayout, ControlsStayInsideTheSafeAreaAFingertipAcrossAndApart) {
  for (const Device& device : Devices()) {
    SCOPED_TRACE(device.name);
    const auto [w, h] = UiSize(device);
    const BoardScreenFrame frame = FrameOf(device);
    const BoardScreenPlaces p = scenes::LayOutBoardScreen(w, h, frame);
    EXPECT_EQ(p.portrait, device.width < device.height);

    // The bar's paper reaches the screen's top edge and both sides, behind the system's bar.
    EXPECT_NEAR(p.topBar.top(), h / 2, 0.5f);
    EXPECT_GE(p.topBar.width, w - 0.5f);

    const float left = -w / 2 + frame.left;
    const float right = w / 2 - frame.right;
    const float bottom = -h / 2 + frame.bottom;
    const float top = h / 2 - frame.top;
    const std::vector<std::pair<const char*, WidgetPlace>> controls = {
        {"nation name", p.nationName}, {"mines", p.minesBack},     {"clock", p.clockBack},
        {"pause", p.pauseButton},      {"flag", p.flagButton},     {"hint", p.hintButton},
        {"zoom in", p.zoomInButton},   {"zoom out", p.zoomOutButton}, {"long press", p.longPressBar},
        {"hint text", p.hintDesc},     {"hint exit", p.hintExitButton}};
    for (const auto& [name, place] : controls) {
      EXPECT_GE(place.left(), left - 0.5f) << name;
      EXPECT_LE(place.right(), right + 0.5f) << name;
      EXPECT_GE(place.bottom(), bottom - 0.5f) << name;
      EXPECT_LE(place.top(), top + 0.5f) << name;
    }
    EXPECT_GE(p.minimapAnchor.y, top - 0.5f - 0) << "the minimap hangs below the safe top";
    EXPECT_LE(p.minimapAnchor.y, top + 0.5f);
    EXPECT_GE(p.minimapAnchor.x, left - 0.5f);

    const std::vector<std::pair<const char*, WidgetPlace>> buttons = {
        {"pause", p.pauseButton}, {"flag", p.flagButton},         {"hint", p.hintButton},
        {"zoom in", p.zoomInButton}, {"zoom out", p.zoomOutButton}};
    for (const auto& [name, place] : buttons) {
      EXPECT_GE(static_cast<float>(std::min(place.width, place.height)), frame.leastTap - 0.5f) << name;
    }
    EXPECT_GE(static_cast<float>(p.hintExitButton.width), frame.leastTap - 0.5f);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second)) << buttons[i].first << " / " << buttons[j].first;
      }
      EXPECT_FALSE(Overlap(buttons[i].second, p.nationName)) << buttons[i].first << " over the name";
      EXPECT_FALSE(Overlap(buttons[i].second, p.minesBack)) << buttons[i].first << " over the mines";
      EXPECT_FALSE(Overlap(buttons[i].second, p.clockBack)) << buttons[i].first << " over the clock";
    }
    EXPECT_FALSE(Overlap(p.nationName, p.minesBack));
    EXPECT_FALSE(Overlap(p.nationName, p.clockBack));
    if (p.portrait) {
      // Every button the thumb presses while playing is in the lowest fifth of the screen.
      for (const auto& [name, place] : buttons) EXPECT_LT(place.top(), -h / 2 + h / 5) << name << " out of reach";
    }
  }
}

TEST(BoardScreenLayout, WithoutAFrameTheLayoutIsTheDesignOne) {
  const BoardScreenPlaces plain = scenes::LayOutBoardScreen(1280, 800);
  const BoardScreenPlaces framed = scenes::LayOutBoardScreen(1280, 800, scenes::BoardScreenFrameFor(1280, 800, 800, 0, 0, 0, 0, 1));
  EXPECT_EQ(plain.pauseButton.width, 46) << "a desktop pause button keeps its size";
  EXPECT_EQ(framed.pauseButton.width, 46);
  EXPECT_EQ(framed.topBarHeight, 50);
  EXPECT_EQ(framed.flagButton.centre, plain.flagButton.centre);
}

}  // namespace
