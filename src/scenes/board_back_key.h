#pragma once
// The back key (Escape, the Android back button) on the board screen while no popup is open:
// in hint mode it leaves hint mode like the hint exit button, otherwise it pauses the game
// like the pause button. Open popups take the key themselves, so it does nothing then, nor
// while a share picture is being taken or shown.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

namespace scenes {

class BoardBackKey : public engine::Component {
 public:
  engine::Ref<engine::GameObject> popupParent;
  engine::Ref<engine::GameObject> hintUI;

  void Update() override;
  // What one press does now; false when it did nothing.
  bool OnBackKey();

 private:
  bool PopupOpen() const;
};

}  // namespace scenes
