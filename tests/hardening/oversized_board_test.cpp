// Map files that are far too large or say the wrong thing about themselves, played with the
// real binary under an address-space limit and a time limit: a board beyond the limits is
// refused with the board's notice before anything of it is built, and a map's own cell count
// is never trusted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/raw_map_data.h"
#include "engine/log.h"
#include "hardening/bounded_run.h"

namespace quillmap::hardening {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNation = "VaticanCity";  // 42 cells on a 7 x 7 grid
// AddressSanitizer reserves terabytes of address space for itself: a limit would stop the
// sanitized game before it starts, so there the time limit alone holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kAddressSpace = 0;
#else
constexpr std::size_t kAddressSpace = std::size_t{3} << 30;
#endif

std::string MapText(int cols, int rows, const std::string& grid, std::optional<long long> tileCount = {}) {
  nlohmann::json map = {{"rows", rows}, {"cols", cols}, {"difficulty", 1}, {"rawTileData", grid},
                        {"nation", kNation}, {"bgImageName", kNation}, {"bgPostionX", 0}, {"bgPostionY", 0}};
  if (tileCount) map["tileCount"] = *tileCount;
  return map.dump();
}

class OversizedBoard : public ::testing::Test {
 protected:
  // One copy of the assets for the suite; each case writes its own map into it.
  static void SetUpTestSuite() {
    assets_ = new TempFolder("assets");
    fs::copy(QUILLMAP_ASSETS_DIR, assets_->path() / "assets", fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    delete assets_;
    assets_ = nullptr;
  }

  static fs::path MapFile() { return assets_->path() / "assets/Json/World" / (std::string(kNation) + ".txt"); }

  // Plays the nation's board with that map for a few frames; the state the game ended in.
  static nlohmann::json Play(const std::string& mapText, Finished& finished) {
    WriteText(MapFile(), mapText);
    TempFolder work("oversized");
    BinaryRun run({"--headless", "--fixed-dt", "--frames", "20", "--play", kNation, "--data-dir",
                   (work / "data").string(), "--assets", (assets_->path() / "assets").string(),
                   "--dump-state", (work / "state.json").string()},
                  work.path(), 60);
    run.addressSpaceBytes = kAddressSpace;
    finished = RunBinary(run);
    std::ifstream state(work / "state.json");
    return nlohmann::json::parse(state, nullptr, false);
  }

  static inline TempFolder* assets_ = nullptr;
};

struct MapCase {
  const char* name;
  std::string map;
  int cells;  // 0: refused
};

const std::string kVatican = "ooooooxooooooooooooooooooooooooooooooooooxooxxxxx";

std::vector<MapCase> Maps() {
  return {
      // 46341 squared is past 2^31 positions; the grid itself is tiny.
      {"Side46341InAFewBytes", MapText(46341, 46341, "ooooooooooooooooooooooooooooooooooo"), 0},
      {"FullBoard2000x2000", MapText(2000, 2000, std::string(2000 * 2000, 'o')), 0},
      {"OneColumnTooWide", MapText(257, 1, std::string(257, 'o')), 0},
      {"SidesWithinPositionsBeyond", MapText(256, 257, std::string(256 * 257, 'o')), 0},
      {"NegativeSide", MapText(-7, 7, std::string(49, 'o')), 0},
      {"LargestAllowed256x256", MapText(256, 256, std::string(256 * 256, 'o')), 65536},
      {"CellCountOf2Pow31On42Cells", MapText(7, 7, kVatican, 2147483647), 42},
      {"CellCountOf0On42Cells", MapText(7, 7, kVatican, 0), 42},
      {"GridPastItsPositions", MapText(7, 7, kVatican + "oooooooooo", 42), 42},
  };
}

class MapFile : public OversizedBoard, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapFile, IsRefusedBeyondTheLimitsOrPlaysWithTheGridsOwnCells) {
  const MapCase& c = GetParam();
  Finished finished;
  const nlohmann::json state = Play(c.map, finished);
  ASSERT_FALSE(finished.timedOut) << "still starting after 60 s";
  EXPECT_EQ(finished.exitCode, 0);
  ASSERT_TRUE(state.is_object()) << "no state was written";
  if (c.cells == 0) {
    // Refused with the notice before anything of the board was built.
    EXPECT_TRUE(state["board"].is_null()) << "a board was built";
    EXPECT_EQ(state["mode"], "worldmap");
    EXPECT_NE(state["popups"].dump().find("BoardNoticePopup"), std::string::npos) << state["popups"].dump();
    return;
  }
  ASSERT_TRUE(state["board"].is_object());
  EXPECT_EQ(state["board"]["cells"].size(), static_cast<std::size_t>(c.cells));
  // Mines follow the real cells: at most 0.122 a cell at grade 5, 1.3 times that on Crazy.
  const int mines = state["board"]["counters"]["mineCount"].get<int>();
  EXPECT_GT(mines, 0);
  EXPECT_LE(mines, static_cast<int>(c.cells * 0.122 * 1.3) + 1);
  EXPECT_EQ(state["board"]["mineList"].size(), static_cast<std::size_t>(mines));
}

INSTANTIATE_TEST_SUITE_P(UnderAMemoryLimit, MapFile, ::testing::ValuesIn(Maps()),
                         [](const ::testing::TestParamInfo<MapCase>& run) { return std::string(run.param.name); });

TEST(MapLimits, AreCheckedOnTheNumbersWithoutTheGridAndTheGridIsCounted) {
  engine::Log::Capture quiet;
  struct Case {
    int cols, rows;
    bool loads;
  };
  for (const Case& c : {Case{256, 256, true}, Case{256, 257, false}, Case{257, 1, false}, Case{1, 257, false},
                        Case{65536, 1, false}, Case{46341, 46341, false}, Case{2147483647, 2, false},
                        Case{0, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    const std::optional<RawMapData> map = RawMapData::FromJson(MapText(c.cols, c.rows, "oo"), "test");
    ASSERT_TRUE(map.has_value()) << "read as it stands; the board decides";
    EXPECT_EQ(map->FitsBoardLimits(), c.loads);
  }
  const std::optional<RawMapData> lying = RawMapData::FromJson(MapText(7, 7, std::string(42, 'o'), 2147483647), "test");
  ASSERT_TRUE(lying.has_value());
  EXPECT_EQ(lying->tileCount, 42);
  EXPECT_EQ(quiet.Count(engine::LogLevel::Warning), 1) << "the wrong count is reported";
}

}  // namespace
}  // namespace quillmap::hardening
