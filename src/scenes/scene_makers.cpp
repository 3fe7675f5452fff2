/*
 * Shared steps for building UI objects in code. MakeSprite and MakeLabel both go through
 * MakeObject, take their layer from the parent and set the look, but leave the size and the
 * label's text to the caller. AddPanel works on an object that already exists.
 */
#include "scenes/scene_makers.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "ui/ui_atlas.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"

namespace scenes {

// The position is local, so it counts from the parent.
engine::GameObject* MakeObject(engine::Scene& scene, engine::GameObject* parent, const std::string& name, int layer,
                               engine::Vector3 at) {
  engine::GameObject* object = scene.CreateGameObject(name, parent);
  object->SetLayer(layer);
  object->transform()->SetLocalPosition(at);
  return object;
}

ui::UIPanel* AddPanel(engine::GameObject* object, int depth, int queue) {
  auto* panel = object->AddComponent<ui::UIPanel>();
  panel->SetDepth(depth);
  panel->startingRenderQueue = queue;
  return panel;
}

// The parent must not be null, since its layer is read; MakeObject itself only passes the parent
// on. An unsliced sprite keeps the component's default type.
ui::UISprite* MakeSprite(engine::Scene& scene, const std::shared_ptr<ui::UIAtlas>& atlas, engine::GameObject* parent,
                         const std::string& name, const std::string& spriteName, int depth, bool sliced) {
  auto* sprite = MakeObject(scene, parent, name, parent->layer())->AddComponent<ui::UISprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName(spriteName);
  if (sliced) sprite->SetType(ui::UISprite::Type::Sliced);
  sprite->SetDepth(depth);
  return sprite;
}

ui::UILabel* MakeLabel(engine::Scene& scene, engine::GameObject* parent, const std::string& name, int fontSize,
                       const engine::Color& colour, int depth, bool bold) {
  auto* label = MakeObject(scene, parent, name, parent->layer())->AddComponent<ui::UILabel>();
  label->SetFont(bold ? ui::UIFont::BoldPath() : ui::UIFont::DefaultPath());
  label->SetFontSize(fontSize);
  // Shrinking works against the label's box, so the caller should give it dimensions that suit the
  // text.
  label->SetOverflowMethod(ui::UILabel::Overflow::ShrinkContent);
  label->SetColor(colour);
  label->SetDepth(depth);
  return label;
}

}  // namespace scenes
