// Something other than a plain file where the game keeps one of its files: a FIFO, a socket,
// a device, a link (to a device, to someone else's file, to nothing), a folder, a file far
// too large. The game must neither hang, nor read or write through it, nor fill its memory:
// the thing is set aside like a damaged file and the game goes on with a fresh one. Each case
// runs in a child process with a time limit, so a hang fails the case instead of the suite.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "engine/log.h"
#include "engine/settings.h"
#include "hardening/bounded_run.h"
#include "services/app_event_log.h"
#include "storage/utility.h"

namespace quillmap::hardening {
namespace {

namespace fs = std::filesystem;

constexpr double kSecondsPerCase = 10;

enum class Kind { Fifo, Socket, Device, LinkToDevice, LinkToFile, DanglingLink, Folder, Oversized };
enum class Place { SavedKey, Settings, EventLog };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Fifo: return "Fifo";
    case Kind::Socket: return "Socket";
    case Kind::Device: return "Device";
    case Kind::LinkToDevice: return "LinkToDevZero";
    case Kind::LinkToFile: return "LinkToAnotherFile";
    case Kind::DanglingLink: return "DanglingLink";
    case Kind::Folder: return "Folder";
    case Kind::Oversized: return "Oversized";
  }
  return "?";
}

const char* PlaceName(Place place) {
  switch (place) {
    case Place::SavedKey: return "SavedKey";
    case Place::Settings: return "Settings";
    case Place::EventLog: return "EventLog";
  }
  return "?";
}

const char* FileName(Place place) {
  switch (place) {
    case Place::SavedKey: return "language";
    case Place::Settings: return "settings.json";
    case Place::EventLog: return "events.log";
  }
  return "?";
}

constexpr const char* kVictimText = "someone else's file";

// Makes the thing; false when this machine does not let us (a device node needs root).
bool Plant(Kind kind, const fs::path& at, const fs::path& victim) {
  switch (kind) {
    case Kind::Fifo:
      return ::mkfifo(at.c_str(), 0600) == 0;
    case Kind::Socket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (at.string().size() >= sizeof address.sun_path) return false;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", at.c_str());
      const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
      return bound;
    }
    case Kind::Device:
      return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;  // what /dev/zero is
    case Kind::LinkToDevice:
      return ::symlink("/dev/zero", at.c_str()) == 0;
    case Kind::LinkToFile:
      WriteText(victim, kVictimText);
      return ::symlink(victim.c_str(), at.c_str()) == 0;
    case Kind::DanglingLink:
      return ::symlink((at.parent_path() / "nowhere").c_str(), at.c_str()) == 0;
    case Kind::Folder:
      fs::create_directory(at);
      WriteText(at / "inside", "kept");
      return true;
    case Kind::Oversized: {
      WriteText(at, "{}");
      std::error_code error;
      fs::resize_file(at, (std::size_t{5} << 20), error);  // sparse: no disk is used
      return !error;
    }
  }
  return false;
}

bool IsPlainFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Each place's own use: what the game does with that file at start and at its next save.
// The child's exit code says what went wrong (0: nothing).
int UseInChild(Place place, const fs::path& folder) {
  engine::Log::Capture quiet;
  switch (place) {
    case Place::SavedKey: {
      Utility::SetDataFolder(folder.string());
      if (Utility::loadString("language").has_value()) return 1;  // read something from it
      if (!Utility::saveValue("language", "Korean")) return 2;
      return Utility::loadString("language") == std::optional<std::string>("Korean") ? 0 : 3;
    }
    case Place::Settings: {
      engine::Settings settings((folder / "settings.json").string());
      if (settings.HasKey("window")) return 1;
      settings.SetString("window", "1280x800");
      if (!settings.Save()) return 2;
      engine::Settings again((folder / "settings.json").string());
      return again.GetString("window") == "1280x800" ? 0 : 3;
    }
    case Place::EventLog: {
      AppEventLog log;
      log.SetFolder(folder.string());
      log.LogAppEvent("game_start", 0, {{"nation", "Chile"}});
      return 0;
    }
  }
  return 4;
}

class SpecialFile : public ::testing::TestWithParam<std::tuple<Kind, Place>> {};

TEST_P(SpecialFile, IsSetAsideWithoutHangingAndAFreshFileTakesItsPlace) {
  const auto [kind, place] = GetParam();
  TempFolder folder("special");
  TempFolder elsewhere("victim");
  const fs::path at = folder / FileName(place);
  const fs::path victim = elsewhere / "victim.txt";
  if (!Plant(kind, at, victim)) GTEST_SKIP() << "cannot make a " << KindName(kind) << " here";

  const Finished run = RunInChild([&] { return UseInChild(place, folder.path()); }, kSecondsPerCase);
  ASSERT_FALSE(run.timedOut) << "hung on a " << KindName(kind) << " for more than " << kSecondsPerCase << " s";
  EXPECT_EQ(run.exitCode, 0);

  // The name holds a plain file of the game's again.
  EXPECT_TRUE(IsPlainFile(at));
  if (place == Place::EventLog) {
    const std::optional<std::string> text = ReadText(at);
    EXPECT_NE(text.value_or("").find("\"game_start\""), std::string::npos) << "the event went to a fresh log";
  }
  // What was there is kept aside (a full log moves to the older file instead).
  const bool rotated = place == Place::EventLog && kind == Kind::Oversized;
  const fs::path aside = rotated ? fs::path(at.string() + ".1") : fs::path(at.string() + ".corrupt");
  EXPECT_TRUE(Exists(aside)) << aside;
  if (kind == Kind::Folder) {
    EXPECT_EQ(ReadText(aside / "inside"), "kept");
  }
  // Nothing was read or written through a link.
  if (kind == Kind::LinkToFile) {
    EXPECT_EQ(ReadText(victim), kVictimText);
  }
  EXPECT_FALSE(Exists(folder / "nowhere")) << "a dangling link was written through";
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndPlaces, SpecialFile,
    ::testing::Combine(::testing::Values(Kind::Fifo, Kind::Socket, Kind::Device, Kind::LinkToDevice,
                                         Kind::LinkToFile, Kind::DanglingLink, Kind::Folder, Kind::Oversized),
                       ::testing::Values(Place::SavedKey, Place::Settings, Place::EventLog)),
    [](const ::testing::TestParamInfo<std::tuple<Kind, Place>>& run) {
      return std::string(KindName(std::get<0>(run.param))) + "As" + PlaceName(std::get<1>(run.param));
    });

}  // namespace
}  // namespace quillmap::hardening
