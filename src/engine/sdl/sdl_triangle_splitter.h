#pragma once
// SDL's software renderer rasterises a triangle in 32-bit fixed point: twice its area (in
// half pixels) is multiplied by the texel coordinates of a corner, and that product overflows
// for a big triangle textured from far into its texture. A full-screen dimmer drawn from an
// 8 x 8 white sprite near the bottom of a 1024 x 2048 atlas already does it (from about
// 550 x 550 pixels), and the triangle then draws nothing or garbage. Triangles with corners
// far outside the target overflow the edge functions the same way.
//
// So, for the software renderer only, every such triangle is first cut to the target (plus a
// small margin; the attributes are interpolated along the cut, as the rasteriser would) and
// then cut into n x n smaller triangles like it, every side in n equal parts, with n the
// smallest power of two that makes the product fit with room to spare. Small triangles,
// nearly all of a frame, pass through untouched and in their order.
//
// Neighbours must be cut alike where they meet: a cut corner of one in the middle of the
// other's side would leave a dotted line of skipped or twice-drawn pixels along it. So one n
// serves every cut triangle of a draw, and a side's points are worked out from its two ends
// alone, in a fixed order, the same to the bit from either triangle.

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

class SdlTriangleSplitter {
 public:
  // The largest (twice the area in half pixels) x (largest texel coordinate + 1) let through;
  // SDL's limit is 2^31, this keeps a factor of two for its rounding.
  static constexpr std::int64_t kLimit = std::int64_t{1} << 30;
  // Corners this far outside the target are cut back to it.
  static constexpr float kMargin = 64;

  // Does the triangle need cutting for a texture of this size (0 x 0 for none) and a target of
  // this size?
  static bool NeedsSplitting(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                             int textureWidth, int textureHeight, int targetWidth, int targetHeight);

  // Rewrites the triangles in place: vertices gains the pieces' corners, indices is replaced
  // by the triangles to draw (the untouched ones keep their indices and order).
  void Split(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth,
             int textureHeight, int targetWidth, int targetHeight);

 private:
  struct Bounds {
    float left, top, right, bottom;
  };
  // A triangle of the draw in its order: its place in the indices, or its place in pieces_.
  struct Entry {
    int index;
    int piece;
  };
  void CutToBounds(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Bounds& bounds);
  void AddPiece(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
  void Subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int sides);
  void Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

  double largestTexel_ = 0;
  std::vector<SDL_Vertex>* vertices_ = nullptr;
  std::vector<int> out_;
  std::vector<Entry> entries_;
  std::vector<SDL_Vertex> pieces_;
  std::vector<SDL_Vertex> polygon_;
  std::vector<SDL_Vertex> clipped_;
};

}  // namespace engine::sdl
