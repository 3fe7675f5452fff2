// Where the game keeps its files when the environment does not say: the home folder from the
// password database when HOME is unset, no saving at all when there is no home, and never a
// shared temporary folder. Folders the game makes are private to the user.

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"
#include "hardening/bounded_run.h"

namespace quillmap::hardening {
namespace {

namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and puts them back after.
class Environment {
 public:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string HomeInPasswordDatabase() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

TEST(DataFolders, ComeFromTheEnvironmentThenThePasswordDatabaseAndNeverTheTemporaryFolder) {
  const std::string home = HomeInPasswordDatabase();
  if (home.empty() || home[0] != '/') GTEST_SKIP() << "this user has no home in the password database";
  struct Case {
    const char* what;
    std::optional<std::string> homeVariable, xdgData;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME wins", "/home/x", "/xdg/data", "/xdg/data/quillmap"},
      {"HOME", "/home/x", std::nullopt, "/home/x/.local/share/quillmap"},
      {"a relative XDG_DATA_HOME is ignored", "/home/x", "relative", "/home/x/.local/share/quillmap"},
      {"HOME unset", std::nullopt, std::nullopt, home + "/.local/share/quillmap"},
      {"HOME empty", "", std::nullopt, home + "/.local/share/quillmap"},
      {"HOME relative", "somewhere", std::nullopt, home + "/.local/share/quillmap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Environment environment;
    environment.Set("HOME", c.homeVariable);
    environment.Set("XDG_DATA_HOME", c.xdgData);
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    environment.Set("TMPDIR", "/shared-temporary");
    EXPECT_EQ(engine::Paths::DefaultDataPath(), c.data);
    EXPECT_EQ(engine::Paths::DefaultConfigPath().find("/shared-temporary"), std::string::npos);
  }
}

TEST(DataFolders, AreMadePrivateAndAnExistingParentIsLeftAsItIs) {
  TempFolder root("modes");
  ::chmod(root.path().c_str(), 0755);
  const fs::path folder = root / "share/deeper/quillmap";
  ASSERT_TRUE(engine::Paths::EnsureFolder(folder.string()));
  for (const fs::path& made : {root / "share", root / "share/deeper", folder}) {
    SCOPED_TRACE(made.string());
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  EXPECT_EQ(fs::status(root.path()).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
  // A file in the way is no folder.
  WriteText(root / "file", "x");
  engine::Log::Capture quiet;
  EXPECT_FALSE(engine::Paths::EnsureFolder((root / "file").string()));
  EXPECT_FALSE(engine::Paths::EnsureFolder((root / "file/below").string()));
}

// A user the password database does not know, with no HOME: the game plays, keeps nothing,
// says so once, and writes nothing into the temporary folder.
TEST(NoHomeAtAll, TheGamePlaysWithoutSavingAndSaysSoOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user without a home";
  constexpr uid_t kStranger = 54321;
  if (::getpwuid(kStranger) != nullptr) GTEST_SKIP() << "user " << kStranger << " exists here";
  // A checkout inside a private folder is out of that user's reach.
  const Finished reach = RunInChild(
      [] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kStranger) != 0 || ::setuid(kStranger) != 0) return 1;
        const std::string assets = std::string(QUILLMAP_ASSETS_DIR) + "/Localization.csv";
        return ::access(QUILLMAP_BINARY, X_OK) == 0 && ::access(assets.c_str(), R_OK) == 0 ? 0 : 2;
      },
      10);
  if (reach.exitCode != 0) GTEST_SKIP() << "user " << kStranger << " cannot run the game from this checkout";
  TempFolder work("nohome");
  TempFolder temporary("nohome-tmp");
  ::chmod(temporary.path().c_str(), 01777);
  BinaryRun run({"--headless", "--fixed-dt", "--frames", "60", "--play", "VaticanCity", "--assets",
                 QUILLMAP_ASSETS_DIR},
                work.path(), 60);
  run.environment = {{"HOME", std::nullopt},          {"XDG_DATA_HOME", std::nullopt},
                     {"XDG_CONFIG_HOME", std::nullopt}, {"TMPDIR", temporary.path().string()}};
  run.asUser = kStranger;
  const Finished finished = RunBinary(run);
  ASSERT_FALSE(finished.timedOut);
  EXPECT_EQ(finished.exitCode, 0) << finished.output;
  std::size_t said = 0;
  for (std::size_t at = finished.output.find("no home folder"); at != std::string::npos;
       at = finished.output.find("no home folder", at + 1)) {
    ++said;
  }
  EXPECT_EQ(said, 1u) << finished.output;
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "something was written into the temporary folder";
  EXPECT_FALSE(fs::exists("/tmp/.local/share/quillmap/option_sfx_on_off") &&
               fs::last_write_time("/tmp/.local/share/quillmap/option_sfx_on_off") >
                   fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

}  // namespace
}  // namespace quillmap::hardening
