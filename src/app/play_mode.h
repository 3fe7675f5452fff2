#pragma once
// `quillmap --play NationKey [--level easy|hard|crazy]`: the game scene opened straight on
// one nation's board, skipping the world map. The scene is "Game_World" whatever the default
// scene is; without --level the board plays at the level the player last chose.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kPlaySceneName = "Game_World";

struct PlayRequest {
  std::string nationKey;
  std::optional<int> level;  // an ELevel value; none: the saved current level
  // A replay text to play on the board once it is up (none: an ordinary game).
  std::optional<std::string> replayText;
  std::string replaySource;
  bool quitWhenReplayDone = false;
};

// "easy", "hard" or "crazy" in any letter case; none for anything else.
std::optional<int> ParseLevelName(std::string_view name);
// Why a --level value is refused, or "" when it is fine.
std::string LevelNameError(std::string_view name);

// Registers "Game_World" (replacing a plain registration) so that it starts on the board.
void RegisterPlayScene(engine::Engine& engine, const PlayRequest& request);

}  // namespace app
