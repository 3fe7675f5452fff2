/*
 * Checks where the program looks for its assets and how it finds its own folder. FindAssetsDir
 * accepts a given folder if it exists; with an empty first argument it tries assets beside the
 * program, then one level up, then the compiled-in QUILLMAP_ASSETS_DIR. A throwaway directory tree
 * per test decides which of the first two exist.
 */
#include "app/asset_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("quillmap_assets_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of an interrupted run could otherwise supply an assets folder that the test
    // expects to be absent.
    fs::remove_all(root_);
    fs::create_directories(root_ / "build");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(AssetFolderTest, PrefersTheFolderBesideTheProgramThenTheOneAbove) {
  std::string error;
  fs::create_directories(root_ / "assets");
  EXPECT_EQ(app::FindAssetsDir("", root_ / "build", error), (root_ / "assets").string());
  fs::create_directories(root_ / "build" / "assets");
  EXPECT_EQ(app::FindAssetsDir("", root_ / "build", error), (root_ / "build" / "assets").string());
}

TEST_F(AssetFolderTest, FallsBackOnTheSourceTree) {
  std::string error;
  const std::string found = app::FindAssetsDir("", root_ / "build", error);
  EXPECT_EQ(fs::path(found), fs::path(QUILLMAP_ASSETS_DIR).lexically_normal()) << error;
}

TEST_F(AssetFolderTest, AGivenFolderMustExist) {
  std::string error;
  EXPECT_EQ(app::FindAssetsDir((root_ / "build").string(), root_, error),
            (root_ / "build").string());
  EXPECT_TRUE(app::FindAssetsDir((root_ / "missing").string(), root_, error).empty());
  EXPECT_NE(error.find("no such folder"), std::string::npos);
}

TEST_F(AssetFolderTest, ExecutableDirIsTheTestProgramsFolder) {
  const fs::path dir = app::ExecutableDir(nullptr);
  // The symlink resolves to the running test binary, so a file of that name must exist in the
  // returned folder.
  EXPECT_TRUE(fs::exists(dir / fs::path(fs::read_symlink("/proc/self/exe")).filename()));
}

}  // namespace
