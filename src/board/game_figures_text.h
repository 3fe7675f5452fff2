#pragma once
// The figures of a finished game as the result popups show them in one row: its 3BV, 3BV per
// second and efficiency, in the player's language.

#include <string>

#include "worldmap/player_statistics.h"

namespace quillmap {

// The name of the row's label on the success and fail popups.
inline constexpr const char* kGameFiguresLabelName = "GameFigures";

// pattern holds {0} for the 3BV, {1} for 3BV/s (two decimals), {2} for the efficiency in
// whole percent; any other text stays as it is.
std::string GameFiguresText(const std::string& pattern, const FinishedGameFigures& figures);

// The same with the localised pattern.
std::string GameFiguresText(const FinishedGameFigures& figures);

}  // namespace quillmap
