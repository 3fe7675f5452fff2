// The replay recorder and its stored text: what is written, what reads back, and texts that
// must be refused.

#include "support/mangle.h"
#include "replay/replay_manager.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "replay/replay_text.h"
#include "storage/utility.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::testing::SceneHarness;

// An entry reads frame:clock:x:y:action, with LClick written as 0, RClick as 1 and Undo as 2.
// Renumbering the actions would change the meaning of every stored replay.
TEST(ReplayData, TextFormHasThreeDecimalsAndWholeCells) {
  struct TextCase {
    ReplayData data;
    const char* text;
  };
  const std::vector<TextCase> cases = {
      {ReplayData(58, 1.9334, Vector2(7, 1), ReplayDataActionType::RClick), "58:1.933:7:1:1"},
      {ReplayData(0, 0, Vector2(4, 4), ReplayDataActionType::LClick), "0:0.000:4:4:0"},
      {ReplayData(120, 2.0, Vector2(0, 12), ReplayDataActionType::Undo), "120:2.000:0:12:2"},
      // The thousandths the clock label shows: truncated, never rounded up.
      {ReplayData(1, 0.0005, Vector2(3, 3), ReplayDataActionType::LClick), "1:0.000:3:3:0"},
      {ReplayData(49, 1.6328, Vector2(3, 3), ReplayDataActionType::LClick), "49:1.632:3:3:0"},
      {ReplayData(60, 1.999, Vector2(3, 3), ReplayDataActionType::LClick), "60:1.999:3:3:0"},
      {ReplayData(61, 59.9999, Vector2(3, 3), ReplayDataActionType::LClick), "61:59.999:3:3:0"},
      {ReplayData(18446744073709551615ull, 3600.25, Vector2(99, 0), ReplayDataActionType::LClick),
       "18446744073709551615:3600.250:99:0:0"},
      {ReplayData(), "0:0.000:0:0:0"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.data.ToString(), c.text);
    std::optional<ReplayData> back = ReplayData::Parse(c.text);
    ASSERT_TRUE(back.has_value());
    // The clock is compared as text because writing cuts it: 1.9334 comes back as 1.933. Writing
    // it again must not lose another thousandth, even where a double holds the decimal slightly
    // low.
    EXPECT_EQ(back->ToString(), c.text);
    EXPECT_EQ(back->_frameNo, c.data._frameNo);
    EXPECT_EQ(back->_clickedCoords, c.data._clickedCoords);
    EXPECT_EQ(back->_action, c.data._action);
  }
}

TEST(ReplayText, WritesTheMineLineThenTheActions) {
  const std::string text =
      ReplayText::Write({ReplayText::MineText(Vector2(3, 5)), ReplayText::MineText(Vector2(7, 1))},
                        {ReplayData(0, 0, Vector2(4, 4), ReplayDataActionType::LClick),
                         ReplayData(58, 1.9334, Vector2(7, 1), ReplayDataActionType::RClick)});
  EXPECT_EQ(text, "3:5;7:1;\n0:0.000:4:4:0;58:1.933:7:1:1;");
  // The line feed is written even with nothing on either side of it, since Read refuses a text
  // without one.
  EXPECT_EQ(ReplayText::Write({}, {}), "\n");
}

// Replays saved before every action of a frame was kept read the same: later actions of a
// frame follow the first, in the order written.
TEST(ReplayText, ReadsEveryActionOfAFrameInTheOrderWritten) {
  std::string error;
  // Three entries share frame 0, so actionsByFrame has to keep duplicate keys in insertion order.
  // A container with one value per key would leave two actions here instead of four.
  std::optional<LoadedReplay> loaded =
      ReplayText::Read("3:5;7:1;\n0:0.000:4:4:1;0:0.000:5:5:1;0:0.000:2:2:0;58:1.933:7:1:1;", error);
  ASSERT_TRUE(loaded.has_value()) << error;
  EXPECT_EQ(loaded->mines, (std::vector<Vector2>{Vector2(3, 5), Vector2(7, 1)}));
  std::vector<std::string> read;
  for (const auto& [frame, action] : loaded->actionsByFrame) read.push_back(action.ToString());
  EXPECT_EQ(read, (std::vector<std::string>{"0:0.000:4:4:1", "0:0.000:5:5:1", "0:0.000:2:2:0", "58:1.933:7:1:1"}));
  // A tolerance this tight needs the clock parsed in double precision.
  EXPECT_NEAR(loaded->actionsByFrame.find(58)->second._timestamp, 1.933, 1e-12);
}

