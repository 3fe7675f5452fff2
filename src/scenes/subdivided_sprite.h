#pragma once
// A simple sprite stretched over a large area, drawn as a grid of smaller quads with the
// texture spread across them. It looks the same as one quad; the software renderer used by
// headless runs draws huge single triangles with broken texturing, and the pieces keep each
// triangle small. Used for the board screen's full-screen backdrop.

#include "ui/ui_sprite.h"

namespace scenes {

class SubdividedSprite : public ui::UISprite {
 public:
  // The largest piece, in UI units.
  static constexpr float kLargestPiece = 256;

  void OnFill(ui::UIGeometry& geometry) override;
};

}  // namespace scenes
