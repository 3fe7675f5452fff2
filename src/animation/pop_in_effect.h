#pragma once
// A sprite that pops in when its object is switched on: it grows from nothing to a random size.
// The mine and star pop-ins of the result popups differ only in which sprite they grow.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
}

namespace animation {

class PopInEffect : public engine::Component {
 public:
  float animationTime = 0.4f;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  virtual const engine::Ref<ui::UISprite>& PopSprite() const = 0;

 private:
  bool playPending_ = false;
  engine::Routine Play();
};

}  // namespace animation
