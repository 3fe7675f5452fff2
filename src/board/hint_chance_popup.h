#pragma once
// Opened by the hint button: watch a video for a hint, or close the offer.

#include "engine/component.h"

namespace quillmap {

class HintChancePopup : public engine::Component {
 public:
  void OnShowAdButtonClicked();
  void OnCancelButtonClicked();

  void Awake() override;
};

}  // namespace quillmap
