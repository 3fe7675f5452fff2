/*
 * Animates the label with a routine and the spinner in Update. OnEnable starts the routine under
 * the name "Text", by which OnDestroy stops it; a missing label or spinner is skipped.
 */
#include "screens/loading_object.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/localization.h"
#include "ui/ui_label.h"

namespace quillmap {

void LoadingObject::OnEnable() { StartRoutine("Text", TextRoutine()); }

void LoadingObject::OnDestroy() { StopRoutine("Text"); }

void LoadingObject::ShowText(const std::string& text) {
  if (ui::UILabel* label = labelText.get()) label->SetText(text);
}

engine::Routine LoadingObject::TextRoutine() {
  const std::string base = ui::Localization::Get("loading");
  int dots = 0;
  ShowText(base);
  co_await engine::Seconds{kStepSeconds};
  while (true) {
    ++dots;
    // After five dots comes the bare word again, so a round has six steps and takes 1.8 s.
    if (dots > kMaxDots) {
      dots = 0;
      ShowText(base);
    } else {
      ShowText(base + std::string(static_cast<std::size_t>(dots), '.'));
    }
    co_await engine::Seconds{kStepSeconds};
  }
}

void LoadingObject::Update() {
  engine::GameObject* turning = spinner.get();
  if (turning == nullptr) return;
  engine::Vector3 angles = turning->transform()->localEulerAngles();
  // One turn takes 1.33 s; unscaled time keeps the spinner turning when the game's time scale is
  // 0.
  angles.z += kSpinnerDegreesPerSecond * engine()->time().unscaledDeltaTime();
  turning->transform()->SetLocalEulerAngles(angles);
}

}  // namespace quillmap
