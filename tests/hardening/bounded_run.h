#pragma once
// Running something that might hang, or grow without bound, where a test can still stop it:
// a forked child (a function of this test program, or the real binary), killed when its time
// is up, optionally under an address-space limit. A hang then fails the test instead of the
// whole run of the suite.

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quillmap::hardening {

struct Finished {
  bool timedOut = false;
  int exitCode = -1;       // the child's exit code, or 128 + signal
  std::string output;      // what a binary printed (stdout and stderr)
  double seconds = 0;
};

// Waits for the child at most `seconds`, then kills it.
inline Finished WaitBounded(pid_t child, double seconds) {
  Finished finished;
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0) return finished;
    if (elapsed() > seconds) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      finished.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  finished.seconds = elapsed();
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

// Runs `body` in a child process; its return value is the child's exit code.
inline Finished RunInChild(const std::function<int()>& body, double seconds) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  if (child < 0) return {};
  return WaitBounded(child, seconds);
}

struct BinaryRun {
  BinaryRun() = default;
  BinaryRun(std::vector<std::string> words, std::filesystem::path folder, double limit = 60)
      : args(std::move(words)), workDir(std::move(folder)), seconds(limit) {}

  std::vector<std::string> args;
  std::filesystem::path workDir;
  double seconds = 60;
  std::size_t addressSpaceBytes = 0;            // 0: no limit
  std::map<std::string, std::optional<std::string>> environment;  // nullopt: unset
  std::optional<uid_t> asUser;                  // switch to this user id first (root only)
};

// The real binary, started with fork and execv (no shell), its output in workDir/output.txt.
inline pid_t StartBinary(const BinaryRun& run) {
  const std::filesystem::path log = run.workDir / "output.txt";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  std::string binary = QUILLMAP_BINARY;
  std::vector<std::string> words = run.args;
  std::vector<char*> argv{binary.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (const auto& [name, value] : run.environment) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (::chdir(run.workDir.c_str()) != 0) ::_exit(126);
  FILE* out = std::fopen(log.c_str(), "w");
  if (out == nullptr) ::_exit(126);
  ::dup2(::fileno(out), STDOUT_FILENO);
  ::dup2(::fileno(out), STDERR_FILENO);
  if (run.addressSpaceBytes > 0) {
    const rlimit limit{run.addressSpaceBytes, run.addressSpaceBytes};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  if (run.asUser && (::setgroups(0, nullptr) != 0 || ::setgid(*run.asUser) != 0 || ::setuid(*run.asUser) != 0)) {
    ::_exit(125);
  }
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

inline std::string ReadOutput(const std::filesystem::path& workDir) {
  std::ifstream file(workDir / "output.txt");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline Finished RunBinary(const BinaryRun& run) {
  const pid_t child = StartBinary(run);
  if (child < 0) return {};
  Finished finished = WaitBounded(child, run.seconds);
  finished.output = ReadOutput(run.workDir);
  return finished;
}

inline std::filesystem::path MakeTempFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("quillmap-" + tag + "-XXXXXX")).string();
  const char* made = ::mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

// A temporary folder removed with the test.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) : path_(MakeTempFolder(tag)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quillmap::hardening
