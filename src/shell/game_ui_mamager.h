#pragma once
// Sizes the board screen's background to cover the screen: 800 units across in portrait,
// 802 units high otherwise, the other side following the screen's shape.

#include <optional>
#include <utility>

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/ui_sprite.h"

namespace quillmap {

class GameUIMamager : public engine::Component {
 public:
  engine::Ref<ui::UISprite> bgSprite;  // scene; may be absent

  void Start() override;

  // Width and height of the background for a screen in pixels, by integer arithmetic; none
  // for a screen that reports no size (a minimised window), which would divide by zero.
  static std::optional<std::pair<int, int>> BackgroundSize(int screenWidth, int screenHeight);
};

}  // namespace quillmap
