#pragma once
// One sprite table through UIAtlas::FromJson, the reading every atlas goes through. A table
// that reads gives sprites whose numbers stay in range, so the sums the widgets make of
// them (a position plus a size, a border inside a size) cannot overflow.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log.h"
#include "fuzz_check.h"
#include "ui/ui_atlas.h"

namespace quillmap::fuzz {

inline bool InAtlasRange(int value) { return std::abs(value) <= (1 << 20); }

inline int AtlasEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::shared_ptr<ui::UIAtlas> atlas = ui::UIAtlas::FromJson("Fuzz", text, nullptr, error);
  if (!atlas) {
    QUILLMAP_FUZZ_CHECK(!error.empty());
    return 0;
  }
  QUILLMAP_FUZZ_CHECK(InAtlasRange(atlas->textureWidth()) && InAtlasRange(atlas->textureHeight()));
  for (const std::string& name : atlas->GetListOfSprites()) {
    const ui::UISpriteData* sprite = atlas->GetSprite(name);
    QUILLMAP_FUZZ_CHECK(sprite != nullptr);
    QUILLMAP_FUZZ_CHECK(InAtlasRange(sprite->x) && InAtlasRange(sprite->y));
    QUILLMAP_FUZZ_CHECK(sprite->width >= 0 && sprite->height >= 0);
    QUILLMAP_FUZZ_CHECK(InAtlasRange(sprite->width) && InAtlasRange(sprite->height));
    QUILLMAP_FUZZ_CHECK(InAtlasRange(sprite->borderLeft) && InAtlasRange(sprite->borderRight));
    QUILLMAP_FUZZ_CHECK(InAtlasRange(sprite->borderTop) && InAtlasRange(sprite->borderBottom));
  }
  return 0;
}

}  // namespace quillmap::fuzz
