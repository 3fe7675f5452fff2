#pragma once
// Asks the player to rate the game. Writing a review opens the store page (its address is
// "store_page_url" in the game's settings) and records that the player went, so the world map
// asks no more; later just closes.

#include "engine/component.h"

namespace quillmap {

class ReviewWritePopup : public engine::Component {
 public:
  void OnWriteReviewButtionClicked();
  void OnCancelButtonClicked();

  void Awake() override;

 private:
  void OpenStorePage();
};

}  // namespace quillmap
