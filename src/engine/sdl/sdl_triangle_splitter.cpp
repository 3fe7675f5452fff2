#include "engine/sdl/sdl_triangle_splitter.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Pieces a side of a cut triangle: more than any real triangle needs, few enough to stay cheap
// for a wild one.
constexpr int kMostPiecesASide = 256;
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

double LargestTexel(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                    int textureHeight) {
  return std::max({LargestTexel(a, textureWidth, textureHeight), LargestTexel(b, textureWidth, textureHeight),
                   LargestTexel(c, textureWidth, textureHeight), kLeastTexel});
}

// Whether the triangle, cut into sides x sides pieces like it, still overflows.
bool TooBig(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double largestTexel, int sides = 1) {
  const double pieces = static_cast<double>(sides) * sides;
  return DoubledArea(a, b, c) / pieces * kFixedPointScale * (largestTexel + 1) >
         static_cast<double>(SdlTriangleSplitter::kLimit);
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
  float Inside(const SDL_Vertex& v) const {
    const float value = axis == 0 ? v.position.x : v.position.y;
    return keepBelow ? limit - value : value - limit;
  }
  // Where the side from..to crosses the line, worked out from its ends in one fixed order, so
  // the triangle on the other side of a shared side finds the very same point.
  SDL_Vertex Crossing(const SDL_Vertex& from, const SDL_Vertex& to) const {
    const bool swap = to.position.x < from.position.x ||
                      (to.position.x == from.position.x && to.position.y < from.position.y);
    const SDL_Vertex& first = swap ? to : from;
    const SDL_Vertex& second = swap ? from : to;
    const float inFirst = Inside(first);
    return Lerp(first, second, inFirst / (inFirst - Inside(second)));
  }
};

}  // namespace

bool SdlTriangleSplitter::NeedsSplitting(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                         int textureWidth, int textureHeight, int targetWidth, int targetHeight) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return true;
  const float right = static_cast<float>(targetWidth) + kMargin;
  const float bottom = static_cast<float>(targetHeight) + kMargin;
  for (const SDL_Vertex* v : {&a, &b, &c}) {
    if (Outside(*v, -kMargin, -kMargin, right, bottom)) return true;
  }
  return TooBig(a, b, c, LargestTexel(a, b, c, textureWidth, textureHeight));
}

void SdlTriangleSplitter::Split(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth,
                                int textureHeight, int targetWidth, int targetHeight) {
  // One bound on the texels for every triangle of the draw, and one number of pieces a side
  // for every triangle that is cut: neighbours then cut their shared side at the same points.
  largestTexel_ = kLeastTexel;
  for (const SDL_Vertex& v : vertices) {
    if (Finite(v)) largestTexel_ = std::max(largestTexel_, LargestTexel(v, textureWidth, textureHeight));
  }
  vertices_ = &vertices;
  pieces_.clear();
  entries_.clear();
  const Bounds bounds{-kMargin, -kMargin, static_cast<float>(targetWidth) + kMargin,
                      static_cast<float>(targetHeight) + kMargin};
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Copies: the pieces are appended to the same list.
    const SDL_Vertex a = vertices[static_cast<std::size_t>(indices[i])];
    const SDL_Vertex b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const SDL_Vertex c = vertices[static_cast<std::size_t>(indices[i + 2])];
    if (!NeedsSplitting(a, b, c, textureWidth, textureHeight, targetWidth, targetHeight)) {
      entries_.push_back(Entry{static_cast<int>(i), -1});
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
      AddPiece(a, b, c);
    }
  }
  int sides = 1;
  for (std::size_t p = 0; p + 2 < pieces_.size(); p += 3) {
    while (sides < kMostPiecesASide && TooBig(pieces_[p], pieces_[p + 1], pieces_[p + 2], largestTexel_, sides)) {
      sides *= 2;
    }
  }
  out_.clear();
  for (const Entry& entry : entries_) {
    if (entry.piece < 0) {
      out_.insert(out_.end(), indices.begin() + entry.index, indices.begin() + entry.index + 3);
    } else {
      const auto at = static_cast<std::size_t>(entry.piece);
      Subdivide(pieces_[at], pieces_[at + 1], pieces_[at + 2], sides);
    }
  }
  indices.swap(out_);
  vertices_ = nullptr;
}

void SdlTriangleSplitter::AddPiece(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  entries_.push_back(Entry{-1, static_cast<int>(pieces_.size())});
  pieces_.insert(pieces_.end(), {a, b, c});
}

// Sutherland-Hodgman against the four sides; the polygon left is cut as a fan.
void SdlTriangleSplitter::CutToBounds(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                      const Bounds& bounds) {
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
      if ((inFrom >= 0) != (inTo >= 0)) clipped_.push_back(edge.Crossing(from, to));
    }
    polygon_.swap(clipped_);
    if (polygon_.size() < 3) return;
  }
  for (std::size_t i = 1; i + 1 < polygon_.size(); ++i) AddPiece(polygon_[0], polygon_[i], polygon_[i + 1]);
}

// Cuts every side into `sides` equal parts and the triangle into sides^2 smaller ones like it.
// Points on a side are worked out from that side's ends alone, in a fixed order, so the
// neighbour across it gets the same points to the bit.
void SdlTriangleSplitter::Subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int sides) {
  if (sides <= 1) {
    Emit(a, b, c);
    return;
  }
  const auto n = static_cast<float>(sides);
  const auto onSide = [n, sides](const SDL_Vertex& p, const SDL_Vertex& q, int step) {
    const bool swap = q.position.x < p.position.x || (q.position.x == p.position.x && q.position.y < p.position.y);
    return swap ? Lerp(q, p, static_cast<float>(sides - step) / n) : Lerp(p, q, static_cast<float>(step) / n);
  };
  // Point (i, j) lies i steps from a towards b and j steps from a towards c.
  const int first = static_cast<int>(vertices_->size());
  const auto index = [first, sides](int i, int j) {
    // Rows of j: row j holds sides - j + 1 points.
    return first + j * (sides + 1) - j * (j - 1) / 2 + i;
  };
  for (int j = 0; j <= sides; ++j) {
    for (int i = 0; i + j <= sides; ++i) {
      SDL_Vertex point;
      if (j == 0) {
        point = onSide(a, b, i);
      } else if (i == 0) {
        point = onSide(a, c, j);
      } else if (i + j == sides) {
        point = onSide(b, c, j);
      } else {
        const SDL_Vertex alongB = Lerp(a, b, static_cast<float>(i) / n);
        point = Lerp(alongB, Lerp(c, b, static_cast<float>(i) / n), static_cast<float>(j) / (n - static_cast<float>(i)));
      }
      vertices_->push_back(point);
    }
  }
  for (int j = 0; j < sides; ++j) {
    for (int i = 0; i + j < sides; ++i) {
      out_.insert(out_.end(), {index(i, j), index(i + 1, j), index(i, j + 1)});
      if (i + j + 1 < sides) out_.insert(out_.end(), {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)});
    }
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
