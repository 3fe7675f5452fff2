#pragma once
// A widget's vertices in its panel's units, in the plane the panel draws (the depth of a
// vertex plays no part in drawing: widgets are ordered by their depth number). Nearly every
// widget is one quad: its four vertices live inside the widget, so a panel walking thousands
// of moving widgets reads them with the widget instead of following a pointer to the heap for
// each. Longer runs (labels, sliced sprites) spill to the heap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/vector2.h"

namespace ui {

class InlineVertices {
 public:
  static constexpr std::size_t kInline = 4;

  std::size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }

  // Keeps the first min(size, count) vertices; new ones are zero.
  void resize(std::size_t count) {
    if (count <= kInline) {
      if (mSize > kInline) {
        for (std::size_t i = 0; i < count; ++i) mInline[i] = mSpill[i];
        mSpill.clear();
      }
      for (std::size_t i = mSize; i < count; ++i) mInline[i] = engine::Vector2{};
    } else if (mSize <= kInline) {
      mSpill.assign(count, engine::Vector2{});
      for (std::size_t i = 0; i < mSize; ++i) mSpill[i] = mInline[i];
    } else {
      mSpill.resize(count);
    }
    mSize = static_cast<std::uint32_t>(count);
  }

  engine::Vector2* data() { return mSize <= kInline ? mInline : mSpill.data(); }
  const engine::Vector2* data() const { return mSize <= kInline ? mInline : mSpill.data(); }
  engine::Vector2& operator[](std::size_t i) { return data()[i]; }
  const engine::Vector2& operator[](std::size_t i) const { return data()[i]; }
  engine::Vector2* begin() { return data(); }
  engine::Vector2* end() { return data() + mSize; }
  const engine::Vector2* begin() const { return data(); }
  const engine::Vector2* end() const { return data() + mSize; }

 private:
  std::uint32_t mSize = 0;
  engine::Vector2 mInline[kInline];
  std::vector<engine::Vector2> mSpill;
};

}  // namespace ui
