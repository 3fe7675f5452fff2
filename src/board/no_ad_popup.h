#pragma once
// Says that no video can be shown right now; OK closes it and the board carries on as it was.

#include "engine/component.h"

namespace quillmap {

class NoAdPopup : public engine::Component {
 public:
  void OnOkButtonClicked();

  void Awake() override;
};

}  // namespace quillmap
