/*
 * Keeps the player's progress in memory and writes changes through to the store: the unlocked
 * levels, the letter flag and, for each level, two maps from a nation to its record text, one for
 * normal and one for logic clears. Awake loads everything; later reads use the memory only. Single
 * lookups and new records go to the current level, which the world map decides while there is one
 * and the loaded value otherwise. Recording a win rewrites that level's whole map in the store.
 */
#include "worldmap/user_data_manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "shell/e_level.h"
#include "shell/game_manager.h"
#include "shell/world_map_view.h"
#include "storage/utility.h"

namespace quillmap {

namespace {

// Keeps empty pieces: with a comma as divider, "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece. Callers must skip those themselves.
std::vector<std::string> SplitAt(const std::string& text, char divider) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(divider, start);
    if (end == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The store's own map reading, except that a name found twice keeps its first entry instead
// of failing the whole level: a level's map is rewritten at the next win, and failing here
// would lose every other record of the level then.
UserDataManager::ClearNationMap ReadMapKeepingFirst(const std::string& text) {
  UserDataManager::ClearNationMap map;
  for (const std::string& entry : SplitAt(text, Utility::itemDivider)) {
    const std::vector<std::string> parts = SplitAt(entry, Utility::objectDivider);
    // An empty store text arrives as one empty entry and is skipped here, which leaves the map
    // empty. Parts after the second are ignored.
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) continue;
    map.emplace(parts[0], parts[1]);
  }
  return map;
}

}  // namespace

void UserDataManager::Awake() {
  LoadLevelData();
  LoadClearData();
  try {
    isViewLetter = Utility::loadValue<bool>(viewLetterFName);
  } catch (const SavedDataFormatError& failure) {
    engine::Log::Error("UserDataManager: {} does not read ({}); the letter counts as unseen",
                       viewLetterFName, failure.what());
    isViewLetter = false;
  }
}

// Level 2 is stored under the base name followed by _2. Changing this form would cut players off
// from their saved records.
std::string UserDataManager::LevelKey(int level) const {
  return fmt::format("{}_{}", clearNationDataFName, level);
}

void UserDataManager::LoadLevelData() {
  // Stays 0 when the read below throws, so an unreadable value means the first level.
  int storedLevel = 0;
  try {
    storedLevel = Utility::loadValue<std::int32_t>(currentLevelDataFName);
  } catch (const SavedDataFormatError& failure) {
    engine::Log::Error("UserDataManager: {} does not read ({}); level 0 is used",
                       currentLevelDataFName, failure.what());
  }
  unLockLevelList = Utility::loadList<std::int32_t>(unlockLevelDataFName);
  // Level 0 must be in the list at all times: the fallback below relies on it. A list without it,
  // as on a first start, is completed and saved at once.
  if (!IsUnlockLevel(0)) {
    unLockLevelList.push_back(0);
    SaveUnlockLevelData();
  }
  // A stored level that is not unlocked falls back to the first; the store keeps its value.
  loadedCurrentLevel = IsUnlockLevel(storedLevel) ? storedLevel : 0;
  // The world map may not exist yet when this runs. Then loadedCurrentLevel answers for it until
  // HandCurrentLevelTo passes the level on.
  if (IWorldMapView* worldMap = scene() != nullptr ? IWorldMapView::Find(*scene()) : nullptr) {
    HandCurrentLevelTo(*worldMap);
  } else {
    engine::Log::Info("UserDataManager: no world map yet; level {} waits for it",
                      loadedCurrentLevel);
  }
}

void UserDataManager::LoadClearData() {
  // Both lists are emptied first and refilled in level order, so an index is a level and loading
  // again does not double them.
  clearNationDataList.clear();
  for (int level = 0; level < ELEVEL_COUNT; ++level) {
    clearNationDataList.push_back(LoadClearNationMap(level));
  }
  logicClearNationDataList.clear();
  for (int level = 0; level < ELEVEL_COUNT; ++level) {
    logicClearNationDataList.push_back(LoadClearNationMapAt(LogicLevelKey(level)));
  }
}

UserDataManager::ClearNationMap UserDataManager::LoadClearNationMap(int level) const {
  return LoadClearNationMapAt(LevelKey(level));
}

UserDataManager::ClearNationMap UserDataManager::LoadClearNationMapAt(const std::string& key) const {
  // The store's strict reader goes first. Only when it rejects the text is the raw string read
  // again by the lenient one; a key without any text gives an empty map.
  try {
    return Utility::loadDictionary<std::string, std::string>(key);
  } catch (const SavedDataFormatError& failure) {
    engine::Log::Error("UserDataManager: {} ({}); the first entry of each nation counts", key,
                       failure.what());
  }
  return ReadMapKeepingFirst(Utility::loadString(key).value_or(""));
}

void UserDataManager::HandCurrentLevelTo(IWorldMapView& worldMap) const {
  worldMap.SetCurrentLevel(loadedCurrentLevel);
}

int UserDataManager::CurrentLevel() const {
  // Once a world map is found its level wins, and loadedCurrentLevel no longer counts even if it
  // differs.
  const engine::Scene* current = scene();
  const IWorldMapView* worldMap = current != nullptr ? IWorldMapView::Find(*current) : nullptr;
  return worldMap != nullptr ? worldMap->GetCurrentLevel() : loadedCurrentLevel;
}

const UserDataManager::ClearNationMap* UserDataManager::CurrentLevelMap() const {
  const int level = CurrentLevel();
  // Null for a level outside the list. Callers test for it: readers then report nothing, and
  // writers leave the store alone.
  if (level < 0 || level >= static_cast<int>(clearNationDataList.size())) return nullptr;
  return &clearNationDataList[level];
}

UserDataManager::ClearNationMap* UserDataManager::CurrentLevelMap() {
  // Shares the range check with the const version. Casting const away is allowed because this
  // object is not const here.
  return const_cast<ClearNationMap*>(std::as_const(*this).CurrentLevelMap());
}

std::optional<ClearNationData> UserDataManager::GetClearNationData(
    const std::string& nationName) const {
  const ClearNationMap* map = CurrentLevelMap();
  if (map == nullptr) return std::nullopt;
  auto found = map->find(nationName);
  if (found == map->end()) return std::nullopt;
  return ClearNationData::Parse(nationName, found->second);
}

std::vector<std::optional<ClearNationData>> UserDataManager::GetClearNationDataListByAllLevel(
    const std::string& nationName) const {
  // One element per level, in level order, with nullopt where the nation has no record, so callers
  // can use the index as the level.
  std::vector<std::optional<ClearNationData>> records;
  for (const ClearNationMap& map : clearNationDataList) {
    auto found = map.find(nationName);
    records.push_back(found != map.end() ? ClearNationData::Parse(nationName, found->second)
                                         : std::nullopt);
  }
  return records;
}

// Replaces the nation's record on the current level and saves at once. The data must already be in
// the form that ClearNationData::Parse reads.
void UserDataManager::SetClearNationData(const std::string& nationName, const std::string& data) {
  ClearNationMap* map = CurrentLevelMap();
  if (map == nullptr) {
    engine::Log::Error("UserDataManager: level {} keeps no records; {} not stored", CurrentLevel(),
                       nationName);
    return;
  }
  (*map)[nationName] = data;
  SaveData();
}

bool UserDataManager::RecordClearTime(const std::string& nationName, double time) {
  // Read before anything is stored, since storing would make a first clear look like a repeated
  // one. A known nation gets the time added to its record and returns false; a first clear stores
  // just the time, notes the nation with the game manager and returns true.
  std::optional<ClearNationData> record = GetClearNationData(nationName);
  if (record) {
    record->AddTime(time);
    SetClearNationData(nationName, record->ToDataString());
    return false;
  }
  SetClearNationData(nationName, ClearNationData::FormatTime(time));
  if (GameManager* gameManager = GameManager::Instance()) {
    gameManager->AddClearNation(nationName);
  } else {
    engine::Log::Warning("UserDataManager: no game manager to note the first clear of {}",
                         nationName);
  }
  return true;
}

std::string UserDataManager::LogicLevelKey(int level) const {
  return fmt::format("{}_{}", logicClearNationDataFName, level);
}

std::optional<ClearNationData> UserDataManager::GetLogicClearNationData(
    const std::string& nationName) const {
  const int level = CurrentLevel();
  if (level < 0 || level >= static_cast<int>(logicClearNationDataList.size())) return std::nullopt;
  const ClearNationMap& map = logicClearNationDataList[level];
  auto found = map.find(nationName);
  if (found == map.end()) return std::nullopt;
  return ClearNationData::Parse(nationName, found->second);
}

std::vector<std::optional<ClearNationData>> UserDataManager::GetLogicClearNationDataListByAllLevel(
    const std::string& nationName) const {
  std::vector<std::optional<ClearNationData>> records;
  for (const ClearNationMap& map : logicClearNationDataList) {
    auto found = map.find(nationName);
    records.push_back(found != map.end() ? ClearNationData::Parse(nationName, found->second)
                                         : std::nullopt);
  }
  return records;
}

// Works like RecordClearTime on the logic maps, but tells the game manager nothing and does not
// report a first clear.
void UserDataManager::RecordLogicClearTime(const std::string& nationName, double time) {
  const int level = CurrentLevel();
  if (level < 0 || level >= static_cast<int>(logicClearNationDataList.size())) {
    engine::Log::Error("UserDataManager: level {} keeps no records; {} not stored", level, nationName);
    return;
  }
  std::optional<ClearNationData> record = GetLogicClearNationData(nationName);
  std::string data;
  if (record) {
    record->AddTime(time);
    data = record->ToDataString();
  } else {
    data = ClearNationData::FormatTime(time);
  }
  ClearNationMap& map = logicClearNationDataList[level];
  map[nationName] = data;
  // Saved directly, because SaveData writes only the normal map.
  Utility::saveDictionary(LogicLevelKey(level), map);
}

int UserDataManager::GetClearNationCount() const {
  const ClearNationMap* map = CurrentLevelMap();
  const GameManager* gameManager = GameManager::Instance();
  if (map == nullptr || gameManager == nullptr) return 0;
  // Only names in the nation table count: five records of which one is unknown to the table give
  // 4.
  return static_cast<int>(std::count_if(map->begin(), map->end(), [&](const auto& entry) {
    return gameManager->nationInfoDataDic.count(entry.first) > 0;
  }));
}

bool UserDataManager::IsUnlockLevel(int checkLevel) const {
  return std::find(unLockLevelList.begin(), unLockLevelList.end(), checkLevel) !=
         unLockLevelList.end();
}

void UserDataManager::UnLockNextLevel(int unlockLevel) {
  // The cap lets a caller pass the finished level plus one without a check: LAST_LEVEL + 1 becomes
  // LAST_LEVEL, which is not added twice.
  unlockLevel = std::min(unlockLevel, LAST_LEVEL);
  if (!IsUnlockLevel(unlockLevel)) unLockLevelList.push_back(unlockLevel);
  SaveUnlockLevelData();
}

bool UserDataManager::IsCompleteLevel(int checkLevel) const {
  if (!IsUnlockLevel(checkLevel)) return false;
  // A level before the last counts as complete once the next is unlocked, so here the unlock list
  // is the record. The last level has no next one, and its records are counted against the nation
  // table instead.
  if (checkLevel != LAST_LEVEL) return IsUnlockLevel(checkLevel + 1);
  const int nations = NationRowCount();
  // Without a nation table nothing can be complete; an empty world would otherwise read as
  // finished and play the ending.
  if (nations == 0) return false;
  const std::size_t cleared = checkLevel < static_cast<int>(clearNationDataList.size())
                                  ? clearNationDataList[checkLevel].size()
                                  : 0;
  return cleared >= static_cast<std::size_t>(nations);
}

// Gives 0 without a game manager too, which IsCompleteLevel takes as not complete.
int UserDataManager::NationRowCount() const {
  const GameManager* gameManager = GameManager::Instance();
  return gameManager != nullptr ? static_cast<int>(gameManager->nationInfoDataList.size()) : 0;
}

void UserDataManager::SaveCurrentLevelData() const {
  Utility::saveValue(currentLevelDataFName, static_cast<std::int32_t>(CurrentLevel()));
}

void UserDataManager::SaveLetterData() {
  isViewLetter = true;
  Utility::saveValue(viewLetterFName, true);
}

void UserDataManager::SaveData() const {
  // The map and the key both come from the current level, so the records land under their own
  // level.
  const ClearNationMap* map = CurrentLevelMap();
  if (map == nullptr) return;
  Utility::saveDictionary(LevelKey(CurrentLevel()), *map);
}

void UserDataManager::SaveUnlockLevelData() const {
  Utility::saveList(unlockLevelDataFName, unLockLevelList);
}

}  // namespace quillmap
