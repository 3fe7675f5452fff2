#pragma once
// The board's share popup, opened from a result popup: the camera button takes a picture of
// the board with the popup moved out of view and flashes the screen white; the picture is then
// shown in a frame, and the share button hands it with the hashtag text to the share sheet.
// OK closes the popup, tells the board and deletes the picture. Until the picture loads, a
// placeholder of the screen's shape stands in the frame.

#include <string>

#include "engine/ref.h"
#include "screens/share_popup_flow.h"

namespace quillmap {

class InGameSharePopup : public SharePopupFlow {
 public:
  inline static const std::string SHARE_POSITION = "game";

  // Scene data.
  engine::Ref<ui::UISprite> imageLoading;

  void Awake() override;

 protected:
  const char* LogName() const override { return "InGameSharePopup"; }
  const std::string& SharePosition() const override { return SHARE_POSITION; }
  void OnPictureTaken() override;
  void OnClosed() override;

 private:
  void SizePlaceholder();
};

}  // namespace quillmap
