// The board's side of a player's statistics: the clicks of the game, its start at the first
// opening and its end, kept in the saved data store as each happens.

#include "board/game_figures_text.h"
#include "board/tile_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/log.h"
#include "logic/board_shape.h"
#include "logic/three_bv.h"
#include "worldmap/player_statistics.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {

namespace {

// Counts clicks during a game and, at its end, turns the board into figures that wait in
// lastGameFigures for the popup and the saved statistics. TakeGameFigures has to run before
// ShowGameFigures and RecordGameFinished, which only read them. A replay leaves them empty, so
// nothing is shown or stored for it. Without player progress in the scene the level counts as 0.
int StatisticsLevel() {
  const UserDataManager* progress = UserDataManager::Instance();
  return progress != nullptr ? progress->CurrentLevel() : 0;
}

}  // namespace

void TileManager::CountPlayerClick() { ++playerClicks; }

void TileManager::RecordGameStarted() {
  if (IsReplaying()) return;
  // Loaded, changed and saved in one go; the board keeps no copy between games. A failed save is
  // only logged and play goes on.
  PlayerStatistics statistics = PlayerStatistics::Load();
  statistics.RecordStart(NationKey(), StatisticsLevel());
  if (!statistics.Save()) engine::Log::Warning("TileManager: the statistics of {} were not kept (the store said why)", NationKey());
}

void TileManager::TakeGameFigures() {
  // Emptied before the replay check, so a replay cannot show the figures of the game before it.
  lastGameFigures.reset();
  // A replay plays no clicks of its own.
  if (IsReplaying()) return;
  const logic::BoardShape shape =
      logic::BoardShape::FromGrid(rawMapData.rows, rawMapData.cols, rawMapData.rawTileData);
  std::vector<char> mines(static_cast<std::size_t>(shape.CellCount()), 0);
  for (const engine::Vector2& mine : mineList) {
    const int cell = shape.CellAt(static_cast<int>(mine.x), static_cast<int>(mine.y));
    // One flag per cell of the shape; a mine whose position has no cell there gives a negative
    // index and is left out.
    if (cell >= 0) mines[static_cast<std::size_t>(cell)] = 1;
  }
  FinishedGameFigures figures;
  // 3BV is the least number of left clicks that opens the board without using flags, a measure to
  // hold the player's clicks against.
  figures.threeBV = logic::ThreeBV(shape, mines);
  figures.clicks = playerClicks;
  figures.seconds = timer;
  lastGameFigures = figures;
}

void TileManager::ShowGameFigures(engine::GameObject* popup) const {
  if (popup == nullptr) return;
  engine::Transform* row = popup->transform()->Find(std::string("Frame/") + kGameFiguresLabelName);
  auto* label = row != nullptr ? row->gameObject()->GetComponent<ui::UILabel>() : nullptr;
  if (label == nullptr) return;
  // The label is hidden when there are no figures, as after a replay, so the template's own text
  // does not show.
  label->gameObject()->SetActive(lastGameFigures.has_value());
  if (lastGameFigures) label->SetText(GameFiguresText(*lastGameFigures));
}

void TileManager::RecordGameFinished(bool won) {
  if (IsReplaying() || !lastGameFigures) return;
  const FinishedGameFigures figures = *lastGameFigures;
  PlayerStatistics statistics = PlayerStatistics::Load();
  statistics.RecordFinish(NationKey(), StatisticsLevel(), won, figures);
  if (!statistics.Save()) engine::Log::Warning("TileManager: the statistics of {} were not kept (the store said why)", NationKey());
}

}  // namespace quillmap
