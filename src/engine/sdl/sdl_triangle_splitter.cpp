/*
 * Rewrites a triangle list so that no piece asks too much of SDL's fixed-point arithmetic. Split
 * sends each triangle one of four ways: kept as it is, dropped, clipped to the widened target and
 * then halved, or only halved. Pieces end in Emit, which appends their corners to the caller's
 * vertices and their indices to out_; at the end out_ takes the place of the caller's index list.
 * The work buffers are members reused between calls, so one splitter serves one Split at a time.
 */
#include "engine/sdl/sdl_triangle_splitter.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Pieces of pieces: more halvings than any real triangle needs, fewer than would run away.
constexpr int kMaxDepth = 24;
// SDL works in half pixels; a product of two coordinates is four times the pixel one.
constexpr double kFixedPointScale = 4;
// Colours are interpolated with the same weights, so no corner counts as less than this.
constexpr double kLeastTexel = 256;

// The difference may be negative, so it is taken in float: from 200 to 100 at t 0.25 gives 175.
Uint8 LerpChannel(Uint8 from, Uint8 to, float t) {
  const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
  return static_cast<Uint8>(std::clamp(std::lround(value), 0L, 255L));
}

SDL_Vertex Lerp(const SDL_Vertex& from, const SDL_Vertex& to, float t) {
  SDL_Vertex out;
  out.position = {from.position.x + (to.position.x - from.position.x) * t,
                  from.position.y + (to.position.y - from.position.y) * t};
  out.tex_coord = {from.tex_coord.x + (to.tex_coord.x - from.tex_coord.x) * t,
                   from.tex_coord.y + (to.tex_coord.y - from.tex_coord.y) * t};
  out.color = {LerpChannel(from.color.r, to.color.r, t), LerpChannel(from.color.g, to.color.g, t),
               LerpChannel(from.color.b, to.color.b, t), LerpChannel(from.color.a, to.color.a, t)};
  return out;
}

// Colours are bytes and need no check.
bool Finite(const SDL_Vertex& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
         std::isfinite(v.tex_coord.y);
}

// The cross product of two sides, made positive so that the turning order does not matter; legs of
// 100 and 50 at a right angle give 5000. Doubles keep large coordinates from losing digits.
double DoubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const double abx = static_cast<double>(b.position.x) - a.position.x;
  const double aby = static_cast<double>(b.position.y) - a.position.y;
  const double acx = static_cast<double>(c.position.x) - a.position.x;
  const double acy = static_cast<double>(c.position.y) - a.position.y;
  return std::abs(abx * acy - aby * acx);
}

// Texture coordinates may be negative or above 1, so the distance from 0 counts. Without a texture
// the result is 0 and kLeastTexel decides in TooBig.
double LargestTexel(const SDL_Vertex& v, int textureWidth, int textureHeight) {
  return std::max(std::abs(static_cast<double>(v.tex_coord.x) * textureWidth),
                  std::abs(static_cast<double>(v.tex_coord.y) * textureHeight));
}

bool TooBig(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth, int textureHeight) {
  const double texel = std::max({LargestTexel(a, textureWidth, textureHeight), LargestTexel(b, textureWidth, textureHeight),
                                 LargestTexel(c, textureWidth, textureHeight), kLeastTexel}) +
                       1;
  // An untextured right triangle with legs of 1000 gives 1000000 * 4 * 257 = 1028000000, just
  // under kLimit (1073741824), and passes. Reaching texel 2000 it gives about 8 billion and is
  // cut.
  return DoubledArea(a, b, c) * kFixedPointScale * texel > static_cast<double>(SdlTriangleSplitter::kLimit);
}

bool Outside(const SDL_Vertex& v, float left, float top, float right, float bottom) {
  return v.position.x < left || v.position.x > right || v.position.y < top || v.position.y > bottom;
}

// True only when all three corners lie beyond the same side. Corners beyond different sides can
// still span the target, so such a triangle is kept for clipping.
bool WhollyOutside(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int width, int height) {
  const auto all = [&](auto&& test) { return test(a) && test(b) && test(c); };
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  return all([](const SDL_Vertex& v) { return v.position.x < 0; }) ||
         all([w](const SDL_Vertex& v) { return v.position.x > w; }) ||
         all([](const SDL_Vertex& v) { return v.position.y < 0; }) ||
         all([h](const SDL_Vertex& v) { return v.position.y > h; });
}

// One side of the cut: how far inside (>= 0) a corner lies.
struct Edge {
  int axis;     // 0 for x, 1 for y
  float limit;  // the line
  bool keepBelow;
  // With the right line at 864 (a target 800 wide plus the margin), x 900 gives -36, outside; a
  // corner on the line gives 0 and counts as inside.
  float Inside(const SDL_Vertex& v) const {
    const float value = axis == 0 ? v.position.x : v.position.y;
    return keepBelow ? limit - value : value - limit;
  }
};

}  // namespace

bool SdlTriangleSplitter::NeedsSplitting(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                         int textureWidth, int textureHeight, int targetWidth, int targetHeight) {
  // Checked first because comparisons with NaN are false: a NaN position would pass both tests
  // below as harmless. True sends the triangle to Split, which drops it.
  if (!Finite(a) || !Finite(b) || !Finite(c)) return true;
  const float right = static_cast<float>(targetWidth) + kMargin;
  const float bottom = static_cast<float>(targetHeight) + kMargin;
  for (const SDL_Vertex* v : {&a, &b, &c}) {
    if (Outside(*v, -kMargin, -kMargin, right, bottom)) return true;
  }
  return TooBig(a, b, c, textureWidth, textureHeight);
}

