#pragma once
// One nation's best times at one level, kept in the saved data as a clear data string: the
// times in seconds, ascending, joined by ':' (83.5166666666667:90.25). Each time is written
// with up to 15 significant digits and a point as the decimal separator whatever the locale,
// because the store separates a map entry's name from its value with a comma.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmap {

class ClearNationData {
 public:
  static constexpr int MAX_TIME_COUNT = 5;
  static constexpr char TIME_DIVIDER = ':';

  std::string nation;
  std::vector<double> timeList;  // ascending; the first is the best

  ClearNationData() = default;
  // Pieces that do not read as a time are left out (logged); see Parse.
  ClearNationData(std::string nationName, std::string_view data);

  // None (logged) when not one piece of the string reads as a time: such a record would have
  // no best time to show, so it counts as no record.
  static std::optional<ClearNationData> Parse(std::string nationName, std::string_view data);

  std::string ToDataString() const;

  // A win at time t: added, sorted, and only the best five kept.
  void AddTime(double time);

  static std::string FormatTime(double seconds);
  // A finite number in the form FormatTime writes (blanks around it allowed); none otherwise.
  static std::optional<double> ParseTime(std::string_view text);
};

}  // namespace quillmap
