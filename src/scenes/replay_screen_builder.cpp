/*
 * Builds the replay controls as one inactive object under the UI root, and beside it a separate
 * object with the ReplayScreen that is handed the controls, their controller and the countdown.
 * Clicks on the speed and exit buttons, and the back key, all go to the one ReplayControllerUI by
 * method name. ReplayScreenLayout then places the two buttons and the caption from the root's
 * current size, so the builder gives them no positions of their own.
 */
#include "scenes/replay_screen_builder.h"

#include <string>

#include "board/board_popup_templates.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "replay/replay_controller_ui.h"
#include "replay/replay_screen.h"
#include "replay/replay_start_counter.h"
#include "screens/back_key.h"
#include "ui/ngui_tools.h"
#include "ui/ui_button.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace scenes {

namespace {

using quillmap::PopupLook;

// Over the board's own controls and the hint bar, under the effects and popups.
constexpr int kReplayPanelDepth = 35;
constexpr int kCountFontSize = 180;
constexpr int kSpeedFontSize = 28;
constexpr int kCaptionFontSize = 30;
const engine::Color kLightText = engine::Color::FromHex("FBF4E4");
const engine::Color kCountColour = engine::Color::FromHex("FFFFFF");
// The board controls a replay has no use for, by name; the board hides its play buttons.
constexpr const char* kZoomButtons[] = {"Zoom In Button", "Zoom Out Button"};

// Makes a centred label whose box is 16 units taller than its font, so the 180-unit countdown gets
// a box 196 high. Depth 10 keeps the text over the speed sprite, which has depth 2.
ui::UILabel* Text(engine::GameObject* parent, const std::string& name, int fontSize, int width,
                  const engine::Color& colour) {
  engine::GameObject* object = ui::NGUITools::AddChild(parent, name);
  auto* label = object->AddComponent<ui::UILabel>();
  label->SetFont(ui::UIFont::BoldPath());
  label->SetFontSize(fontSize);
  label->SetDimensions(width, fontSize + 16);
  label->SetAlignment(ui::UILabel::Alignment::Center);
  label->SetColor(colour);
  label->SetDepth(10);
  return label;
}

// The button is a plain widget with the speed sprite inside: a button resets its own
// sprite to the one it woke with, and this sprite changes with the speed.
engine::GameObject* SpeedButton(engine::GameObject* parent, quillmap::ReplayControllerUI* controller) {
  engine::GameObject* button = ui::NGUITools::AddChild(parent, "Speed Button");
  const int size = static_cast<int>(ReplayScreenLayout::kButtonSize);
  button->AddComponent<ui::UIWidget>()->SetDimensions(size, size);
  ui::NGUITools::AddWidgetCollider(button);
  // The method is found by its name as a string, so renaming it in the controller means changing
  // it here too; the compiler won't notice a mismatch.
  button->AddComponent<ui::UIButton>()->onClick.emplace_back(controller, "OnPlaySpeedButtonClicked");
  controller->spriteSpeed = PopupLook::Sprite(button, "Speed Sprite", quillmap::ReplayControllerUI::SPRITE_PLAY_1X,
                                              size, size, 2);
  ui::UILabel* speed = Text(button, "Speed Label", kSpeedFontSize, size, kLightText);
  // The label's centre sits (96 + 28) / 2 = 62 units below the button's: half the button, then
  // half a line of text, so the writing starts about where the button ends.
  speed->transform()->SetLocalPosition({0, -(ReplayScreenLayout::kButtonSize + kSpeedFontSize) / 2, 0});
  controller->lableSpeed = speed;
  return button;
}

// Only collects the zoom buttons for the screen; nothing is switched off here. A name that isn't
// in the scene costs a warning and the rest are still collected.
void HideBoardControls(engine::Scene& scene, quillmap::ReplayScreen& screen) {
  for (const char* name : kZoomButtons) {
    if (engine::GameObject* control = scene.Find(name)) {
      screen.hiddenBoardControls.emplace_back(control);
    } else {
      engine::Log::Warning("Game_World: no '{}' to hide while a replay plays", name);
    }
  }
}

}  // namespace

