// The statistics popup: after a few games it shows the player's totals and a line per level,
// in the player's language.

#include "worldmap/player_statistics_popup.h"

#include "engine/scene.h"
#include "ui/ui_label.h"
#include "world_map_popup_fixture.h"
#include "worldmap/player_statistics.h"

namespace quillmap::testing {
namespace {

// Saves a few recorded games, opens the popup and reads its labels as text. The statistics object
// is never handed to the popup, so Save must come before opening. OpenStatistics registers the
// template when the scene lacks it, then opens it through the fixture, which also steps the first
// frame.
class PlayerStatisticsPopupTest : public WorldMapPopupFixture {
 protected:
  PlayerStatisticsPopup* OpenStatistics() {
    if (h.scene().GetTemplate(PlayerStatisticsPopup::TEMPLATE_NAME) == nullptr) {
      RegisterPlayerStatisticsPopupTemplate(h.scene());
    }
    return Open<PlayerStatisticsPopup>(PlayerStatisticsPopup::TEMPLATE_NAME);
  }

  static std::string Text(const engine::Ref<ui::UILabel>& label) { return label ? label->text() : "<none>"; }
};

TEST_F(PlayerStatisticsPopupTest, ShowsThePlayersFiguresAfterAFewGames) {
  PlayerStatistics stats;
  stats.RecordStart("Chile", 0);
  // The figures are 3BV, a second count and seconds. Time adds up over won and lost games: 10 + 4
  // + 3725 = 3739 s, shown as 1:02:19. Best speed takes wins alone: Chile gives 20 / 10 = 2.00,
  // while the lost Peru game's 9 / 4 = 2.25 is left out. Two wins in three games round to 67%.
  stats.RecordFinish("Chile", 0, true, {20, 25, 10.0});
  stats.RecordStart("Peru", 0);
  stats.RecordFinish("Peru", 0, false, {9, 3, 4.0});
  stats.RecordStart("Chile", 1);
  stats.RecordFinish("Chile", 1, true, {30, 40, 3725.0});
  ASSERT_TRUE(stats.Save());

  PlayerStatisticsPopup* popup = OpenStatistics();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->overallValues.size(), PlayerStatisticsPopup::OverallRowKeys().size());
  const std::vector<std::string> expected = {"2 / 234", "3", "2", "1", "67%", "1:02:19", "2.00"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Text(popup->overallValues[i]), expected[i]) << PlayerStatisticsPopup::OverallRowKeys()[i];
  }
  ASSERT_EQ(popup->levelLines.size(), 3u);
  EXPECT_EQ(Text(popup->levelLines[0]), "Easy   1 / 234   2 (1)   2.00 3BV/s");
  EXPECT_EQ(Text(popup->levelLines[1]), "Hard   1 / 234   1 (1)   0.01 3BV/s");
  EXPECT_EQ(Text(popup->levelLines[2]), "Crazy   0 / 234   0 (0)   0.00 3BV/s");

  // The captions follow the language.
  engine::GameObject* caption = FindChild(popup->gameObject(), "Row0Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<ui::UILabel>()->processedText(), "Nations cleared");
  ui::Localization::SetLanguage("Japanese");
  // The label needs a frame to pick up the new language.
  h.Step();
  EXPECT_EQ(caption->GetComponent<ui::UILabel>()->processedText(), "クリアした国");
}

TEST_F(PlayerStatisticsPopupTest, AFreshPlayerSeesZerosAndTheCloseButtonCloses) {
  PlayerStatisticsPopup* popup = OpenStatistics();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->overallValues[0]), "0 / 234");
  // With no games played the win rate is 0%, not a division by zero.
  EXPECT_EQ(Text(popup->overallValues[4]), "0%");
  engine::GameObject* root = popup->gameObject();
  Click(root, "CloseButton");
  h.Step();
  EXPECT_EQ(FindChild(popupParent, PlayerStatisticsPopup::TEMPLATE_NAME), nullptr);
}

}  // namespace
}  // namespace quillmap::testing
