// The game killed in the middle of its saves: a child process runs the game's own save calls
// for every kind of value it keeps (options, language, levels, the three levels' clear
// records, the pending-clear list, the replay, the letter) over and over, and is killed with
// SIGKILL at random moments, 10,000 times over the suite. After every kill each key holds one
// of the values the game wrote for it, whole; the temporaries of the cut-short saves go at the
// next start.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "durability/durability_fixture.h"
#include "replay/replay_data.h"
#include "storage/language_setting.h"

namespace quillmap::durability {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kShards = 10;
constexpr int kKillsPerShard = 1000;

// Writes through to the disk and notes every text that a save puts in place under each key.
class RecordingFileSystem : public StoreFileSystem {
 public:
  std::map<std::string, std::set<std::string>> versions;  // key -> every text it was given

  int OpenForWriting(const std::string& path, std::unique_ptr<StoreFile>& file) override {
    std::unique_ptr<StoreFile> real;
    const int error = real_.OpenForWriting(path, real);
    if (error == 0) file = std::make_unique<File>(std::move(real), written_[path]);
    written_[path].clear();
    return error;
  }
  int Rename(const std::string& from, const std::string& to) override {
    const int error = real_.Rename(from, to);
    if (error == 0) versions[fs::path(to).filename().string()].insert(written_[from]);
    return error;
  }
  int SyncFolder(const std::string& folder) override { return real_.SyncFolder(folder); }
  using StoreFileSystem::Read;
  int Read(const std::string& path, std::vector<std::uint8_t>& bytes) override { return real_.Read(path, bytes); }
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int List(const std::string& folder, std::vector<std::string>& names) override { return real_.List(folder, names); }
  int CreateFolder(const std::string& folder) override { return real_.CreateFolder(folder); }

 private:
  class File : public StoreFile {
   public:
    File(std::unique_ptr<StoreFile> real, std::string& sink) : real_(std::move(real)), sink_(sink) {}
    int Write(std::span<const std::uint8_t> bytes) override {
      sink_.append(bytes.begin(), bytes.end());
      return real_->Write(bytes);
    }
    int Flush() override { return real_->Flush(); }
    int Sync() override { return real_->Sync(); }
    int Close() override { return real_->Close(); }

   private:
    std::unique_ptr<StoreFile> real_;
    std::string& sink_;
  };

  PosixStoreFileSystem real_;
  std::map<std::string, std::string> written_;
};

// Two states of the whole saved data, told apart by the round's parity. Each round sets the
// owners' memory first and then makes the game's own save calls, so every round of a parity
// writes the same texts, whatever came before it.
class SaveRounds {
 public:
  explicit SaveRounds(Game& game) : game_(game) {
    const std::vector<NationInfoData>& nations = game.game->nationInfoDataList;
    for (int p = 0; p < 2; ++p) {
      for (int level = 0; level < 3; ++level) {
        UserDataManager::ClearNationMap& records = records_[p][level];
        const std::size_t count = p == 0 ? 120 : 90;
        for (std::size_t i = 0; i < count && i + 2 < nations.size(); ++i) {
          const NationInfoData& nation = nations[p == 0 ? i : nations.size() - 1 - i];
          records[nation.name] = p == 0 ? "83.5166666666667:90.25:101.125:140:200.75" : "12.5:13.0625";
        }
      }
      for (std::size_t i = 0; i < (p == 0 ? 40u : 25u); ++i) pending_[p].push_back(nations[i * 2 + p].name);
      for (int i = 0; i < (p == 0 ? 400 : 260); ++i) {
        recording_[p].emplace_back(static_cast<std::uint64_t>(i * 3), i * 0.1 + p, engine::Vector2{float(i % 30), float(i % 17)},
                                   static_cast<ReplayDataActionType>(i % 3));
      }
      for (int i = 0; i < 60 + p * 20; ++i) mines_[p].push_back({float(i % 40), float(i / 40 + p)});
    }
    // A nation no record of either state holds (the first 120 and the last 90 of 234), so
    // that its win is a first clear.
    winner_ = nations[130].name;
  }

  void Run(int p) {
    OptionManager& options = OptionManager::Instance();
    options.SetSFX(p == 0);
    options.SetVibrate(p == 1);
    options.SetReview(p == 0);
    LanguageSetting::SetLanguage(p == 0 ? "Korean" : "Japanese");

    IWorldMapView* map = IWorldMapView::Find(game_.h.engine().scene());
    UserDataManager& progress = *game_.progress;
    map->SetCurrentLevel(p == 0 ? 1 : 2);
    progress.SaveCurrentLevelData();
    progress.unLockLevelList = p == 0 ? std::vector<std::int32_t>{0, 1} : std::vector<std::int32_t>{0, 1, 2};
    progress.UnLockNextLevel(p == 0 ? 1 : 2);

    // A win at each level: the level's records, and the pending-clear list of the first clear.
    for (int level = 0; level < 3; ++level) {
      map->SetCurrentLevel(level);
      progress.clearNationDataList[level] = records_[p][level];
      game_.game->clearNationNotApplyList = pending_[p];
      progress.RecordClearTime(winner_, 60.25 + p + level);
    }
    game_.game->clearNationNotApplyList = pending_[p];
    game_.game->AddClearNation(p == 0 ? "Chile" : "Peru");

    game_.replay->replayDataList = recording_[p];
    game_.replay->SetMineList(mines_[p]);
    game_.replay->Save();
    progress.SaveLetterData();
  }

