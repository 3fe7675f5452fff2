#pragma once
// The short cue over a board that waits for a tap: "Tap to continue", breathing in and out, so
// that a player whose board froze on a mine (or who gave up) knows a tap goes on. It carries
// no collider, so the tap it asks for reaches the board. Its breathing runs only while the cue
// is shown: the board takes the cue away (destroys it) once it no longer waits.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UILabel;
}

namespace quillmap {

class TapToContinueCue : public engine::Component {
 public:
  static constexpr const char* kTextKey = "ui_tap_to_continue";
  // One breath, in seconds (real time: the cue breathes whatever the game's speed).
  static constexpr float BREATH_SECONDS = 1.2f;
  static constexpr float LOWEST_ALPHA = 0.35f;
  static constexpr float SCALE_SWING = 0.06f;

  // Scene data: the label that shows the text.
  engine::Ref<ui::UILabel> label;

  bool IsBreathing() const;

  void OnEnable() override;

 private:
  engine::Routine Breathe();
};

}  // namespace quillmap
