#pragma once
// The level select's three levels side by side on a wide screen, and one above the other on a
// phone held upright, where side by side they would shrink past reading (on a screen only a
// little taller than wide the row stays). Follows the screen when it turns; the popup's fit
// measures it again each time.

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

namespace ui {
class UIWidget;
}

namespace quillmap {

class PopupScreenFit;

class LevelSelectLayout : public engine::Component {
 public:
  struct Shape {
    int width = 0;
    int height = 0;
    float spacing = 0;  // between the levels' centres, across or down
  };
  Shape row{1080, 580, 345};
  Shape column{560, 1440, 460};
  // Room the fit keeps round the frame for its shadow and its ribbon.
  float shadowRoom = 40;
  float ribbonRoom = 60;
  float entryY = -10;

  std::vector<engine::Ref<engine::GameObject>> entries;
  engine::Ref<ui::UIWidget> paper;
  engine::Ref<ui::UIWidget> shadow;
  engine::Ref<engine::GameObject> ribbon;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<PopupScreenFit> fit;

  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  // Whether a screen of this many pixels shows the levels clearly larger one above the other.
  bool ShowsLargerInAColumn(int screenWidth, int screenHeight) const;

 private:
  float ScaleOf(const Shape& shape, float uiWidth, float uiHeight) const;
  void Apply();
  int upright_ = -1;  // not laid out yet
};

}  // namespace quillmap
