// The rules of play: cells, mines, clicks, cascades, marks, the loss and the win, the clock.

#include <algorithm>
#include <cmath>

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "replay/replay_manager.h"
#include "services/event_tracking_manager.h"
#include "shell/game_manager.h"
#include "worldmap/clear_nation_data.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {

namespace {

constexpr const char* kTimerRoutine = "TimerRoutine";

bool IsCellCharacter(char c) { return c == 'o' || c == 'm'; }

engine::Vector2 CoordsOf(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void TileManager::CreateTiles() {
  max_col = std::max(rawMapData.cols, 0);
  max_row = std::max(rawMapData.rows, 0);
  tileDict.Reset(max_col, max_row);
  const std::string& grid = rawMapData.rawTileData;
  std::size_t i = 0;
  for (int y = max_row - 1; y >= 0; --y) {
    for (int x = 0; x < max_col; ++x) {
      if (i >= grid.size()) continue;
      if (IsCellCharacter(grid[i])) tileDict.Add(CoordsOf(x, y));
      ++i;
    }
  }
  checkedMarks_.Resize(tileDict.Count());
  openEffectMarks_.Resize(tileDict.Count());
  mineMarks_.Resize(tileDict.Count());
  RebuildOutlinePlan();
}

void TileManager::CreateMines() {
  mineList.clear();
  mineMarks_.Clear();
  mine_count = rawMapData.GetMineCount();
  engine::Random& random = engine()->random();

  if (rawMapData.difficulty == 0) {
    const std::string& grid = rawMapData.rawTileData;
    std::size_t i = 0;
    for (int y = max_row - 1; y >= 0; --y) {
      for (int x = 0; x < max_col; ++x) {
        if (i >= grid.size()) continue;
        if (grid[i] == 'm') {
          if (Tile* tile = tileDict.Find(CoordsOf(x, y))) {
            tile->SetIsMine(true);
            mineList.push_back(tile->Coords());
            mineMarks_.Insert(tileDict.IndexOf(x, y));
          }
        }
        ++i;
      }
    }
    // Every 'm' is a mine whatever the level, so the game counts exactly those: the winning
    // rule (open cells = cells - mines) then holds at every level.
    mine_count = static_cast<std::int32_t>(mineList.size());
  } else {
    // Drawing until a free cell comes up only ends while one is left.
    const int most = std::max(tileDict.Count() - 1, 0);
    if (mine_count > most) {
      engine::Log::Warning("TileManager: {} mines do not fit {} cells; placing {}", mine_count,
                           tileDict.Count(), most);
      mine_count = most;
    }
    mine_count = std::max(mine_count, 0);
    for (int placed = 0; placed < mine_count; ++placed) {
      int index = -1;
      do {
        const int y = random.Range(0, max_row);
        const int x = random.Range(0, max_col);
        index = tileDict.IndexOf(x, y);
      } while (index < 0 || mineMarks_.Contains(index));
      Tile& tile = tileDict[index];
      tile.SetIsMine(true);
      mineList.push_back(tile.Coords());
      mineMarks_.Insert(index);
    }
  }

  CalcAroundMineCount();
  if (ReplayManager* replay = ReplayManager::Instance()) replay->SetMineList(mineList);
}

void TileManager::CalcAroundMineCount() {
  for (Tile& tile : tileDict) tile.SetAroundMineCount(0);
  for (const engine::Vector2& mine : mineList) {
    ForEachNeighbour(static_cast<int>(mine.x), static_cast<int>(mine.y), [](Tile& neighbour) {
      if (!neighbour.IsMine()) neighbour.SetAroundMineCount(neighbour.AroundMineCount() + 1);
    });
  }
}

void TileManager::MarkChecked(const engine::Vector2& coords) {
  if (checkedMarks_.Insert(TileIndex(coords))) checkedCoordList.push_back(coords);
}

void TileManager::MarkOpenEffect(const engine::Vector2& coords) {
  if (openEffectMarks_.Insert(TileIndex(coords))) openEffectCoordList.push_back(coords);
}

void TileManager::RecordAction(const engine::Vector2& coords, ReplayDataActionType action) {
  if (IsReplaying()) return;
  if (ReplayManager* replay = ReplayManager::Instance()) replay->Add(frameNo, timer, coords, action);
}

void TileManager::MoveFirstMine(Tile& clicked) {
  clicked.SetState(ETileState::Lock);
  clicked.SetIsMine(false);
  const engine::Vector2 clickedCoords = clicked.Coords();
  if (static_cast<int>(mineList.size()) < tileDict.Count()) {
    engine::Random& random = engine()->random();
    // The clicked cell is still listed, so it is never the one picked.
    int picked = -1;
    do {
      picked = random.Range(0, tileDict.Count());
    } while (mineMarks_.Contains(picked));
    Tile& moved = tileDict[picked];
    moved.SetIsMine(true);
    mineList.push_back(moved.Coords());
    mineMarks_.Insert(picked);
  } else {
    // A fixed-mine map with a mine on every cell: there is nowhere to move it, so it goes
    // (and the count with it, so the game can still be won).
    engine::Log::Warning("TileManager: no free cell to move the first mine to; it is taken away");
    mine_count = std::max(mine_count - 1, 0);
  }

  auto listed = std::find(mineList.begin(), mineList.end(), clickedCoords);
  if (listed != mineList.end()) mineList.erase(listed);
  mineMarks_.Erase(TileIndex(clickedCoords));
  CalcAroundMineCount();
  if (ReplayManager* replay = ReplayManager::Instance()) replay->SetMineList(mineList);
}

void TileManager::CheckClickedTile(const engine::Vector2& coord) {
  checkedCoordList.clear();
  openEffectCoordList.clear();
  checkedMarks_.Clear();
  openEffectMarks_.Clear();
  openCoordsCount = 0;
  Tile* tile = tileDict.Find(coord);
  if (tile == nullptr) return;
  PlaySound(BoardSound::BlockClick);

  if (tile->State() == ETileState::Open) {
    if (tileMode == ETileMode::HintMode) return;
    RecordAction(coord, ReplayDataActionType::LClick);
    OpenAroundTile(coord);
  } else {
    if (tileMode == ETileMode::HintMode) {
      if (!hintEffectObjectList.empty()) return;
      StartHintAnimation(coord);
      return;
    }
    if (tileMode == ETileMode::Flag) {
      RecordAction(coord, ReplayDataActionType::RClick);
      SetFlagTile(coord);
      return;
    }
    RecordAction(coord, ReplayDataActionType::LClick);
    if (tile->State() != ETileState::Lock && tile->State() != ETileState::Question) return;

    if (tile->IsMine()) {
      if (firstTouch) {
        StartShake(SHAKE_STRENGTH);
        GameOver(coord);
        return;
      }
      firstTouch = true;
      MoveFirstMine(*tile);
    } else if (!firstTouch) {
      firstTouch = true;
    }

    if (tile->State() != ETileState::Open) {
      MarkOpenEffect(coord);
      tile->SetState(ETileState::Open);
      ++openCoordsCount;
      MarkChecked(coord);
      CheckArroundTiles(coord, false);
    }
  }

  engine::Log::Info("Open Tile count = {}", openCoordsCount);
  if (openCoordsCount > QUIET_SHAKE_OPEN_COUNT) StartQuietShake(SHAKE_STRENGTH);

  int placed = 0;
  for (const engine::Vector2& effectCoords : openEffectCoordList) {
    if (engine::Vector2::Distance(effectCoords, coord) < OPEN_EFFECT_RADIUS) {
      CreateOpenTileEffect(effectCoords);
      ++placed;
    }
  }
  engine::Log::Info("Open Effect count = {}", placed);
  openEffectCoordList.clear();
  openEffectMarks_.Clear();
}

// Step 2 of the cascade for a visited cell: true when the cascade goes on from it.
bool TileManager::OpenCheckedOrigin(int index) {
  Tile& tile = tileDict[index];
  if (checkedMarks_.Insert(index)) checkedCoordList.push_back(tile.Coords());
  if (tile.State() != ETileState::Lock || tile.IsMine()) return false;
  if (openEffectMarks_.Insert(index)) openEffectCoordList.push_back(tile.Coords());
  tile.SetState(ETileState::Open);
  ++openCoordsCount;
  return tile.AroundMineCount() == 0;
}

// Visits cells in exactly the order of the recursive walk (a cell, then each unvisited
// neighbour's whole walk in neighbour order), but with a stack of its own: a cascade over a
// board of ten thousand cells would otherwise nest ten thousand calls deep.
void TileManager::CheckArroundTiles(const engine::Vector2& coord, bool checkOrigin) {
  const int origin = tileDict.IndexOf(coord);
  if (origin < 0) return;
  if (checkOrigin) {
    if (!OpenCheckedOrigin(origin)) return;
  } else if (tileDict[origin].AroundMineCount() > 0) {
    return;
  }

  cascadeStack_.clear();
  cascadeStack_.push_back({static_cast<int>(coord.x), static_cast<int>(coord.y), 0});
  while (!cascadeStack_.empty()) {
    CascadeFrame& frame = cascadeStack_.back();
    if (frame.next >= 9) {
      cascadeStack_.pop_back();
      continue;
    }
    const int slot = frame.next++;
    if (slot == 4) continue;  // dx = dy = 0
    const int x = frame.x + slot / 3 - 1;  // dx outer
    const int y = frame.y + slot % 3 - 1;  // dy inner
    const int index = tileDict.IndexOf(x, y);
    if (index < 0 || checkedMarks_.Contains(index)) continue;
    if (OpenCheckedOrigin(index)) cascadeStack_.push_back({x, y, 0});  // `frame` is stale now
  }
}

void TileManager::OpenAroundTile(const engine::Vector2& coord) {
  Tile* tile = tileDict.Find(coord);
  if (tile == nullptr) return;
  const int x = static_cast<int>(coord.x);
  const int y = static_cast<int>(coord.y);
  int flags = 0;
  ForEachNeighbour(x, y, [&flags](Tile& neighbour) {
    if (neighbour.State() == ETileState::Flag) ++flags;
  });
  if (flags != tile->AroundMineCount()) return;

  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int index = tileDict.IndexOf(x + dx, y + dy);
      if (index < 0) continue;
      Tile& neighbour = tileDict[index];
      if (neighbour.State() == ETileState::Flag) continue;
      if (neighbour.IsMine()) {
        StartShake(SHAKE_STRENGTH);
        GameOver(neighbour.Coords());
        return;
      }
      neighbour.SetState(ETileState::Open);
      MarkChecked(neighbour.Coords());
      if (neighbour.AroundMineCount() == 0) CheckArroundTiles(neighbour.Coords(), false);
    }
  }
}

