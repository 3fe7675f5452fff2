// Damaged files at rest, for every key the game keeps: random bytes, a 50 MB file, a folder in
// the file's place, a file that cannot be read, an empty file, and a real file cut at every
// offset. The game starts and wins a board every time; only the damaged key loses its value,
// every other key keeps it, and a damaged file is kept aside as "<key>.corrupt" before the
// game writes the key again.

#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>

#include "durability/durability_fixture.h"
#include "services/local_notification.h"
#include "storage/failing_file_system.h"
#include "storage/language_setting.h"
#include "ui/localization.h"

namespace quillmap::durability {
namespace {

namespace fs = std::filesystem;
using quillmap::testing::FailingFileSystem;
using quillmap::testing::Step;

// The saved data of a player who has played a while: every key holds a value the game wrote.
const std::map<std::string, std::string>& PlayedState() {
  static const std::map<std::string, std::string> files = [] {
    Game game;
    EXPECT_TRUE(game.WinBoard());
    game.replay->Save();
    OptionManager::Instance().SetSFX(false);
    OptionManager::Instance().SetReview(true);
    LanguageSetting::SetLanguage("Japanese");
    UserDataManager& progress = *game.progress;
    IWorldMapView* map = IWorldMapView::Find(game.h.engine().scene());
    progress.UnLockNextLevel(1);
    progress.UnLockNextLevel(2);
    for (int level : {1, 2}) {
      map->SetCurrentLevel(level);
      progress.RecordClearTime("Chile", 83.5 + level);
      progress.RecordClearTime("Chile", 91.25);
      progress.RecordClearTime("Peru", 30.0625);
    }
    map->SetCurrentLevel(1);
    progress.SaveCurrentLevelData();
    progress.SaveLetterData();
    const auto later = AndroidLocalNotification::Now() + std::chrono::hours(5);
    LocalNotification::AddPushNotification(later, "Quillmap", "noti_comeback");
    LocalNotification::AddPushNotification(later, "Quillmap", "noti_daily");
    std::map<std::string, std::string> stored = game.StoredFiles();
    EXPECT_EQ(stored.size(), AllKeys().size()) << "every key has a file";
    return stored;
  }();
  return files;
}

std::string Joined(const auto& items) {
  std::string text;
  for (const auto& item : items) text += fmt::format("{};", item);
  return text;
}

// What the game holds for each key after it started, read from the keys' owners.
std::map<std::string, std::string> Readings(Game& game) {
  std::map<std::string, std::string> held;
  OptionManager& options = OptionManager::Instance();
  held["option_sfx_on_off"] = options.SFX() ? "on" : "off";
  held["option_vibrate_on_off"] = options.Vibrate() ? "on" : "off";
  held["review_Write"] = options.Review() ? "on" : "off";
  held["language"] = ui::Localization::language();
  held["replay_json_file_name"] =
      game.replay->Load() ? fmt::format("{} mines {} actions", game.replay->loadedReplayMineList.size(),
                                        game.replay->loadedReplayDataDic.size())
                          : "none";
  // Read only to look: a loaded replay is not to be played.
  game.replay->loadedReplayDataDic.clear();
  game.replay->loadedReplayMineList.clear();
  for (int level = 0; level < 3; ++level) {
    std::string records;
    for (const auto& [nation, data] : game.progress->clearNationDataList[level]) records += nation + "=" + data + ";";
    held[game.progress->LevelKey(level)] = records;
  }
  held["current_level_data"] = std::to_string(game.CurrentLevel());
  held["unlock_level_data"] = Joined(game.progress->unLockLevelList);
  held["view_Letter_data"] = game.progress->IsViewLetter() ? "seen" : "unseen";
  held["clear_nation_not_apply_data"] = Joined(game.game->clearNationNotApplyList);
  // Read as the notification calls read it, so a damaged file is reported the way they do.
  if (const std::optional<LocalNotification::IdMap> scheduled = LocalNotification::LoadIdMap()) {
    std::string ids;
    for (const auto& [key, id] : *scheduled) ids += key + ";";  // the ids hold the clock; their keys say enough
    held["schduled_notification_id_data"] = ids;
  } else {
    held["schduled_notification_id_data"] = "unreadable";
  }
  return held;
}

const std::map<std::string, std::string>& IntactReadings() {
  static const std::map<std::string, std::string> held = [] {
    Game game(PlayedState());
    return Readings(game);
  }();
  return held;
}

// What the game holds for a key whose file is not there at all.
std::string DefaultReading(const std::string& key) {
  std::map<std::string, std::string> files = PlayedState();
  files.erase(key);
  Game game(files);
  return Readings(game)[key];
}

// Starts the game on the damaged folder, checks what it holds and that a board is won; returns
// the error lines the start and the game wrote.
struct Outcome {
  std::map<std::string, std::string> held;
  std::vector<std::string> errors;
  bool won = false;
  fs::path folder;
};

void ExpectOtherKeysKept(const std::map<std::string, std::string>& held, const std::string& damaged) {
  for (const auto& [key, value] : IntactReadings()) {
    if (key == damaged) continue;
    // The one reading that rests on another key: a level that is not unlocked is not played.
    if (key == "current_level_data" && damaged == "unlock_level_data") continue;
    EXPECT_EQ(held.at(key), value) << key << " changed when " << damaged << " was damaged";
  }
}

enum class Damage { RandomBytes, Huge, Folder, Unreadable };

const char* DamageName(Damage damage) {
  switch (damage) {
    case Damage::RandomBytes: return "RandomBytes";
    case Damage::Huge: return "FiftyMegabytes";
    case Damage::Folder: return "AFolder";
    case Damage::Unreadable: return "NoReadPermission";
  }
  return "?";
}

struct DamageCase {
  std::string key;
  Damage damage;
};

class DamagedKey : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedKey, FallsBackAloneIsKeptAsideAndTheGamePlays) {
  const auto& [key, damage] = GetParam();
  std::map<std::string, std::string> files = PlayedState();
  files.erase(key);
  std::string bytes;
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(key)));
  if (damage == Damage::RandomBytes) {
    for (int i = 0; i < 512; ++i) bytes += static_cast<char>(random() & 0xFF);
    files[key] = bytes;
  } else if (damage == Damage::Huge) {
    bytes.assign(50u << 20, '7');
    files[key] = bytes;
  } else if (damage == Damage::Unreadable) {
    files[key] = PlayedState().at(key);
  }
  const std::string expected = DefaultReading(key);
  IntactReadings();  // made now: only one game runs at a time

  // Root reads any file whatever its permission bits say; there the file layer's seam refuses
  // the read as the system would for anybody else.
  FailingFileSystem disk;
  const bool simulated = damage == Damage::Unreadable && ::geteuid() == 0;
  if (simulated) {
    disk.failing = Step::Read;
    disk.error = EACCES;
    disk.onlyFile = key;
    disk.once = true;
  }
  engine::Log::Capture capture;
  Game* started = nullptr;
  std::unique_ptr<Game> holder;
  if (damage == Damage::Folder || (damage == Damage::Unreadable && !simulated)) {
    // A game whose folder gets the damage after its files are written but before it loads.
    holder = std::make_unique<Game>(files, nullptr, true, [&](const fs::path& folder) {
      if (damage == Damage::Folder) {
        fs::create_directories(folder / key / "inside");
      } else {
        ::chmod((folder / key).c_str(), 0);
      }
    });
  } else {
    holder = std::make_unique<Game>(files, simulated ? &disk : nullptr, true);
  }
  started = holder.get();
  ASSERT_TRUE(started->loaded);
  const std::map<std::string, std::string> held = Readings(*started);
  ExpectOtherKeysKept(held, key);
  EXPECT_EQ(held.at(key), expected) << key << " falls back to what a missing file gives";
  const std::vector<std::string> errors = Errors(capture);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(key), std::string::npos) << errors[0];
  EXPECT_TRUE(started->WinBoard());

  // Kept aside, whole, and the key written again where the game saved it.
  const fs::path aside = started->DataFolder() / (key + std::string(Utility::damagedSuffix));
  if (damage == Damage::Folder) {
    EXPECT_TRUE(fs::is_directory(aside / "inside"));
  } else if (damage == Damage::Huge) {
    EXPECT_EQ(fs::file_size(aside), bytes.size());
  } else if (damage == Damage::RandomBytes) {
    EXPECT_EQ(Game::ReadFile(aside), bytes);
  } else {
    EXPECT_EQ(Game::ReadFile(aside), PlayedState().at(key));
  }
  if (simulated) RecordProperty("unreadable", "simulated through the file layer: tests run as root");
}

