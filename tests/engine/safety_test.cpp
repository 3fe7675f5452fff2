// What the game may hand to the system: web addresses and its own files, never a command.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "support/scene_harness.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenUrl, OnlyWebAddressesAndTheGamesOwnFilesGoOut) {
  engine::testing::SceneHarness h;
  engine::Application& application = h.engine().application();
  const fs::path data = application.persistentDataPath();
  fs::create_directories(data);
  std::ofstream(data / "screenshot.png") << "png";
  const fs::path shared = h.tempFolder() / "Pictures" / "Quillmap";
  fs::create_directories(shared);
  std::ofstream(shared / "quillmap 1.png") << "png";
  std::ofstream(h.tempFolder() / "outside.png") << "png";
  // The link's own path lies inside the allowed folder and its target outside, so comparing the
  // path text alone would let it through.
  fs::create_symlink("/etc/passwd", data / "link.png");
  // Allows a second folder next to the data folder. It must be called before the cases run,
  // because one of them opens a file from there.
  application.AllowFileUrlsUnder(shared.string());

  struct Case {
    std::string url;
    bool opens;
  };
  // The scheme is matched in either case, and %20 is decoded to find the file with a space. The
  // "%2E%2E" row is an encoded "..", so the folder check has to hold for the decoded path. "%00"
  // decodes to a zero byte, and "%zz" isn't valid hex.
  const std::vector<Case> cases = {
      {"https://store.example/apps/quillmap", true},
      {"HTTP://store.example/", true},
      {"file://" + (data / "screenshot.png").string(), true},
      {"file://" + (shared / "quillmap%201.png").string(), true},
      {"https://", false},
      {"market://details?id=x", false},
      {"mailto:someone@example.com", false},
      {"javascript:alert(1)", false},
      {"https://a.example/\nrm -rf ~", false},
      {"file:///etc/passwd", false},
      {"file://" + (h.tempFolder() / "outside.png").string(), false},
      {"file://" + (data / ".." / "outside.png").string(), false},
      {"file://" + (data / "%2E%2E" / "outside.png").string(), false},
      {"file://" + data.string(), false},                       // a folder, not a file
      {"file://" + (data / "link.png").string(), false},        // a link out of the folder
      {"file://" + (data / "missing.png").string(), false},
      {"file://" + (data / "screenshot.png%00.txt").string(), false},
      {"file://relative/screenshot.png", false},
      {"file://" + (data / "bad%zz").string(), false},
  };
  engine::Log::Capture log;
  int opened = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(application.OpenURL(c.url), c.opens) << c.url;
    opened += c.opens ? 1 : 0;
  }
  // Four of the 19 addresses open. Exactly those reach the platform, and the other 15 leave one
  // warning each.
  EXPECT_EQ(static_cast<int>(h.platform().openedUrls.size()), opened);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), static_cast<int>(cases.size()) - opened);
}

// The game never starts a shell or another program: no system(), popen(), exec*() or spawn
// anywhere in its sources. (Tests may fork; the game may not.)
TEST(NoShell, NoSourceOfTheGameRunsAProgram) {
  // The name must start at a word boundary and be followed by a bracket, so "filesystem(" and
  // "systemLanguage(" don't match, while "system (" does.
  const std::regex call(R"(\b(system|popen|execl|execlp|execle|execv|execve|execvp|execvpe|fexecve|posix_spawnp?|fork|vfork|wordexp)\s*\()");
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUILLMAP_SOURCE_DIR) / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      // Drops everything after the first "//", so a comment may mention these names. Without one,
      // find gives npos and substr keeps the whole line.
      const std::string code = line.substr(0, line.find("//"));
      if (std::regex_search(code, call)) found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  // With a wrong source folder nothing would be scanned and the check below would pass for no
  // reason.
  EXPECT_GT(files, 100) << "the sources were found";
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
