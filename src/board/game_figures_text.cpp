/*
 * Fills the numbers of a finished game into a text pattern, either the caller's or the localised
 * one, in a single pass from left to right.
 */
#include "board/game_figures_text.h"

#include <fmt/format.h>

#include <cmath>

#include "ui/localization.h"

namespace quillmap {

std::string GameFiguresText(const std::string& pattern, const FinishedGameFigures& figures) {
  const std::string values[] = {
      std::to_string(figures.threeBV),
      fmt::format("{:.2f}", figures.ThreeBVPerSecond()),
      std::to_string(static_cast<long long>(std::lround(figures.EfficiencyPercent()))),
  };
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // With 2.5 3BV/s, "{1}/s" becomes "2.50/s"; "{3}" or an unclosed "{0" is copied as it stands.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        pattern[i + 1] <= '2') {
      text += values[pattern[i + 1] - '0'];
      i += 2;
      continue;
    }
    text += pattern[i];
  }
  return text;
}

std::string GameFiguresText(const FinishedGameFigures& figures) {
  return GameFiguresText(ui::Localization::Get("ui_stats_game_figures"), figures);
}

}  // namespace quillmap
