#pragma once
// The difficulty levels the player picks on the world map. Progress is kept per level, indexed
// by these values; Crazy is the last.

#include <cstdint>

namespace quillmap {

enum class ELevel : std::int32_t { Easy = 0, Hard = 1, Crazy = 2 };

inline constexpr int ELEVEL_COUNT = 3;
inline constexpr int LAST_LEVEL = ELEVEL_COUNT - 1;

}  // namespace quillmap
