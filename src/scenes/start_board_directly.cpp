/*
 * Sends the scene to one nation's board through a component that acts once, on its first update.
 * StartNow marks itself done and disables the component before anything can fail, then needs a
 * GameManager and a table row for the key. With both, it puts the optional level on the world map
 * and calls StartGame after that. Without a row it tries to show the board's notice popup, and
 * done() reads true after a success and a refusal alike.
 */
#include "scenes/start_board_directly.h"

#include "board/tile_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "shell/game_manager.h"
#include "shell/world_map_view.h"

namespace scenes {

void StartBoardDirectly::Update() {
  if (done_) return;
  StartNow();
}

bool StartBoardDirectly::StartNow() {
  // Set before the lookups, so a failed start is not tried again on the next frame and
  // StartReplayDirectly, which waits for done(), can go on to count its frames.
  done_ = true;
  SetEnabled(false);
  quillmap::GameManager* game = quillmap::GameManager::Instance();
  if (game == nullptr) {
    engine::Log::Error("StartBoardDirectly: the scene has no game manager to start {}", nationKey);
    return false;
  }
  const quillmap::NationInfoData* row = game->GetNationInfoData(nationKey);
  if (row == nullptr) {
    engine::Log::Error("StartBoardDirectly: cannot start '{}': no such nation in the nation table",
                       nationKey);
    ShowMapMissingNotice();
    return false;
  }
  if (level) {
    if (quillmap::IWorldMapView* worldMap = quillmap::IWorldMapView::Find(*scene())) {
      worldMap->SetCurrentLevel(*level);
    } else {
      engine::Log::Warning("StartBoardDirectly: no world map holds the level; {} plays at the saved one",
                           nationKey);
    }
  }
  // A copy: the row must outlive nothing but this call, and the board keeps its own.
  const quillmap::NationInfoData nation = *row;
  game->StartGame(nullptr, nation);
  return true;
}

void StartBoardDirectly::ShowMapMissingNotice() const {
  quillmap::TileManager* board = quillmap::TileManager::Instance();
  // Without a board there is neither a template name nor a parent for the popup, so the refusal
  // stays in the log.
  if (board == nullptr) return;
  const engine::Template* notice = scene()->GetTemplate(board->boardNoticePopupTemplate);
  if (notice == nullptr) {
    engine::Log::Error("StartBoardDirectly: the scene has no template '{}'", board->boardNoticePopupTemplate);
    return;
  }
  engine::GameObject* popup = scene()->Instantiate(*notice, board->popupParent.get());
  if (popup != nullptr) popup->SendMessage("SetMessage", quillmap::BoardNoticeData{kMapMissingKey});
}

StartBoardDirectly* AddStartBoardDirectly(engine::Scene& scene, const std::string& nationKey,
                                          std::optional<int> level) {
  auto* starter = scene.CreateGameObject("StartBoardDirectly")->AddComponent<StartBoardDirectly>();
  // The component exists before its key is known, so these fields have to be filled before the
  // scene's next update.
  starter->nationKey = nationKey;
  starter->level = level;
  // The board is the first thing shown: the world map's intro (and its letter) would play
  // under it, so the map starts at rest instead.
  if (auto* game = scene.FindObjectOfType<quillmap::GameManager>(true)) game->isAfterLauchGame = false;
  return starter;
}

}  // namespace scenes
