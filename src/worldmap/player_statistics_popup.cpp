/*
 * Builds the statistics popup and fills it with the player's stored totals. BuildPlayerStatistics
 * creates the labels and hands them to the component in two lists, overall values and level lines;
 * Refresh then writes the texts into them by position. The captions, the value labels and the
 * strings from OverallTexts are therefore tied together by order alone. Figures come from the
 * saved store, so games recorded but not yet saved do not show.
 */
#include "worldmap/player_statistics_popup.h"

#include <fmt/format.h>

#include <any>
#include <cmath>
#include <map>
#include <set>

#include "board/board_popup_templates.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "services/game_scene_sound.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {

namespace {

constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 740;
constexpr int kRowWidth = 520;
constexpr int kTextDepth = 30;
constexpr float kFirstRowY = 240;
constexpr float kRowStep = 54;

// The nations cleared per level as the progress store holds them, including clears made
// before statistics were kept.
std::map<int, std::set<std::string>> ClearedNations() {
  std::map<int, std::set<std::string>> cleared;
  const UserDataManager* progress = UserDataManager::Instance();
  // Without a progress store the map is empty, and nations won in the statistics are the only ones
  // counted.
  if (progress == nullptr) return cleared;
  for (std::size_t level = 0; level < progress->clearNationDataList.size(); ++level) {
    // The index in the list is the level. A level enters the map with its first cleared nation, so
    // callers must expect levels to be missing.
    for (const auto& entry : progress->clearNationDataList[level]) cleared[static_cast<int>(level)].insert(entry.first);
  }
  return cleared;
}

}  // namespace

// The order must match OverallTexts: a key added or moved here needs the same change there, or
// values appear beside the wrong caption.
const std::vector<std::string>& PlayerStatisticsPopup::OverallRowKeys() {
  static const std::vector<std::string> keys = {"ui_stats_cleared", "ui_stats_games",       "ui_stats_won",
                                                "ui_stats_lost",    "ui_stats_win_rate",    "ui_stats_time_played",
                                                "ui_stats_best_pace"};
  return keys;
}

