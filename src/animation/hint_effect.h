#pragma once
// The hint's answer on the chosen cell: a mine or an empty cell.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UISprite;
}

namespace animation {

class HintEffect : public engine::Component {
 public:
  inline static const std::string kMineSprite = "block_mine";
  inline static const std::string kSafeSprite = "block_0";

  engine::Ref<ui::UISprite> targetImage;

  void SetHintImage(bool bMine);
};

}  // namespace animation
