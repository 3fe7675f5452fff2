// Every sprite name the board, its outlines and the map editor can ask for is in the shipped
// Board atlas, and the named buttons are in the UI atlas: a missing picture would only show
// up as a magenta cell in play.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/e_tile_mode.h"
#include "board/e_tile_state.h"
#include "board/guide_tile.h"
#include "board/tile.h"
#include "board/tile_combine_table.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_image_codec.h"
#include "support/scene_harness.h"
#include "ui/ui_atlas.h"

namespace quillmap::testing {
namespace {

std::set<std::string> EveryCellSpriteName() {
  std::set<std::string> names;
  for (int state = 0; state <= 6; ++state) {
    for (bool mine : {false, true}) {
      for (int count = 0; count <= 8; ++count) {
        Tile tile({0, 0});
        tile.SetState(static_cast<ETileState>(state));
        tile.SetIsMine(mine);
        tile.SetAroundMineCount(mine ? 0 : count);
        for (int mode = 0; mode <= 6; ++mode) {
          for (bool minimap : {false, true}) {
            for (bool eventMap : {false, true}) {
              for (float cameraSize : {1.0f, 3.0f, 3.01f, 8.0f}) {
                names.insert(tile.GetTileSpriteName(static_cast<ETileMode>(mode), minimap,
                                                    eventMap, cameraSize));
              }
            }
          }
        }
      }
    }
  }
  return names;
}

class ShippedAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources& resources = harness.engine().resources();
    resources.Configure(QUILLMAP_ASSETS_DIR, &codec);
  }
  engine::testing::SceneHarness harness;
  engine::sdl::SdlImageCodec codec;
};

TEST_F(ShippedAtlasTest, BoardAtlasHoldsEveryCellOutlineAndEditorSprite) {
  auto board = ui::UIAtlas::Load("Board");
  ASSERT_NE(board, nullptr);

  std::set<std::string> wanted = EveryCellSpriteName();
  // 17 base names in three sets, less "block_lock_white" in the minimap, which never asks for it.
  EXPECT_EQ(wanted.size(), 17u * 3u - 1u);
  int outlines = 0;
  for (const std::string& value : TileCombineTable::Values()) {
    if (value == "0_0") continue;
    if (wanted.insert("grid_" + value).second) ++outlines;
  }
  EXPECT_EQ(outlines, 46);
  for (auto state : {EGuideTileState::NotExist, EGuideTileState::Tile}) {
    GuideTile guide;
    guide.SetState(state);
    wanted.insert(guide.GetTileSpriteName());
  }

  for (const std::string& name : wanted) {
    EXPECT_NE(board->GetSprite(name), nullptr) << "Board atlas lacks \"" << name << "\"";
  }
}

TEST_F(ShippedAtlasTest, UiAtlasHoldsTheNamedButtons) {
  auto ui = ui::UIAtlas::Load("UI");
  ASSERT_NE(ui, nullptr);
  const char* names[] = {
      "bt_flag_on",        "bt_flag_off",        "bt_main_soundon",   "bt_main_soundoff",
      "bt_main_viveon",    "bt_main_viveoff",    "bt_pause_soundon",  "bt_pause_soundoff",
      "bt_pause_viveon",   "bt_pause_viveoff",   "bt_select",         "bt_select02",
      "bt_play_1x",        "bt_play_2x",         "ui_level_back_0",   "ui_level_back_1",
      "ui_level_back_2",   "block_mine",         "block_0",
  };
  for (const char* name : names) {
    EXPECT_NE(ui->GetSprite(name), nullptr) << "UI atlas lacks \"" << name << "\"";
  }
}

}  // namespace
}  // namespace quillmap::testing
