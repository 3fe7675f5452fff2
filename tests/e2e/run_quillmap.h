#pragma once
// Shared by the end-to-end tests: running the real binary and reading what it photographed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/sdl/sdl_image_codec.h"

namespace e2e {

struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// fork/exec rather than a shell, so paths need no quoting; a hung run is killed after a while.
inline Outcome RunQuillmap(const std::vector<std::string>& args,
                           const std::filesystem::path& workDir) {
  const std::filesystem::path log = workDir / "output.txt";
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    std::string binary = QUILLMAP_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (chdir(workDir.c_str()) != 0) _exit(126);
    FILE* out = std::fopen(log.c_str(), "w");
    if (out == nullptr) _exit(126);
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(out), STDERR_FILENO);
    alarm(120);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream file(log);
  std::ostringstream text;
  text << file.rdbuf();
  outcome.output = text.str();
  return outcome;
}

inline engine::PixelImage LoadPng(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  engine::PixelImage image;
  std::string error;
  engine::sdl::SdlImageCodec codec;
  EXPECT_TRUE(codec.Decode(bytes, image, error)) << path << ": " << error;
  return image;
}

// Rows from the top, as in the file.
inline std::array<int, 3> Rgb(const engine::PixelImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

}  // namespace e2e
