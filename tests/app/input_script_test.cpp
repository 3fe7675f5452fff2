/*
 * Checks the input script language from text to platform events. ReadInputScript turns lines into
 * commands or collects errors with their line numbers, and a script with errors comes back empty.
 * A command starts on its frame and may span several more; EventsForFrame works out what happens
 * on one given frame and flips rows with the window height passed to it. The first tests cover
 * parsing and key names, the next ones playback frame by frame, and the last sends randomly
 * damaged scripts through both stages.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using app::InputScript;
using app::ReadInputScript;
using app::ScriptAction;
using engine::Key;
using engine::PlatformEvent;
using engine::PlatformEventType;

// Script rows count from the top and event rows from the bottom, so with this height row r plays
// at 799 - r.
constexpr int kHeight = 800;

InputScript ReadGood(const std::string& text) {
  app::ScriptReadResult result = ReadInputScript(text);
  // ASSERT_TRUE would not compile here, because it returns without a value and this function
  // returns a script.
  EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front().message);
  return result.script;
}

// Reduces events to their types, so that a test can check their number and order in one
// comparison.
std::vector<PlatformEventType> Types(const std::vector<PlatformEvent>& events) {
  std::vector<PlatformEventType> types;
  for (const PlatformEvent& event : events) types.push_back(event.type);
  return types;
}

// lastFrame is the frame of the command's final event, not its length in frames.
struct GoodLine {
  std::string line;
  ScriptAction action;
  int frame;
  int lastFrame;
};

TEST(InputScriptReader, ReadsEveryCommand) {
  // A tap, right click or key takes two frames, press then release: 12 to 13. A drag or pinch adds
  // a release frame after its steps, 40 + 10 + 1 = 51 and 60 + 15 + 1 = 76, while a long press
  // releases on 50 + 30 = 80. The other commands end on the frame they start. Names are read in
  // any case, and tabs and extra spaces between fields are skipped.
  const std::vector<GoodLine> lines = {
      {"12 tap 640 400", ScriptAction::Tap, 12, 13},
      {"20 press 100 100", ScriptAction::Press, 20, 20},
      {"25 move 200 100", ScriptAction::Move, 25, 25},
      {"30 release 200 100", ScriptAction::Release, 30, 30},
      {"40 drag 100 100 300 100 10", ScriptAction::Drag, 40, 51},
      {"50 longpress 640 400 30", ScriptAction::LongPress, 50, 80},
      {"60 pinch 640 400 200 100 15", ScriptAction::Pinch, 60, 76},
      {"70 wheel 640 400 1", ScriptAction::Wheel, 70, 70},
      {"70 wheel 640 400 -0.5", ScriptAction::Wheel, 70, 70},
      {"80 key Escape", ScriptAction::Key, 80, 81},
      {"80 keydown LeftShift", ScriptAction::KeyDown, 80, 80},
      {"80 keyup leftshift", ScriptAction::KeyUp, 80, 80},
      {"85 rightclick 10 20", ScriptAction::RightClick, 85, 86},
      {"86 text héllo wörld", ScriptAction::Text, 86, 86},
      {"90 quit", ScriptAction::Quit, 90, 90},
      {"  7\tTAP\t1.5 2.25   # trailing comment", ScriptAction::Tap, 7, 8},
      {"3 tap 5 5 touch", ScriptAction::Tap, 3, 4},
  };
  for (const GoodLine& good : lines) {
    SCOPED_TRACE(good.line);
    const InputScript script = ReadGood(good.line);
    ASSERT_EQ(script.commands().size(), 1u);
    EXPECT_EQ(script.commands()[0].action, good.action);
    EXPECT_EQ(script.commands()[0].frame, good.frame);
    EXPECT_EQ(script.commands()[0].line, 1);
    EXPECT_EQ(script.lastFrame(), good.lastFrame);
  }
}

TEST(InputScriptReader, RefusesMalformedLinesWithTheirReason) {
  struct BadLine {
    std::string line;
    std::string reasonContains;
  };
  // The reader gets no window size, so its limits on coordinates cannot depend on the real window.
  // Numbers that parse as floats, such as nan and inf, are still refused, and step counts must be
  // whole numbers no greater than 100000.
  const std::vector<BadLine> lines = {
      {"tap 1 2", "frame"},
      {"12", "frame number and a command"},
      {"0 tap 1 2", "from 1"},
      {"-3 tap 1 2", "from 1"},
      {"1.5 tap 1 2", "frame"},
      {"99999999999 tap 1 2", "frame"},
      {"12 tapp 1 2", "unknown command 'tapp'"},
      {"12 tap 1", "expected FRAME tap X Y"},
      {"12 tap 1 2 3", "expected"},
      {"12 tap one 2", "'one' is not a number"},
      {"12 tap nan 2", "not a number"},
      {"12 tap inf 2", "not a number"},
      {"12 tap -1 2", "outside the window"},
      {"12 tap 1e9 2", "outside the window"},
      {"12 drag 1 2 3 4", "expected FRAME drag"},
      {"12 drag 1 2 3 4 0", "from 1"},
      {"12 drag 1 2 3 4 2.5", "whole number"},
      {"12 drag 1 2 3 4 100001", "100000"},
      {"12 longpress 1 2 -4", "whole number"},
      {"12 pinch 640 400 0 100 15", "above 0"},
      {"12 pinch 640 400 200 100 15 touch", "expected"},
      {"12 wheel 640 400 0", "0 steps"},
      {"12 wheel 640 400", "expected"},
      {"12 rightclick 1 2 touch", "expected"},
      {"12 key", "expected FRAME key KEYNAME"},
      {"12 key Escapee", "unknown key 'Escapee'"},
      {"12 key F13", "unknown key"},
      {"12 key F0", "unknown key"},
      {"12 key Num10", "unknown key"},
      {"12 key A B", "expected"},
      {"12 text   ", "something to type"},
  };
  for (const BadLine& bad : lines) {
    SCOPED_TRACE(bad.line);
    const app::ScriptReadResult result = ReadInputScript(bad.line);
    // Stops the test on a wrong count, since the checks below need errors[0] to exist.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 1);
    EXPECT_NE(result.errors[0].message.find(bad.reasonContains), std::string::npos)
        << result.errors[0].message;
    EXPECT_TRUE(result.script.empty());
  }
}

TEST(InputScriptReader, NumbersEveryFaultyLineAndSkipsCommentsAndBlanks) {
  const std::string text =
      "\xEF\xBB\xBF# a script\r\n"
      "\r\n"
      "5 tap 10 10\r\n"
      "   # indented comment\n"
      "6 bogus\n"
      "7 tap 10 10\n"
      "8 key Nope";
  const app::ScriptReadResult result = ReadInputScript(text);
  ASSERT_EQ(result.errors.size(), 2u);
  EXPECT_EQ(result.errors[0].line, 5);
  EXPECT_EQ(result.errors[1].line, 7);
  // A script with any fault is refused as a whole.
  EXPECT_TRUE(result.script.empty());
}

TEST(InputScriptReader, EmptyTextIsAnEmptyScript) {
  for (const std::string text : {"", "\n\n", "# nothing\n   \n"}) {
    const app::ScriptReadResult result = ReadInputScript(text);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.script.empty());
    // Zero lies below the first valid frame, 1, so a loop from 1 to lastFrame does nothing.
    EXPECT_EQ(result.script.lastFrame(), 0);
  }
}

TEST(InputScriptReader, TextKeepsHashesAndInnerSpaces) {
  // The text command takes the rest of its line, so # starts no comment here. Spaces at both ends
  // are cut, those between words stay.
  const InputScript script = ReadGood("4 text  #1 is   the best  \n");
  EXPECT_EQ(script.commands()[0].text, "#1 is   the best");
  const std::vector<PlatformEvent> events = script.EventsForFrame(4, kHeight);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::TextInput);
  EXPECT_EQ(events[0].text, "#1 is   the best");
}

TEST(InputScriptKeys, KnowsTheEngineNamesInAnyCase) {
  struct Named {
    std::string name;
    Key key;
  };
  const std::vector<Named> names = {
      {"Escape", Key::Escape},
      {"back", Key::Escape},
      {"F1", Key::F1},
      {"f11", Key::F11},
      {"F12", Key::F12},
      {"a", Key::A},
      {"Z", Key::Z},
      {"Num0", Key::Num0},
      {"num9", Key::Num9},
      {"PageDown", Key::PageDown},
      {"RIGHTALT", Key::RightAlt},
      {"Plus", Key::Plus},
  };
  for (const Named& named : names) {
    // Starting from Unknown keeps the key of one name from passing for the next.
    Key key = Key::Unknown;
    EXPECT_TRUE(app::ParseKeyName(named.name, key)) << named.name;
    EXPECT_EQ(key, named.key) << named.name;
  }
  Key key = Key::Unknown;
  // The whole name must match, so a valid beginning such as F1 in F1x is not enough. Unknown is
  // refused too, although the enum has that value.
  for (const std::string bad : {"", "F-1", "F1x", "Num", "AA", "Esc ape", "Unknown"}) {
    EXPECT_FALSE(app::ParseKeyName(bad, key)) << bad;
  }
}

TEST(InputScriptPlayback, TapPressesThenReleasesAtTheFlippedPoint) {
  const InputScript script = ReadGood("12 tap 640 100");
  EXPECT_TRUE(script.EventsForFrame(11, kHeight).empty());
  const std::vector<PlatformEvent> down = script.EventsForFrame(12, kHeight);
  // The move comes first, so the pointer is already on the spot when the button goes down.
  ASSERT_EQ(Types(down), (std::vector{PlatformEventType::MouseMove, PlatformEventType::MouseDown}));
  EXPECT_FLOAT_EQ(down[1].x, 640);
  // Row 100 from the top of an 800 pixel window is row 699 from the bottom.
  EXPECT_FLOAT_EQ(down[1].y, 699);
  EXPECT_EQ(down[1].button, 0);
  const std::vector<PlatformEvent> up = script.EventsForFrame(13, kHeight);
  ASSERT_EQ(Types(up), (std::vector{PlatformEventType::MouseMove, PlatformEventType::MouseUp}));
  EXPECT_TRUE(script.EventsForFrame(14, kHeight).empty());
}

TEST(InputScriptPlayback, TouchTapUsesOneFinger) {
  const InputScript script = ReadGood("1 tap 10 0 touch");
  // Height is an argument of playback, not of reading, so one script can play at several sizes:
  // here 600 - 1 - 0 = 599.
  const std::vector<PlatformEvent> down = script.EventsForFrame(1, 600);
  ASSERT_EQ(Types(down), (std::vector{PlatformEventType::TouchDown}));
  EXPECT_FLOAT_EQ(down[0].y, 599);
  const std::vector<PlatformEvent> up = script.EventsForFrame(2, 600);
  ASSERT_EQ(Types(up), (std::vector{PlatformEventType::TouchUp}));
  // Both events must carry one id, or the release would belong to a different finger.
  EXPECT_EQ(up[0].fingerId, down[0].fingerId);
}

TEST(InputScriptPlayback, DragMovesEvenlyAndReleasesAtTheEnd) {
  const InputScript script = ReadGood("40 drag 100 100 300 200 4");
  ASSERT_EQ(Types(script.EventsForFrame(40, kHeight)),
            (std::vector{PlatformEventType::MouseMove, PlatformEventType::MouseDown}));
  // Four steps cover 200 across and 100 down, so 50 and 25 a frame. The first move is already one
  // step from the start, so step 4 reaches the end point on frame 44 and the button goes up on
  // frame 45.
  const float expectedX[] = {150, 200, 250, 300};
  const float expectedTopY[] = {125, 150, 175, 200};
  for (int step = 1; step <= 4; ++step) {
    const std::vector<PlatformEvent> moved = script.EventsForFrame(40 + step, kHeight);
    ASSERT_EQ(Types(moved), (std::vector{PlatformEventType::MouseMove})) << step;
    EXPECT_FLOAT_EQ(moved[0].x, expectedX[step - 1]);
    EXPECT_FLOAT_EQ(moved[0].y, kHeight - 1 - expectedTopY[step - 1]);
  }
  const std::vector<PlatformEvent> up = script.EventsForFrame(45, kHeight);
  ASSERT_EQ(Types(up), (std::vector{PlatformEventType::MouseMove, PlatformEventType::MouseUp}));
  EXPECT_FLOAT_EQ(up[1].x, 300);
  EXPECT_TRUE(script.EventsForFrame(46, kHeight).empty());
}

TEST(InputScriptPlayback, LongPressHoldsForItsFrames) {
  const InputScript script = ReadGood("50 longpress 640 400 30 touch");
  EXPECT_EQ(Types(script.EventsForFrame(50, kHeight)), (std::vector{PlatformEventType::TouchDown}));
  // A finger that is held still sends nothing from frame 51 to 79.
  for (int frame = 51; frame < 80; ++frame)
    EXPECT_TRUE(script.EventsForFrame(frame, kHeight).empty());
  EXPECT_EQ(Types(script.EventsForFrame(80, kHeight)), (std::vector{PlatformEventType::TouchUp}));
}

TEST(InputScriptPlayback, PinchClosesTwoFingersAroundTheCentre) {
  const InputScript script = ReadGood("60 pinch 640 400 200 100 2");
  // Expects the left finger first; the opposite order would make the result negative.
  auto distance = [](const std::vector<PlatformEvent>& events) {
    return events[1].x - events[0].x;
  };
  const std::vector<PlatformEvent> down = script.EventsForFrame(60, kHeight);
  ASSERT_EQ(Types(down), (std::vector{PlatformEventType::TouchDown, PlatformEventType::TouchDown}));
  EXPECT_NE(down[0].fingerId, down[1].fingerId);
  // The fingers start at 540 and 740, 100 to either side of the centre. Two steps close the gap by
  // 50 each, 200 to 150 to 100, and frame 63 lifts both fingers where they stopped.
  EXPECT_FLOAT_EQ(distance(down), 200);
  EXPECT_FLOAT_EQ((down[0].x + down[1].x) / 2, 640);
  EXPECT_FLOAT_EQ(down[0].y, 399);
  EXPECT_FLOAT_EQ(distance(script.EventsForFrame(61, kHeight)), 150);
  EXPECT_FLOAT_EQ(distance(script.EventsForFrame(62, kHeight)), 100);
  const std::vector<PlatformEvent> up = script.EventsForFrame(63, kHeight);
  ASSERT_EQ(Types(up), (std::vector{PlatformEventType::TouchUp, PlatformEventType::TouchUp}));
  EXPECT_FLOAT_EQ(distance(up), 100);
}

TEST(InputScriptPlayback, WheelRightClickAndKeys) {
  const InputScript script = ReadGood(
      "70 wheel 640 400 -2\n"
      "80 key F11\n"
      "85 rightclick 5 6\n");
  const std::vector<PlatformEvent> wheel = script.EventsForFrame(70, kHeight);
  ASSERT_EQ(Types(wheel),
            (std::vector{PlatformEventType::MouseMove, PlatformEventType::MouseWheel}));
  // The sign of the steps passes through unchanged, while the position is flipped as for a click:
  // 799 - 400 = 399.
  EXPECT_FLOAT_EQ(wheel[1].wheelY, -2);
  EXPECT_FLOAT_EQ(wheel[1].y, 399);

  const std::vector<PlatformEvent> keyDown = script.EventsForFrame(80, kHeight);
  ASSERT_EQ(Types(keyDown), (std::vector{PlatformEventType::KeyDown}));
  EXPECT_EQ(keyDown[0].key, Key::F11);
  EXPECT_EQ(Types(script.EventsForFrame(81, kHeight)), (std::vector{PlatformEventType::KeyUp}));

  const std::vector<PlatformEvent> right = script.EventsForFrame(85, kHeight);
  ASSERT_EQ(right.size(), 2u);
  EXPECT_EQ(right[1].type, PlatformEventType::MouseDown);
  // Button 1 is the right button; a plain tap uses 0. The move takes index 0, so the button event
  // is at index 1.
  EXPECT_EQ(right[1].button, 1);
  EXPECT_EQ(script.EventsForFrame(86, kHeight)[1].button, 1);
}

TEST(InputScriptPlayback, SameFrameFollowsLineOrderWhateverTheFileOrder) {
  // Line order decides within a frame: B stands above A and the release comes last, although a
  // line for frame 5 lies between them. Both keys go up on frame 10, which makes that the last
  // frame.
  const InputScript script = ReadGood(
      "9 key B\n"
      "5 press 1 1\n"
      "9 key A\n"
      "9 release 1 1\n");
  const std::vector<PlatformEvent> events = script.EventsForFrame(9, kHeight);
  ASSERT_EQ(Types(events), (std::vector{PlatformEventType::KeyDown, PlatformEventType::KeyDown,
                                        PlatformEventType::MouseMove, PlatformEventType::MouseUp}));
  EXPECT_EQ(events[0].key, Key::B);
  EXPECT_EQ(events[1].key, Key::A);
  EXPECT_EQ(script.lastFrame(), 10);
}

}  // namespace

namespace {

// Mangled scripts (bytes swapped, cut, duplicated) must come back as errors or a script,
// and whatever script comes back must play without trouble.
TEST(InputScriptReader, SurvivesMangledText) {
  const std::string seed =
      "12 tap 640 400\n40 drag 100 100 300 100 10 touch\n60 pinch 640 400 200 100 15\n"
      "70 wheel 640 400 1.5\n80 key Escape\n86 text hi # there\n90 quit\n";
  const std::string alphabet = "0123456789 .-#\n\r\txetapkydrg";
  // A fixed start value gives the same sequence on each run, so a failing round can be reproduced.
  std::uint32_t state = 12345;
  auto next = [&state] {
    // Unsigned arithmetic wraps at 2^32 by definition. The low bits of such a generator repeat in
    // short cycles, so the shift drops the lowest eight before callers apply %.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = seed;
    const int edits = 1 + static_cast<int>(next() % 8);
    // Erasing can empty the text, and a remainder by its size would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = next() % text.size();
      switch (next() % 3) {
        case 0:
          text[at] = alphabet[next() % alphabet.size()];
          break;
        case 1:
          // Asks for 1 to 4 characters; erase stops at the end of the string if fewer are left.
          text.erase(at, 1 + next() % 4);
          break;
        default:
          // substr makes a copy first, so a piece of the text can be inserted into the text
          // itself.
          text.insert(at, text.substr(next() % text.size(), 1 + next() % 6));
          break;
      }
    }
    const app::ScriptReadResult result = app::ReadInputScript(text);
    for (const app::ScriptError& error : result.errors) {
      EXPECT_GE(error.line, 1);
      EXPECT_FALSE(error.message.empty());
    }
    // Damage can stretch a frame number, such as 90 to 9090, so playback is capped at 200 to keep
    // the rounds short. A refused script has lastFrame 0 and skips the loop.
    const int last = std::min(result.script.lastFrame(), 200);
    for (int frame = 1; frame <= last; ++frame) result.script.EventsForFrame(frame, 720);
  }
}

}  // namespace
