#pragma once
// The end credits after the last level: the credits roll up from below the screen by `speed`
// units every frame (the roll is counted in frames, not seconds) until they are past the top,
// and the popup closes itself a moment later.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace quillmap {

class EndingCreditPopup : public engine::Component {
 public:
  static constexpr float START_Y = -280;
  static constexpr float END_Y = 1900;
  static constexpr double START_DELAY = 1.0;
  static constexpr double END_DELAY = 1.5;

  // Scene data.
  engine::Ref<engine::GameObject> creditObj;
  engine::Ref<engine::GameObject> cancelButton;
  float speed = 3.5f;  // units per frame

  void OnCancelButtonClicked();

  void Awake() override;
  void Start() override;

 private:
  engine::Routine CreditRoutine();
  void Close();
};

}  // namespace quillmap
