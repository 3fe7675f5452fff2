/*
 * Converts colours to and from bytes and hex text. Both hex writers go through ToColor32, so
 * channels outside 0..1 come out as 00 or FF.
 */
#include "engine/color.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint8_t ToByte(float f) {
  // Rounding instead of cutting off brings a byte that was divided by 255 back to itself.
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(f) * 255.0f));
}

}  // namespace

std::optional<Color> Color::TryFromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha keeps its 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]);
    int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The digits 80 give 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

std::string Color::ToHex() const {
  Color32 c = ToColor32();
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string Color::ToHexRGBA() const {
  Color32 c = ToColor32();
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

}  // namespace engine
