// What the game leaves behind over many runs stays small: temporary files of interrupted
// writes are swept from every folder written that way, the event log keeps the last MiB and
// one older file, and a key keeps its last few damaged copies only.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "hardening/bounded_run.h"
#include "services/app_event_log.h"
#include "storage/utility.h"

namespace quillmap::hardening {
namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

// A process id that belonged to a process that has ended.
long EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<long>(child);
}

TEST(Leftovers, AreSweptFromEveryFolderWrittenAtomicallyButNotWhileTheirWriterRuns) {
  struct Case {
    const char* folder;
    std::function<void(const fs::path&)> firstUse;  // what the game does there first
  };
  const std::vector<Case> cases = {
      {"the saved data", [](const fs::path& folder) {
         Utility::SetDataFolder(folder.string());
         Utility::loadString("language");
         Utility::SetDataFolder("");
       }},
      {"the settings", [](const fs::path& folder) { engine::Settings settings((folder / "settings.json").string()); }},
      {"screenshots and editor saves", [](const fs::path& folder) {
         std::string error;
         ASSERT_TRUE(AtomicFile::Write((folder / "screenshot.png").string(), std::string("png"), error)) << error;
       }},
  };
  const long ended = EndedProcess();
  const long running = static_cast<long>(::getppid());  // whoever started the tests
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    TempFolder folder("sweep");
    const std::string dead = AtomicFile::TemporaryName("settings.json", ended, 0);
    const std::string ours = AtomicFile::TemporaryName("Chile.txt", static_cast<long>(::getpid()), 7);
    const std::string live = AtomicFile::TemporaryName("screenshot.png", running, 1);
    for (const std::string& name : {dead, ours, live, std::string(".hidden"), std::string("a.tmp12-")}) {
      WriteText(folder / name, "left over");
    }
    engine::Log::Capture quiet;
    c.firstUse(folder.path());
    EXPECT_FALSE(fs::exists(folder / dead));
    EXPECT_FALSE(fs::exists(folder / ours)) << "an earlier run with our process id";
    EXPECT_TRUE(fs::exists(folder / live)) << "a running program may be writing it";
    EXPECT_TRUE(fs::exists(folder / ".hidden"));
    EXPECT_TRUE(fs::exists(folder / "a.tmp12-"));
  }
}

TEST(Leftovers, TemporaryNamesAreRecognisedExactly) {
  struct Case {
    const char* name;
    bool temporary;
    long pid;
  };
  for (const Case& c : {Case{".settings.json.tmp123-0", true, 123}, Case{".a.tmp1-22", true, 1},
                        Case{".Chile.txt.tmp.tmp9-9", true, 9}, Case{"settings.json.tmp123-0", false, 0},
                        Case{".tmp123-0", false, 0}, Case{".a.tmp-1", false, 0}, Case{".a.tmp12-", false, 0},
                        Case{".a.tmp1x-2", false, 0}, Case{".a.tmp99999999999999999999-1", false, 0}}) {
    SCOPED_TRACE(c.name);
    long pid = 0;
    EXPECT_EQ(AtomicFile::IsTemporaryName(c.name, pid), c.temporary);
    if (c.temporary) {
      EXPECT_EQ(pid, c.pid);
    }
  }
}

TEST(EventLog, KeepsTheLastMebibyteAndOneOlderFile) {
  TempFolder folder("events");
  AppEventLog log;
  log.SetFolder(folder.path().string());
  const std::string padding(200, 'x');
  std::size_t lines = 0;
  // Enough for three rotations.
  while (lines * 260 < 3 * AppEventLog::MAX_FILE_BYTES + 1000) {
    log.LogAppEvent("game_start", 0, {{"pad", padding}, {"n", std::to_string(lines++)}});
  }
  const fs::path current = folder / "events.log";
  const fs::path older = folder / "events.log.1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(current), AppEventLog::MAX_FILE_BYTES);
  EXPECT_LE(fs::file_size(older), AppEventLog::MAX_FILE_BYTES);
  EXPECT_GT(fs::file_size(older), AppEventLog::MAX_FILE_BYTES - 1000) << "rotated only when full";
  EXPECT_FALSE(fs::exists(folder / "events.log.2"));
  // The newest event is the last line of the current file, and every line is whole.
  const std::string text = ReadText(current).value_or("");
  EXPECT_NE(text.find("\"n\":\"" + std::to_string(lines - 1) + "\""), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(ReadText(older).value_or("").front(), '{');
}

TEST(DamagedCopies, TheLastFewAreKeptNumberedNewestFirst) {
  TempFolder folder("corrupt");
  Utility::SetDataFolder(folder.path().string());
  engine::Log::Capture quiet;
  // Damaged five times over: not text each time, with a mark of which time it was.
  for (int time = 1; time <= 5; ++time) {
    WriteText(folder / "language", std::string("\xFF damaged ") + std::to_string(time));
    EXPECT_EQ(Utility::loadString("language"), std::nullopt);
  }
  // Unreadable numbers are kept by copy, the key's file staying for its owner to rewrite.
  for (int time = 1; time <= 4; ++time) {
    WriteText(folder / "current_level_data", "level " + std::to_string(time));
    EXPECT_THROW(Utility::loadValue<std::int32_t>("current_level_data"), SavedDataFormatError);
  }
  Utility::SetDataFolder("");

  for (int n = 0; n < Utility::damagedCopiesKept; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadText(folder / Utility::DamagedCopyName("language", n)),
              std::string("\xFF damaged ") + std::to_string(5 - n));
    EXPECT_EQ(ReadText(folder / Utility::DamagedCopyName("current_level_data", n)), "level " + std::to_string(4 - n));
  }
  EXPECT_FALSE(fs::exists(folder / Utility::DamagedCopyName("language", Utility::damagedCopiesKept)));
  EXPECT_EQ(Utility::DamagedCopyName("language", 0), "language.corrupt");
  EXPECT_EQ(Utility::DamagedCopyName("language", 2), "language.2.corrupt");
  EXPECT_FALSE(Utility::IsValidKey(Utility::DamagedCopyName("language", 2))) << "a copy never reads as a key";
}

}  // namespace
}  // namespace quillmap::hardening