void TileManager::SetFlagTile(const engine::Vector2& coord) {
  Tile* tile = tileDict.Find(coord);
  if (tile == nullptr) return;
  if (tileMode == ETileMode::HintMode && tile->IsMine()) {
    tile->SetState(ETileState::Lock);
    tileMode = ETileMode::Normal;
  }
  switch (tile->State()) {
    case ETileState::Lock:
      tile->SetState(ETileState::Flag);
      CreateFlagEffect(coord);
      break;
    case ETileState::Flag:
      tile->SetState(ETileState::Question);
      PlaySound(BoardSound::BlockClick);
      break;
    case ETileState::Question:
      tile->SetState(ETileState::Lock);
      PlaySound(BoardSound::BlockClick);
      break;
    default:
      break;
  }
  UpdateMineCountUI();
}

void TileManager::CreateOpenTileEffect(const engine::Vector2& coords) {
  TakeEffect(openTileEffectTemplate, effectPanel.get(), ConvertCoordsToPoint(coords));
}

void TileManager::CreateFlagEffect(const engine::Vector2& coords) {
  PlaySound(BoardSound::Flag);
  TakeEffect(flagEffectTemplate, effectPanel.get(), ConvertCoordsToPoint(coords));
}

int TileManager::FlagCount() const {
  return static_cast<int>(std::count_if(tileDict.begin(), tileDict.end(), [](const Tile& tile) {
    return tile.State() == ETileState::Flag;
  }));
}

