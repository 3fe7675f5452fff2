/*
 * Converts between a string of divided times and a list of numbers. The constructor splits the
 * string and hands the pieces to ParseTime, Parse wraps it and rejects a result without times, and
 * ToDataString joins what FormatTime writes. Both number conversions use charconv, which ignores
 * the locale.
 */
#include "worldmap/clear_nation_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/log.h"

namespace quillmap {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

ClearNationData::ClearNationData(std::string nationName, std::string_view data)
    : nation(std::move(nationName)) {
  std::size_t start = 0;
  // The <= gives empty data and a trailing divider one last empty piece: "60:" yields "60" and "",
  // and the empty one is logged and left out.
  while (start <= data.size()) {
    std::size_t end = data.find(TIME_DIVIDER, start);
    if (end == std::string_view::npos) end = data.size();
    std::string_view piece = data.substr(start, end - start);
    if (std::optional<double> time = ParseTime(piece)) {
      timeList.push_back(*time);
    } else {
      engine::Log::Warning("ClearNationData: {}: the time '{}' does not read; left out", nation,
                           std::string(piece));
    }
    start = end + 1;
  }
}

std::optional<ClearNationData> ClearNationData::Parse(std::string nationName,
                                                      std::string_view data) {
  ClearNationData record(std::move(nationName), data);
  if (record.timeList.empty()) {
    engine::Log::Error("ClearNationData: {}: no time in '{}'; taken as not cleared", record.nation,
                       std::string(data));
    return std::nullopt;
  }
  return record;
}

std::string ClearNationData::ToDataString() const {
  std::string text;
  for (double time : timeList) {
    text += FormatTime(time);
    text += TIME_DIVIDER;
  }
  // Drops the divider after the last time; pop_back on an empty string would be undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

void ClearNationData::AddTime(double time) {
  timeList.push_back(time);
  // Sorting comes before the cut, so the slowest time falls out: 30 added to 10, 20, 40, 50, 60
  // drops the 60.
  std::sort(timeList.begin(), timeList.end());
  if (timeList.size() > static_cast<std::size_t>(MAX_TIME_COUNT)) timeList.resize(MAX_TIME_COUNT);
}

std::string ClearNationData::FormatTime(double seconds) {
  std::array<char, 64> buffer{};
  // to_chars writes no terminator, so the string is built up to the returned end.
  auto [end, failure] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds,
                                      std::chars_format::general, 15);
  if (failure != std::errc()) return "0";
  return std::string(buffer.data(), end);
}

std::optional<double> ClearNationData::ParseTime(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars refuses a leading plus, so it is removed here; "+-5" is refused, as it would
  // otherwise read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // Trailing text as in "12s" leaves stop short of end, and the finite test turns away "inf" and
  // "nan", which from_chars accepts.
  if (failure != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace quillmap
