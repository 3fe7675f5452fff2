#pragma once
// Offered after a mine was opened: watch a video to take the move back, or give up. Neither
// choice plays a sound of its own (the board's video request does).

#include "engine/component.h"

namespace quillmap {

class UndoChancePopup : public engine::Component {
 public:
  void OnShowAdButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;
};

}  // namespace quillmap
