#pragma once
// `quillmap --dump-state FILE`: the game scene's state as JSON when the run ends, so that
// scripted runs can be checked. It holds the mode (board or world map), the board as the
// board controller reports it (mode, cells with state and mine, clock, counters, frame
// counter) with each cell's centre in window pixels from the top-left (where a script taps
// it), the level, the saved clear data of the nation in play at every level, the pending
// first clears, the open popups and every clickable control on screen with its texts.
// The board also holds the keyboard's cell cursor ("keyCursor", none before the first key).
// "statistics" holds the player's statistics as stored (each nation's record per level with
// its last game, the totals per level and overall) and "lastGame" the figures of the game
// the board just finished (3BV, clicks, clock, 3BV/s, efficiency), none before an end.
//
// "worldMap" holds the world map's side: its mode, the current level, the unlocked levels,
// whether an intro or clear animation holds the input (bPlayAni), the progress label, every
// nation by key with the colour its shape is drawn in ("cleared" or "notCleared" at the
// current level), its best times per level and its centre in window pixels from the
// top-left (where a script taps it), whether the nation panel is shown, and the open popups.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

nlohmann::json DumpGameState(engine::Engine& engine);

// Written atomically; false with the reason when the file could not be written.
bool WriteStateDump(engine::Engine& engine, const std::string& path, std::string& error);

}  // namespace app
