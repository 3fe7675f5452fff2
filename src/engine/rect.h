/*
 * Stores an axis-aligned rectangle as a corner and a size, deriving the far edges and centre on
 * request, with point and overlap tests on top.
 */
#pragma once

#include "engine/vector2.h"

namespace engine {

// x, y is the lower-left corner (y up).
struct Rect {
  // Sizes aren't checked: with a negative width or height, Contains is false for every point.
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
  // Swapped corners aren't reordered, so xmin 5 and xmax 2 give width -3.
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }

  // Edges included on the low side, excluded on the high side.
  constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons mean that rectangles sharing just an edge don't overlap: x 0 to 1 and x 1
  // to 2 fail at 1 < 1.
  constexpr bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  constexpr bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace engine
