/*
 * Loads the game's tables and moves the player between the world map and the board. Awake fills
 * the tables and the pending clear list before Start shows the first screen, so lookups by name
 * work from then on. StartGame and GoWorldMap change isGameMode first, then notify the two views
 * and switch the UI roots to match. Pending clears live in memory and in storage, and
 * AddClearNation and ResetClearNation change the two together.
 */
#include "shell/game_manager.h"

#include <algorithm>

#include "board/raw_map_data.h"
#include "engine/application.h"
#include "engine/csv_reader.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "shell/board_view.h"
#include "shell/world_map_view.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "ui/localization.h"

namespace quillmap {

namespace {

// Scene references may be left unset; an empty one is skipped here so the callers need no check of
// their own.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void GameManager::Awake() {
  clearNationNotApplyList = Utility::loadList<std::string>(clearNationNotApplyFileName);
  LoadGameDataFromCSV();
  isAfterLauchGame = true;
  engine()->application().SetTargetFrameRate(TARGET_FRAME_RATE);
}

void GameManager::Start() {
  GameUIActive(false);
  HintUIActive(false);
  SetActive(worldMapUI, true);
}

void GameManager::LoadGameDataFromCSV() {
  const std::string zonePath = "CSV/" + resourcePathPrefix + "/ZoneData";
  // Emptied before the read, so a table that fails to load leaves lookups returning null and not
  // rows from an earlier load.
  zoneDataDic.clear();
  if (std::optional<engine::CsvTable> zones = engine::CsvReader::LoadResource(zonePath)) {
    for (ZoneData& zone : ZoneData::FromCsv(*zones, zonePath)) {
      // The map's pair builds its key first, so the zone name is copied before the record is moved
      // from. A repeated zone keeps the earlier row.
      zoneDataDic.emplace(zone.zone, std::move(zone));
    }
  }

  const std::string nationPath = "CSV/" + resourcePathPrefix + "/NationInfoData";
  nationInfoDataList.clear();
  nationInfoDataDic.clear();
  if (std::optional<engine::CsvTable> nations = engine::CsvReader::LoadResource(nationPath)) {
    nationInfoDataList = NationInfoData::FromCsv(*nations, nationPath);
  }
  engine::Log::Info("GameManager: {} nations in {}", nationInfoDataList.size(), nationPath);

  // The table's mine column is never trusted: the count follows the rule of the map model.
  for (NationInfoData& nation : nationInfoDataList) {
    // Set before the copy below, so the list and the dictionary hold the same count. They are
    // separate records afterwards: a change to one does not reach the other.
    nation.SetMine(RawMapData::GetMineCount(nation.Tile(), nation.Grade()));
    nationInfoDataDic.emplace(nation.name, nation);
  }
}

// The pointer leads into the dictionary and holds until LoadGameDataFromCSV runs again, which
// clears it. An unknown name gives null.
const NationInfoData* GameManager::GetNationInfoData(const std::string& nationName) const {
  auto found = nationInfoDataDic.find(nationName);
  return found != nationInfoDataDic.end() ? &found->second : nullptr;
}

const ZoneData* GameManager::GetZoneData(const std::string& zoneName) const {
  auto found = zoneDataDic.find(zoneName);
  return found != zoneDataDic.end() ? &found->second : nullptr;
}

void GameManager::StartGame(Nation* nation, const NationInfoData& nationInfo) {
  // UpdateGameMode takes no argument, so the flag must hold the new mode before the views are told
  // to follow it.
  isGameMode = true;
  OnOffBGM(false);
  UpdateWorldMapMode();
  UpdateBoardMode();
  GameUIActive(true);
  HintUIActive(false);
  SetActive(worldMapUI, false);
  if (IBoardView* board = Board()) {
    board->StartGame(nation, nationInfo);
  } else {
    engine::Log::Error("GameManager: no board in the scene to start {}", nationInfo.name);
  }
}

void GameManager::GoWorldMap() {
  isGameMode = false;
  UpdateWorldMapMode();
  UpdateBoardMode();
  IWorldMapView* worldMap = WorldMap();
  if (worldMap != nullptr) worldMap->RestoreWorldMap();
  GameUIActive(false);
  HintUIActive(false);
  SetActive(worldMapUI, true);
  OnOffBGM(true);
  // Comes last, when the map is restored and its UI is active again, so the clears play on the map
  // and not behind the board.
  if (worldMap != nullptr) worldMap->ProcessClearNationAnimation();
}

void GameManager::OnOffBGM(bool bOn) {
  if (!BGM) {
    engine::Log::Warning("GameManager: no music source in the scene");
    return;
  }
  // Stopping does not ask the sound option, so music that is already playing can be silenced
  // whatever the option says.
  if (!bOn) {
    BGM->Stop();
    return;
  }
  if (OptionManager::Instance().SFX()) BGM->Play();
}

const std::string& GameManager::LocalizeFont() const {
  return LocalizeFont(ui::Localization::language());
}

// The match is exact and case-sensitive: "Korean" gives korFont, while "korean" or a language not
// listed gives defaultFont.
const std::string& GameManager::LocalizeFont(const std::string& languageName) const {
  if (languageName == "English") return engFont;
  if (languageName == "Korean") return korFont;
  if (languageName == "Japanese") return jpFont;
  return defaultFont;
}

void GameManager::AddClearNation(const std::string& nationName) {
  // A name already listed returns before the save, so repeating a clear neither adds a duplicate
  // nor writes to storage.
  if (IsExistClearNation(nationName)) return;
  clearNationNotApplyList.push_back(nationName);
  Utility::saveList(clearNationNotApplyFileName, clearNationNotApplyList);
}

bool GameManager::IsExistClearNation(const std::string& nationName) const {
  return std::find(clearNationNotApplyList.begin(), clearNationNotApplyList.end(), nationName) !=
         clearNationNotApplyList.end();
}

void GameManager::ResetClearNation() {
  clearNationNotApplyList.clear();
  // The stored copy goes too; otherwise the next Awake would load the old names back.
  Utility::resetSavedData(clearNationNotApplyFileName);
}

void GameManager::GameUIActive(bool active) {
  SetActive(gameUI, active);
}

void GameManager::HintUIActive(bool active) {
  SetActive(hintUI, active);
}

IWorldMapView* GameManager::WorldMap() const {
  return scene() != nullptr ? IWorldMapView::Find(*scene()) : nullptr;
}

IBoardView* GameManager::Board() const {
  return scene() != nullptr ? IBoardView::Find(*scene()) : nullptr;
}

void GameManager::UpdateWorldMapMode() const {
  if (IWorldMapView* worldMap = WorldMap()) {
    worldMap->UpdateGameMode();
  } else {
    engine::Log::Warning("GameManager: no world map in the scene to follow the mode");
  }
}

void GameManager::UpdateBoardMode() const {
  if (IBoardView* board = Board()) {
    board->UpdateGameMode();
  } else {
    engine::Log::Warning("GameManager: no board in the scene to follow the mode");
  }
}

}  // namespace quillmap
