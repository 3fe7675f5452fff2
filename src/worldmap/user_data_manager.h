#pragma once
// The player's progress on the device: per level, the cleared nations and their best times;
// the unlocked levels; the level last chosen; whether the intro letter has been seen. All of
// it is loaded when the manager is created and stored again at every change.
//
// The current level belongs to the world map (IWorldMapView). The level read at load is
// handed to the world map found in the scene then; a world map created later takes it with
// HandCurrentLevelTo. Without a world map the level read at load stands in for it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/scene_singleton.h"
#include "worldmap/clear_nation_data.h"

namespace quillmap {

class IWorldMapView;

class UserDataManager : public SceneSingleton<UserDataManager> {
 public:
  using ClearNationMap = std::map<std::string, std::string>;  // nation -> clear data string

  const std::string clearNationDataFName = "clear_nation_data";
  const std::string currentLevelDataFName = "current_level_data";
  const std::string unlockLevelDataFName = "unlock_level_data";
  const std::string viewLetterFName = "view_Letter_data";
  // Best times of logic boards (laid out to clear without a guess), a store of their own per
  // level beside the normal ones: they never count as clears.
  const std::string logicClearNationDataFName = "logic_clear_nation_data";

  std::vector<ClearNationMap> clearNationDataList;  // one per level, indexed by ELevel
  std::vector<ClearNationMap> logicClearNationDataList;  // one per level, indexed by ELevel
  std::vector<std::int32_t> unLockLevelList;

  void Awake() override;

  // The store key of one level's clear data: clear_nation_data_0 and so on.
  std::string LevelKey(int level) const;

  // Records at the current level; none when the nation has none (or the level has no map).
  std::optional<ClearNationData> GetClearNationData(const std::string& nationName) const;
  // One entry per level, index = level.
  std::vector<std::optional<ClearNationData>> GetClearNationDataListByAllLevel(
      const std::string& nationName) const;
  void SetClearNationData(const std::string& nationName, const std::string& data);

  // A won game at the current level: the time joins the nation's best five, or becomes its
  // first record, in which case the nation goes on the game manager's pending-clear list.
  // Returns whether it was the first clear.
  bool RecordClearTime(const std::string& nationName, double time);

  // The logic boards' records, as the normal ones above.
  std::string LogicLevelKey(int level) const;
  std::optional<ClearNationData> GetLogicClearNationData(const std::string& nationName) const;
  std::vector<std::optional<ClearNationData>> GetLogicClearNationDataListByAllLevel(
      const std::string& nationName) const;
  // A won logic board at the current level: the time joins the nation's best five there.
  void RecordLogicClearTime(const std::string& nationName, double time);

  // Cleared nations of the current level that are rows of the nation table.
  int GetClearNationCount() const;

  bool IsUnlockLevel(int checkLevel) const;
  void UnLockNextLevel(int unlockLevel);
  bool IsCompleteLevel(int checkLevel) const;

  void SaveCurrentLevelData() const;
  bool IsViewLetter() const { return isViewLetter; }
  void SaveLetterData();

  // The world map's level, or the one read at load when the scene has no world map.
  int CurrentLevel() const;
  int LoadedCurrentLevel() const { return loadedCurrentLevel; }
  void HandCurrentLevelTo(IWorldMapView& worldMap) const;

 private:
  void LoadLevelData();
  void LoadClearData();
  ClearNationMap LoadClearNationMap(int level) const;
  ClearNationMap LoadClearNationMapAt(const std::string& key) const;
  void SaveData() const;
  void SaveUnlockLevelData() const;
  const ClearNationMap* CurrentLevelMap() const;
  ClearNationMap* CurrentLevelMap();
  int NationRowCount() const;

  int loadedCurrentLevel = 0;
  bool isViewLetter = false;
};

}  // namespace quillmap
