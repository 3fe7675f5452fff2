/*
 * Builds the loading overlay and switches it on and off. Create puts the overlay under a holder
 * that carries this component, so hiding the overlay leaves the component itself active. Show,
 * Hide and isShown all accept a missing overlay.
 */
#include "screens/loading_ui_pannel.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "screens/loading_object.h"
#include "screens/screen_widgets.h"
#include "ui/ngui_tools.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"

namespace quillmap {

void LoadingUIPannel::Start() { Hide(); }

void LoadingUIPannel::Update() {
  // Refitted on each update while shown, so the dimmer follows a window that changes size.
  if (isShown()) ScreenWidgets::FitToScreen(dimmer.get());
}

void LoadingUIPannel::Show() {
  if (engine::GameObject* overlay = loadingObject.get()) overlay->SetActive(true);
}

void LoadingUIPannel::Hide() {
  if (engine::GameObject* overlay = loadingObject.get()) overlay->SetActive(false);
}

bool LoadingUIPannel::isShown() const {
  const engine::GameObject* overlay = loadingObject.get();
  return overlay != nullptr && overlay->activeSelf();
}

LoadingUIPannel* LoadingUIPannel::Create(engine::GameObject* parent) {
  if (parent == nullptr) return nullptr;
  engine::GameObject* holder = ui::NGUITools::AddChild(parent, "LoadingUIPannel");
  auto* pannel = holder->AddComponent<LoadingUIPannel>();

  engine::GameObject* overlay = ui::NGUITools::AddChild(holder, "LoadingObject");
  // A panel of its own lets the overlay draw above panels of lower depth.
  overlay->AddComponent<ui::UIPanel>()->SetDepth(kPanelDepth);
  const auto atlas = ScreenWidgets::Atlas();
  pannel->dimmer = ScreenWidgets::AddDimmer(overlay, atlas, 0.45f, 0);
  ui::UISprite* back = ScreenWidgets::AddSprite(overlay, "Back", atlas, "ui_loading_back", 360, 200, 1);
  back->SetType(ui::UISprite::Type::Sliced);
  ui::UISprite* spinner = ScreenWidgets::AddSprite(back->gameObject(), "Spinner", atlas,
                                                   "ui_loading_spinner", 88, 88, 2);
  // The spinner and the label are children of the plate, so their offsets of 30 up and 55 down
  // count from its origin.
  spinner->transform()->SetLocalPosition(engine::Vector3{0, 30, 0});
  ui::UILabel* label = ScreenWidgets::AddLabel(back->gameObject(), "Label", 30, 320, 3);
  label->transform()->SetLocalPosition(engine::Vector3{0, -55, 0});

  auto* loading = overlay->AddComponent<LoadingObject>();
  loading->labelText = label;
  loading->spinner = spinner->gameObject();
  pannel->loadingObject = overlay;
  // Built switched off. Show then enables LoadingObject, whose text routine starts with the label
  // already in place.
  overlay->SetActive(false);
  return pannel;
}

}  // namespace quillmap
