#pragma once
// The loading overlay the board shows while it fetches a video ad: hidden when the scene
// starts; Show and Hide switch loadingObject on and off.

#include "engine/component.h"
#include "engine/ref.h"
#include "shell/scene_singleton.h"

namespace ui {
class UISprite;
}

namespace quillmap {

class LoadingUIPannel : public SceneSingleton<LoadingUIPannel> {
 public:
  static constexpr int kPanelDepth = 4800;

  engine::Ref<engine::GameObject> loadingObject;
  // The screen-wide dimmer of the overlay built by Create, kept to the window's size.
  engine::Ref<ui::UISprite> dimmer;

  void Show();
  void Hide();
  bool isShown() const;

  // The overlay laid out in code under parent (the UI root): a dimmer that blocks touches,
  // a back plate, a turning spinner and the "loading" text with its dots.
  static LoadingUIPannel* Create(engine::GameObject* parent);

  void Start() override;
  void Update() override;
};

}  // namespace quillmap
