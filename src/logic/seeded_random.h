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

  // A whole number in [0, bound), bound > 0.
  int Below(int bound) {
    const unsigned __int128 wide = static_cast<unsigned __int128>(Next()) * static_cast<std::uint64_t>(bound);
    return static_cast<int>(wide >> 64);
  }

 private:
  std::uint64_t state_;
};

}  // namespace quillmap::logic
