// The game on a disk that fails: each step of a save (open, write, flush, fsync, rename, the
// folder sync) fails with no space, an I/O error or a read-only file system, once or until it
// is cleared. The game starts, a board is won and kept in memory, every key on the disk keeps
// its old value, each failing key is reported once, and the next save after the fault clears
// writes what the game holds.

#include <cerrno>
#include <set>
#include <string>

#include "durability/durability_fixture.h"
#include "storage/failing_file_system.h"

namespace quillmap::durability {
namespace {

using quillmap::testing::FailingFileSystem;
using quillmap::testing::Step;
using quillmap::testing::StepName;

// The saved data of a player who has won the board once at Easy.
const std::map<std::string, std::string>& PlayedState() {
  static const std::map<std::string, std::string> files = [] {
    Game game;
    EXPECT_TRUE(game.WinBoard());
    OptionManager::Instance().SetVibrate(false);
    return game.StoredFiles();
  }();
  return files;
}

struct FaultCase {
  Step step;
  int error;
  bool once;
};

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  const char* error = info.param.error == ENOSPC ? "NoSpace" : info.param.error == EIO ? "IoError" : "ReadOnly";
  return std::string(StepName(info.param.step)) + "_" + error + (info.param.once ? "_Once" : "_Persistent");
}

class FailingDisk : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailingDisk, TheGamePlaysFromMemoryAndSavesWhenTheDiskRecovers) {
  const FaultCase fault = GetParam();
  const std::map<std::string, std::string>& before = PlayedState();
  ASSERT_TRUE(before.count("clear_nation_data_0"));

  FailingFileSystem disk;
  disk.failing = fault.step;
  disk.error = fault.error;
  disk.once = fault.once;
  engine::Log::Capture capture;
  Game game(before, &disk);
  ASSERT_TRUE(game.loaded);
  ASSERT_TRUE(game.WinBoard()) << "a board is won with the store failing";
  EXPECT_GT(disk.struck, 0) << "the fault was met";

  // The win is in memory: the old best time and the new one.
  const std::optional<ClearNationData> record = game.progress->GetClearNationData(kBoardNation);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->timeList.size(), 2u);

  // On the disk every key holds its old value whole: a failed save changed nothing. (The
  // replay is dropped by every board start; a failing folder sync comes after the rename, so
  // there the new value is already in place, whole.)
  for (const auto& [key, text] : before) {
    if (key == "replay_json_file_name") continue;
    const std::optional<std::string> now = game.Stored(key);
    ASSERT_TRUE(now.has_value()) << key;
    if (fault.step == Step::SyncFolder || fault.once) {
      if (*now != text) {
        EXPECT_EQ(key, game.progress->LevelKey(0)) << "only the won level's records change";
      }
    } else {
      EXPECT_EQ(*now, text) << key;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(game.DataFolder())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(Utility::temporarySuffix)) << entry.path();
  }

  // One error line per failing key, none for anything else.
  std::map<std::string, int> perKey;
  for (const std::string& line : Errors(capture)) {
    const std::size_t quote = line.find("could not save '");
    ASSERT_NE(quote, std::string::npos) << line;
    const std::size_t start = quote + 16;
    ++perKey[line.substr(start, line.find('\'', start) - start)];
  }
  EXPECT_FALSE(perKey.empty());
  for (const auto& [key, count] : perKey) EXPECT_EQ(count, 1) << key;

  // The disk recovers: the next win saves everything the game holds.
  disk.error = 0;
  ASSERT_TRUE(game.WinAgain());
  const std::optional<ClearNationData> after = game.progress->GetClearNationData(kBoardNation);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->timeList.size(), 3u);
  EXPECT_EQ(game.Stored(game.progress->LevelKey(0)), std::string(kBoardNation) + "," + after->ToDataString() + "^");
}

std::vector<FaultCase> AllFaults() {
  std::vector<FaultCase> cases;
  for (Step step : {Step::Open, Step::Write, Step::Flush, Step::Sync, Step::Rename, Step::SyncFolder}) {
    for (int error : {ENOSPC, EIO, EROFS}) {
      for (bool once : {false, true}) cases.push_back({step, error, once});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingDisk, ::testing::ValuesIn(AllFaults()), CaseName);

}  // namespace
}  // namespace quillmap::durability
