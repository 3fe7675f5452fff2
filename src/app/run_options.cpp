/*
 * Turns the words after the program name into a ParsedCommandLine in two passes. CLI11 first sorts
 * the words into RunOptions fields and local strings; the strings and the combinations of options
 * are then checked in a fixed order. The first check that fails sets the exit code and message and
 * returns with run still false, so run turns true only at the very end. The small parsers share
 * one strict whole-number reader and hand back their reason as text through an error reference.
 */
#include "app/run_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/play_mode.h"

namespace app {
namespace {

// Bounds each window side and each safe-area inset, so the later casts from long long to int lose
// nothing.
constexpr int kLargestWindowSide = 16384;

// Succeeds only when the number fills the whole text: "60" passes, while "60x", " 60", "+60" and
// "" fail, as does a number too big for long long. The value may already be written when the range
// check fails, so callers use it only after true.
bool ParseWholeInt(const std::string& text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, value);
  return status == std::errc{} && stop == end && value >= low && value <= high;
}

bool ParseFixedDeltaTime(const std::vector<std::string>& given, double& seconds,
                         std::string& error) {
  // A bare --fixed-dt may arrive as no value or as one empty string; both mean the default step of
  // 1/30 s.
  if (given.empty() || given.front().empty()) {
    seconds = kDefaultFixedDeltaTime;
    return true;
  }
  const std::string& text = given.front();
  const char* end = text.data() + text.size();
  // from_chars also reads "inf" and "nan". NaN would slip through both range comparisons, which is
  // why the check below asks for a finite number first. "0.02" is accepted, "2" is refused.
  const auto [stop, status] = std::from_chars(text.data(), end, seconds);
  // Anything from a tenth of a millisecond up to a second a frame is a sensible step.
  if (status != std::errc{} || stop != end || !std::isfinite(seconds) || seconds < 1e-4 ||
      seconds > 1.0) {
    error = "--fixed-dt: '" + text + "' is not a frame time in seconds (0.0001 to 1)";
    return false;
  }
  return true;
}

std::string ScreenshotError(const std::string& text, const std::string& why) {
  return "--screenshot " + text + ": " + why + " (expected FRAME:FILE, e.g. 60:out.png)";
}

// Nation keys are file names and localisation keys: ASCII letters and digits only.
bool IsNationKeyShape(const std::string& name) {
  // With slashes and dots ruled out, a word such as "../Chile" fails here. The letters are
  // compared by range, so the answer does not depend on the locale.
  if (name.empty() || name.size() > kLongestNationKey) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

}  // namespace

std::string QuotedForMessage(const std::string& text) {
  std::string shown = "\"";
  const std::size_t kept = std::min(text.size(), kLongestQuote);
  for (std::size_t i = 0; i < kept; ++i) {
    // As a plain char, a byte from 0x80 up could be negative. Each such byte turns into its own
    // '?', so a letter stored as two UTF-8 bytes shows as two marks.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  shown += "\"";
  // The count is in bytes: a 50-byte word shows its first 40 and then "(cut; 50 characters in
  // all)".
  if (kept < text.size()) shown += " (cut; " + std::to_string(text.size()) + " characters in all)";
  return shown;
}

std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text,
                                                        std::string& error) {
  // The first colon splits, so a file name may hold colons of its own.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    error = ScreenshotError(text, "no colon");
    return std::nullopt;
  }
  long long frame = 0;
  // ":out.png" leaves an empty frame part, which is refused here as well. The upper limit is what
  // makes the cast to int below lossless.
  if (!ParseWholeInt(text.substr(0, colon), 1, std::numeric_limits<int>::max(), frame)) {
    error = ScreenshotError(text, "the frame must be a whole number from 1");
    return std::nullopt;
  }
  // "60:out.png" gives frame 60 and "out.png"; "1:a:b.png" gives frame 1 and "a:b.png".
  ScreenshotRequest request{static_cast<int>(frame), text.substr(colon + 1)};
  if (request.path.empty()) {
    error = ScreenshotError(text, "no file name");
    return std::nullopt;
  }
  return request;
}

// insets is written only once all four numbers have passed, so a refused text leaves it as it was.
bool ParseSafeArea(const std::string& text, engine::SafeArea& insets, std::string& error) {
  std::array<long long, 4> values{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t comma = text.find(',', start);
    const bool last = i + 1 == values.size();
    const std::string part = text.substr(start, last || comma == std::string::npos ? std::string::npos : comma - start);
    // The first three parts must be followed by a comma and the fourth must not: "47,0,34" fails
    // at the third part and "47,0,34,0,5" at the fourth.
    if ((last ? comma != std::string::npos : comma == std::string::npos) ||
        !ParseWholeInt(part, 0, kLargestWindowSide, values[i])) {
      error = "--safe-area " + text + ": expected four pixel counts TOP,RIGHT,BOTTOM,LEFT, e.g. 47,0,34,0";
      return false;
    }
    // After the fourth part comma is npos and this wraps to 0, which does no harm because the loop
    // ends there.
    start = comma + 1;
  }
  insets = engine::SafeArea{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                            static_cast<int>(values[3])};
  return true;
}

