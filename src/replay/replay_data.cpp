#include "replay/replay_data.h"

#include <fmt/format.h>
#include <charconv>
#include <algorithm>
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

// The clock to the thousandth the board's clock label shows (whole seconds, then the
// truncated thousandths), so that a replay's clock reads exactly as the game's did. Rounding
// would turn a game's 1.6328 (shown 00:01:632) into a replay's 00:01:633.
std::string ReplayData::ClockText(double seconds) {
  // Past about thirty years a clock is no game's; such a text is only read back, to the
  // nearest thousandth.
  constexpr double kLargestExact = 1e9;
  if (!(seconds >= 0 && seconds < kLargestExact)) return fmt::format("{:.3f}", seconds);
  const auto whole = static_cast<std::int64_t>(seconds);
  // A hair added so that a clock read back from this text (1.999, a hair under it as a
  // double) writes the same text again. A double's step grows with the clock, so the hair
  // does too: a few steps of the clock's own size, in thousandths.
  const double hairOfAThousandth = 1e-6 + seconds * 1e-13;
  const auto thousandths =
      static_cast<std::int64_t>(std::fmod(seconds, 1.0) * 1000.0 + hairOfAThousandth);
  return fmt::format("{}.{:03}", whole, std::min<std::int64_t>(thousandths, 999));
}

std::string ReplayData::ToString() const {
  return fmt::format("{}:{}:{}:{}:{}", _frameNo, ClockText(_timestamp), WholeText(_clickedCoords.x),
                     WholeText(_clickedCoords.y), static_cast<std::int32_t>(_action));
}

}  // namespace quillmap
