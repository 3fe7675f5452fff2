#pragma once
// Offered instead of the video once the game's video undos are used up: take the move back at
// once, or give up.

#include "engine/component.h"

namespace quillmap {

class DirectUndoPopup : public engine::Component {
 public:
  void OnAcceptButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;
};

}  // namespace quillmap