// Runs every frame but moves things only when the root's size has changed. For a root 1280 by 800
// units, the exit button goes to (-568, -328), the speed button to (568, -294) and the caption to
// (568, -216).
void ReplayScreenLayout::Apply() {
  const ui::UIRoot* root = uiRoot.get();
  if (root == nullptr) return;
  // The visible height in the root's own units is the camera's view height divided by the root's
  // scale. A scale of zero or less can't be divided by, so the root's activeHeight stands in.
  const float rootScale = root->transform()->lossyScale().y;
  const float height =
      rootScale > 0 ? ui::UIRoot::kCameraViewHeight / rootScale : static_cast<float>(root->activeHeight());
  const float width = height * root->aspect();
  // The stored sizes start at -1, so the first call with a root always gets through. They are
  // stored before the references are looked at, so a control assigned later waits for the next
  // change of size.
  if (width == placedWidth_ && height == placedHeight_) return;
  placedWidth_ = width;
  placedHeight_ = height;
  const float half = kButtonSize / 2;
  const float bottom = -height / 2 + kMargin + half;
  if (exitButton) exitButton->transform()->SetLocalPosition({-width / 2 + kMargin + half, bottom, 0});
  // Raised by kSpeedLabelRoom to make space for the label under it: the label's box ends 84 units
  // below the button's centre, which leaves 22 units above the screen's lower edge.
  if (speedButton) {
    speedButton->transform()->SetLocalPosition({width / 2 - kMargin - half, bottom + kSpeedLabelRoom, 0});
  }
  // Reads back the position just given to the speed button, so this has to come after that step.
  if (caption && speedButton) {
    const engine::Vector3 speed = speedButton->transform()->localPosition();
    caption->transform()->SetLocalPosition({speed.x, speed.y + half + kCaptionFontSize, 0});
  }
}

// Returns null, with nothing created, when there is no root object.
quillmap::ReplayScreen* BuildReplayScreen(engine::Scene& scene, engine::GameObject* uiRootObject) {
  if (uiRootObject == nullptr) {
    engine::Log::Error("Game_World: no UI root for the replay screen");
    return nullptr;
  }
  engine::GameObject* replayUI = ui::NGUITools::AddChild(uiRootObject, "replayUI");
  // Switched off before any control is added, so the half-built screen is not shown.
  replayUI->SetActive(false);
  replayUI->AddComponent<ui::UIPanel>()->SetDepth(kReplayPanelDepth);
  auto* controller = replayUI->AddComponent<quillmap::ReplayControllerUI>();

  engine::GameObject* speed = SpeedButton(replayUI, controller);
  engine::GameObject* exit = PopupLook::RoundButton(replayUI, "Exit Button", "red", "icon_close",
                                                    static_cast<int>(ReplayScreenLayout::kButtonSize), {}, controller,
                                                    "OnExitButtonClicked");
  ui::UILabel* caption = Text(replayUI, "Replay Caption", kCaptionFontSize, 200, kLightText);
  caption->SetLocalizationKey("ui_replay");

  auto* counter = replayUI->AddComponent<quillmap::ReplayStartCounter>();
  // The counter gets its label before Disappear is called on it.
  counter->labelCount = Text(replayUI, "Count Label", kCountFontSize, 400, kCountColour);
  counter->Disappear();

  // The back key leaves the replay as the exit button does.
  auto* backKey = replayUI->AddComponent<quillmap::BackKey>();
  backKey->target = controller;
  backKey->methodName = "OnExitButtonClicked";

  auto* layout = replayUI->AddComponent<ReplayScreenLayout>();
  // Without a UIRoot on that object the reference stays empty, and Apply returns without placing
  // anything.
  layout->uiRoot = uiRootObject->GetComponent<ui::UIRoot>();
  layout->speedButton = speed;
  layout->exitButton = exit;
  layout->caption = caption->gameObject();

  // Steps the playback: on an object of its own, which stays active while the controls hide.
  auto* screen = scene.CreateGameObject("ReplayScreen")->AddComponent<quillmap::ReplayScreen>();
  screen->replayUI = replayUI;
  screen->controller = controller;
  screen->counter = counter;
  HideBoardControls(scene, *screen);
  return screen;
}

}  // namespace scenes
