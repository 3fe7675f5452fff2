#pragma once
// The panel that opens over the blurred map when a nation is picked: name, board size, mine
// count, best time per level and an enlarged copy of the nation's shape with the start and
// close buttons. Hidden while mapInfoObject's alpha is 0. The start button also names the
// level it plays (the world map's current level), so a player who switched levels knows what
// Start begins.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "animation/transform_behaviour.h"
#include "engine/color.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "shell/nation_info_data.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace ui {
class UILabel;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace ui

namespace quillmap {

class NationInfoUI : public animation::TransformBehaviour {
 public:
  engine::Ref<ui::UILabel> labelName;
  engine::Ref<ui::UILabel> labelTiles;
  engine::Ref<ui::UILabel> labelMines;
  engine::Ref<ui::UILabel> labelStartLevel;  // "Level: Hard", on the start button
  std::vector<engine::Ref<ui::UILabel>> labelBestTimeList;  // index = ELevel
  // The logic boards' best times, under the normal ones; shown only where there is one.
  std::vector<engine::Ref<ui::UILabel>> labelLogicBestTimeList;  // index = ELevel
  // The logic board switch's check, shown while the option is on.
  engine::Ref<ui::UISprite> logicBoardCheck;
  engine::Ref<engine::GameObject> rankUIObject;
  engine::Ref<ui::UIWidget> mapInfoObject;
  std::optional<NationInfoData> nationInfoData;
  engine::Ref<engine::BoxCollider> bgCollider;
  engine::Ref<engine::BoxCollider> btnStartCollider;
  engine::Ref<engine::BoxCollider> btnCloseCollider;
  engine::Ref<ui::UITexture> nationTexture;
  engine::Ref<ui::UITexture> nationCoverTexture;
  engine::Color clearColor;
  engine::Color noClearColor;
  engine::Color lineColor;

  void SetNationInfoData(const NationInfoData* data);
  void CloseUI();
  // Switches the logic board option (the boards started from here are laid out with it).
  void OnLogicBoardSwitchClicked();
  bool IsShowUI() const;

  // "{0:D2}:{1:D2}:{2:D2}" of whole minutes, seconds and thousandths: 83.5 s -> 01:23:500.
  static std::string FormatBestTime(double seconds);
  // "{0:N0}": whole number with thousands separators (1,234).
  static std::string FormatCount(std::int64_t value);
  // The start button's level line for a level, in the current language.
  static std::string StartLevelText(int level);

  void Start() override;

 private:
  engine::Routine LoadRoutine(NationInfoData data);
  engine::Routine AppearRoutine();
  void FillCounts(const NationInfoData& data);
  void FillStartLevel();
  void FillBestTimes(const NationInfoData& data);
  void FillLogicBestTimes(const NationInfoData& data);
  void FillLogicBoardSwitch();
  void FillShape(const NationInfoData& data);
};

}  // namespace quillmap
