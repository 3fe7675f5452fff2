// The store inside a running game: its folder comes from the engine, and images written into
// that folder (the shared screenshot) come back as textures.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/texture2d.h"
#include "storage/store_fixture.h"
#include "storage/utility.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

// The engine's folder applies while no folder is set, and a folder set by hand takes over even
// with the engine running.
TEST(StoreInTheGame, UsesTheEnginesDataFolderUnlessOneIsSet) {
  Utility::SetDataFolder("");
  SceneHarness h;
  const std::string engineFolder = h.engine().application().persistentDataPath();
  EXPECT_EQ(Utility::DataFolder(), engineFolder);
  ASSERT_TRUE(Utility::saveValue("current_level_data", 2));
  EXPECT_EQ(ReadRaw(std::filesystem::path(engineFolder) / "current_level_data"), "2");
  EXPECT_EQ(Utility::loadValue<std::int32_t>("current_level_data"), 2);

  // The 2 saved above lies in the engine's folder, so a load from this empty one has to give the
  // default 0.
  const auto own = MakeTempFolder();
  Utility::SetDataFolder(own.string());
  EXPECT_EQ(Utility::loadValue<std::int32_t>("current_level_data"), 0);
  // Unset before the delete, so that later tests do not inherit a folder that is gone.
  Utility::SetDataFolder("");
  std::filesystem::remove_all(own);
}

TEST(StoreInTheGame, LoadTextureGivesNothingAPlaceholderOrTheImage) {
  Utility::SetDataFolder("");
  SceneHarness h;
  const std::filesystem::path folder = h.engine().application().persistentDataPath();
  std::filesystem::create_directories(folder);
  const std::string shot = (folder / "screenshot.png").string();

  EXPECT_EQ(Utility::LoadTexture(shot), nullptr);

  // The file exists but is no decodable image: that gives a 2 by 2 placeholder, where the missing
  // file above gave null.
  WriteRaw(shot, "\x89PNG half written");
  auto placeholder = Utility::LoadTexture(shot);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->width(), 2);
  EXPECT_EQ(placeholder->height(), 2);

  engine::PixelImage image;
  image.width = 6;
  image.height = 4;
  // Four bytes a pixel, so 6 * 4 * 4 = 96 bytes, all zero at first.
  image.rgba.assign(6 * 4 * 4, 0);
  image.rgba[0] = 255;  // top-left red
  // Byte 3 is the first pixel's alpha, which makes the red opaque.
  image.rgba[3] = 255;
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(h.platform().images().EncodePng(image, png, error)) << error;
  WriteRaw(shot, std::string(png.begin(), png.end()));
  auto texture = Utility::LoadTexture(shot);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 6);
  EXPECT_EQ(texture->height(), 4);
  // The red pixel is in the top row of four, and that row is y = 4 - 1 = 3 when counted from the
  // bottom.
  EXPECT_FLOAT_EQ(texture->GetPixel(0, 3).r, 1.0f) << "rows from the bottom";
}

}  // namespace
}  // namespace quillmap::testing