int TileManager::OpenCount() const {
  return static_cast<int>(std::count_if(tileDict.begin(), tileDict.end(), [](const Tile& tile) {
    return tile.State() == ETileState::Open;
  }));
}

void TileManager::UpdateMineCountUI() {
  if (!mineCountLabel) return;
  mineCountLabel->SetText(std::to_string(mine_count - FlagCount()));
}

void TileManager::CheckGameSuccess() {
  if (OpenCount() == tileDict.Count() - mine_count) GameSuccess();
}

void TileManager::GameSuccess() {
  isSuccess = true;
  tileMode = ETileMode::GameOver;
  for (Tile& tile : tileDict) {
    if (tile.IsMine()) tile.SetState(ETileState::Flag);
  }
  UpdateMineCountUI();
  ShowSuccessPopup();
  if (IsReplaying()) return;
  SaveReplay();
  RecordClearTime();
  if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
    tracking->EventGameSuccess(NationKey());
  }
}

void TileManager::RecordClearTime() {
  UserDataManager* userData = UserDataManager::Instance();
  if (userData == nullptr) {
    engine::Log::Error("TileManager: no player progress in the scene to keep the time of {}",
                       NationKey());
    return;
  }
  std::optional<ClearNationData> record = userData->GetClearNationData(NationKey());
  std::string data;
  if (record) {
    record->timeList.push_back(timer);
    std::sort(record->timeList.begin(), record->timeList.end());
    while (record->timeList.size() > static_cast<std::size_t>(ClearNationData::MAX_TIME_COUNT)) {
      record->timeList.pop_back();
    }
    data = record->ToDataString();
  } else {
    data = ClearNationData::FormatTime(timer);
  }
  userData->SetClearNationData(NationKey(), data);
  if (!record) {
    if (GameManager* game = GameManager::Instance()) game->AddClearNation(NationKey());
  }
}

