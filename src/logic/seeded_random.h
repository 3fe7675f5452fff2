#pragma once
// A small generator whose sequence is the same on every compiler and standard library, so a
// seed lays out the same board everywhere (the standard distributions are not portable).

#include <cstdint>

namespace quillmap::logic {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A whole number in [0, bound), bound > 0, every value equally likely (draws in the
  // incomplete last block of the range are drawn again).
  int Below(int bound) {
    const std::uint64_t span = static_cast<std::uint64_t>(bound);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = Next();
    while (draw >= limit) draw = Next();
    return static_cast<int>(draw % span);
  }

 private:
  std::uint64_t state_;
};

}  // namespace quillmap::logic