// The first x or X splits, so "1280x800x2" fails on its second half, "800x2". On failure width and
// height keep their earlier values.
bool ParseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
  const std::size_t cross = text.find_first_of("xX");
  long long w = 0, h = 0;
  if (cross == std::string::npos ||
      !ParseWholeInt(text.substr(0, cross), 1, kLargestWindowSide, w) ||
      !ParseWholeInt(text.substr(cross + 1), 1, kLargestWindowSide, h)) {
    error = "--window " + text + ": expected WIDTHxHEIGHT in pixels, e.g. 1280x800";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// CLI11 writes straight into parsed.options while parsing, so the options may be half filled when
// a later check refuses the line. Callers have to look at run before using them.
ParsedCommandLine ParseRunOptions(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  RunOptions& options = parsed.options;

  CLI::App cli{"Quillmap: minesweeper on boards shaped like the nations of the world.", "quillmap"};
  cli.add_flag("--headless", options.headless,
               "No window and no sound (SDL's offscreen video and dummy audio)");
  std::vector<std::string> fixedDt;
  // The option's count() is what tells a bare --fixed-dt from an absent one; the list alone may
  // look the same for both.
  CLI::Option* fixedDtOption =
      cli.add_option("--fixed-dt", fixedDt,
                     "Exact time per frame in seconds instead of the clock (bare: 1/30); "
                     "frames then run as fast as they can")
          ->expected(0, 1)
          ->type_name("[SECONDS]");
  std::string seed;
  CLI::Option* seedOption =
      cli.add_option("--seed", seed, "Seed of the random generator (0 or more)")->type_name("N");
  CLI::Option* framesOption =
      cli.add_option("--frames", options.frames, "Quit after N frames")->type_name("N");
  cli.add_option("--script", options.scriptPath, "Timed input to play (see docs/script-format.md)")
      ->type_name("FILE");
  std::vector<std::string> screenshots;
  // A list option would otherwise swallow the words after it. Taking exactly one word per use and
  // keeping all uses lets --screenshot be repeated between other options.
  cli.add_option("--screenshot", screenshots,
                 "Save a PNG of the window at the end of that frame (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("FRAME:FILE");
  cli.add_option("--data-dir", options.dataDir,
                 "Keep saved data and settings in DIR instead of the usual folders")
      ->type_name("DIR");
  cli.add_option("--assets", options.assetsDir, "The game's assets folder")->type_name("DIR");
  cli.add_option("--scene", options.sceneName, "Scene to open (default: the first one)")
      ->type_name("NAME");
  cli.add_option("--play", options.playNation,
                 "Open the game straight on that nation's board (its key, e.g. Chile)")
      ->type_name("NATION");
  // Kept as text because whether it is allowed depends on --play, which may come later on the
  // line.
  std::string level;
  CLI::Option* levelOption =
      cli.add_option("--level", level, "Level of the --play board: easy, hard or crazy (default: the saved one)")
          ->type_name("LEVEL");
  cli.add_option("--dump-state", options.dumpStatePath,
                 "Write the game's state as JSON to FILE when the run ends")
      ->type_name("FILE");
  cli.add_option("--replay", options.replayPath,
                 "Play the replay text in FILE on the --play board (headless with --dump-state: "
                 "quit once it has played out)")
      ->type_name("FILE");
  cli.add_option("--frame-log", options.frameLogPath,
                 "Write each frame's number, its time in seconds and whether it was drawn to FILE")
      ->type_name("FILE");
  cli.add_flag("--editor", options.editor,
               "Open the map editor, which saves boards into the assets folder (see --assets)");
  std::string window;
  cli.add_option("--window", window, "Window size (default 1280x800)")->type_name("WxH");
  cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
  std::string safeArea;
  cli.add_option("--safe-area", safeArea,
                 "Keep controls clear of this many pixels at the top, right, bottom and left, as a "
                 "phone's bars and notch would cover them")
      ->type_name("T,R,B,L");

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 pops from the back
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a kind of ParseError, so it has to be caught first or --help would end
    // as bad usage. The exit code stays kExitOk.
    parsed.message = cli.help();
    return parsed;
  } catch (const CLI::ParseError& failure) {
    parsed.exitCode = kExitBadUsage;
    parsed.message = failure.what();
    return parsed;
  }

  std::string error;
  // Without the option fixedDeltaTime stays 0, which means the wall clock.
  if (fixedDtOption->count() > 0 && !ParseFixedDeltaTime(fixedDt, options.fixedDeltaTime, error)) {
    parsed.exitCode = kExitBadUsage;
    parsed.message = error;
    return parsed;
  }
  // 0 is also the default for "no limit", so count() is needed to refuse a written "--frames 0".
  if (framesOption->count() > 0 && options.frames < 1) {
    parsed.exitCode = kExitBadUsage;
    parsed.message =
        "--frames " + std::to_string(options.frames) + ": expected a number of frames from 1";
    return parsed;
  }
  if (seedOption->count() > 0) {
    // Read here: CLI11 would quietly wrap "-1" around to the largest unsigned number.
    std::uint64_t value = 0;
    const auto [stop, status] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    // For an unsigned target from_chars takes no minus sign, so "-1" fails, as do "12a", an empty
    // word and anything above 64 bits.
    if (status != std::errc{} || stop != seed.data() + seed.size()) {
      parsed.exitCode = kExitBadUsage;
      parsed.message = "--seed " + seed + ": expected a whole number from 0";
      return parsed;
    }
    options.seed = value;
  }
  for (const std::string& text : screenshots) {
    std::optional<ScreenshotRequest> request = ParseScreenshotRequest(text, error);
    if (!request) {
      parsed.exitCode = kExitBadUsage;
      parsed.message = error;
      return parsed;
    }
    // Relies on the --frames check above: here frames is either 0 for no limit or at least 1. With
    // --frames 60, "60:out.png" is kept and "61:out.png" refused.
    if (options.frames > 0 && request->frame > options.frames) {
      parsed.exitCode = kExitBadUsage;
      parsed.message = "--screenshot " + text + ": the run ends after frame " +
                       std::to_string(options.frames) + ", so it would never be taken";
      return parsed;
    }
    options.screenshots.push_back(std::move(*request));
  }
  if (levelOption->count() > 0) {
    // An empty error means the level is fine. A missing --play is reported before the level's
    // spelling is looked at.
    error = options.playNation.empty() ? "--level " + level + ": only a --play board has a level"
                                       : LevelNameError(level);
    if (!error.empty()) {
      parsed.exitCode = kExitBadUsage;
      parsed.message = error;
      return parsed;
    }
    options.playLevel = ParseLevelName(level);
  }
  if (!options.playNation.empty() && !IsNationKeyShape(options.playNation)) {
    parsed.exitCode = kExitBadUsage;
    // The refused word may be long or hold control characters, so it is shown through
    // QuotedForMessage.
    parsed.message = "--play " + QuotedForMessage(options.playNation) +
                     ": a nation key is up to " + std::to_string(kLongestNationKey) +
                     " letters and digits, e.g. Chile";
    return parsed;
  }
  // --scene Game_World next to --play is let through, since both name the same scene.
  if (!options.playNation.empty() && !options.sceneName.empty() && options.sceneName != kPlaySceneName) {
    parsed.exitCode = kExitBadUsage;
    parsed.message = "--play opens " + std::string(kPlaySceneName) + "; it cannot go with --scene " +
                     options.sceneName;
    return parsed;
  }
  if (options.editor && (!options.playNation.empty() || !options.sceneName.empty())) {
    parsed.exitCode = kExitBadUsage;
    // When both --play and --scene were given, the message names --play.
    parsed.message = std::string("--editor opens the map editor; it cannot go with ") +
                     (options.playNation.empty() ? "--scene" : "--play");
    return parsed;
  }
  if (!options.replayPath.empty() && options.playNation.empty()) {
    parsed.exitCode = kExitBadUsage;
    parsed.message = "--replay " + options.replayPath +
                     ": a replay holds no nation; name the board it was recorded on with --play";
    return parsed;
  }
  // An empty text counts as not given and leaves the default size of 1280x800.
  if (!window.empty() &&
      !ParseWindowSize(window, options.windowWidth, options.windowHeight, error)) {
    parsed.exitCode = kExitBadUsage;
    parsed.message = error;
    return parsed;
  }
  if (!safeArea.empty() && !ParseSafeArea(safeArea, options.safeArea, error)) {
    parsed.exitCode = kExitBadUsage;
    parsed.message = error;
    return parsed;
  }
  // Reached only when every check above has passed; each earlier return leaves run false.
  parsed.run = true;
  return parsed;
}

}  // namespace app
