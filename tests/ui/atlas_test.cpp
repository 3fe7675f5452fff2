/*
 * Checks how UIAtlas reads a sprite table from JSON, refuses malformed ones and loads the game's
 * atlases by name. The parsing tests hand the text straight to FromJson and need no engine. The
 * loading test needs a harness whose resources have a real image decoder.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/sdl/sdl_image_codec.h"
#include "support/scene_harness.h"
#include "ui/ui_atlas.h"

namespace {

// The four position and size values differ, as do the four borders, so two swapped fields cannot
// pass unnoticed.
TEST(AtlasTest, ReadsTheSpriteTable) {
  std::string error;
  auto atlas = ui::UIAtlas::FromJson("Test", R"({
      "image": "Test.png", "width": 256, "height": 128,
      "sprites": {
        "frame": {"x": 4, "y": 8, "w": 64, "h": 32, "border": [5, 6, 7, 8]},
        "plain": {"x": 70, "y": 0, "w": 16, "h": 16}
      }})",
                                     nullptr, error);
  ASSERT_NE(atlas, nullptr) << error;
  EXPECT_EQ(atlas->textureWidth(), 256);
  EXPECT_EQ(atlas->textureHeight(), 128);
  const ui::UISpriteData* frame = atlas->GetSprite("frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->x, 4);
  EXPECT_EQ(frame->y, 8);
  EXPECT_EQ(frame->width, 64);
  EXPECT_EQ(frame->height, 32);
  // border is [left, bottom, right, top]
  EXPECT_EQ(frame->borderLeft, 5);
  EXPECT_EQ(frame->borderBottom, 6);
  EXPECT_EQ(frame->borderRight, 7);
  EXPECT_EQ(frame->borderTop, 8);
  // "plain" has no border entry, which the table allows.
  EXPECT_FALSE(atlas->GetSprite("plain")->hasBorder());
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
  EXPECT_EQ(atlas->GetListOfSprites(), (std::vector<std::string>{"frame", "plain"}));
}

// Each table must give both a null atlas and a message. The last two have a border of two numbers
// instead of four, and a negative width.
TEST(AtlasTest, RejectsBrokenTables) {
  const char* broken[] = {
      "not json",
      R"({"width": 4})",                                               // no sprites
      R"({"sprites": {"a": {"x": 0, "y": 0, "w": 4}}})",               // no height
      R"({"sprites": {"a": {"x": 0, "y": 0, "w": 4, "h": "tall"}}})",  // not a number
      R"({"sprites": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [1, 2]}}})",
      R"({"sprites": {"a": {"x": 0, "y": 0, "w": -4, "h": 4}}})",
  };
  for (const char* json : broken) {
    // Fresh for each table, so a message from the previous one cannot satisfy the check.
    std::string error;
    EXPECT_EQ(ui::UIAtlas::FromJson("Broken", json, nullptr, error), nullptr) << json;
    EXPECT_FALSE(error.empty()) << json;
  }
}

TEST(AtlasTest, LoadsTheGamesAtlasesWithTheirImages) {
  engine::testing::SceneHarness harness;
  engine::sdl::SdlImageCodec codec;
  // The real PNG decoder, for the real art.
  engine::Resources& resources = harness.engine().resources();
  // Keeps the harness's assets path and changes only the codec. This has to come before the first
  // Load, which decodes the images.
  resources.Configure(resources.assetsPath(), &codec);
  for (const char* name : {"Board", "UI"}) {
    auto atlas = ui::UIAtlas::Load(name);
    ASSERT_NE(atlas, nullptr) << name;
    ASSERT_NE(atlas->texture(), nullptr) << name;
    EXPECT_GT(atlas->GetListOfSprites().size(), 0u) << name;
  }
  auto board = ui::UIAtlas::Load("Board");
  EXPECT_NE(board->GetSprite("block_0"), nullptr);
  // Capturing starts just before the load that should fail, so the name found in the log comes
  // from that attempt.
  engine::Log::Capture log;
  EXPECT_EQ(ui::UIAtlas::Load("NoSuchAtlas"), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchAtlas"));
}

}  // namespace