TEST(ReplayText, RefusesMalformedTexts) {
  // The cases that begin with a line feed leave the mine line empty, so the malformed part is the
  // action. 99999999999 is all digits but exceeds a 32-bit int, whose largest value is 2147483647.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no line feed", "3:5;7:1;"},
      {"empty", ""},
      {"mine with one number", "3;\n"},
      {"mine not a number", "a:b;\n"},
      {"mine fractional", "3.5:1;\n"},
      {"mine out of range", "99999999999:1;\n"},
      {"action with four values", "\n0:0.000:4:4;"},
      {"action with six values", "\n0:0.000:4:4:0:9;"},
      {"negative frame", "\n-1:0.000:4:4:0;"},
      {"frame not a number", "\nx:0.000:4:4:0;"},
      {"clock not a number", "\n0:soon:4:4:0;"},
      {"clock in exponent form", "\n0:1e3:4:4:0;"},
      {"unknown action", "\n0:0.000:4:4:3;"},
      {"negative action", "\n0:0.000:4:4:-1;"},
      {"blank around a number", "\n0: 0.000:4:4:0;"},
      {"good then bad", "1:1;\n0:0.000:4:4:0;7:x:1:1:1;"},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    std::string error;
    EXPECT_FALSE(ReplayText::Read(text, error).has_value());
    // The string is fresh in each round, so a message found here was set by this very call.
    EXPECT_FALSE(error.empty());
  }
  // Negative cells and lines after the second are read as they stand.
  std::string error;
  // The empty entries between the semicolons add no action, and the unterminated "extra" after the
  // second line feed causes no refusal, which leaves exactly one action.
  std::optional<LoadedReplay> odd = ReplayText::Read("-1:2;\n;;0:0.000:-1:2:0;\nextra", error);
  ASSERT_TRUE(odd.has_value()) << error;
  EXPECT_EQ(odd->mines, (std::vector<Vector2>{Vector2(-1, 2)}));
  EXPECT_EQ(odd->actionsByFrame.size(), 1u);
}

// googletest builds a new fixture for each test, so every test starts with its own engine, scene
// and ReplayManager.
class ReplayManagerTest : public ::testing::Test {
 protected:
  ReplayManagerTest() {
    // Set before the component exists, so that whatever the manager stores goes to the harness's
    // data folder.
    Utility::SetDataFolder(harness.engine().application().persistentDataPath());
    replay = harness.scene().CreateGameObject("Replay")->AddComponent<ReplayManager>();
  }
  // The folder is set through a static call and would outlast the fixture. This body runs before
  // the harness member is destroyed.
  ~ReplayManagerTest() override { Utility::SetDataFolder(""); }

  SceneHarness harness;
  // Not owned: the component belongs to the scene's "Replay" object and is usable only while the
  // harness lives.
  ReplayManager* replay = nullptr;
};

TEST_F(ReplayManagerTest, ARecordedGameSavesAndLoadsBack) {
  EXPECT_EQ(ReplayManager::Instance(), replay);
  replay->Init();
  replay->SetMineList({Vector2(0, 0), Vector2(2, 1)});
  engine::Log::Capture capture;
  replay->Add(0, 0, Vector2(5, 5), ReplayDataActionType::RClick);
  replay->Add(0, 0, Vector2(6, 5), ReplayDataActionType::RClick);
  // The log text is matched letter for letter, "corrds" included, so respelling it in the logger
  // breaks this check.
  EXPECT_TRUE(capture.Contains("frame:0 timer:0 corrds[5,5] action:RClick"));
  // The first opening moves a mine: the list is replaced.
  replay->SetMineList({Vector2(3, 5), Vector2(7, 1)});
  replay->Add(12, 0.4, Vector2(4, 4), ReplayDataActionType::LClick);
  replay->Add(58, 1.9334, Vector2(7, 1), ReplayDataActionType::Undo);
  replay->Save();
  // Only the second mine list is stored, while the two actions added before the swap stay:
  // SetMineList replaces the mines and leaves the actions alone.
  EXPECT_EQ(replay->GetReplayData(),
            std::optional<std::string>("3:5;7:1;\n0:0.000:5:5:1;0:0.000:6:5:1;12:0.400:4:4:0;"
                                       "58:1.933:7:1:2;"));

  ASSERT_TRUE(replay->Load());
  EXPECT_EQ(replay->loadedReplayMineList, (std::vector<Vector2>{Vector2(3, 5), Vector2(7, 1)}));
  ASSERT_EQ(replay->loadedReplayDataDic.size(), 4u);
  std::vector<ReplayData> loaded;
  for (const auto& [frame, action] : replay->loadedReplayDataDic) loaded.push_back(action);
  ASSERT_EQ(loaded.size(), replay->replayDataList.size());
  // Comparing by index works because the actions were added with frames 0, 0, 12 and 58, already
  // in the order the loaded map iterates.
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(loaded[i].ToString(), replay->replayDataList[i].ToString()) << "action " << i;
  }
}

