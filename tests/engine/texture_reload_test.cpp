// A picture read from a file whose pixels went to one engine's renderer can still be drawn
// by a later engine (atlases are cached across engines): it reads its file again, and lets
// go of the pixels again once uploaded. A picture with nowhere to read them from is refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/texture2d.h"
#include "support/scene_harness.h"

namespace engine::testing {
namespace {

// Checks that a texture outlives the engine that first uploaded it. The fixture writes a small PNG
// into a temporary folder, and each test uploads textures through one SceneHarness, lets it go,
// then asks for handles from a second. The shared_ptr carries the picture across, so the second
// renderer depends on the file still being there. Gradient is both the file's content and the
// expected result: pixel 29 of the 6x5 picture is {29, 87, 9, 200}, and since red differs in each
// pixel, shifted or swapped pixels fail the comparison.
PixelImage Gradient(int width, int height) {
  PixelImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), 9, 200});
  }
  return image;
}

class TextureReload : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    assets_ = std::filesystem::path(::testing::TempDir()) / ("reload_" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets_ / "Atlas");
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(codec_.EncodePng(Gradient(6, 5), png, error)) << error;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(assets_ / "Atlas/Picture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  void TearDown() override { std::filesystem::remove_all(assets_); }

  sdl::SdlImageCodec codec_;
  std::filesystem::path assets_;
};

TEST_F(TextureReload, ALaterEnginesRendererGetsThePictureFromItsFile) {
  std::shared_ptr<Texture2D> picture;
  {
    SceneHarness first;
    first.engine().resources().Configure(assets_.string(), &codec_);
    picture = first.engine().resources().LoadTexture("Atlas/Picture");
    ASSERT_NE(picture, nullptr);
    // Marked before the upload, so that GetHandle drops the pixels once the renderer has them.
    picture->MarkNoLongerReadable();
    ASSERT_NE(picture->GetHandle(first.renderer()), 0u);
    EXPECT_TRUE(picture->pixelsDropped());
  }
  SceneHarness second;
  second.engine().resources().Configure(assets_.string(), &codec_);
  Log::Capture log;
  const TextureHandle handle = picture->GetHandle(second.renderer());
  ASSERT_NE(handle, 0u) << "drawn, not refused";
  const PixelImage* uploaded = second.renderer().TextureImage(handle);
  ASSERT_NE(uploaded, nullptr);
  EXPECT_TRUE(uploaded->rgba == Gradient(6, 5).rgba);
  EXPECT_TRUE(picture->pixelsDropped()) << "and let go again";
  EXPECT_EQ(picture->keptPixelBytes(), 0u);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextureReload, APictureWithoutASourceOrWhoseFileIsGoneIsRefusedWithALogLine) {
  std::shared_ptr<Texture2D> made = Texture2D::FromImage(Gradient(4, 4));
  std::shared_ptr<Texture2D> read;
  {
    SceneHarness first;
    first.engine().resources().Configure(assets_.string(), &codec_);
    read = first.engine().resources().LoadTexture("Atlas/Picture");
    ASSERT_NE(read, nullptr);
    for (const auto& picture : {made, read}) {
      picture->MarkNoLongerReadable();
      ASSERT_NE(picture->GetHandle(first.renderer()), 0u);
    }
  }
  // Removed only after the first upload, so `read` has a source whose file is gone, while `made`
  // never had one.
  std::filesystem::remove(assets_ / "Atlas/Picture.png");
  SceneHarness second;
  second.engine().resources().Configure(assets_.string(), &codec_);
  for (const auto& picture : {made, read}) {
    // A fresh capture for each picture, so one refusal's log line cannot stand in for the other's.
    Log::Capture log;
    EXPECT_EQ(picture->GetHandle(second.renderer()), 0u);
    EXPECT_FALSE(log.entries().empty());
  }
}

}  // namespace
}  // namespace engine::testing