std::string PlayerStatisticsPopup::FormatDuration(double seconds) {
  // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
  if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
  const auto whole = static_cast<long long>(seconds);
  // Fractions are cut off and hours are not padded: 3725.9 seconds becomes 3725, giving 1 hour, 62
  // % 60 = 2 minutes and 5 seconds, shown as 1:02:05.
  return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::vector<std::string> PlayerStatisticsPopup::OverallTexts(const StatisticsTotals& totals) {
  // The rate is over finished games, so with 10 started, 3 won and 1 lost it shows 75%, not 30%.
  const int finished = totals.won + totals.lost;
  const double winRate = finished > 0 ? 100.0 * totals.won / finished : 0.0;
  return {fmt::format("{} / {}", totals.nationsCleared, PlayerStatistics::kNationCount),
          std::to_string(totals.games),
          std::to_string(totals.won),
          std::to_string(totals.lost),
          fmt::format("{:.0f}%", winRate),
          FormatDuration(totals.timePlayed),
          fmt::format("{:.2f}", totals.bestThreeBVPerSecond)};
}

// Puts the nations cleared first, then games started with the wins in brackets, then the best
// pace, as in "Easy   12 / 234   40 (25)   1.35 3BV/s".
std::string PlayerStatisticsPopup::LevelText(const std::string& levelName, const StatisticsTotals& totals) {
  return fmt::format("{}   {} / {}   {} ({})   {:.2f} 3BV/s", levelName, totals.nationsCleared,
                     PlayerStatistics::kNationCount, totals.games, totals.won, totals.bestThreeBVPerSecond);
}

void PlayerStatisticsPopup::Awake() {
  // The name has to match the string BuildPlayerStatistics passes for both the close button and
  // the back key.
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

// The labels are added after AddComponent returns, so filling them while the component is being
// added would find both lists empty.
void PlayerStatisticsPopup::Start() { Refresh(); }

void PlayerStatisticsPopup::Refresh() {
  const PlayerStatistics statistics = PlayerStatistics::Load();
  const std::map<int, std::set<std::string>> cleared = ClearedNations();
  const std::vector<std::string> texts = OverallTexts(statistics.OverallTotals(cleared));
  // Stops at the shorter list, so a popup with fewer labels still fills those it has; empty
  // references are skipped.
  for (std::size_t i = 0; i < overallValues.size() && i < texts.size(); ++i) {
    if (overallValues[i]) overallValues[i]->SetText(texts[i]);
  }
  for (std::size_t level = 0; level < levelLines.size(); ++level) {
    if (!levelLines[level]) continue;
    // The position of a line is also its level number, used for the cleared nations, the totals
    // and the name's key, such as LevelSelect_0.
    const auto found = cleared.find(static_cast<int>(level));
    const StatisticsTotals totals =
        statistics.LevelTotals(static_cast<int>(level), found == cleared.end() ? std::set<std::string>{} : found->second);
    levelLines[level]->SetText(LevelText(ui::Localization::Get(fmt::format("LevelSelect_{}", level)), totals));
  }
}

void PlayerStatisticsPopup::OnCancelButtonClicked() {
  // The sound is optional; the popup closes even when no sound service exists.
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
}

namespace {

engine::GameObject* BuildPlayerStatistics(engine::Scene& scene, engine::GameObject* parent) {
  engine::GameObject* root = PopupLook::Root(scene, parent, PlayerStatisticsPopup::TEMPLATE_NAME, kFrameWidth + 40,
                                             kFrameHeight + 40);
  // Created before the buttons because they take it as the target of their clicks.
  auto* popup = root->AddComponent<PlayerStatisticsPopup>();
  engine::GameObject* frame = PopupLook::Frame(root, kFrameWidth, kFrameHeight);
  PopupLook::Title(frame, kFrameHeight, "ui_stats_title", 420);
  // Positions count from the frame's middle: 600 / 2 - 30 = 270 across and 740 / 2 - 30 = 340 up
  // put the button at the top right corner.
  PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84,
                         {kFrameWidth / 2.0f - 30, kFrameHeight / 2.0f - 30, 0}, popup, "OnCancelButtonClicked");
  float y = kFirstRowY;
  PopupLook::Label(frame, "AllLevels", "ui_stats_level_all", 30, kRowWidth, kTextDepth, {0, y + 10, 0})
      ->SetColor(PopupLook::InkColour());
  y -= kRowStep;
  const std::vector<std::string>& keys = PlayerStatisticsPopup::OverallRowKeys();
  for (std::size_t i = 0; i < keys.size(); ++i, y -= kRowStep) {
    const std::string name = "Row" + std::to_string(i);
    // Caption and value are each 260 wide, placed 130 to the left and right of the middle, and so
    // share the 520 of a row.
    ui::UILabel* caption = PopupLook::Label(frame, name + "Caption", keys[i], 28, kRowWidth / 2, kTextDepth,
                                            {-kRowWidth / 4.0f, y, 0});
    caption->SetAlignment(ui::UILabel::Alignment::Left);
    caption->SetColor(PopupLook::InkColour());
    ui::UILabel* value = PopupLook::Label(frame, name + "Value", "", 28, kRowWidth / 2, kTextDepth,
                                          {kRowWidth / 4.0f, y, 0});
    value->SetAlignment(ui::UILabel::Alignment::Right);
    value->SetColor(PopupLook::InkColour());
    // Appended in key order, which makes the index here the one Refresh uses.
    popup->overallValues.emplace_back(value);
  }
  // The heading step and seven rows bring y to 240 - 8 * 54 = -192, so the first level line stands
  // at -202 and the next ones 46 lower each. Another overall row pushes them all down by 54,
  // towards the frame's lower edge at -370.
  y -= 10;
  for (int level = 0; level < PlayerStatisticsPopup::kLevelCount; ++level, y -= 46) {
    ui::UILabel* line = PopupLook::Label(frame, "Level" + std::to_string(level), "", 24, kRowWidth, kTextDepth,
                                         {0, y, 0});
    line->SetAlignment(ui::UILabel::Alignment::Left);
    line->SetColor(PopupLook::InkColour());
    popup->levelLines.emplace_back(line);
  }
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

}  // namespace

// Ties TEMPLATE_NAME to the builder, which gives the root object the same name.
void RegisterPlayerStatisticsPopupTemplate(engine::Scene& scene) {
  scene.RegisterTemplate(engine::Template{PlayerStatisticsPopup::TEMPLATE_NAME, BuildPlayerStatistics});
}

}  // namespace quillmap
