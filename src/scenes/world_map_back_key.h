#pragma once
// The back key (Escape, the Android back button) on the world map while no popup is open and
// no animation plays: it goes to the world map's back handler, which closes the nation panel
// or asks whether to quit. Open popups take the key themselves.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

namespace scenes {

class WorldMapBackKey : public engine::Component {
 public:
  engine::Ref<engine::GameObject> popupParent;

  void Update() override;
  // What one press does now; false when it did nothing.
  bool OnBackKey();

 private:
  bool PopupOpen() const;
};

}  // namespace scenes