TEST_F(ReplayManagerTest, AGameWithoutActionsSavesTheMinesOnly) {
  replay->Init();
  replay->SetMineList({Vector2(1, 2)});
  replay->Save();
  EXPECT_EQ(replay->GetReplayData(), std::optional<std::string>("1:2;\n"));
  ASSERT_TRUE(replay->Load());
  EXPECT_EQ(replay->loadedReplayMineList.size(), 1u);
  EXPECT_TRUE(replay->loadedReplayDataDic.empty());
}

// Everything is given a non-default value first, and a replay is really stored, so each check
// after Init shows a reset and not a value that was there from the start.
TEST_F(ReplayManagerTest, InitStartsOverAndDeletesTheStoredReplay) {
  replay->SetMineList({Vector2(1, 2)});
  replay->Add(3, 0.1, Vector2(1, 1), ReplayDataActionType::LClick);
  replay->Save();
  replay->IsReplaying = true;
  replay->updateFrameNo = 40;
  replay->delayTimer = 2.5;
  replay->Init();
  EXPECT_FALSE(replay->GetReplayData().has_value());
  EXPECT_TRUE(replay->replayDataList.empty());
  EXPECT_TRUE(replay->replayMineList.empty());
  EXPECT_FALSE(replay->IsReplaying);
  EXPECT_EQ(replay->updateFrameNo, 0u);
  EXPECT_EQ(replay->delayTimer, 0.0);
  // With the stored text gone, Load reports false instead of succeeding with an empty replay.
  EXPECT_FALSE(replay->Load());
}

TEST_F(ReplayManagerTest, AMalformedStoredReplayIsRefusedWhole) {
  replay->Init();
  replay->SetMineList({Vector2(1, 2)});
  replay->Save();
  // This first load fills the mine list, so finding it empty after the refused load proves that
  // old data is cleared.
  ASSERT_TRUE(replay->Load());
  ASSERT_EQ(replay->loadedReplayMineList.size(), 1u);

  // Written straight to the path Load reads, since Save would produce well-formed text. The mine
  // and the first action are valid, and only the clock "x" of the last entry is bad, yet nothing
  // may be kept.
  Utility::saveValue(replay->replayDataJsonFilePath, std::string("1:1;\n0:0.000:4:4:0;7:x:1:1:1;"));
  engine::Log::Capture capture;
  EXPECT_FALSE(replay->Load());
  // One refusal logs one error, and the message quotes the entry at fault.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("7:x:1:1:1"));
  EXPECT_TRUE(replay->loadedReplayMineList.empty());
  EXPECT_TRUE(replay->loadedReplayDataDic.empty());
}

TEST_F(ReplayManagerTest, AHandedOverReplayIsLoadedAndRemembered) {
  NationReplayData handed{"Chile", "3:5;\n0:0.000:4:4:0;", "someone", "cup"};
  ASSERT_TRUE(replay->LoadFromData(handed));
  EXPECT_EQ(replay->currentNationReplayData._nation, "Chile");
  EXPECT_EQ(replay->loadedReplayMineList, (std::vector<Vector2>{Vector2(3, 5)}));
  EXPECT_EQ(replay->loadedReplayDataDic.size(), 1u);

  // Follows a successful load on purpose: the refusal must also drop the mine of the Chile replay.
  NationReplayData broken{"Peru", "no line feed", "", ""};
  engine::Log::Capture capture;
  EXPECT_FALSE(replay->LoadFromData(broken));
  EXPECT_TRUE(capture.Contains("the replay of Peru"));
  // The handed-over data is remembered even when its text is refused, so currentNationReplayData
  // does not imply that a replay is loaded.
  EXPECT_EQ(replay->currentNationReplayData._nation, "Peru");
  EXPECT_TRUE(replay->loadedReplayMineList.empty());
}

using test_support::Mangle;

TEST(ReplayText, DamagedTextsNeverCrash) {
  const std::string good = "3:5;7:1;\n0:0.000:4:4:0;58:1.933:7:1:1;120:2.000:0:12:2;";
  // The fixed seed makes a failing round repeatable, and the one generator runs on through all
  // rounds so that the damage varies.
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    std::string error;
    // Either outcome is allowed, because damage such as one digit swapped for another can leave a
    // readable text. What is accepted must still keep the rules below, and what is refused must
    // give a reason.
    if (std::optional<LoadedReplay> loaded = ReplayText::Read(Mangle(good, random), error)) {
      for (const auto& [frame, action] : loaded->actionsByFrame) {
        // The map key and the action's own frame number are two copies of one value and must
        // agree.
        EXPECT_EQ(frame, action._frameNo);
        // Undo, 2, is the highest action, so a larger value would mean that Read let an unknown
        // one through.
        EXPECT_LE(static_cast<int>(action._action), 2);
      }
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace quillmap::testing