// The vertex list only grows, so indices of untouched triangles stay valid. The pointer to it is
// kept just for the length of this call, for Emit.
void SdlTriangleSplitter::Split(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth,
                                int textureHeight, int targetWidth, int targetHeight) {
  textureWidth_ = textureWidth;
  textureHeight_ = textureHeight;
  vertices_ = &vertices;
  out_.clear();
  const Bounds bounds{-kMargin, -kMargin, static_cast<float>(targetWidth) + kMargin,
                      static_cast<float>(targetHeight) + kMargin};
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Copies: the pieces are appended to the same list.
    const SDL_Vertex a = vertices[static_cast<std::size_t>(indices[i])];
    const SDL_Vertex b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const SDL_Vertex c = vertices[static_cast<std::size_t>(indices[i + 2])];
    if (!NeedsSplitting(a, b, c, textureWidth, textureHeight, targetWidth, targetHeight)) {
      out_.insert(out_.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                  indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
      continue;
    }
    // A triangle with a corner at infinity or NaN has no picture to keep.
    if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
    if (WhollyOutside(a, b, c, targetWidth, targetHeight)) continue;
    const bool reachesOut = Outside(a, bounds.left, bounds.top, bounds.right, bounds.bottom) ||
                            Outside(b, bounds.left, bounds.top, bounds.right, bounds.bottom) ||
                            Outside(c, bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (reachesOut) {
      CutToBounds(a, b, c, bounds);
    } else {
      Halve(a, b, c, 0);
    }
  }
  // out_ receives the old list's storage, which the next call clears and reuses.
  indices.swap(out_);
  vertices_ = nullptr;
}

// Sutherland-Hodgman against the four sides; the polygon left is drawn as a fan.
void SdlTriangleSplitter::CutToBounds(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                      const Bounds& bounds) {
  // Each of the four lines can add at most one corner to this convex shape, so a triangle ends
  // with seven at most.
  polygon_.assign({a, b, c});
  const Edge edges[] = {{0, bounds.left, false}, {0, bounds.right, true}, {1, bounds.top, false},
                        {1, bounds.bottom, true}};
  for (const Edge& edge : edges) {
    clipped_.clear();
    for (std::size_t i = 0; i < polygon_.size(); ++i) {
      const SDL_Vertex& from = polygon_[i];
      const SDL_Vertex& to = polygon_[(i + 1) % polygon_.size()];
      const float inFrom = edge.Inside(from);
      const float inTo = edge.Inside(to);
      if (inFrom >= 0) clipped_.push_back(from);
      // Exactly one end is inside here, so the divisor cannot be 0. With 30 inside and -10
      // outside, t is 30 / 40 = 0.75 of the way from from to to.
      if ((inFrom >= 0) != (inTo >= 0)) clipped_.push_back(Lerp(from, to, inFrom / (inFrom - inTo)));
    }
    polygon_.swap(clipped_);
    // Nothing with an area is left inside, so there is nothing to emit.
    if (polygon_.size() < 3) return;
  }
  // Five corners give three triangles around corner 0. Each may still be too big, hence Halve and
  // not Emit.
  for (std::size_t i = 1; i + 1 < polygon_.size(); ++i) Halve(polygon_[0], polygon_[i], polygon_[i + 1], 0);
}

// Each cut halves the area, and a midpoint's texel lies between those of its ends, so the product
// at least halves per level: five times the limit takes at most three levels. At kMaxDepth the
// piece is emitted whatever its size, which bounds the recursion.
void SdlTriangleSplitter::Halve(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
  if (depth >= kMaxDepth || !TooBig(a, b, c, textureWidth_, textureHeight_)) {
    Emit(a, b, c);
    return;
  }
  // Squared lengths order the sides just as well and need no root. Cutting the longest side keeps
  // the pieces from turning into slivers.
  const auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    const float dx = q.position.x - p.position.x;
    const float dy = q.position.y - p.position.y;
    return dx * dx + dy * dy;
  };
  const float ab = length(a, b);
  const float bc = length(b, c);
  const float ca = length(c, a);
  // Cut the longest side in two, keeping the corners' turning order in both halves.
  if (ab >= bc && ab >= ca) {
    const SDL_Vertex middle = Lerp(a, b, 0.5f);
    Halve(a, middle, c, depth + 1);
    Halve(middle, b, c, depth + 1);
  } else if (bc >= ca) {
    const SDL_Vertex middle = Lerp(b, c, 0.5f);
    Halve(a, b, middle, depth + 1);
    Halve(a, middle, c, depth + 1);
  } else {
    const SDL_Vertex middle = Lerp(c, a, 0.5f);
    Halve(a, b, middle, depth + 1);
    Halve(middle, b, c, depth + 1);
  }
}

// Appends three corners of its own for each piece, sharing none: with 4 vertices present, the
// piece gets indices 4, 5 and 6. The count must be read before the first push.
void SdlTriangleSplitter::Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const int first = static_cast<int>(vertices_->size());
  vertices_->push_back(a);
  vertices_->push_back(b);
  vertices_->push_back(c);
  out_.push_back(first);
  out_.push_back(first + 1);
  out_.push_back(first + 2);
}

}  // namespace engine::sdl
