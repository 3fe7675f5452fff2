// The browser build copies its in-memory saves to IndexedDB when told that a save is in place.
// Every way the game changes a saved file must tell it, exactly when the change is in place:
// a save of the data store, a settings or screenshot write, a damaged file set aside; a save
// that failed changes nothing and tells nothing. Vibration goes to the platform's hook.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/atomic_file.h"
#include "engine/device.h"
#include "storage/failing_file_system.h"
#include "storage/store_fixture.h"
#include "storage/utility.h"

namespace quillmap::testing {
namespace {

int savedCalls = 0;
void CountSaved() { ++savedCalls; }
int vibrateCalls = 0;
void CountVibrate() { ++vibrateCalls; }

class SavedHookTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    savedCalls = 0;
    engine::AtomicFile::SetSavedHook(&CountSaved);
  }
  void TearDown() override {
    engine::AtomicFile::SetSavedHook(nullptr);
    Utility::SetFileSystem(nullptr);
    StoreTest::TearDown();
  }
};

TEST_F(SavedHookTest, EveryStoreSaveInPlaceIsToldOnce) {
  ASSERT_TRUE(Utility::saveValue<std::int32_t>("BestScore", 7));
  EXPECT_EQ(savedCalls, 1);
  ASSERT_TRUE(Utility::saveValue<std::string>("Name", "Ryu"));
  EXPECT_EQ(savedCalls, 2);
}

TEST_F(SavedHookTest, AFailedStoreSaveTellsNothing) {
  for (const Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
    SCOPED_TRACE(StepName(step));
    FailingFileSystem files;
    files.failing = step;
    files.error = ENOSPC;
    Utility::SetFileSystem(&files);
    savedCalls = 0;
    EXPECT_FALSE(Utility::saveValue<std::int32_t>("BestScore", 7));
    EXPECT_EQ(savedCalls, 0);
    Utility::SetFileSystem(nullptr);
  }
}

TEST_F(SavedHookTest, ADamagedFileSetAsideIsTold) {
  Plant("BestScore", "\xff\xfe not text");
  savedCalls = 0;
  Utility::loadValue<std::int32_t>("BestScore");
  EXPECT_TRUE(Raw("BestScore.corrupt").has_value());
  EXPECT_EQ(savedCalls, 1);
}

TEST_F(SavedHookTest, AtomicFileWritesTellOnlyWhenWritten) {
  std::string error;
  ASSERT_TRUE(engine::AtomicFile::Write((folder_ / "settings.json").string(), "{}", error)) << error;
  EXPECT_EQ(savedCalls, 1);
  EXPECT_FALSE(engine::AtomicFile::Write((folder_ / "missing" / "settings.json").string(), "{}", error));
  EXPECT_EQ(savedCalls, 1);
}

TEST(DeviceVibrateHook, GoesToThePlatformAndIsStillCounted) {
  engine::Device device;
  vibrateCalls = 0;
  engine::Device::SetVibrateHook(&CountVibrate);
  device.Vibrate();
  device.Vibrate();
  engine::Device::SetVibrateHook(nullptr);
  device.Vibrate();
  EXPECT_EQ(vibrateCalls, 2);
  EXPECT_EQ(device.vibrateCount(), 3);
}

}  // namespace
}  // namespace quillmap::testing
