#pragma once
// What `quillmap` was asked to do: the command line, parsed and checked before any window
// opens, so a typo ends the run at once with a message instead of half a session.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/safe_area.h"

namespace app {

struct ScreenshotRequest {
  int frame = 0;  // 1 is the first frame
  std::string path;

  bool operator==(const ScreenshotRequest&) const = default;
};

struct RunOptions {
  bool headless = false;
  double fixedDeltaTime = 0;  // seconds per frame; 0 runs on the wall clock
  std::optional<std::uint64_t> seed;
  int frames = 0;  // stop after this many frames; 0 runs until the player quits
  // Wall-clock runs: a frame that would show what the window shows already is not drawn. The
  // browser build turns it off (a WebGL canvas keeps no picture it was not given that frame
  // for anyone who reads it back).
  bool skipUnchangedFrames = true;
  std::string scriptPath;
  std::vector<ScreenshotRequest> screenshots;  // in the order given
  std::string dataDir;                         // empty: the usual per-user folders
  std::string assetsDir;  // empty: found next to the program (see FindAssetsDir)
  std::string sceneName;  // empty: the first registered scene
  // --play NationKey: "Game_World" straight on that nation's board (see play_mode.h), at
  // --level (an ELevel value; none: the saved level). --dump-state FILE: the game's state as
  // JSON when the run ends (see state_dump.h).
  std::string playNation;
  std::optional<int> playLevel;
  std::string dumpStatePath;
  // When set, one line per frame goes to this file: frame number, the seconds the frame took
  // and whether it was drawn (1) or showed nothing new (0).
  std::string frameLogPath;
  // --replay FILE: a replay text played on the --play board (see start_replay_directly.h);
  // with --headless and --dump-state the run ends once it has played out.
  std::string replayPath;
  // --editor: the map editor's scene instead of the game (Save writes into --assets).
  bool editor = false;
  int windowWidth = 1280;
  int windowHeight = 800;
  bool fullscreen = false;
  // --safe-area T,R,B,L: what a phone's bars would cover, for trying layouts on a desktop.
  engine::SafeArea safeArea;
};

inline constexpr double kDefaultFixedDeltaTime = 1.0 / 30.0;

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // something went wrong while running
inline constexpr int kExitBadUsage = 2;  // the command line or the script was refused

struct ParsedCommandLine {
  bool run = false;  // false: print message and exit with exitCode
  RunOptions options;
  int exitCode = kExitOk;
  std::string message;  // help text (exit 0) or what was wrong (exit 2)
};

// The longest nation key --play takes, and the most of a refused word a message quotes.
inline constexpr std::size_t kLongestNationKey = 64;
inline constexpr std::size_t kLongestQuote = 40;
// The text in double quotes, at most kLongestQuote characters of it, anything unprintable as
// '?', with a note of its length when it was cut.
std::string QuotedForMessage(const std::string& text);

// args are the words after the program name.
ParsedCommandLine ParseRunOptions(const std::vector<std::string>& args);

// "FRAME:FILE"; nullopt (and why) when it isn't one.
std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text,
                                                        std::string& error);
// "TOP,RIGHT,BOTTOM,LEFT" in pixels, each 0 or more.
bool ParseSafeArea(const std::string& text, engine::SafeArea& insets, std::string& error);
// "WIDTHxHEIGHT", both at least 1.
bool ParseWindowSize(const std::string& text, int& width, int& height, std::string& error);

}  // namespace app
