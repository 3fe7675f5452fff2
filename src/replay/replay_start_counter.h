#pragma once
// The countdown before a replay plays: 3, 2, 1, one second of game time each, every number
// growing from half size, then the label goes.

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UILabel;
}

namespace quillmap {

class ReplayStartCounter : public engine::Component {
 public:
  static constexpr float START_SCALE = 0.5f;
  static constexpr float NUMBER_SECONDS = 1.0f;

  // Scene data.
  engine::Ref<ui::UILabel> labelCount;
  std::int32_t startTimer = 3;

  void Awake() override;

  // Shows the label and counts down from startTimer; a countdown under way starts over.
  void StartCounter();
  void Disappear();
  bool IsCounting() const;

 private:
  engine::Routine CountRoutine();
};

}  // namespace quillmap