std::vector<DamageCase> AllDamage() {
  std::vector<DamageCase> cases;
  for (Damage damage : {Damage::RandomBytes, Damage::Huge, Damage::Folder, Damage::Unreadable}) {
    for (const std::string& key : AllKeys()) cases.push_back({key, damage});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, DamagedKey, ::testing::ValuesIn(AllDamage()), [](const auto& param) {
  return std::string(DamageName(param.param.damage)) + "_" + param.param.key;
});

bool IsMapKey(const std::string& key) {
  return key.starts_with("clear_nation_data_") || key == "schduled_notification_id_data";
}

// A switch or a number is never written as nothing.
bool IsSwitchOrNumberKey(const std::string& key) {
  return key.starts_with("option_") || key == "review_Write" || key == "current_level_data" ||
         key == "view_Letter_data";
}

std::set<std::string> Pieces(const std::string& reading) {
  std::set<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = reading.find(';'); at != std::string::npos; at = reading.find(';', start)) {
    pieces.insert(reading.substr(start, at - start));
    start = at + 1;
  }
  return pieces;
}

class CutKey : public ::testing::TestWithParam<std::string> {};

// A file cut short may still read as a shorter value (a list of fewer elements, a record with
// fewer times) or not read at all; either way the game plays and the other keys stay.
TEST_P(CutKey, EveryLengthOfARealFileStartsTheGameAndTouchesNoOtherKey) {
  const std::string key = GetParam();
  const std::string whole = PlayedState().at(key);
  ASSERT_FALSE(whole.empty());
  IntactReadings();  // made now: only one game runs at a time
  int fellBack = 0;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(fmt::format("{} cut to {} of {} bytes", key, length, whole.size()));
    std::map<std::string, std::string> files = PlayedState();
    const std::string cut = whole.substr(0, length);
    files[key] = cut;
    engine::Log::Capture capture;
    Game game(files);
    ASSERT_TRUE(game.loaded);
    ExpectOtherKeysKept(Readings(game), key);
    const std::vector<std::string> errors = Errors(capture);
    EXPECT_LE(errors.size(), 1u) << ::testing::PrintToString(errors);
    const fs::path aside = game.DataFolder() / (key + std::string(Utility::damagedSuffix));
    if (fs::exists(aside)) {
      ++fellBack;
      EXPECT_EQ(Game::ReadFile(aside), cut);
      EXPECT_EQ(errors.size(), 1u) << "a file set aside is reported";
    }
    // A map never reads a wrong entry out of a cut: each one it keeps is as it was.
    if (IsMapKey(key)) {
      const std::set<std::string> intact = Pieces(IntactReadings().at(key));
      for (const std::string& piece : Pieces(Readings(game).at(key))) {
        EXPECT_TRUE(intact.contains(piece)) << piece << " was read out of a cut file";
      }
    }
    ASSERT_TRUE(game.WinBoard());
  }
  RecordProperty("lengthsThatDidNotRead", fellBack);
}

