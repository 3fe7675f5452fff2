#pragma once
// Deterministic damage to a good text, for the "damaged input never crashes" tests: bytes
// dropped, doubled, replaced by separators, or the text cut short.

#include <random>
#include <string>

namespace test_support {

inline std::string Mangle(const std::string& text, std::mt19937& random) {
  static const std::string kBytes = std::string(",;:\"\r\n{}[]0-9.eox\\\xEF\xBB\xBF") + '\0';
  std::string damaged = text;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !damaged.empty(); ++i) {
    const std::size_t at = random() % damaged.size();
    switch (random() % 4) {
      case 0:
        damaged.erase(at, 1);
        break;
      case 1:
        damaged.insert(at, 1, damaged[at]);
        break;
      case 2:
        damaged[at] = kBytes[random() % kBytes.size()];
        break;
      default:
        damaged.resize(at);
        break;
    }
  }
  return damaged;
}

}  // namespace test_support
