// One game per data folder: a second game on a folder that a running game holds says so and
// stops with a non-zero code, before it reads or writes anything there; the lock goes with
// the process that held it, however it ended.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "engine/data_folder_lock.h"
#include "hardening/bounded_run.h"

namespace quillmap::hardening {
namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATimeAndTheFolderIsMadePrivate) {
  TempFolder root("lock");
  const fs::path folder = root / "new/quillmap";
  DataFolderLock first;
  ASSERT_EQ(first.Acquire(folder.string()), DataFolderLock::Result::Held) << first.reason();
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

  DataFolderLock second;
  EXPECT_EQ(second.Acquire(folder.string()), DataFolderLock::Result::HeldElsewhere);
  EXPECT_NE(second.reason().find("Quillmap is already running on the data folder " + folder.string()),
            std::string::npos)
      << second.reason();

  first.Release();
  EXPECT_EQ(second.Acquire(folder.string()), DataFolderLock::Result::Held);
}

TEST(DataFolderLock, NoFolderOrAnUnusableLockFileLetsTheGamePlayOn) {
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(""), DataFolderLock::Result::Unavailable);
  TempFolder root("lock-link");
  // A link planted at the lock file's name is not followed.
  ASSERT_EQ(::symlink((root / "elsewhere").c_str(), (root / DataFolderLock::kFileName).c_str()), 0);
  EXPECT_EQ(lock.Acquire(root.path().string()), DataFolderLock::Result::Unavailable);
  EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

// Every file of the folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> Snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0) continue;
    const std::int64_t nanoseconds = std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    files[fs::relative(entry.path(), folder).string()] = {static_cast<std::uintmax_t>(info.st_size), nanoseconds};
  }
  return files;
}

bool WaitFor(const std::function<bool()>& condition, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

TEST(SecondInstance, StopsWithAMessageAndTouchesNothingWhileTheFirstRuns) {
  TempFolder work("instances");
  const fs::path data = work / "data";
  fs::create_directories(work / "first");
  BinaryRun first({"--headless", "--data-dir", data.string(), "--frames", "1000000"}, work / "first");
  const pid_t running = StartBinary(first);
  ASSERT_GT(running, 0);
  // The first game is up once its options are on the disk.
  const bool started = WaitFor([&] { return fs::exists(data / "option_sfx_on_off"); }, 30);
  if (!started) {
    ::kill(running, SIGKILL);
    WaitBounded(running, 10);
    FAIL() << "the first game did not start: " << ReadOutput(first.workDir);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let its start-up saves settle
  const auto before = Snapshot(data);

  fs::create_directories(work / "second");
  BinaryRun second({"--headless", "--fixed-dt", "--frames", "5", "--data-dir", data.string()}, work / "second", 30);
  const Finished refused = RunBinary(second);
  EXPECT_FALSE(refused.timedOut);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("Quillmap is already running on the data folder " + data.string()),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(Snapshot(data), before) << "the second game changed the folder";

  // The lock ends with its process, even one killed without a chance to tidy up.
  ::kill(running, SIGKILL);
  EXPECT_FALSE(WaitBounded(running, 10).timedOut);
  const Finished after = RunBinary(second);
  EXPECT_FALSE(after.timedOut);
  EXPECT_EQ(after.exitCode, 0) << after.output;
}

}  // namespace
}  // namespace quillmap::hardening
