// What the game says when it refuses something: short, about what is wrong, and never an
// echo of a huge or unprintable word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/run_options.h"
#include "engine/log.h"
#include "hardening/bounded_run.h"
#include "support/scene_harness.h"
#include "ui/ui_font.h"

namespace quillmap::hardening {
namespace {

// Each name goes through ParseRunOptions in this process, and the refusal must contain the case's
// text somewhere in its message.
TEST(PlayOption, RefusesWhatIsNoNationKeyWithAShortPrintableQuote) {
  struct Case {
    std::string name;
    std::string says;
  };
  // The quote keeps at most 40 characters and then gives the full length, so 65 B's, one past the
  // limit of 64, are cut as well. Each unprintable or non-ASCII byte becomes one question mark:
  // the ô of Côte is two bytes in UTF-8 and gives two. The explicit length 6 keeps the zero byte
  // inside Chi\0le, where a plain literal would end at it.
  const std::vector<Case> cases = {
      {"../../etc/passwd", "--play \"../../etc/passwd\": a nation key is up to 64 letters and digits"},
      {"/etc/passwd", "\"/etc/passwd\""},
      {std::string(100000, 'A'), "\"" + std::string(40, 'A') + "\" (cut; 100000 characters in all)"},
      {std::string(65, 'B'), "(cut; 65 characters in all)"},
      {"Chile\x1b[31m", "\"Chile?[31m\""},
      {std::string("Chi\0le", 6), "\"Chi?le\""},
      {"Côte", "\"C??te\""},
  };
  for (const Case& c : cases) {
    // Cut, so that a failing case does not print 100000 characters itself.
    SCOPED_TRACE(c.name.substr(0, 40));
    const app::ParsedCommandLine parsed = app::ParseRunOptions({"--play", c.name});
    EXPECT_FALSE(parsed.run);
    EXPECT_EQ(parsed.exitCode, app::kExitBadUsage);
    EXPECT_NE(parsed.message.find(c.says), std::string::npos) << parsed.message;
    EXPECT_LT(parsed.message.size(), 160u);
  }
  for (const char* key : {"Chile", "UnitedStates", "A1"}) {
    EXPECT_TRUE(app::ParseRunOptions({"--play", key}).run) << key;
  }
}

TEST(PlayOption, TheBinaryExitsNonZeroWithoutEchoingTheWholeName) {
  TempFolder work("play-name");
  // The same refusal through the real program, with a name of 100002 characters and 30 seconds to
  // finish.
  const Finished finished = RunBinary(BinaryRun({"--headless", "--play", std::string(100000, '.') + "/x"}, work.path(), 30));
  EXPECT_FALSE(finished.timedOut);
  EXPECT_EQ(finished.exitCode, app::kExitBadUsage);
  EXPECT_LT(finished.output.size(), 300u) << finished.output.substr(0, 300);
}

TEST(ScriptMessages, SayWhatIsWrongWithANumber) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Both 1e39 and 1e308 fit a double but not a float, whose largest value is about 3.4e38.
  for (const Case& c : {
           Case{"12 pinch 640 400 1000000 1 10", "the pinch distance '1000000' is larger than the largest window"},
           Case{"12 pinch 640 400 100 0 10", "the pinch distance '0' must be above 0"},
           Case{"12 pinch 640 400 -5 100 10", "the pinch distance '-5' must be above 0"},
           Case{"12 tap 1e308 2", "'1e308' is a number out of range"},
           Case{"12 tap 1e39 2", "'1e39' is a number out of range"},
           Case{"12 tap inf 2", "'inf' is not a number the script can use"},
           Case{"12 tap x 2", "'x' is not a number"},
       }) {
    SCOPED_TRACE(c.line);
    const app::ScriptReadResult read = app::ReadInputScript(c.line);
    // Exactly one error for each bad line; the assertion also guards the read of errors[0] below.
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].message.find(c.says), std::string::npos) << read.errors[0].message;
  }
}

// No font file at any of the usual places: the message lists where it looked.
TEST(FontMessages, NameTheFilesLookedFor) {
  engine::testing::SceneHarness h;
  // Capturing starts before the font is made, because its constructor is what logs the error.
  engine::Log::Capture log;
  ui::UIFont font("", 20);
  EXPECT_FALSE(font.isValid());
  // Stops the test here if nothing was logged, since back() on an empty list is undefined.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  const std::string message = log.entries().back().message;
  EXPECT_EQ(message.find("\"\""), std::string::npos) << message;
  EXPECT_NE(message.find("looked for /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), std::string::npos)
      << message;
}

}  // namespace
}  // namespace quillmap::hardening