INSTANTIATE_TEST_SUITE_P(Keys, CutKey, ::testing::ValuesIn(AllKeys()));

TEST(EmptyKey, AnEmptyFileIsTheEmptyValueOrDamageAndTheGamePlays) {
  // An empty file is a well-formed empty list, map or text; a switch or a number is never
  // written empty, so there it is damage: the key falls back as if missing, with one error,
  // and the file is kept aside.
  IntactReadings();  // made now: only one game runs at a time
  for (const std::string& key : AllKeys()) {
    SCOPED_TRACE(key);
    const std::string fallback = IsSwitchOrNumberKey(key) ? DefaultReading(key) : std::string();
    std::map<std::string, std::string> files = PlayedState();
    files[key] = "";
    engine::Log::Capture capture;
    Game game(files);
    ASSERT_TRUE(game.loaded);
    const std::map<std::string, std::string> held = Readings(game);
    ExpectOtherKeysKept(held, key);
    const std::vector<std::string> errors = Errors(capture);
    const fs::path aside = game.DataFolder() / (key + std::string(Utility::damagedSuffix));
    if (IsSwitchOrNumberKey(key)) {
      EXPECT_EQ(held.at(key), fallback);
      ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
      EXPECT_NE(errors[0].find(key), std::string::npos) << errors[0];
      EXPECT_TRUE(fs::exists(aside));
    } else if (key == "replay_json_file_name") {
      // An empty text is a value, but no replay: its owner says so when it is asked to play.
      EXPECT_EQ(held.at(key), "none");
      EXPECT_LE(errors.size(), 1u) << ::testing::PrintToString(errors);
      EXPECT_FALSE(fs::exists(aside));
    } else {
      EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
      EXPECT_FALSE(fs::exists(aside));
    }
    EXPECT_TRUE(game.WinBoard());
  }
}

}  // namespace
}  // namespace quillmap::durability
