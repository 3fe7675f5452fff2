// Laying out a board that needs no guess, on the largest nation and on the median one, both
// at Crazy (the most mines). Each iteration lays out a new board (the seed moves on), so the
// time is the mean over many layouts. The floor is the least any layout must do: scatter the
// same mines at random outside the first opening's neighbours and count every cell's number.
//
// Besides the time, each figure reports the generator's method: scatters tried, mines moved
// (perturbations) and plays from the start made to prove a layout, per board, the share of
// boards made and the slowest board of the run. Its bound is absolute (target_ms), not a ratio to
// the floor; scripts/bench prints these lines beside the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/raw_map_data.h"
#include "logic/board_shape.h"
#include "logic/no_guess_generator.h"
#include "logic/seeded_random.h"
#include "support/ratio_reporter.h"

namespace {

using quillmap::logic::BoardShape;

constexpr int kCrazy = 2;

struct Nation {
  std::string name;
  int cells = 0;
  int grade = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Nation> NationsByCells() {
  std::istringstream table(
      ReadFile(std::string(QUILLMAP_ASSETS_DIR) + "/CSV/World/NationInfoData.csv"));
  std::string line;
  std::getline(table, line);
  std::vector<Nation> nations;
  while (std::getline(table, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    std::string field;
    while (std::getline(row, field, ',')) fields.push_back(field);
    if (fields.size() < 4) continue;
    nations.push_back({fields[1], std::stoi(fields[2]), std::stoi(fields[3])});
  }
  std::stable_sort(nations.begin(), nations.end(),
                   [](const Nation& a, const Nation& b) { return a.cells < b.cells; });
  return nations;
}

struct CrazyBoard {
  std::string name;
  BoardShape shape;
  int mines = 0;
};

CrazyBoard Load(const Nation& nation) {
  const std::string path = std::string(QUILLMAP_ASSETS_DIR) + "/Json/World/" + nation.name + ".txt";
  std::optional<quillmap::RawMapData> map = quillmap::RawMapData::FromJson(ReadFile(path), path);
  CrazyBoard board;
  board.name = nation.name;
  if (!map) return board;
  map->difficulty = nation.grade;
  board.shape = BoardShape::FromGrid(map->rows, map->cols, map->rawTileData);
  board.mines = map->GetMineCount(quillmap::RawMapData::LevelFactor(kCrazy));
  return board;
}

const CrazyBoard& Largest() {
  static const CrazyBoard board = Load(NationsByCells().back());
  return board;
}

const CrazyBoard& Median() {
  static const CrazyBoard board = [] {
    const std::vector<Nation> nations = NationsByCells();
    return Load(nations[nations.size() / 2]);
  }();
  return board;
}

void LayOut(benchmark::State& state, const CrazyBoard& board, double targetMs) {
  if (board.shape.CellCount() == 0) {
    state.SkipWithError("the map could not be read");
    return;
  }
  std::uint64_t seed = 1;
  double tries = 0;
  double perturbations = 0;
  double replays = 0;
  double made = 0;
  double slowestMs = 0;
  for (auto _ : state) {
    const int first = static_cast<int>(seed * 7919 % board.shape.CellCount());
    const auto started = std::chrono::steady_clock::now();
    const quillmap::logic::NoGuessBoard laid =
        quillmap::logic::MakeNoGuessBoard(board.shape, board.mines, first, seed++);
    benchmark::DoNotOptimize(laid.mines.data());
    slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - started)
                                        .count());
    tries += laid.tries;
    perturbations += laid.perturbations;
    replays += laid.replays;
    made += laid.made ? 1 : 0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cells"] = board.shape.CellCount();
  state.counters["mines"] = board.mines;
  state.counters["tries"] = tries / n;
  state.counters["perturbations"] = perturbations / n;
  state.counters["replays"] = replays / n;
  state.counters["made"] = made / n;
  state.counters["target_ms"] = targetMs;
  state.counters["slowest_ms"] = slowestMs;  // the bound holds per board, not on average
  state.SetLabel(board.name);
}

// A plain scatter of the same mines outside the first opening's neighbours, and the numbers.
void Scatter(benchmark::State& state, const CrazyBoard& board) {
  const BoardShape& shape = board.shape;
  if (shape.CellCount() == 0) {
    state.SkipWithError("the map could not be read");
    return;
  }
  std::uint64_t seed = 1;
  std::vector<int> pool;
  std::vector<char> mines;
  std::vector<int> numbers;
  for (auto _ : state) {
    quillmap::logic::SeededRandom random(seed);
    const int first = static_cast<int>(seed++ * 7919 % shape.CellCount());
    mines.assign(shape.CellCount(), 0);
    mines[first] = 2;
    for (int other : shape.Neighbours(first)) mines[other] = 2;
    pool.clear();
    for (int cell = 0; cell < shape.CellCount(); ++cell)
      if (mines[cell] == 0) pool.push_back(cell);
    const int count = std::min<int>(board.mines, static_cast<int>(pool.size()));
    for (int i = 0; i < count; ++i) {
      std::swap(pool[i], pool[i + random.Below(static_cast<int>(pool.size()) - i)]);
      mines[pool[i]] = 1;
    }
    numbers.assign(shape.CellCount(), 0);
    for (int cell = 0; cell < shape.CellCount(); ++cell)
      for (int other : shape.Neighbours(cell)) numbers[cell] += mines[other] == 1 ? 1 : 0;
    benchmark::DoNotOptimize(numbers.data());
  }
}

void BM_NoGuessLargestCrazy(benchmark::State& state) {
  LayOut(state, Largest(), 1000.0);
}
void BM_NoGuessLargestCrazyFloor(benchmark::State& state) {
  Scatter(state, Largest());
}
void BM_NoGuessMedianCrazy(benchmark::State& state) {
  LayOut(state, Median(), 100.0);
}
void BM_NoGuessMedianCrazyFloor(benchmark::State& state) {
  Scatter(state, Median());
}

BENCHMARK(BM_NoGuessLargestCrazy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoGuessLargestCrazyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoGuessMedianCrazy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoGuessMedianCrazyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
