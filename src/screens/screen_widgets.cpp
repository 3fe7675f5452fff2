/*
 * Lays out basic widgets in code: each helper adds a child object, puts a widget on it and sets
 * its size and depth. AddButton and AddDimmer build on AddSprite, and the dimmer then gets its
 * real size from FitToScreen, which can be called again when the window changes. Nothing is kept
 * between calls; the objects belong to the parent's tree.
 */
#include "screens/screen_widgets.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"

namespace quillmap {

std::shared_ptr<ui::UIAtlas> ScreenWidgets::Atlas() {
  std::shared_ptr<ui::UIAtlas> atlas = ui::UIAtlas::Load("UI");
  return atlas ? atlas : ui::UIAtlas::CreateBuiltin();
}

ui::UISprite* ScreenWidgets::AddSprite(engine::GameObject* parent, const std::string& name,
                                       const std::shared_ptr<ui::UIAtlas>& atlas,
                                       const std::string& sprite, int width, int height, int depth) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  auto* widget = object->AddComponent<ui::UISprite>();
  widget->SetAtlas(atlas);
  widget->SetSpriteName(sprite);
  widget->SetDimensions(width, height);
  widget->SetDepth(depth);
  return widget;
}

ui::UILabel* ScreenWidgets::AddLabel(engine::GameObject* parent, const std::string& name, int fontSize,
                                     int width, int depth) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  auto* label = object->AddComponent<ui::UILabel>();
  label->SetFontSize(fontSize);
  // The box is one line high with 16 to spare: font size 28 gives 44.
  label->SetDimensions(width, fontSize + 16);
  label->SetDepth(depth);
  return label;
}

engine::GameObject* ScreenWidgets::AddButton(engine::GameObject* parent, const std::string& name,
                                             const std::shared_ptr<ui::UIAtlas>& atlas,
                                             const std::string& captionKey, int width, int depth,
                                             std::function<void()> onClick) {
  ui::UISprite* back = AddSprite(parent, name, atlas, "ui_button_paper", width, 84, depth);
  back->SetType(ui::UISprite::Type::Sliced);
  ui::NGUITools::AddWidgetCollider(back->gameObject());
  auto* button = back->gameObject()->AddComponent<ui::UIButton>();
  button->pressedSprite = "ui_button_paper_pressed";
  button->onClick.emplace_back(std::move(onClick));
  // The caption is a child one depth above the paper, so it moves with the button and draws over
  // it; 24 less width keeps 12 free at each side.
  ui::UILabel* caption = AddLabel(back->gameObject(), "Label", 28, width - 24, depth + 1);
  caption->SetColor(engine::Color{0.2f, 0.16f, 0.1f, 1});
  caption->SetLocalizationKey(captionKey);
  return back->gameObject();
}

ui::UISprite* ScreenWidgets::AddDimmer(engine::GameObject* parent, const std::shared_ptr<ui::UIAtlas>& atlas,
                                       float alpha, int depth) {
  // The builtin atlas names its white sprite differently, so a missing "ui_white" is taken as the
  // sign of it.
  const bool builtin = atlas && atlas->GetSprite("ui_white") == nullptr;
  ui::UISprite* dim = AddSprite(parent, "Dim", atlas, builtin ? "white" : "ui_white", 1, 1, depth);
  dim->SetColor(engine::Color{0, 0, 0, alpha});
  ui::NGUITools::AddWidgetCollider(dim->gameObject());
  FitToScreen(dim);
  return dim;
}

void ScreenWidgets::FitToScreen(ui::UISprite* dimmer) {
  if (dimmer == nullptr) return;
  int height = 800;
  float aspect = 1.6f;
  // Height and shape come from the UI root if there is one. Otherwise the height is 800 and the
  // shape the window's, or 1.6 when no engine runs or its screen has no height.
  if (auto* root = dimmer->gameObject()->GetComponentInParent<ui::UIRoot>()) {
    height = root->activeHeight();
    aspect = root->aspect();
  } else if (engine::Engine* running = engine::Engine::Current(); running != nullptr && running->screen().height() > 0) {
    aspect = static_cast<float>(running->screen().width()) / static_cast<float>(running->screen().height());
  }
  // Rounded up, with 4 more both ways so no bright line shows at an edge: 800 at 1.6 gives 1284 by
  // 804.
  const int width = static_cast<int>(std::ceil(static_cast<float>(height) * aspect)) + 4;
  // Resizes only on a change, so repeated calls leave the widget alone.
  if (dimmer->width() != width || dimmer->height() != height + 4) dimmer->SetDimensions(width, height + 4);
}

}  // namespace quillmap
