// A save that fails at any step (a full disk, an I/O error, a read-only folder) keeps the old
// value whole, says so once, and lets the game go on.

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "storage/failing_file_system.h"
#include "storage/store_fixture.h"
#include "storage/utility.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;

struct FaultCase {
  Step step;
  int error;
};

// Each test gets its own file system, which passes every step through to the real one while its
// error is 0, so a test can save a good value before it arms the fault.
class StoreSaveFault : public StoreTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Utility::SetFileSystem(&files_);
  }
  FailingFileSystem files_;
};

TEST_P(StoreSaveFault, OldValueStaysAndOneErrorIsLogged) {
  const auto [step, error] = GetParam();
  ASSERT_TRUE(Utility::saveList<std::int32_t>("unlock_level_data", {0, 1}));
  files_.failing = step;
  // With once left false the fault stays armed, so every save below fails at the same step until
  // error goes back to 0.
  files_.error = error;

  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::saveList<std::int32_t>("unlock_level_data", {0, 1, 2}));
  EXPECT_EQ(Raw("unlock_level_data"), "0,1,");
  // A Write fault has by then put half of the bytes it was given on the disk, so a leftover would
  // show up here as a second name.
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"unlock_level_data"})
      << "the temporary is cleaned up";
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 1);
  EXPECT_EQ(CountLog(capture, LogLevel::Error, std::generic_category().message(error)), 1);
  // One error in all, one with the system's message and one with the key: together the three
  // counts prove that a single line carries both.
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "unlock_level_data"), 1);

  // The disk stays full: the game goes on saving after every change, the log does not fill up.
  EXPECT_FALSE(Utility::saveList<std::int32_t>("unlock_level_data", {0, 1, 2}));
  // The capture runs through the whole test and its counts add up, so a count still at 1 means the
  // repeated failure was silent.
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 1);
  // Another key has its own say.
  EXPECT_FALSE(Utility::saveValue("current_level_data", 2));
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "current_level_data"), 1);
  // Loading works while the fault is armed because no case in the list below fails Step::Read.
  EXPECT_EQ(Utility::loadList<std::int32_t>("unlock_level_data"), (std::vector{0, 1}));

  // Room again: the save goes through, and a later failure is reported anew.
  files_.error = 0;
  EXPECT_TRUE(Utility::saveList<std::int32_t>("unlock_level_data", {0, 1, 2}));
  EXPECT_EQ(Raw("unlock_level_data"), "0,1,2,");
  files_.error = error;
  EXPECT_FALSE(Utility::saveList<std::int32_t>("unlock_level_data", {0}));
  // The first failure and this one make 2; the successful save between them is what lets the same
  // key be reported again.
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "unlock_level_data"), 2);
  EXPECT_EQ(Raw("unlock_level_data"), "0,1,2,");
}

// The error number keeps the names unique, since a step may appear with several errors: Write with
// ENOSPC, 28 on Linux, becomes "Write_28".
std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info) {
  return std::string(StepName(info.param.step)) + "_" + std::to_string(info.param.error);
}

// SyncFolder is left out because it fails after the rename, when the old value is already gone;
// the next test covers it.
INSTANTIATE_TEST_SUITE_P(
    Steps, StoreSaveFault,
    ::testing::Values(FaultCase{Step::Open, EROFS}, FaultCase{Step::Open, ENOSPC},
                      FaultCase{Step::Open, EACCES}, FaultCase{Step::Write, ENOSPC},
                      FaultCase{Step::Write, EIO}, FaultCase{Step::Flush, ENOSPC},
                      FaultCase{Step::Sync, EIO}, FaultCase{Step::Sync, ENOSPC},
                      FaultCase{Step::Close, EIO}, FaultCase{Step::Rename, EROFS},
                      FaultCase{Step::Rename, EIO}),
    FaultName);