 private:
  Game& game_;
  UserDataManager::ClearNationMap records_[2][3];
  std::vector<std::string> pending_[2];
  std::vector<ReplayData> recording_[2];
  std::vector<engine::Vector2> mines_[2];
  std::string winner_;
};

[[noreturn]] void SaveUntilKilled(SaveRounds& rounds, int parity) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that died
  Utility::SetFileSystem(nullptr);
  for (int p = parity;; p = 1 - p) rounds.Run(p);
}

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(Utility::temporarySuffix)) names.push_back(name);
  }
  return names;
}

class KilledSaves : public ::testing::TestWithParam<int> {};

// A process that is killed leaves the system's file cache as it was, so the disk under the
// folder plays no part in what a kill leaves behind; memory-backed storage, where there is
// some, lets the children run many more saves between two kills than a disk's fsync would.
void PreferMemoryBackedTemporaries() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
}

TEST_P(KilledSaves, EveryKeyHoldsAWholeValueTheGameWrote) {
  PreferMemoryBackedTemporaries();
  engine::Log::Capture quiet;  // the children's log lines stay in their own memory
  std::map<std::string, std::string> afterKills;
  std::vector<std::string> keys;
  std::map<std::string, std::set<std::string>> versions;
  int cutShort = 0;
  {
    Game game({}, nullptr, /*startBoard=*/false);
    ASSERT_TRUE(game.loaded);
    game.h.Step();
    SaveRounds rounds(game);

    RecordingFileSystem recorder;
    Utility::SetFileSystem(&recorder);
    const auto timed = Clock::now();
    rounds.Run(1);
    rounds.Run(0);
    const auto round = (Clock::now() - timed) / 2;
    rounds.Run(1);
    rounds.Run(0);
    Utility::SetFileSystem(nullptr);
    versions = recorder.versions;
    for (const auto& entry : versions) keys.push_back(entry.first);
    ASSERT_EQ(keys.size(), 12u) << "every key but the notification ids, which hold the clock";

    std::mt19937 random(20261223u + static_cast<unsigned>(GetParam()));
    std::uniform_int_distribution<std::int64_t> wait(0, 2 * round.count());
    const fs::path folder = game.DataFolder();
    std::map<std::string, std::map<std::string, int>> seen;  // key -> text -> times
    for (int kill = 0; kill < kKillsPerShard; ++kill) {
      const int parity = static_cast<int>(random() % 2);
      const Clock::duration delay(wait(random));
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) SaveUntilKilled(rounds, parity);
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

      for (const std::string& key : keys) {
        const std::optional<std::string> text = Game::ReadFile(folder / key);
        ASSERT_TRUE(text.has_value()) << key << " is missing after kill " << kill;
        ASSERT_TRUE(versions[key].count(*text) > 0)
            << key << " holds a text the game never wrote after kill " << kill << " (" << text->size() << " bytes)";
        ++seen[key][*text];
      }
      if (!Leftovers(folder).empty()) ++cutShort;
    }
    // The kills fell all over the rounds: each key was found holding more than one value.
    for (const std::string& key : keys) {
      if (key == "view_Letter_data") continue;  // always "True"
      EXPECT_GE(seen[key].size(), 2u) << key;
    }
    EXPECT_GT(cutShort, 0) << "no kill landed inside a save";
    RecordProperty("kills", kKillsPerShard);
    RecordProperty("killedInsideASave", cutShort);
    for (const auto& entry : fs::directory_iterator(folder)) {
      afterKills[entry.path().filename().string()] = *Game::ReadFile(entry.path());
    }
  }

  // The next start of the game, on what the kills left: the owners load whole values and the
  // leftovers are swept.
  Game next(afterKills, nullptr, /*startBoard=*/false);
  ASSERT_TRUE(next.loaded);
  next.h.Step();
  EXPECT_TRUE(Leftovers(next.DataFolder()).empty());
  const std::vector<std::int32_t> unlocked = next.progress->unLockLevelList;
  EXPECT_TRUE(unlocked == std::vector<std::int32_t>({0, 1}) || unlocked == std::vector<std::int32_t>({0, 1, 2}));
  EXPECT_EQ(next.progress->clearNationDataList.size(), 3u);
  for (const UserDataManager::ClearNationMap& records : next.progress->clearNationDataList) {
    EXPECT_TRUE(records.size() == 121u || records.size() == 91u) << records.size();
  }
  EXPECT_TRUE(next.replay->Load());
  EXPECT_TRUE(next.replay->loadedReplayMineList.size() == 60u || next.replay->loadedReplayMineList.size() == 80u);
  for (const std::string& key : keys) {
    const std::optional<std::string> text = next.Stored(key);
    ASSERT_TRUE(text.has_value()) << key;
    EXPECT_TRUE(versions[key].count(*text) > 0) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, KilledSaves, ::testing::Range(0, kShards));

}  // namespace
}  // namespace quillmap::durability
