#pragma once
// The short notice the board leaves when it cannot start a nation (its map is missing or not
// a readable map): a paper card over a dimmer with the localised message and an OK button.
// It goes by itself after a few seconds, or at once on OK or the back key. The scene
// registers it under TileManager's notice template name when no other part has.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Scene;
}

namespace ui {
class UILabel;
}

namespace scenes {

class BoardNoticePopup : public engine::Component {
 public:
  engine::Ref<ui::UILabel> messageLabel;
  float seconds = 3.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void SetMessage(const std::string& localizationKey);
  void Close();

 private:
  engine::Routine CloseLater();
};

void RegisterBoardNoticeTemplate(engine::Scene& scene, const std::string& templateName);

}  // namespace scenes
