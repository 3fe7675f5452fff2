#pragma once
// Starts the scene straight on one nation's board (`quillmap --play NationKey`): on the
// scene's first frame, once every manager has started, it sets the chosen level and hands the
// nation's table row to GameManager::StartGame. A nation the table does not know is refused
// like a nation whose map cannot be read: an error line, the "ui_map_missing" notice, and no
// board.

#include <optional>
#include <string>

#include "engine/component.h"

namespace scenes {

class StartBoardDirectly : public engine::Component {
 public:
  static constexpr const char* kMapMissingKey = "ui_map_missing";

  std::string nationKey;
  std::optional<int> level;  // none: the level the player's progress loaded

  void Update() override;

  // What the component does on its frame; true when a board was asked to start.
  bool StartNow();
  bool done() const { return done_; }

 private:
  void ShowMapMissingNotice() const;

  bool done_ = false;
};

// Adds the starter to the scene (on an object of its own).
StartBoardDirectly* AddStartBoardDirectly(engine::Scene& scene, const std::string& nationKey,
                                          std::optional<int> level);

}  // namespace scenes
