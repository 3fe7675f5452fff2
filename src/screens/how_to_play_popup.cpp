/*
 * Ties a row of dots to a scrolling panel. Awake gives the dots' buttons their page numbers and
 * subscribes to the scroll view's momentum event. A dot press springs the panel and highlights its
 * dot at once, while a glide works the page out from the clip offset; both end in RefreshDots.
 */
#include "screens/how_to_play_popup.h"

#include <any>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "services/game_scene_sound.h"
#include "shell/object_pool.h"
#include "ui/event_delegate.h"
#include "ui/spring_panel.h"
#include "ui/ui_button.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"

namespace quillmap {

void HowToPlayPopup::Awake() {
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  BindDots();
  WatchGlide();
}

void HowToPlayPopup::BindDots() {
  for (std::size_t i = 0; i < dotButtonList.size(); ++i) {
    engine::GameObject* dot = dotButtonList[i].get();
    if (dot == nullptr) continue;
    if (auto* button = dot->GetComponent<ui::UIButton>()) {
      // The page number travels as the callback's parameter. It has to be stored as an int,
      // because any_cast<int> throws on any other type, size_t included.
      button->onClick.emplace_back(
          [this](const std::any& page) { OnPageViewDotButtonClicked(std::any_cast<int>(page)); },
          std::any(static_cast<int>(i)));
    }
    dotSpriteList.emplace_back(dot->GetComponent<ui::UISprite>());
  }
}

void HowToPlayPopup::WatchGlide() {
  if (!scrollViewPanel) return;
  auto* scrollView = scrollViewPanel->GetComponent<ui::UIScrollView>();
  if (scrollView == nullptr) return;
  momentumListener_ = scrollView->onMomentumMove.Add([this] { CheckDotsPos(); });
}

void HowToPlayPopup::OnDestroy() {
  // The listener captures this, so it must not outlive the popup. An id of 0 means that WatchGlide
  // found nothing to subscribe to.
  if (momentumListener_ == 0 || !scrollViewPanel) return;
  if (auto* scrollView = scrollViewPanel->GetComponent<ui::UIScrollView>()) {
    scrollView->onMomentumMove.Remove(momentumListener_);
  }
}

// With pages 600 wide, an offset of 800 is 1.33 pages and gives page 1; 900 is 1.5 and gives 2,
// and 1500 is 2.5 and also gives 2.
int HowToPlayPopup::NearestPage(float clipOffsetX, float pageWidth) {
  if (pageWidth <= 0) return 0;
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<int>(std::nearbyint(clipOffsetX / pageWidth));
}

void HowToPlayPopup::OnPageViewDotButtonClicked(int index) {
  if (scrollViewPanel) {
    const float width = scrollViewPanel->width();
    // Later pages need the panel further left: page 2 of 600-wide pages puts it at x = -1200.
    ui::SpringPanel::Begin(scrollViewPanel->gameObject(), {-width * static_cast<float>(index), 0, 0},
                           kSpringStrength);
  }
  RefreshDots(index);
}

void HowToPlayPopup::CheckDotsPos() {
  if (!scrollViewPanel) return;
  RefreshDots(NearestPage(scrollViewPanel->clipOffset().x, scrollViewPanel->width()));
}

void HowToPlayPopup::RefreshDots(int index) {
  for (std::size_t i = 0; i < dotSpriteList.size(); ++i) {
    if (!dotSpriteList[i]) continue;
    dotSpriteList[i]->SetColor(static_cast<int>(i) == index ? selectColor : noSelectColor);
  }
}

void HowToPlayPopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  ObjectPool::Destroy(gameObject());
}

}  // namespace quillmap
