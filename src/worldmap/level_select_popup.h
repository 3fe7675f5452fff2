#pragma once
// Switches the difficulty level: one entry per level, locked, open or being played. Picking an
// open level other than the current one changes the world map's level (which replays the
// intro) and closes the popup; picking the current one does nothing.

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace quillmap {

class LevelSelectObject;

class LevelSelectPopup : public engine::Component {
 public:
  int currentLevel = 0;
  int selectLevel = 0;

  // Scene data: index = level.
  std::vector<engine::Ref<LevelSelectObject>> levelObjectList;

  void InitPopup(int level);
  void OnLevelButtonClicked(int level);
  void OnOkButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;

 private:
  void BindLevelButtons();
  void ChangeToSelectedLevel();
  void Close();
  bool IsClosed() const;
};

}  // namespace quillmap
