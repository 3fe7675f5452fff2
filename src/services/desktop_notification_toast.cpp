/*
 * Builds a notification card under the scene's UI root, keeps it up for a while and removes it
 * without help from the caller. Show creates the object, lets Build assemble the panel, sprite and
 * label, then starts ShowThenFade, which dims the panel and finally destroys the whole object. The
 * pointer Show returns is therefore good only while that routine runs, about 3.6 real seconds.
 */
#include "services/desktop_notification_toast.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"

namespace quillmap {
namespace {

constexpr int kMargin = 24;
constexpr int kFontSize = 26;

}  // namespace

DesktopNotificationToast* DesktopNotificationToast::Show(engine::Scene& scene, const std::string& title,
                                                         const std::string& message) {
  auto* uiRoot = scene.FindObjectOfType<ui::UIRoot>();
  if (uiRoot == nullptr) {
    engine::Log::Warning("DesktopNotificationToast: no UI root to show \"{}\" on", title);
    return nullptr;
  }
  engine::GameObject* object = ui::NGUITools::AddChild(uiRoot->gameObject(), kObjectName);
  auto* toast = object->AddComponent<DesktopNotificationToast>();
  toast->Build(title, message);
  // Build comes first because the fade works through panel, which Build sets.
  toast->StartRoutine("ShowThenFade", toast->ShowThenFade());
  return toast;
}

void DesktopNotificationToast::Build(const std::string& title, const std::string& message) {
  auto* ownPanel = gameObject()->AddComponent<ui::UIPanel>();
  ownPanel->SetDepth(kPanelDepth);
  panel = ownPanel;

  std::shared_ptr<ui::UIAtlas> atlas = ui::UIAtlas::Load("UI");
  // Remembered before atlas is replaced, because the sprite name chosen below depends on which
  // atlas is in use.
  const bool builtin = atlas == nullptr;
  if (builtin) atlas = ui::UIAtlas::CreateBuiltin();

  engine::GameObject* card = ui::NGUITools::AddChild(gameObject(), "Background");
  auto* sprite = card->AddComponent<ui::UISprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName(builtin ? "panel" : "ui_text_back");
  sprite->SetType(ui::UISprite::Type::Sliced);
  sprite->SetDimensions(kWidth, kHeight);
  sprite->SetDepth(0);
  background = sprite;

  engine::GameObject* text = ui::NGUITools::AddChild(gameObject(), "Label");
  auto* printed = text->AddComponent<ui::UILabel>();
  // The texts come from whoever scheduled the notification: shown as they are, no markup.
  printed->SetSupportEncoding(false);
  printed->SetFontSize(kFontSize);
  printed->SetDimensions(kWidth - 2 * kMargin, kHeight - 2 * kMargin);
  printed->SetMaxLineCount(2);
  printed->SetColor(engine::Color::white);
  printed->SetDepth(1);
  // Without a title the message stands alone, so no blank first line uses up one of the two
  // allowed.
  printed->SetText(title.empty() ? message : title + "\n" + message);
  label = printed;

  PlaceAtTop();
}

void DesktopNotificationToast::PlaceAtTop() {
  int height = 800;
  if (auto* uiRoot = gameObject()->GetComponentInParent<ui::UIRoot>()) height = uiRoot->activeHeight();
  // This is the card's centre, measured from the middle of the root: a height of 800 gives 400 -
  // 24 - 60 = 316, which leaves 24 units above the card.
  transform()->SetLocalPosition(engine::Vector3{0, height / 2.0f - kMargin - kHeight / 2.0f, 0});
}

float DesktopNotificationToast::alpha() const {
  const ui::UIPanel* own = panel.get();
  return own != nullptr ? own->alpha() : 0.0f;
}

engine::Routine DesktopNotificationToast::ShowThenFade() {
  co_await engine::RealSeconds{kShowSeconds};
  fading_ = true;
  float faded = 0;
  while (faded < kFadeSeconds) {
    co_await engine::NextFrame{};
    faded += engine()->time().unscaledDeltaTime();
    // After 0.15 s of fading, alpha is 1 - 0.15 / 0.6 = 0.75. The last frame can overshoot 0.6 s,
    // so the value is held at 0.
    if (ui::UIPanel* own = panel.get()) own->SetAlpha(std::max(0.0f, 1.0f - faded / kFadeSeconds));
  }
  Destroy(gameObject());
}

}  // namespace quillmap
