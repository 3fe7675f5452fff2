/*
 * Turns one recorded action into its stored text and back. Parse splits the piece, converts all
 * five fields and gives a ReplayData only if each one is valid, so a damaged piece never yields a
 * half-filled record. ToString writes the fields in the same order, which the two must keep in
 * step.
 */
#include "replay/replay_data.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

#include "replay/replay_text.h"

namespace quillmap {

namespace {

std::optional<std::uint64_t> ParseFrame(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value, 10);
  // from_chars stops at the first character it cannot use, so "58x" is caught by stop != end;
  // overflow is caught by failure.
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ParseClock(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // The fixed format stops at an exponent, so "1e3" is refused, but it does accept "inf" and
  // "nan", hence the isfinite test.
  if (failure != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Cell coordinates are whole numbers held in floats; they are written as whole numbers.
std::string WholeText(float value) {
  return fmt::format("{}", static_cast<long long>(value));
}

}  // namespace

const char* ReplayDataActionTypeName(ReplayDataActionType action) {
  switch (action) {
    case ReplayDataActionType::LClick:
      return "LClick";
    case ReplayDataActionType::RClick:
      return "RClick";
    case ReplayDataActionType::Undo:
      return "Undo";
  }
  return "?";
}

std::optional<ReplayData> ReplayData::Parse(std::string_view piece) {
  const std::vector<std::string_view> values = ReplayText::Split(piece, ReplayText::VALUE_DIVIDER);
  if (values.size() != 5) return std::nullopt;
  std::optional<std::uint64_t> frame = ParseFrame(values[0]);
  std::optional<double> clock = ParseClock(values[1]);
  std::optional<std::int32_t> column = ReplayText::ParseWhole(values[2]);
  std::optional<std::int32_t> row = ReplayText::ParseWhole(values[3]);
  std::optional<std::int32_t> action = ReplayText::ParseWhole(values[4]);
  if (!frame || !clock || !column || !row || !action) return std::nullopt;
  // Checked before the cast below; Undo has to stay the highest action value.
  if (*action < 0 || *action > static_cast<std::int32_t>(ReplayDataActionType::Undo)) {
    return std::nullopt;
  }
  return ReplayData(*frame, *clock,
                    engine::Vector2(static_cast<float>(*column), static_cast<float>(*row)),
                    static_cast<ReplayDataActionType>(*action));
}

std::string ReplayData::ToString() const {
  // The clock is rounded to milliseconds, so 1.93349 is written as 1.933 and reads back as that.
  return fmt::format("{}:{:.3f}:{}:{}:{}", _frameNo, _timestamp, WholeText(_clickedCoords.x),
                     WholeText(_clickedCoords.y), static_cast<std::int32_t>(_action));
}

}  // namespace quillmap
