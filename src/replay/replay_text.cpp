/*
 * Turns mines and actions into the stored text and back. Write and Read use the same three
 * dividers, so a change to one has to be matched in the other. Read splits the text by line, item
 * and value in turn, and gives up at the first piece that does not parse.
 */
#include "replay/replay_text.h"

#include <fmt/format.h>
#include <charconv>

namespace quillmap {

std::string ReplayText::MineText(engine::Vector2 coords) {
  // The casts drop any fraction, so 3.0 is written as "3", a form ParseWhole accepts.
  return fmt::format("{}{}{}", static_cast<long long>(coords.x), VALUE_DIVIDER,
                     static_cast<long long>(coords.y));
}

std::string ReplayText::Write(const std::vector<std::string>& mineTexts,
                              const std::vector<ReplayData>& actions) {
  std::string text;
  for (const std::string& mine : mineTexts) {
    text += mine;
    text += ITEM_DIVIDER;
  }
  // Written even when there are no mines, because Read needs it: an empty recording is a lone line
  // feed and reads back as an empty replay.
  text += LINE_DIVIDER;
  for (const ReplayData& action : actions) {
    text += action.ToString();
    text += ITEM_DIVIDER;
  }
  return text;
}

std::optional<LoadedReplay> ReplayText::Read(std::string_view text, std::string& error) {
  // The pieces are views into text, so they are good only while its characters live. Lines after
  // the second are ignored.
  const std::vector<std::string_view> lines = Split(text, LINE_DIVIDER);
  if (lines.size() < 2) {
    error = "there is no line feed after the mine line";
    return std::nullopt;
  }
  LoadedReplay loaded;
  for (std::string_view part : Split(lines[0], ITEM_DIVIDER)) {
    // Each item ends in a divider, so "3:5;7:1;" splits into "3:5", "7:1" and an empty last piece.
    if (part.empty()) continue;
    const std::vector<std::string_view> numbers = Split(part, VALUE_DIVIDER);
    std::optional<std::int32_t> column =
        numbers.size() >= 2 ? ParseWhole(numbers[0]) : std::nullopt;
    std::optional<std::int32_t> row = numbers.size() >= 2 ? ParseWhole(numbers[1]) : std::nullopt;
    if (!column || !row) {
      error = fmt::format("the mine '{}' does not read as column:row", part);
      return std::nullopt;
    }
    loaded.mines.emplace_back(static_cast<float>(*column), static_cast<float>(*row));
  }
  for (std::string_view part : Split(lines[1], ITEM_DIVIDER)) {
    if (part.empty()) continue;
    std::optional<ReplayData> action = ReplayData::Parse(part);
    if (!action) {
      error = fmt::format("the action '{}' does not read as frame:clock:column:row:action", part);
      return std::nullopt;
    }
    loaded.actionsByFrame.emplace(action->_frameNo, *action);
  }
  return loaded;
}

std::vector<std::string_view> ReplayText::Split(std::string_view text, char divider) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(divider, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<std::int32_t> ReplayText::ParseWhole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value, 10);
  // Parsing must use up the whole piece: "12" gives 12, while "12a" stops early and "99999999999"
  // overflows, and both give nothing.
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace quillmap
