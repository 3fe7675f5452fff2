#pragma once
// A simple sprite stretched over a large area, drawn as a grid of smaller quads with the
// texture spread across them. It looks the same as one quad. It was written for the software
// renderer of headless runs, which broke on huge textured triangles; the SDL backend now cuts
// such triangles itself (engine/sdl/sdl_triangle_splitter.h), so a plain UISprite would do.
// Used for the board screen's full-screen backdrop.

#include "ui/ui_sprite.h"

namespace scenes {

class SubdividedSprite : public ui::UISprite {
 public:
  // The largest piece, in UI units.
  static constexpr float kLargestPiece = 256;

  void OnFill(ui::UIGeometry& geometry) override;
};

}  // namespace scenes
