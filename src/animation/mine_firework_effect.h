#pragma once
// A mine rises from startPos to explosionPos and bursts into a firework. Played from a control
// or an animation (PlayEffect); playing again starts it over.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"

namespace ui {
class UISprite;
}

namespace animation {

class MineFireworkEffect : public engine::Component {
 public:
  engine::Ref<ui::UISprite> spriteMine;
  engine::Ref<engine::GameObject> particleFirework;
  float animationTime = 3.0f;
  engine::Vector3 startPos;
  engine::Vector3 explosionPos;

  void PlayEffect();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HideFirework();
  engine::Routine Play();
};

}  // namespace animation
