#pragma once
// The paged how-to-play guide: the pages sit side by side in a horizontal scroll view, and a
// row of dots shows which one is in view. A dot springs the pages to its page; a released drag
// that glides moves the highlight to the page nearest the view.

#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

namespace ui {
class UIPanel;
class UISprite;
}  // namespace ui

namespace quillmap {

class HowToPlayPopup : public engine::Component {
 public:
  static constexpr float kSpringStrength = 8;

  // Scene data: the clipping panel of the scroll view that carries the pages, and the page
  // dots (buttons whose sprite is the dot).
  engine::Ref<ui::UIPanel> scrollViewPanel;
  std::vector<engine::Ref<engine::GameObject>> dotButtonList;
  engine::Color selectColor{1, 1, 1, 1};
  engine::Color noSelectColor{0.5f, 0.5f, 0.5f, 1};

  // Filled when the popup is created.
  std::vector<engine::Ref<ui::UISprite>> dotSpriteList;

  void OnPageViewDotButtonClicked(int index);
  void CheckDotsPos();
  void RefreshDots(int index);
  void OnCancelButtonClicked();

  // The page nearest a clip offset for pages of that width (halves go to the even page).
  static int NearestPage(float clipOffsetX, float pageWidth);

  void Awake() override;
  void OnDestroy() override;

 private:
  void BindDots();
  void WatchGlide();

  int momentumListener_ = 0;
};

}  // namespace quillmap
