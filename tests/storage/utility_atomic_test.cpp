// A save killed at any moment leaves every key with its old or its new content, never an empty
// or mixed file. A child process saves in a loop and is killed with SIGKILL at random moments.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "storage/store_fixture.h"
#include "storage/utility.h"

namespace quillmap::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Two versions of each shape, of different lengths, so a torn file can never pass for either.
struct Versions {
  std::string value[2];
  std::vector<std::int32_t> list[2];
  std::map<std::string, std::string> map[2];
  std::string listText[2];
  std::string mapText[2];
};

Versions MakeVersions() {
  Versions v;
  v.value[0] = "0:" + std::string(180000, 'a') + "\n" + std::string(20000, ';');
  v.value[1] = "1:" + std::string(120000, 'b');
  for (int i = 0; i < 15000; ++i) v.list[0].push_back(i);
  for (int i = 0; i < 11000; ++i) v.list[1].push_back(-7 * i);
  for (int i = 0; i < 3000; ++i) v.map[0]["Nation" + std::to_string(i)] = "83.5166666666667:90.25";
  for (int i = 0; i < 2000; ++i) v.map[1]["Zone" + std::to_string(i)] = std::to_string(i);
  for (int n = 0; n < 2; ++n) {
    for (const std::int32_t x : v.list[n]) v.listText[n] += std::to_string(x) + ",";
    for (const auto& [key, value] : v.map[n]) v.mapText[n] += key + "," + value + "^";
  }
  return v;
}

void SaveAll(const Versions& v, int n) {
  Utility::saveValue("replay_json_file_name", v.value[n]);
  Utility::saveList<std::int32_t>("unlock_level_data", v.list[n]);
  Utility::saveDictionary<std::string, std::string>("clear_nation_data_0", v.map[n]);
}

[[noreturn]] void SaveForever(const Versions& v) {
  for (int n = 1;; n = 1 - n) SaveAll(v, n);
}

// Which version the text is: 0, 1, or -1 for neither.
int VersionOf(const std::optional<std::string>& text, const std::string (&versions)[2]) {
  if (!text) return -1;
  if (*text == versions[0]) return 0;
  if (*text == versions[1]) return 1;
  return -1;
}

TEST_F(StoreTest, KilledSavesLeaveOldOrNewContent) {
  const Versions v = MakeVersions();
  SaveAll(v, 0);

  // Kill within a few save cycles of the child's start, however fast this disk is.
  const auto cycleStart = Clock::now();
  SaveAll(v, 1);
  SaveAll(v, 0);
  const auto cycle = (Clock::now() - cycleStart) / 2;
  const auto longestWait = std::clamp<Clock::duration>(cycle * 2, std::chrono::milliseconds(2),
                                                       std::chrono::milliseconds(20));
  std::mt19937 random(20261223);
  std::uniform_int_distribution<std::int64_t> wait(0, longestWait.count());

  int seen[3][2] = {};
  int cutShort = 0;  // runs that left a temporary behind: killed in the middle of a save
  int runs = 0;
  const auto started = Clock::now();
  for (; runs < 250 && Clock::now() - started < std::chrono::seconds(30); ++runs) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(v);
    std::this_thread::sleep_for(Clock::duration(wait(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int value = VersionOf(Raw("replay_json_file_name"), v.value);
    const int list = VersionOf(Raw("unlock_level_data"), v.listText);
    const int map = VersionOf(Raw("clear_nation_data_0"), v.mapText);
    ASSERT_NE(value, -1) << "torn value after run " << runs;
    ASSERT_NE(list, -1) << "torn list after run " << runs;
    ASSERT_NE(map, -1) << "torn map after run " << runs;
    ++seen[0][value];
    ++seen[1][list];
    ++seen[2][map];
    const auto entries = FolderEntries(folder_);
    cutShort += entries.size() > 3 ? 1 : 0;
  }
  EXPECT_GE(runs, 100);
  EXPECT_GT(cutShort, 0);
  // The kills landed at different points of the loop, not always before it started.
  for (const auto& shape : seen) {
    EXPECT_GT(shape[0], 0);
    EXPECT_GT(shape[1], 0);
  }

  // The next start of the game sweeps the killed saves' temporaries and reads whole values.
  Utility::SetDataFolder(folder_.string());
  const std::string value = Utility::loadValue<std::string>("replay_json_file_name");
  EXPECT_TRUE(value == v.value[0] || value == v.value[1]);
  const auto list = Utility::loadList<std::int32_t>("unlock_level_data");
  EXPECT_TRUE(list == v.list[0] || list == v.list[1]);
  const auto map = Utility::loadDictionary<std::string, std::string>("clear_nation_data_0");
  EXPECT_TRUE(map == v.map[0] || map == v.map[1]);
  EXPECT_EQ(FolderEntries(folder_),
            (std::vector<std::string>{"clear_nation_data_0", "replay_json_file_name",
                                      "unlock_level_data"}));
}

}  // namespace
}  // namespace quillmap::testing
