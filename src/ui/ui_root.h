#pragma once
// The top of the UI: it scales its tree so that activeHeight UI units fill the height of the
// screen under a UI camera of orthographic size 1 (which shows 800 world units). With the
// default 800 one UI unit is one world unit.

#include "engine/component.h"

namespace ui {

class UIRoot : public engine::Component {
 public:
  enum class Scaling { Flexible, Constrained };

  // Flexible keeps UI units equal to pixels (within the limits below); Constrained fits the
  // manual design size to the screen.
  Scaling scalingStyle = Scaling::Constrained;
  int manualWidth = 1280;
  int manualHeight = 800;
  bool fitWidth = false;
  bool fitHeight = true;
  int minimumHeight = 320;
  int maximumHeight = 1536;

  // The screen's height in UI units.
  int activeHeight() const;
  // Screen width over height (1 when there is no screen).
  float aspect() const;
  // World units per UI unit.
  float pixelSizeAdjustment() const;

  void Awake() override { UpdateScale(); }
  void Update() override { UpdateScale(); }
  void UpdateScale();

  static constexpr float kCameraViewHeight = 800;
};

}  // namespace ui
