#pragma once
// The world map's share popup: the camera button takes a picture of the map with the popup
// moved out of view and flashes the screen white; the picture is then shown in a frame, and
// the share button hands it with the hashtag text to the share sheet. The world map is told
// when the picture is taken (it stops taking input and blurs) and when OK closes the popup,
// which also deletes the picture.

#include <string>

#include "screens/share_popup_flow.h"

namespace quillmap {

class SharePopup : public SharePopupFlow {
 public:
  inline static const std::string SHARE_POSITION = "worldmap";

 protected:
  const char* LogName() const override { return "SharePopup"; }
  const std::string& SharePosition() const override { return SHARE_POSITION; }
  void OnPictureTaken() override;
  void OnClosed() override;
};

}  // namespace quillmap
