#pragma once
// The top controller of the game scene. At creation it loads the zone and nation tables and
// the list of first clears still to be shown on the world map; from then on it switches the
// scene between the world map and the board, owns the background music and picks the label
// font for the current language.
//
// The world map and the board controllers are reached through IWorldMapView and IBoardView,
// found in the scene; a scene without one of them gets a log line where a call would go.
//
// Scene fields are set before the object is first activated (its Awake loads the tables from
// resourcePathPrefix): build the object inactive, fill it, then activate it.

#include <map>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "shell/nation_info_data.h"
#include "shell/scene_singleton.h"
#include "shell/zone_data.h"

namespace quillmap {

class Nation;
class IBoardView;
class IWorldMapView;

class GameManager : public SceneSingleton<GameManager> {
 public:
  static constexpr int TARGET_FRAME_RATE = 30;
  static constexpr const char* DEFAULT_RESOURCE_PATH_PREFIX = "World";

  GameManager() = default;
  explicit GameManager(std::string dataSetFolder) : resourcePathPrefix(std::move(dataSetFolder)) {}

  // Scene.
  engine::Ref<engine::GameObject> gameUI;
  engine::Ref<engine::GameObject> hintUI;
  engine::Ref<engine::GameObject> worldMapUI;
  std::string defaultFont;  // font files; "" is the toolkit's default face
  std::string engFont;
  std::string korFont;
  std::string jpFont;
  engine::Ref<engine::AudioSource> BGM;
  std::string resourcePathPrefix = DEFAULT_RESOURCE_PATH_PREFIX;

  const std::string clearNationNotApplyFileName = "clear_nation_not_apply_data";
  std::vector<std::string> clearNationNotApplyList;  // first clears not yet shown on the map
  bool isGameMode = false;                           // the board is shown
  std::vector<NationInfoData> nationInfoDataList;    // file order
  std::map<std::string, NationInfoData> nationInfoDataDic;
  std::map<std::string, ZoneData> zoneDataDic;
  bool isAfterLauchGame = false;  // the world map plays its intro when it finds this set

  void Awake() override;
  void Start() override;

  void LoadGameDataFromCSV();
  const NationInfoData* GetNationInfoData(const std::string& nationName) const;
  const ZoneData* GetZoneData(const std::string& zoneName) const;

  void StartGame(Nation* nation, const NationInfoData& nationInfo);
  void GoWorldMap();

  // Off stops the music; on plays it only while the sound option is on.
  void OnOffBGM(bool bOn);

  // The font of the localisation table's current language.
  const std::string& LocalizeFont() const;
  const std::string& LocalizeFont(const std::string& languageName) const;

  void AddClearNation(const std::string& nationName);
  bool IsExistClearNation(const std::string& nationName) const;
  void ResetClearNation();

  void GameUIActive(bool active);
  void HintUIActive(bool active);

  // The instance of the current scene, or nullptr.
  static GameManager* FindInstance() { return Instance(); }

 private:
  IWorldMapView* WorldMap() const;
  IBoardView* Board() const;
  void UpdateWorldMapMode() const;
  void UpdateBoardMode() const;
};

}  // namespace quillmap
