// Every input the fuzzers ever tripped over, and a few hostile ones written by hand, kept under
// tests/fixtures/fuzz/<target>/ and fed through the very function the fuzz target runs. A
// finding that comes back aborts this test as it aborted the fuzzer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/atlas_entry.h"
#include "../../fuzz/board_build_entry.h"
#include "../../fuzz/csv_entry.h"
#include "../../fuzz/input_script_entry.h"
#include "../../fuzz/localization_entry.h"
#include "../../fuzz/map_file_entry.h"
#include "../../fuzz/replay_text_entry.h"
#include "../../fuzz/settings_entry.h"
#include "../../fuzz/store_list_entry.h"
#include "../../fuzz/store_map_entry.h"
#include "../../fuzz/store_value_entry.h"
#include "../../fuzz/texture_entry.h"
#include "../../fuzz/world_layout_entry.h"

namespace quillmap::fuzz {
namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

// The fuzzers run with -timeout=1: no input may take longer than that.
constexpr double kSecondsPerInput = 1.0;

struct FuzzTarget {
  const char* name;
  Entry entry;
};

const std::vector<FuzzTarget>& Targets() {
  static const std::vector<FuzzTarget> targets = {
      {"store_value", StoreValueEntry},    {"store_list", StoreListEntry},
      {"store_map", StoreMapEntry},        {"csv", CsvEntry},
      {"map_file", MapFileEntry},          {"replay_text", ReplayTextEntry},
      {"localization", LocalizationEntry}, {"input_script", InputScriptEntry},
      {"texture", TextureEntry},           {"world_layout", WorldLayoutEntry},
      {"atlas", AtlasEntry},               {"settings", SettingsEntry},
      {"board_build", BoardBuildEntry},
  };
  return targets;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzRegression : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegression, KeptInputsRunClean) {
  const FuzzTarget& target = GetParam();
  const std::filesystem::path folder =
      std::filesystem::path(QUILLMAP_SOURCE_DIR) / "tests/fixtures/fuzz" / target.name;
  const std::vector<std::filesystem::path> files = FilesUnder(folder);
  EXPECT_FALSE(files.empty()) << "no kept inputs in " << folder;
  // A target may set up what it needs once, on its first input (the board's game scene):
  // the fuzzer pays that once too, so it is not counted against any one input.
  const std::uint8_t nothing = 0;
  target.entry(&nothing, 0);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    // Processor time rather than the wall clock: a busy machine must not fail the test, an
    // input that makes the parser spin must.
    const std::clock_t start = std::clock();
    EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, kSecondsPerInput);
  }
}

// Where scripts/fuzz takes each target's seeds from: the shipped assets, or the hand-written
// samples in fuzz/seeds.
std::vector<std::filesystem::path> SeedsOf(const std::string& target) {
  const std::filesystem::path source(QUILLMAP_SOURCE_DIR);
  const std::filesystem::path assets(QUILLMAP_ASSETS_DIR);
  if (target == "csv") {
    std::vector<std::filesystem::path> files = FilesUnder(assets / "CSV");
    files.push_back(assets / "Localization.csv");
    return files;
  }
  if (target == "localization") return {assets / "Localization.csv"};
  if (target == "map_file") return FilesUnder(assets / "Json/World");
  if (target == "world_layout") return {assets / "Layout/World.json"};
  if (target == "atlas") {
    std::vector<std::filesystem::path> files = FilesUnder(assets / "Atlas");
    std::erase_if(files, [](const std::filesystem::path& file) { return file.extension() != ".json"; });
    return files;
  }
  if (target == "board_build") {
    // The smallest boards, as scripts/fuzz takes them.
    std::vector<std::filesystem::path> files = FilesUnder(assets / "Json/World");
    std::erase_if(files, [](const std::filesystem::path& file) { return std::filesystem::file_size(file) >= 2048; });
    return files;
  }
  if (target == "texture") {
    std::vector<std::filesystem::path> files = FilesUnder(assets / "Atlas");
    std::erase_if(files,
                  [](const std::filesystem::path& file) { return file.extension() != ".png"; });
    return files;
  }
  return FilesUnder(source / "fuzz/seeds" / target);
}

// The seeds the fuzzers start from must themselves run clean, or every fuzz run would report
// the same finding first.
TEST_P(FuzzRegression, SeedsRunClean) {
  const FuzzTarget& target = GetParam();
  const std::vector<std::filesystem::path> seeds = SeedsOf(target.name);
  EXPECT_FALSE(seeds.empty());
  for (const std::filesystem::path& file : seeds) {
    SCOPED_TRACE(file.string());
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& run) {
                           return std::string(run.param.name);
                         });

}  // namespace
}  // namespace quillmap::fuzz
