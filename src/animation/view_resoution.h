#pragma once
// The fixed-resolution switch: ChangeResoultion lays the UI out for a 1152 x 720 design fitted
// to the screen's height; OnFullScreenButtonClicked asks for a 1152 x 720 screen and toggles
// full screen. Both are bound to controls in the scene (and exposed by name).

#include "engine/ref.h"
#include "shell/scene_singleton.h"

namespace ui {
class UIRoot;
}

namespace animation {

class ViewResoution : public quillmap::SceneSingleton<ViewResoution> {
 public:
  static constexpr int kDesignWidth = 1152;
  static constexpr int kDesignHeight = 720;

  engine::Ref<ui::UIRoot> uiroot;

  void ChangeResoultion();
  void OnFullScreenButtonClicked();

  void Awake() override;
};

}  // namespace animation
