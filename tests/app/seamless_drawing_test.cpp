// Drawing without seams, read back pixel by pixel from every SDL renderer the backend can pick:
// the software one in an offscreen window, and OpenGL and OpenGL ES 2 in a window on an X server
// of the test's own (Xvfb, through Mesa's software GL; those cases are skipped without it).
//
// What a player saw before: hairlines of background between rows and columns of board cells at
// zooms that put cell edges between pixels, and dotted lines along the diagonals of big
// translucent quads (the dimmer behind popups) and through the triangles of land on the map.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/sdl_platform.h"

namespace {

using engine::GeometryVertex;
using engine::PixelImage;

// ---- An X server for the GL renderers, started once for the whole program ----

class XServer {
 public:
  static XServer& Get() {
    static XServer server;
    return server;
  }
  // ":N", or empty when no X server could be started.
  const std::string& display() const { return display_; }

  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  XServer() { Start(); }

  void Start() {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
            "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    // Xvfb writes its display number on the descriptor once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// ---- One case per renderer ----

struct RendererCase {
  const char* name;  // SDL's render driver name
  bool needsX;
};

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

class SeamlessDrawing : public ::testing::TestWithParam<RendererCase> {
 protected:
  // Opens a window of this size on the case's renderer; false (with the test skipped) when the
  // machine has no such renderer.
  bool Open(int width, int height) {
    const RendererCase& which = GetParam();
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    config.resizable = false;
    SetEnv("SDL_RENDER_DRIVER", which.name);
    SetEnv("SDL_AUDIODRIVER", "dummy");
    if (which.needsX) {
      const std::string& display = XServer::Get().display();
      if (display.empty()) {
        skipped_ = "no X server (Xvfb) for the GL renderers";
        return false;
      }
      SetEnv("DISPLAY", display);
      SetEnv("SDL_VIDEODRIVER", "x11");
    } else {
      SetEnv("SDL_VIDEODRIVER", "offscreen");
      config.headless = true;
    }
    std::string error;
    if (!platform_.Init(config, error)) {
      skipped_ = error;
      return false;
    }
    if (RendererName() != which.name) {
      skipped_ = std::string("SDL picked ") + RendererName() + " for " + which.name;
      return false;
    }
    if (renderer().OutputSize().width != width || renderer().OutputSize().height != height) {
      skipped_ = "the window did not get its size";
      return false;
    }
    renderer().BeginFrame();
    return true;
  }

  void TearDown() override {
    platform_.Shutdown();
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_VIDEODRIVER");
  }

  std::string RendererName() {
    const auto* sdl = dynamic_cast<const engine::sdl::SdlRenderer*>(&platform_.renderer());
    return sdl != nullptr ? sdl->DriverName() : "?";
  }

  engine::Renderer& renderer() { return platform_.renderer(); }

  engine::sdl::SdlPlatform platform_;
  std::string skipped_;
};

#define OPEN_OR_SKIP(width, height) \
  if (!Open(width, height)) GTEST_SKIP() << skipped_

std::array<int, 4> PixelAt(const PixelImage& image, int x, int rowFromTop) {
  const std::size_t at = (static_cast<std::size_t>(rowFromTop) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

// An atlas that is transparent but for one opaque sprite: a texel read from beside the sprite
// lets the background through.
struct Atlas {
  static constexpr int kSide = 256;
  static constexpr int kSpriteX = 100;
  static constexpr int kSpriteY = 60;
  static constexpr int kSpriteSide = 16;
  static PixelImage Make(std::array<std::uint8_t, 4> colour) {
    PixelImage image{kSide, kSide, std::vector<std::uint8_t>(std::size_t{kSide} * kSide * 4, 0)};
    for (int y = kSpriteY; y < kSpriteY + kSpriteSide; ++y) {
      for (int x = kSpriteX; x < kSpriteX + kSpriteSide; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * kSide + x) * 4;
        for (std::size_t c = 0; c < 4; ++c) image.rgba[at + c] = colour[c];
      }
    }
    return image;
  }
  // The sprite's texture rectangle, inset by this many texels on every side (as the board's
  // mesh insets its cells).
  static std::array<float, 4> Uv(float inset) {
    const auto side = static_cast<float>(kSide);
    return {(kSpriteX + inset) / side, (kSpriteY + inset) / side, (kSpriteX + kSpriteSide - inset) / side,
            (kSpriteY + kSpriteSide - inset) / side};
  }
};

// ---- Board cells: a grid of quads, each a cell wide, grown by an overlap on every side ----

struct CellGridCase {
  float zoom;     // the board camera's size: a 70-unit cell is 70 / zoom pixels
  float overlap;  // units each quad grows by on every side (0: neighbours share their edges)
  float originX, originY;
};

void DrawCellGrid(engine::Renderer& renderer, engine::TextureHandle texture, const CellGridCase& grid, int cols,
                  int rows) {
  const float cell = 70.0f / grid.zoom;
  const float grow = grid.overlap / grid.zoom;
  const std::array<float, 4> uv = Atlas::Uv(0.75f);
  std::vector<GeometryVertex> vertices;
  std::vector<int> indices;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const float left = grid.originX + col * cell - grow;
      const float right = grid.originX + (col + 1) * cell + grow;
      const float bottom = grid.originY + row * cell - grow;
      const float top = grid.originY + (row + 1) * cell + grow;
      const int n = static_cast<int>(vertices.size());
      // The board mesh's layout: bottom-left, bottom-right, top-left, top-right.
      vertices.push_back({left, bottom, uv[0], uv[3], 1, 1, 1, 1});
      vertices.push_back({right, bottom, uv[2], uv[3], 1, 1, 1, 1});
      vertices.push_back({left, top, uv[0], uv[1], 1, 1, 1, 1});
      vertices.push_back({right, top, uv[2], uv[1], 1, 1, 1, 1});
      for (const int corner : {0, 2, 1, 2, 3, 1}) indices.push_back(n + corner);
    }
  }
  renderer.DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                        static_cast<int>(indices.size()));
}

TEST_P(SeamlessDrawing, BoardCellsLeaveNoBackgroundBetweenThemAtAnyZoom) {
  constexpr int kWidth = 1280;
  constexpr int kHeight = 800;
  OPEN_OR_SKIP(kWidth, kHeight);
  const engine::TextureHandle texture =
      renderer().CreateTexture(Atlas::Make({0, 200, 0, 255}), engine::TextureFilter::Linear);
  ASSERT_NE(texture, 0u);
  const std::vector<CellGridCase> cases = {
      {1.37f, 0.5f, 3.3f, 7.9f}, {1.37f, 0.0f, 3.3f, 7.9f}, {1.0f, 0.5f, 0.5f, 0.5f},
      {1.5f, 0.5f, 11.25f, 2.6f}, {2.2f, 0.0f, 0.1f, 0.7f}, {0.73f, 0.5f, 5.4f, 3.2f},
      {1.13f, 0.1f, 1.9f, 9.1f},  {3.1f, 0.5f, 0.3f, 0.3f},
  };
  for (const CellGridCase& grid : cases) {
    renderer().Clear(0, 0, 1, 1);
    const float cell = 70.0f / grid.zoom;
    const int cols = static_cast<int>((kWidth - 20) / cell);
    const int rows = static_cast<int>((kHeight - 20) / cell);
    DrawCellGrid(renderer(), texture, grid, cols, rows);
    const PixelImage image = renderer().ReadPixels();
    ASSERT_EQ(image.width, kWidth);
    // Every pixel a whole pixel inside the grid's outer edge is cell, never background.
    const int left = static_cast<int>(std::ceil(grid.originX)) + 1;
    const int right = static_cast<int>(grid.originX + cols * cell) - 1;
    const int bottom = static_cast<int>(std::ceil(grid.originY)) + 1;
    const int top = static_cast<int>(grid.originY + rows * cell) - 1;
    int seams = 0;
    std::string first;
    for (int y = bottom; y < top; ++y) {
      for (int x = left; x < right; ++x) {
        const std::array<int, 4> pixel = PixelAt(image, x, kHeight - 1 - y);
        if (pixel[2] != 0 || pixel[1] < 190) {
          if (seams++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
      }
    }
    EXPECT_EQ(seams, 0) << GetParam().name << " zoom " << grid.zoom << " overlap " << grid.overlap
                        << ": background shows between cells, first at " << first;
  }
}

// ---- Big translucent quads and meshes of triangles: every pixel blended exactly once ----

// The count of pixels inside left..right x bottom..top (engine pixels, a pixel in from the
// edges) whose colour is not the expected one within a step of rounding.
int WrongPixels(const PixelImage& image, int left, int bottom, int right, int top, std::array<int, 3> expected,
                std::string& first) {
  int wrong = 0;
  for (int y = bottom + 1; y < top - 1; ++y) {
    for (int x = left + 1; x < right - 1; ++x) {
      const std::array<int, 4> pixel = PixelAt(image, x, image.height - 1 - y);
      const bool off = std::abs(pixel[0] - expected[0]) > 2 || std::abs(pixel[1] - expected[1]) > 2 ||
                       std::abs(pixel[2] - expected[2]) > 2;
      if (off && wrong++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(pixel[0]) + " " +
                std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
      }
    }
  }
  return wrong;
}

// Black at this alpha over the white background.
std::array<int, 3> Dimmed(float alpha) {
  const int value = static_cast<int>(std::lround(255.0f * (1.0f - alpha)));
  return {value, value, value};
}

struct DimmerCase {
  int width, height;
  float left, bottom, right, top;  // of the quad, in engine pixels
};

TEST_P(SeamlessDrawing, AScreenDimmerFromFarIntoABigAtlasDimsEveryPixelOnce) {
  // The dimmer is an 8 x 8 white sprite at the bottom of the 1024 x 2048 UI atlas, stretched
  // over the screen (and past it, as the UI sizes it with a margin).
  const std::vector<DimmerCase> cases = {
      {1920, 1080, 0, 0, 1920, 1080},
      {1920, 1080, -40.5f, -22.25f, 1960.5f, 1102.25f},
      {1280, 720, 0.5f, 0.5f, 1279.5f, 719.5f},
      {390, 844, -3.7f, -1.1f, 393.7f, 845.1f},
  };
  for (const DimmerCase& dim : cases) {
    SCOPED_TRACE(std::to_string(dim.width) + "x" + std::to_string(dim.height));
    platform_.Shutdown();
    OPEN_OR_SKIP(dim.width, dim.height);
    constexpr int kAtlasWidth = 1024;
    constexpr int kAtlasHeight = 2048;
    PixelImage atlas{kAtlasWidth, kAtlasHeight,
                     std::vector<std::uint8_t>(std::size_t{kAtlasWidth} * kAtlasHeight * 4, 0)};
    for (int y = 2030; y < 2038; ++y) {
      for (int x = 900; x < 908; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * kAtlasWidth + x) * 4;
        for (std::size_t c = 0; c < 4; ++c) atlas.rgba[at + c] = 255;
      }
    }
    const engine::TextureHandle texture = renderer().CreateTexture(atlas, engine::TextureFilter::Linear);
    ASSERT_NE(texture, 0u);
    renderer().Clear(1, 1, 1, 1);
    const float u0 = 901.0f / kAtlasWidth;
    const float u1 = 907.0f / kAtlasWidth;
    const float v0 = 2031.0f / kAtlasHeight;
    const float v1 = 2037.0f / kAtlasHeight;
    constexpr float kAlpha = 0.45f;
    // The UI toolkit's layout of a sprite: bottom-left, top-left, top-right, bottom-right.
    const GeometryVertex vertices[4] = {{dim.left, dim.bottom, u0, v1, 0, 0, 0, kAlpha},
                                        {dim.left, dim.top, u0, v0, 0, 0, 0, kAlpha},
                                        {dim.right, dim.top, u1, v0, 0, 0, 0, kAlpha},
                                        {dim.right, dim.bottom, u1, v1, 0, 0, 0, kAlpha}};
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    renderer().DrawGeometry(texture, vertices, 4, indices, 6);
    const PixelImage image = renderer().ReadPixels();
    ASSERT_EQ(image.width, dim.width);
    std::string first;
    const int wrong = WrongPixels(image, std::max(0, static_cast<int>(std::ceil(dim.left))),
                                  std::max(0, static_cast<int>(std::ceil(dim.bottom))),
                                  std::min(dim.width, static_cast<int>(dim.right)),
                                  std::min(dim.height, static_cast<int>(dim.top)), Dimmed(kAlpha), first);
    EXPECT_EQ(wrong, 0) << GetParam().name << ": pixels dimmed twice or not at all, first " << first;
  }
}

TEST_P(SeamlessDrawing, AMeshOfTrianglesSharingEdgesCoversEachPixelOnce) {
  // Land on the map: many triangles meeting along shared edges at arbitrary angles, their
  // corners between pixels. Drawn translucent, a pixel drawn twice or skipped shows.
  constexpr int kWidth = 1920;
  constexpr int kHeight = 1080;
  OPEN_OR_SKIP(kWidth, kHeight);
  PixelImage white{4, 4, std::vector<std::uint8_t>(64, 255)};
  const engine::TextureHandle texture = renderer().CreateTexture(white, engine::TextureFilter::Linear);
  ASSERT_NE(texture, 0u);
  for (const int cells : {7, 23, 61}) {
    renderer().Clear(1, 1, 1, 1);
    // A grid of corners, each nudged by a fixed pseudo-random fraction of a pixel, two triangles a
    // cell cut along alternating diagonals.
    const float stepX = (kWidth - 100.0f) / cells;
    const float stepY = (kHeight - 100.0f) / cells;
    std::vector<GeometryVertex> vertices;
    unsigned seed = 12345u + static_cast<unsigned>(cells);
    const auto nudge = [&seed](bool edge) {
      seed = seed * 1103515245u + 12345u;
      return edge ? 0.0f : static_cast<float>((seed >> 16) % 1000) / 1000.0f - 0.5f;
    };
    for (int row = 0; row <= cells; ++row) {
      for (int col = 0; col <= cells; ++col) {
        const bool edge = row == 0 || col == 0 || row == cells || col == cells;
        const float x = 50.3f + col * stepX + nudge(edge) * stepX * 0.3f;
        const float y = 50.6f + row * stepY + nudge(edge) * stepY * 0.3f;
        vertices.push_back({x, y, 0.5f, 0.5f, 0, 0, 0, 0.5f});
      }
    }
    std::vector<int> indices;
    for (int row = 0; row < cells; ++row) {
      for (int col = 0; col < cells; ++col) {
        const int a = row * (cells + 1) + col;
        const int b = a + 1;
        const int c = a + cells + 1;
        const int d = c + 1;
        if ((row + col) % 2 == 0) {
          indices.insert(indices.end(), {a, b, d, a, d, c});
        } else {
          indices.insert(indices.end(), {a, b, c, b, d, c});
        }
      }
    }
    renderer().DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                            static_cast<int>(indices.size()));
    const PixelImage image = renderer().ReadPixels();
    std::string first;
    const int wrong = WrongPixels(image, 51, 51, 50 + static_cast<int>(cells * stepX),
                                  50 + static_cast<int>(cells * stepY), Dimmed(0.5f), first);
    EXPECT_EQ(wrong, 0) << GetParam().name << " " << cells << " x " << cells
                        << ": pixels drawn twice or not at all, first " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SeamlessDrawing,
                         ::testing::Values(RendererCase{"software", false}, RendererCase{"opengl", true},
                                           RendererCase{"opengles2", true}),
                         [](const ::testing::TestParamInfo<RendererCase>& param) { return std::string(param.param.name); });

}  // namespace
