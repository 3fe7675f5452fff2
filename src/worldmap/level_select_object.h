#pragma once
// One level's entry in the level select popup: its picture, name and description, a stamp
// when the level is complete, a lock when it is not yet open, and the button that picks it
// (yellow for the level being played, gray otherwise; disabled while locked).

#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class LevelSelectObject : public engine::Component {
 public:
  static constexpr const char* unlock_back_str = "ui_level_back_{0}";
  static constexpr const char* yellowStr = "bt_select";
  static constexpr const char* grayStr = "bt_select02";
  static constexpr const char* buttonStr = "LevelSelect_Bt_{0}";
  static constexpr const char* levelStr = "LevelSelect_{0}";
  static constexpr const char* descStr = "LevelSelect_Desc_{0}";
  // Button text keys by state.
  static constexpr int LOCKED_TEXT = 0;
  static constexpr int SELECTABLE_TEXT = 1;
  static constexpr int CURRENT_TEXT = 2;

  int level = 0;

  // Scene data.
  engine::Ref<ui::UISprite> background;
  engine::Ref<ui::UISprite> completeImage;
  engine::Ref<ui::UISprite> buttonImage;
  engine::Ref<engine::GameObject> lockObject;
  engine::Ref<ui::UILabel> levelLabel;
  engine::Ref<ui::UILabel> subLabel;
  engine::Ref<ui::UILabel> buttonLabel;
  engine::Ref<ui::UIButton> button;
  std::vector<engine::Color> labelColorList;
  engine::Color grayColor{0.47f, 0.45f, 0.42f, 1};

  void UpdateUI(int lv);
};

}  // namespace quillmap
