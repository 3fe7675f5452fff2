#pragma once
// The small makers both scene builders (the board screen and the world map) put their objects
// together with: an object on a layer at a place, a panel, an atlas sprite and a label in the
// game's look.

#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/vector3.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace ui {
class UIAtlas;
class UILabel;
class UIPanel;
class UISprite;
}  // namespace ui

namespace scenes {

engine::GameObject* MakeObject(engine::Scene& scene, engine::GameObject* parent, const std::string& name, int layer,
                               engine::Vector3 at = {});
ui::UIPanel* AddPanel(engine::GameObject* object, int depth, int queue);
// On the parent's layer; sliced sprites stretch their middle only.
ui::UISprite* MakeSprite(engine::Scene& scene, const std::shared_ptr<ui::UIAtlas>& atlas, engine::GameObject* parent,
                         const std::string& name, const std::string& spriteName, int depth, bool sliced);
// The game's face (bold or regular), shrinking to fit its box.
ui::UILabel* MakeLabel(engine::Scene& scene, engine::GameObject* parent, const std::string& name, int fontSize,
                       const engine::Color& colour, int depth, bool bold);

}  // namespace scenes
