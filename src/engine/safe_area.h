#pragma once
// The parts of the screen's edges that system and browser bars, rounded corners or a camera
// notch cover, in drawable pixels from each edge (CSS's order: top, right, bottom, left).
// Controls stay inside; backgrounds and dimmers still reach the edges.

namespace engine {

struct SafeArea {
  int top = 0;
  int right = 0;
  int bottom = 0;
  int left = 0;

  bool operator==(const SafeArea&) const = default;
  bool none() const { return top == 0 && right == 0 && bottom == 0 && left == 0; }
};

}  // namespace engine
