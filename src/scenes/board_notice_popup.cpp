/*
 * Builds the notice from code and closes it again. RegisterBoardNoticeTemplate stores a builder
 * that makes the panel, card, label and button and links them to a BoardNoticePopup. The message
 * arrives afterwards through the exposed "SetMessage" entry, and the timer, the key and the button
 * all end in Close.
 */
#include "scenes/board_notice_popup.h"

#include <any>

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "scenes/scene_values.h"
#include "screens/screen_widgets.h"
#include "ui/ngui_tools.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"

namespace scenes {

void BoardNoticePopup::Awake() {
  Expose("SetMessage", [this](const std::any& argument) {
    // The pointer form of any_cast gives null for another type instead of throwing, so an argument
    // that is not BoardNoticeData is ignored.
    if (const auto* data = std::any_cast<quillmap::BoardNoticeData>(&argument)) SetMessage(data->localizationKey);
  });
}

void BoardNoticePopup::Start() { StartRoutine("CloseLater", CloseLater()); }

void BoardNoticePopup::Update() {
  if (engine()->input().GetKeyDown(engine::Key::Escape)) Close();
}

void BoardNoticePopup::SetMessage(const std::string& localizationKey) {
  if (messageLabel) messageLabel->SetLocalizationKey(localizationKey);
}

void BoardNoticePopup::Close() {
  // The timer, the key and the button can each get here, so a call after the first finds the
  // object already marked and does nothing.
  if (!gameObject()->isPendingDestroy()) Destroy(gameObject());
}

engine::Routine BoardNoticePopup::CloseLater() {
  // The wait takes its length from seconds when the routine reaches this point, so the field has
  // to be set by then.
  co_await engine::RealSeconds{seconds};
  Close();
}

void RegisterBoardNoticeTemplate(engine::Scene& scene, const std::string& templateName) {
  // The builder captures a copy of the name because it runs after this function has returned, when
  // the caller's string may be gone.
  scene.RegisterTemplate(engine::Template{templateName, [templateName](engine::Scene& owner, engine::GameObject* parent) {
    engine::GameObject* root = parent != nullptr ? ui::NGUITools::AddChild(parent, templateName)
                                                 : owner.CreateGameObject(templateName);
    root->AddComponent<ui::UIPanel>()->SetDepth(values::kNoticeDepth);
    const auto atlas = quillmap::ScreenWidgets::Atlas();
    quillmap::ScreenWidgets::AddDimmer(root, atlas, values::kDimmer.a, 0);
    ui::UISprite* card = quillmap::ScreenWidgets::AddSprite(root, "Card", atlas, "ui_popup_frame",
                                                           values::kNoticeWidth, values::kNoticeHeight, 1);
    card->SetType(ui::UISprite::Type::Sliced);
    ui::UILabel* message = quillmap::ScreenWidgets::AddLabel(card->gameObject(), "Message", 28,
                                                             values::kNoticeWidth - 80, 2);
    message->SetColor(values::kNoticeText);
    message->transform()->SetLocalPosition({0, 30, 0});
    auto* notice = root->AddComponent<BoardNoticePopup>();
    notice->messageLabel = message;
    notice->seconds = values::kNoticeSeconds;
    // The button asks this Ref for the popup at each press and does nothing when it gets null,
    // rather than holding a bare pointer to a component that can be destroyed.
    engine::Ref<BoardNoticePopup> owned = notice;
    engine::GameObject* ok = quillmap::ScreenWidgets::AddButton(card->gameObject(), "OkButton", atlas, "ui_ok", 180, 3,
                                                                [owned] {
                                                                  if (BoardNoticePopup* popup = owned.get()) popup->Close();
                                                                });
    ok->transform()->SetLocalPosition({0, -55, 0});
    return root;
  }});
}

}  // namespace scenes
