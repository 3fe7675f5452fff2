#pragma once
// Asks whether to quit the game (the world map's back key opens it when no nation panel is
// up). Exit quits the application; cancel just closes.

#include "engine/component.h"

namespace quillmap {

class ExitPopup : public engine::Component {
 public:
  void OnExitButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;
};

}  // namespace quillmap
