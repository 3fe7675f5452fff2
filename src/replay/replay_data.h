#pragma once
// One recorded board action. Its text form, "frame:clock:column:row:action" with the clock in
// seconds to exactly three decimals (58:1.933:7:1:1), is a piece of the stored replay.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/vector2.h"
#include "replay/replay_data_action_type.h"

namespace quillmap {

class ReplayData {
 public:
  std::uint64_t _frameNo = 0;
  double _timestamp = 0;
  engine::Vector2 _clickedCoords;
  ReplayDataActionType _action = ReplayDataActionType::LClick;

  ReplayData() = default;
  ReplayData(std::uint64_t frameNo, double timestamp, engine::Vector2 clickedCoords,
             ReplayDataActionType action)
      : _frameNo(frameNo), _timestamp(timestamp), _clickedCoords(clickedCoords), _action(action) {}

  // From one piece of the stored text; none when it is not five numbers of the right kinds
  // or names no known action.
  static std::optional<ReplayData> Parse(std::string_view piece);

  std::string ToString() const;
  // The clock's part of the text form.
  static std::string ClockText(double seconds);
};

}  // namespace quillmap
