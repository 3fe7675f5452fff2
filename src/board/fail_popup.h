#pragma once
// The popup of a lost game: back to the world map, retry, share a picture of the board, or
// close it to look at the board (a tap on the lost board opens it again).

#include "engine/component.h"
#include "engine/ref.h"

namespace quillmap {

class FailPopup : public engine::Component {
 public:
  static constexpr float SHAKE_STRENGTH = 10;

  // Scene data: the frame that the shake moves.
  engine::Ref<engine::GameObject> popupObj;

  void OnWorldMapButtonClicked();
  void OnRestartButtonClicked();
  void OnCancelButtonClicked();
  void OnShareButtonClicked();
  // Watches the game just lost played back on the board.
  void OnReplayButtonClicked();
  // Hides the popup to look at the whole finished board; a tap on the board brings it back.
  void OnLookAtBoardButtonClicked();
  void Shake();

  void Awake() override;
};

}  // namespace quillmap