TEST_F(StoreTest, FailedFolderSyncIsReportedThoughTheValueIsInPlace) {
  FailingFileSystem files;
  Utility::SetFileSystem(&files);
  ASSERT_TRUE(Utility::saveValue("current_level_data", 1));
  files.failing = Step::SyncFolder;
  files.error = EIO;

  engine::Log::Capture capture;
  // A false result therefore does not promise that the old value is still there, only that the
  // save did not complete every step.
  EXPECT_FALSE(Utility::saveValue("current_level_data", 2));
  EXPECT_EQ(Raw("current_level_data"), "2") << "the rename had happened";
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "current_level_data"), 1);
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"current_level_data"});
}

TEST_F(StoreTest, FailedDeleteIsNotReportedAsSuccess) {
  FailingFileSystem files;
  Utility::SetFileSystem(&files);
  ASSERT_TRUE(Utility::saveValue("review_Write", true));
  files.failing = Step::Remove;
  files.error = EROFS;

  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::resetSavedData("review_Write"));
  EXPECT_EQ(Raw("review_Write"), "True");
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "review_Write"), 1);
}

TEST_F(StoreTest, FailedReadGivesNoValueAndAnError) {
  FailingFileSystem files;
  Utility::SetFileSystem(&files);
  // Saving true makes the false loaded below recognisable as the default and not the stored value.
  ASSERT_TRUE(Utility::saveValue("option_sfx_on_off", true));
  files.failing = Step::Read;
  files.error = EIO;

  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::isValueStored("option_sfx_on_off"));
  EXPECT_FALSE(Utility::loadValue<bool>("option_sfx_on_off"));
  EXPECT_TRUE(Utility::loadList<std::int32_t>("option_sfx_on_off").empty());
  // One error for each of the three calls: failed reads are reported every time, unlike repeated
  // failed saves of one key.
  EXPECT_EQ(CountLog(capture, LogLevel::Error, std::strerror(EIO)), 3);
}

TEST_F(StoreTest, AFolderWhereTheFileShouldBeIsSetAsideNotACrash) {
  std::filesystem::create_directory(File("language"));
  WriteRaw(File("language") / "inside", "kept");
  engine::Log::Capture capture;
  EXPECT_EQ(Utility::loadString("language"), std::nullopt);
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "language"), 1);
  EXPECT_EQ(ReadRaw(File("language.corrupt") / "inside"), "kept") << "moved aside whole";
  EXPECT_TRUE(Utility::saveValue("language", "English"));
  EXPECT_EQ(Raw("language"), "English");
  // Still the single error from the load, so the save after it found the place free and added
  // none.
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 1);
}

TEST_F(StoreTest, AFolderThatCannotBeSetAsideFailsEachSaveAndTheGameGoesOn) {
  // Older damaged copies that are themselves full folders, in every kept place, block the way.
  std::filesystem::create_directories(File("language"));
  for (int n = 0; n < Utility::damagedCopiesKept; ++n) {
    // The inner folder matters: rename may replace an empty folder with another folder, but not
    // one that has something in it.
    std::filesystem::create_directories(File(Utility::DamagedCopyName("language", n)) / "older");
  }
  engine::Log::Capture capture;
  EXPECT_EQ(Utility::loadString("language"), std::nullopt);
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "set aside"), 1);
  EXPECT_FALSE(Utility::saveValue("language", "English"));
  EXPECT_FALSE(Utility::saveValue("language", "Korean"));
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 2) << "one for the load, one for the saves";
  // The folder still holds the key's name, and a file cannot be renamed over a folder, so both
  // saves fail.
  EXPECT_TRUE(std::filesystem::is_directory(File("language")));
}

TEST_F(StoreTest, NoFolderAtAllFailsQuietlyForTheCaller) {
  Utility::SetDataFolder("");
  // With no engine running and no folder set there is nowhere to keep anything.
  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::saveValue("key", 1));
  EXPECT_FALSE(Utility::isValueStored("key"));
  EXPECT_FALSE(Utility::saveValue("other", 2));
  // Two saves under different keys and a lookup share this one error, whereas disk faults are
  // reported for each key.
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "no data folder"), 1) << "said once, not once per key";
}

}  // namespace
}  // namespace quillmap::testing
