/*
 * Feeds argument lists, without a program name, to ParseRunOptions and checks what comes back:
 * whether to run, the options, the exit code and the message. Lines that should be accepted go
 * mostly through ParseGood, which hands on just the options; refusals and help are parsed
 * directly, because they come back with run false. The paths used are only compared as text, so
 * the files need not exist.
 */
#include "app/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::ParseRunOptions;
using app::RunOptions;
using app::ScreenshotRequest;

// A refused line is recorded as a failure with the parser's message, but EXPECT does not stop the
// test, so the caller goes on to check whatever options came back.
RunOptions ParseGood(const std::vector<std::string>& args) {
  const app::ParsedCommandLine parsed = ParseRunOptions(args);
  EXPECT_TRUE(parsed.run) << parsed.message;
  return parsed.options;
}

TEST(RunOptions, DefaultsOpenAnOrdinaryWindow) {
  const RunOptions options = ParseGood({});
  EXPECT_FALSE(options.headless);
  // Zero stands for "not given" here and for frames below; neither option accepts 0 as a value, so
  // the two cannot be confused.
  EXPECT_EQ(options.fixedDeltaTime, 0);
  EXPECT_FALSE(options.seed.has_value());
  EXPECT_EQ(options.frames, 0);
  EXPECT_TRUE(options.screenshots.empty());
  EXPECT_EQ(options.windowWidth, 1280);
  EXPECT_EQ(options.windowHeight, 800);
  EXPECT_FALSE(options.fullscreen);
  EXPECT_TRUE(options.sceneName.empty());
  EXPECT_TRUE(options.assetsDir.empty());
}

TEST(RunOptions, ReadsEveryOption) {
  const RunOptions options =
      ParseGood({"--headless", "--fixed-dt", "0.02",     "--seed",   "42",
                 "--frames",   "60",         "--script", "s.txt",    "--screenshot",
                 "30:a.png",   "--data-dir", "/tmp/d",   "--assets", "/tmp/a",
                 "--scene",    "Showcase",   "--window", "640x480",  "--fullscreen"});
  EXPECT_TRUE(options.headless);
  EXPECT_DOUBLE_EQ(options.fixedDeltaTime, 0.02);
  // Must stop the test when the seed is missing, since the next line dereferences it.
  ASSERT_TRUE(options.seed.has_value());
  EXPECT_EQ(*options.seed, 42u);
  EXPECT_EQ(options.frames, 60);
  EXPECT_EQ(options.scriptPath, "s.txt");
  EXPECT_EQ(options.screenshots, (std::vector<ScreenshotRequest>{{30, "a.png"}}));
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.assetsDir, "/tmp/a");
  EXPECT_EQ(options.sceneName, "Showcase");
  EXPECT_EQ(options.windowWidth, 640);
  EXPECT_EQ(options.windowHeight, 480);
  EXPECT_TRUE(options.fullscreen);
}

// The value is optional, so the parser has to tell it from the next option: in the second list
// "--frames" must not be taken as the step. The other two lists end with the bare option.
TEST(RunOptions, BareFixedDtMeansThirtyFramesASecond) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--fixed-dt"},
                                               {"--fixed-dt", "--frames", "3"},
                                               {"--frames", "3", "--fixed-dt"}}) {
    EXPECT_DOUBLE_EQ(ParseGood(args).fixedDeltaTime, 1.0 / 30.0);
  }
  EXPECT_DOUBLE_EQ(ParseGood({"--fixed-dt=0.5"}).fixedDeltaTime, 0.5);
}

// Only the first colon separates frame from file, so "1:C:/shots/first.png" is frame 1 and
// "C:/shots/first.png". Requests keep the order given (60, 1, 90), not frame order, and a shot on
// the very last frame, 90 of 90, is allowed.
TEST(RunOptions, ScreenshotIsRepeatableAndKeepsColonsInTheFileName) {
  const RunOptions options =
      ParseGood({"--frames", "90", "--screenshot", "60:out.png", "--screenshot",
                 "1:C:/shots/first.png", "--screenshot", "90:last.png"});
  EXPECT_EQ(options.screenshots,
            (std::vector<ScreenshotRequest>{
                {60, "out.png"}, {1, "C:/shots/first.png"}, {90, "last.png"}}));
}

TEST(RunOptions, RefusesBadValuesWithExitCodeTwo) {
  struct Bad {
    std::vector<std::string> args;
    std::string messageContains;
  };
  // Each line breaks one rule, and its text must appear in the message, so a refusal for some
  // other reason is likely to be noticed. Several sit next to an accepted value: a step of 5 is
  // refused where 0.5 passes, and frame 61 of 60 where the last frame passes. In "47,,34,0" the
  // empty edge must not be read as 0.
  const std::vector<Bad> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
      {{"--fixed-dt", "fast"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "5"}, "--fixed-dt"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--screenshot", "out.png"}, "no colon"},
      {{"--screenshot", "0:out.png"}, "from 1"},
      {{"--screenshot", "x:out.png"}, "from 1"},
      {{"--screenshot", "60:"}, "no file name"},
      {{"--screenshot"}, "--screenshot"},
      {{"--frames", "60", "--screenshot", "61:late.png"}, "after frame 60"},
      {{"--window", "1280"}, "WIDTHxHEIGHT"},
      {{"--window", "0x800"}, "WIDTHxHEIGHT"},
      {{"--window", "1280x"}, "WIDTHxHEIGHT"},
      {{"--window", "99999x800"}, "WIDTHxHEIGHT"},
      {{"--safe-area", "47,0,34"}, "TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "47,0,34,0,1"}, "TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "47,-1,34,0"}, "TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "47,,34,0"}, "TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "top"}, "TOP,RIGHT,BOTTOM,LEFT"},
      {{"stray"}, "stray"},
  };
  for (const Bad& bad : cases) {
    const app::ParsedCommandLine parsed = ParseRunOptions(bad.args);
    // Some cases hold a single argument, so the second is added to the trace only when there is
    // one.
    SCOPED_TRACE(bad.args.front() + (bad.args.size() > 1 ? " " + bad.args[1] : ""));
    EXPECT_FALSE(parsed.run);
    EXPECT_EQ(parsed.exitCode, app::kExitBadUsage);
    EXPECT_NE(parsed.message.find(bad.messageContains), std::string::npos) << parsed.message;
  }
}

// Four different numbers, so that any two edges swapped would show. Without the option the area
// has to report none.
TEST(RunOptions, ASafeAreaIsReadInTheOrderOfItsEdges) {
  const app::ParsedCommandLine parsed = ParseRunOptions({"--safe-area", "47,3,34,12"});
  ASSERT_TRUE(parsed.run) << parsed.message;
  EXPECT_EQ(parsed.options.safeArea, (engine::SafeArea{47, 3, 34, 12}));
  EXPECT_TRUE(ParseRunOptions({}).options.safeArea.none());
}

// Help stops the run just as a bad value does; only the exit code tells the two apart, so a caller
// cannot treat run being false as an error.
TEST(RunOptions, HelpListsTheOptionsAndExitsCleanly) {
  const app::ParsedCommandLine parsed = ParseRunOptions({"--help"});
  EXPECT_FALSE(parsed.run);
  EXPECT_EQ(parsed.exitCode, app::kExitOk);
  for (const std::string option :
       {"--headless", "--fixed-dt", "--seed", "--frames", "--script", "--screenshot", "--data-dir",
        "--assets", "--scene", "--window", "--fullscreen"}) {
    EXPECT_NE(parsed.message.find(option), std::string::npos) << option;
  }
}

}  // namespace
