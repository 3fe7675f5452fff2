/*
 * Gives a store test its own temporary folder, points the store at it before the test body runs,
 * and afterwards resets the store's settings and deletes the folder. The helpers reach files
 * through the standard library, so a mistake in the store cannot hide itself in what a test reads
 * back. The store's settings are static and outlast a test, which is why TearDown has to undo
 * them.
 */
#pragma once
// A fresh data folder per test, and plain file access that goes around the store, so a test
// can see exactly what landed on the disk or plant a file the store has to read.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "storage/utility.h"

namespace quillmap::testing {

// mkdtemp writes the final name over the X's in place, so the pattern has to be a mutable string.
inline std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillmap-store-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

inline std::optional<std::string> ReadRaw(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteRaw(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Sorted, because directory_iterator promises no order and the tests compare whole lists.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline int CountLog(const engine::Log::Capture& capture, engine::LogLevel level,
                    const std::string& part = "") {
  int count = 0;
  for (const auto& entry : capture.entries()) {
    if (entry.level == level && entry.message.find(part) != std::string::npos) ++count;
  }
  return count;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder();
    Utility::SetDataFolder(folder_.string());
  }
  void TearDown() override {
    // A file system declared inside a test body is already destroyed here, so the store must let
    // go of its pointer before anything else uses it.
    Utility::SetFileSystem(nullptr);
    Utility::SetDataFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path File(const std::string& key) const { return folder_ / key; }
  std::optional<std::string> Raw(const std::string& key) const { return ReadRaw(File(key)); }
  void Plant(const std::string& key, const std::string& text) const { WriteRaw(File(key), text); }

  std::filesystem::path folder_;
};

}  // namespace quillmap::testing
