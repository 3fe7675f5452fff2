#pragma once
// Building blocks for the small screens this folder lays out in code (the share sheet, the
// loading overlay): sprites from the UI atlas, labels, text buttons and a touch-swallowing
// dimmer that covers the screen.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace ui {
class UIAtlas;
class UILabel;
class UISprite;
}  // namespace ui

namespace quillmap {

class ScreenWidgets {
 public:
  // The game's UI atlas, or the toolkit's small builtin one when it cannot load (sprites it
  // lacks then show as magenta squares).
  static std::shared_ptr<ui::UIAtlas> Atlas();

  static ui::UISprite* AddSprite(engine::GameObject* parent, const std::string& name,
                                 const std::shared_ptr<ui::UIAtlas>& atlas, const std::string& sprite,
                                 int width, int height, int depth);
  static ui::UILabel* AddLabel(engine::GameObject* parent, const std::string& name, int fontSize,
                               int width, int depth);
  // A sliced paper button with a localised caption that runs onClick.
  static engine::GameObject* AddButton(engine::GameObject* parent, const std::string& name,
                                       const std::shared_ptr<ui::UIAtlas>& atlas,
                                       const std::string& captionKey, int width, int depth,
                                       std::function<void()> onClick);
  // Black at the given alpha over the whole screen (and a little more), with a collider so
  // nothing under it can be touched. Keeps its size with the window through FitToScreen.
  static ui::UISprite* AddDimmer(engine::GameObject* parent, const std::shared_ptr<ui::UIAtlas>& atlas,
                                 float alpha, int depth);
  static void FitToScreen(ui::UISprite* dimmer);
};

}  // namespace quillmap
