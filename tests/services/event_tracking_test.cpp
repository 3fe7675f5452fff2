// App events: each operation writes one JSON line with its name, its one parameter and the
// time, to events.log in the data folder.

#include "services/event_tracking_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "storage/utility.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::testing::SceneHarness;

// Fires tracking operations on an EventTrackingManager inside a test scene and reads the resulting
// log back, both as raw text and as parsed JSON. The fixture points the data folder at the
// harness's own path before the component is added, then fixes the clock so that times can be
// compared exactly. The tests then cover content and order, escaping, and a folder that cannot be
// written, while the last one checks the time format without a scene. ReadLines parses line by
// line, and a line that is not valid JSON throws and so fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class EventTrackingTest : public ::testing::Test {
 protected:
  // The data folder has to be set before AddComponent, and the capture has to be open by then,
  // because the activation message is logged while the component is being added. The result is
  // kept in a member since the capture ends with the constructor.
  EventTrackingTest() {
    folder = harness.engine().application().persistentDataPath();
    Utility::SetDataFolder(folder.string());
    engine::Log::Capture capture;
    tracking = harness.scene().CreateGameObject("Tracking")->AddComponent<EventTrackingManager>();
    activated = capture.Contains("app activated");
    // 2026-12-23T02:43:21.250Z
    tracking->appEvents().SetClock([] {
      return std::chrono::system_clock::time_point(std::chrono::milliseconds(1797993801250));
    });
  }
  // The folder is set through a static call and would otherwise carry over into the next test in
  // the process.
  ~EventTrackingTest() override { Utility::SetDataFolder(""); }

  SceneHarness harness;
  std::filesystem::path folder;
  EventTrackingManager* tracking = nullptr;
  bool activated = false;
};

TEST_F(EventTrackingTest, EveryEventIsOneLineWithItsParameter) {
  EXPECT_TRUE(activated);
  EXPECT_TRUE(tracking->appEvents().IsInitialized());
  struct EventCase {
    std::function<void(EventTrackingManager&)> fire;
    const char* event;
    const char* parameter;
    const char* value;
  };
  // Order matters here: case i is compared with line i of the file.
  const std::vector<EventCase> cases = {
      {[](auto& t) { t.EventGameStart("Chile"); }, "gamestart", "nation", "Chile"},
      {[](auto& t) { t.EventGameOver("Chile"); }, "gameover", "nation", "Chile"},
      {[](auto& t) { t.EventGameSuccess("Peru"); }, "gamesuccess", "nation", "Peru"},
      {[](auto& t) { t.EventRetry("Peru"); }, "retry", "nation", "Peru"},
      {[](auto& t) { t.EventChallenge("Peru"); }, "challenge", "nation", "Peru"},
      {[](auto& t) { t.EventTryRewardAd("Cuba"); }, "try_rewardad", "nation", "Cuba"},
      {[](auto& t) { t.EventRewardAd("Cuba"); }, "rewardad", "nation", "Cuba"},
      {[](auto& t) { t.EventAdNoFill("HintVideo"); }, "ad_nofill", "position", "HintVideo"},
      {[](auto& t) { t.EventShare("worldmap"); }, "share", "position", "worldmap"},
  };
  for (const EventCase& c : cases) c.fire(*tracking);

  // Comparing the raw text also fixes the key order and the absence of spaces, which parsed JSON
  // would not show.
  std::ifstream raw(folder / "events.log");
  std::string first;
  std::getline(raw, first);
  EXPECT_EQ(
      first,
      R"({"event":"gamestart","params":{"nation":"Chile"},"time":"2026-12-23T02:43:21.250Z"})");

  const std::vector<nlohmann::json> lines = ReadLines(folder / "events.log");
  // A fatal check, because the loop below indexes lines by the number of cases.
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].event);
    EXPECT_EQ(lines[i]["event"], cases[i].event);
    EXPECT_EQ(lines[i]["params"].size(), 1u);
    EXPECT_EQ(lines[i]["params"][cases[i].parameter], cases[i].value);
    EXPECT_EQ(lines[i]["time"], "2026-12-23T02:43:21.250Z");
  }
}

TEST_F(EventTrackingTest, LinesAreAppendedAndTextIsEscaped) {
  tracking->EventShare("game");
  // A newline written unescaped would split this event over two lines, and ReadLines would throw
  // on the first half.
  tracking->EventGameStart("Quote\"and\\back\nslash");
  // The byte 0xFF never occurs in valid UTF-8 and the parser rejects it, so a third line that
  // parses shows it was not written raw. Only the event name is checked, which leaves the
  // replacement text open.
  tracking->EventGameStart(std::string("bad\xFFutf8"));
  const std::vector<nlohmann::json> lines = ReadLines(folder / "events.log");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["params"]["position"], "game");
  EXPECT_EQ(lines[1]["params"]["nation"], "Quote\"and\\back\nslash");
  EXPECT_EQ(lines[2]["event"], "gamestart");
}

TEST_F(EventTrackingTest, AFileThatCannotBeWrittenIsReportedOnce) {
  tracking->appEvents().SetFolder((folder / "no" / "such" / "folder").string());
  engine::Log::Capture capture;
  tracking->EventRetry("Chile");
  tracking->EventRetry("Chile");
  tracking->EventChallenge("Chile");
  // Three failed writes through two different operations give one error, so the report is not
  // repeated per event or per name.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("events.log"));
}

TEST(AppEventLog, TimesAreIsoUtc) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  EXPECT_EQ(AppEventLog::IsoTime(system_clock::time_point(milliseconds(0))),
            "1970-01-01T00:00:00.000Z");
  // A leap day in a century year, with 999 ms that must stay in the fraction and not round up to
  // the next second.
  EXPECT_EQ(AppEventLog::IsoTime(system_clock::time_point(milliseconds(951782400999))),
            "2000-02-29T00:00:00.999Z");
}

}  // namespace
}  // namespace quillmap::testing
