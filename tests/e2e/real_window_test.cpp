// The game in a real window: an X server of its own (Xvfb), SDL's X11 video driver instead of
// the offscreen one, the wall clock instead of fixed steps. A scripted tap picks a nation on
// the world map, and a capture of the X screen taken from outside the game (ImageMagick's
// `import`) must show what the game itself photographed at that moment: the map with the
// nation's info panel open.
//
// A first headless run in the same data folder gets past the intro letter (seen once per
// installation) and learns where the nation lies on the screen. Skipped when Xvfb or
// `import` is not installed (scripts/setup installs both).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_quillmap.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr const char* kNation = "Brazil";  // large enough to hit by its middle at any zoom

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string rest = path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const fs::path dir = rest.substr(0, colon);
    std::error_code ignored;
    if (!dir.empty() && fs::exists(dir / program, ignored)) return true;
    if (colon == std::string::npos) break;
    rest = rest.substr(colon + 1);
  }
  return false;
}

// Under the sanitizer build the game keeps its checks, except for leaks: the X11 video driver
// starts D-Bus, whose library keeps allocations to the end. The headless runs check our leaks.
std::string GameSanitizerOptions() {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string options = inherited != nullptr ? inherited : "";
  return "ASAN_OPTIONS=" + options + (options.empty() ? "" : ":") + "detect_leaks=0";
}

// A child with its own environment and output file; no shell.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& log,
            int keepFd = -1) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (const std::string& setting : extraEnv) putenv(const_cast<char*>(setting.c_str()));
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) _exit(126);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  if (keepFd < 0) setpgid(0, 0);
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

int WaitFor(pid_t child, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

class XServer {
 public:
  explicit XServer(const fs::path& dir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                  std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp"},
                 {}, dir / "xvfb.txt", pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    WaitFor(pid_, std::chrono::seconds(5));
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

double MeanDifference(const engine::PixelImage& a, const engine::PixelImage& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
  }
  return sum / (3.0 * static_cast<double>(a.rgba.size() / 4));
}

int DistinctColours(const engine::PixelImage& image) {
  std::vector<bool> seen(1 << 15, false);
  int count = 0;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    const int key = ((image.rgba[i] >> 3) << 10) | ((image.rgba[i + 1] >> 3) << 5) | (image.rgba[i + 2] >> 3);
    if (!seen[static_cast<std::size_t>(key)]) {
      seen[static_cast<std::size_t>(key)] = true;
      ++count;
    }
  }
  return count;
}

TEST(RealWindowTest, TheWorldMapAndTheInfoPanelReachTheXScreen) {
  if (!OnPath("Xvfb") || !OnPath("import")) GTEST_SKIP() << "Xvfb or ImageMagick's import is not installed";
  const fs::path dir = fs::temp_directory_path() / ("quillmap-window-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const std::string window = std::to_string(kWidth) + "x" + std::to_string(kHeight);

  // Past the intro and its letter, headless, to learn where the nation lies.
  constexpr int kIntroOver = 330;
  std::ofstream(dir / "letter.txt") << kIntroOver << " key Escape\n";
  const e2e::Outcome learned = e2e::RunQuillmap(
      {"--headless", "--fixed-dt", "--frames", std::to_string(kIntroOver + 40), "--data-dir", (dir / "data").string(),
       "--window", window, "--script", (dir / "letter.txt").string(), "--dump-state", (dir / "learn.json").string()},
      dir);
  ASSERT_EQ(learned.exitCode, 0) << learned.output;
  std::ifstream learnFile(dir / "learn.json");
  const json state = json::parse(learnFile, nullptr, false);
  ASSERT_TRUE(state.is_object()) << learned.output;
  const json& nations = state["worldMap"]["nations"];
  ASSERT_TRUE(nations.contains(kNation)) << state["worldMap"].dump().substr(0, 400);
  const json& at = nations[kNation]["screen"];
  ASSERT_TRUE(at.is_array()) << nations[kNation].dump();

  // The real window: the intro plays again (no letter now), then the tap picks the nation.
  XServer x(dir);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  constexpr int kTap = 340;
  constexpr int kShot = 400;
  std::ofstream(dir / "pick.txt") << kTap << " tap " << at[0].get<float>() << " " << at[1].get<float>() << "\n";
  const fs::path own = dir / "own.png";
  const pid_t game = Spawn({QUILLMAP_BINARY, "--frames", std::to_string(kShot + 90), "--data-dir",
                            (dir / "data").string(), "--window", window, "--script", (dir / "pick.txt").string(),
                            "--screenshot", std::to_string(kShot) + ":" + own.string(), "--dump-state",
                            (dir / "window.json").string()},
                           {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                            GameSanitizerOptions()},
                           dir / "game.txt");
  // The game's own picture marks the moment; the X screen is captured right after it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!fs::exists(own) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the file is written whole first
  const fs::path screen = dir / "xscreen.png";
  const pid_t capture = Spawn({"import", "-display", x.display(), "-window", "root", screen.string()}, {},
                              dir / "import.txt");
  EXPECT_EQ(WaitFor(capture, std::chrono::seconds(30)), 0);
  EXPECT_EQ(WaitFor(game, std::chrono::seconds(60)), 0) << "see " << (dir / "game.txt");
  ASSERT_TRUE(fs::exists(own));
  ASSERT_TRUE(fs::exists(screen));

  std::ifstream windowFile(dir / "window.json");
  const json after = json::parse(windowFile, nullptr, false);
  ASSERT_TRUE(after.is_object());
  EXPECT_TRUE(after["worldMap"]["infoPanelShown"].get<bool>()) << after["worldMap"].dump().substr(0, 400);

  const engine::PixelImage ours = e2e::LoadPng(own);
  const engine::PixelImage theirs = e2e::LoadPng(screen);
  EXPECT_GT(DistinctColours(theirs), 200) << "the X screen looks empty";
  // The water drifts a little between the two pictures; everything else is the same.
  EXPECT_LT(MeanDifference(ours, theirs), 12.0) << "the X screen does not show what the game drew";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
