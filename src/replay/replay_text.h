#pragma once
// The stored replay text. Line 1: every mine as "column:row;"; a line feed; line 2: every
// action's text form followed by ';' (no line feed after it). For example
//   3:5;7:1;
//   0:0.000:4:4:0;58:1.933:7:1:1;
// Whole numbers are written without a decimal point. Several actions may share a frame (every
// flag set before the first opening has frame 0): they are read back in the order written.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vector2.h"
#include "replay/replay_data.h"

namespace quillmap {

struct LoadedReplay {
  std::vector<engine::Vector2> mines;
  // Every action by its frame; the actions of one frame in the order they were recorded.
  std::multimap<std::uint64_t, ReplayData> actionsByFrame;
};

class ReplayText {
 public:
  static constexpr char LINE_DIVIDER = '\n';
  static constexpr char ITEM_DIVIDER = ';';
  static constexpr char VALUE_DIVIDER = ':';

  // "column:row" of a cell, as the mine line holds it.
  static std::string MineText(engine::Vector2 coords);
  static std::string Write(const std::vector<std::string>& mineTexts,
                           const std::vector<ReplayData>& actions);

  // None (with the reason in error) when the text has no line feed or a piece does not read.
  static std::optional<LoadedReplay> Read(std::string_view text, std::string& error);

  static std::vector<std::string_view> Split(std::string_view text, char divider);
  static std::optional<std::int32_t> ParseWhole(std::string_view text);
};

}  // namespace quillmap
