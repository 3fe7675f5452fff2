#pragma once
// The statistics popup of the world map: the player's totals over all levels (nations
// cleared of 234, games, wins, losses, win rate, time played, best 3BV/s) and a line per
// level. It reads the stored statistics when it opens.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "worldmap/player_statistics.h"

namespace engine {
class Scene;
}  // namespace engine

namespace ui {
class UILabel;
}  // namespace ui

namespace quillmap {

class PlayerStatisticsPopup : public engine::Component {
 public:
  static constexpr const char* TEMPLATE_NAME = "PlayerStatisticsPopup";
  static constexpr int kLevelCount = 3;

  // Scene: the values of the overall rows in the order of OverallRowKeys, and a line per level.
  std::vector<engine::Ref<ui::UILabel>> overallValues;
  std::vector<engine::Ref<ui::UILabel>> levelLines;

  static const std::vector<std::string>& OverallRowKeys();
  // The overall rows' texts, in the order of OverallRowKeys.
  static std::vector<std::string> OverallTexts(const StatisticsTotals& totals);
  // "12/234  ·  30  ·  2.10 3BV/s" after the level's name.
  static std::string LevelText(const std::string& levelName, const StatisticsTotals& totals);
  static std::string FormatDuration(double seconds);

  void Awake() override;
  void Start() override;
  void Refresh();
  void OnCancelButtonClicked();
};

void RegisterPlayerStatisticsPopupTemplate(engine::Scene& scene);

}  // namespace quillmap