void TileManager::GameOver(const engine::Vector2& clickedCoord) {
  if (Tile* clicked = tileDict.Find(clickedCoord)) clicked->SetState(ETileState::GameOverMine);

  if (tileMode != ETileMode::UndoChance) {
    gameOverClickedCoord = clickedCoord;
    PlaySound(BoardSound::Explosion);
    for (Tile& tile : tileDict) {
      if (tile.Coords() == clickedCoord) continue;
      if (tile.State() == ETileState::Flag && !tile.IsMine()) tile.SetState(ETileState::NotMine);
    }
    tileMode = ETileMode::UndoChance;
    SetFlagButtonSprite(SPRITE_FLAG_OFF);
    UpdateMineCountUI();
    return;
  }

  tileMode = ETileMode::GameOver;
  if (!IsReplaying()) {
    SaveReplay();
    if (EventTrackingManager* tracking = EventTrackingManager::Instance()) {
      tracking->EventGameOver(NationKey());
    }
  }
  for (Tile& tile : tileDict) {
    if (tile.Coords() == clickedCoord) continue;
    const bool flagged = tile.State() == ETileState::Flag;
    if (tile.IsMine() && !flagged) tile.SetState(ETileState::Mine);
    if (!tile.IsMine() && flagged) tile.SetState(ETileState::NotMine);
  }
  UpdateMineCountUI();
  RedrawBoardAndMinimap();
  StartZoomOut(0);
}

std::string TileManager::FormatClock(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  const auto whole = static_cast<std::int64_t>(seconds);
  const std::int64_t minutes = whole / 60;
  const std::int64_t secs = whole % 60;
  const auto thousandths = static_cast<std::int64_t>(std::fmod(seconds, 1.0) * 1000.0);
  return fmt::format("{:02}:{:02}:{:03}", minutes, secs, thousandths);
}

engine::Routine TileManager::TimerRoutine() {
  timer = 0;
  if (timerLabel) timerLabel->SetText(CLOCK_ZERO);
  while (true) {
    if (tileMode == ETileMode::GameOver) {
      if (timerLabel) timerLabel->SetText(FormatClock(timer));
      co_return;
    }
    if (!PlayerTimeStopped() && tileMode != ETileMode::UndoChance) {
      timer += engine()->time().deltaTime();
      if (timerLabel) timerLabel->SetText(FormatClock(timer));
    }
    co_await engine::NextFrame{};
  }
}

bool TileManager::PlayerTimeStopped() const { return game_paused || AdCoversBoard(); }

void TileManager::StartTimer() { StartRoutine(kTimerRoutine, TimerRoutine()); }

void TileManager::StopTimer() { StopRoutine(kTimerRoutine); }

bool TileManager::IsTimerRunning() const { return IsRoutineRunning(kTimerRoutine); }

}  // namespace quillmap
