#pragma once
// The loading text: "loading" followed by 0 to 5 dots, one more every 0.3 s, round and round
// while the object is enabled. An optional spinner turns in real time beside it.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UILabel;
}

namespace quillmap {

class LoadingObject : public engine::Component {
 public:
  static constexpr double kStepSeconds = 0.3;
  static constexpr int kMaxDots = 5;
  static constexpr float kSpinnerDegreesPerSecond = -270.0f;

  engine::Ref<ui::UILabel> labelText;
  engine::Ref<engine::GameObject> spinner;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine TextRoutine();
  void ShowText(const std::string& text);
};

}  // namespace quillmap
