#include "screens/screen_popup_templates.h"

#include <string>

#include "board/board_popup_templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "screens/in_game_share_popup.h"
#include "screens/option_popup.h"
#include "ui/ngui_tools.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"

namespace quillmap {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

constexpr int kTextDepth = 6;
constexpr int kPauseWidth = 560;
constexpr int kPauseHeight = 600;

// A switch row: its caption on the left, the switch sprite (a button) on the right. The sprite's
// parent is the row, which the popup shows or hides.
ui::UISprite* SwitchRow(GameObject* frame, const std::string& name, const std::string& captionKey,
                        const std::string& sprite, float y, OptionPopup* popup, const std::string& method) {
  GameObject* row = ui::NGUITools::AddChild(frame, name);
  row->transform()->SetLocalPosition({0, y, 0});
  ui::UISprite* back = PopupLook::Sprite(row, "Back", "ui_row_back", 440, 100, 4);
  back->SetType(ui::UISprite::Type::Sliced);
  ui::UILabel* caption = PopupLook::Label(row, "Caption", captionKey, 32, 190, kTextDepth, {-100, 0, 0});
  caption->SetAlignment(ui::UILabel::Alignment::Left);
  ui::UISprite* toggle = PopupLook::Sprite(row, "Switch", sprite, 200, 88, kTextDepth, {105, 0, 0});
  ui::NGUITools::AddWidgetCollider(toggle->gameObject());
  auto* button = toggle->gameObject()->AddComponent<ui::UIButton>();
  button->onClick.emplace_back(popup, method);
  return toggle;
}

GameObject* BuildPauseMenu(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, ScreenPopupTemplateNames::PauseMenu, kPauseWidth + 40,
                                     kPauseHeight + 100);
  auto* popup = root->AddComponent<OptionPopup>();
  GameObject* frame = PopupLook::Frame(root, kPauseWidth, kPauseHeight);
  PopupLook::Title(frame, kPauseHeight, "ui_pause", 360);
  PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84,
                         {kPauseWidth / 2.0f - 30, kPauseHeight / 2.0f - 30, 0}, popup, "OnCancelButtonClicked");
  popup->sfxSprite = SwitchRow(frame, "SoundRow", "ui_sound", OptionPopup::SPRITE_SOUND_ON, 180, popup,
                               "OnSfxButtonClicked");
  popup->vibrateSprite = SwitchRow(frame, "VibrateRow", "ui_vibration", OptionPopup::SPRITE_VIBRATE_ON, 70, popup,
                                   "OnVibrateButtonClicked");
  // Only the world map's menu switches the window; the row is hidden when the menu starts.
  ui::UISprite* fullscreen = SwitchRow(frame, "FullScreenRow", "ui_fullscreen", "ui_button_round_paper", -40, popup,
                                       "OnFullScreenButtonClicked");
  fullscreen->SetDimensions(88, 88);
  PopupLook::Sprite(fullscreen->gameObject(), "Icon", "icon_fullscreen", 56, 56, kTextDepth + 1)
      ->SetColor(PopupLook::InkColour());
  popup->fullscreenSprite = fullscreen;
  PopupLook::Button(frame, "ResumeButton", "green", "icon_play", "ui_resume", 440, {0, -100, 0}, popup,
                    "OnCancelButtonClicked");
  PopupLook::Button(frame, "RestartButton", "yellow", "icon_retry", "ui_retry", 215, {-112, -210, 0}, popup,
                    "OnRestartButtonClicked");
  PopupLook::Button(frame, "WorldMapButton", "blue", "icon_home", "ui_world_map", 215, {112, -210, 0}, popup,
                    "OnWorldMapButtonClicked");
  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

// The share popup fills the screen: the picture (600 high, the screen's shape) in a frame, the
// buttons under it, the top bar above it.
constexpr float kPictureY = 30;
constexpr float kButtonRowY = -345;
constexpr float kTopBarY = 360;
constexpr int kFlashSize = 4000;  // wider than any screen is in UI units

GameObject* BuildBoardShare(Scene& scene, GameObject* parent) {
  GameObject* root = PopupLook::Root(scene, parent, ScreenPopupTemplateNames::BoardShare, 0, 0);
  auto* popup = root->AddComponent<InGameSharePopup>();
  GameObject* body = ui::NGUITools::AddChild(root, "Body");
  popup->popupObject = body;
  // The board stays unshaded for the picture; the dimmer only keeps touches off it.
  if (auto* fit = root->GetComponent<PopupScreenFit>(); fit != nullptr && fit->dimmer) {
    fit->dimmer->SetAlpha(0);
    fit->dimmer->gameObject()->SetParent(body, false);
  }

  GameObject* topBar = ui::NGUITools::AddChild(body, "TopBar");
  topBar->transform()->SetLocalPosition({0, kTopBarY, 0});
  PopupLook::Sprite(topBar, "Back", "ui_text_back", 420, 64, 4)->SetType(ui::UISprite::Type::Sliced);
  PopupLook::Label(topBar, "Caption", "ui_share_take", 30, 380, kTextDepth)->SetColor(engine::Color{1, 1, 1, 1});
  popup->topUIObject = topBar;

  GameObject* picture = ui::NGUITools::AddChild(body, "Picture");
  picture->transform()->SetLocalPosition({0, kPictureY, 0});
  const int shownWidth = InGameSharePopup::ShownWidth(scene.engine().screen().width(), scene.engine().screen().height());
  ui::UISprite* frame = PopupLook::Sprite(picture, "Frame", "ui_image_frame", shownWidth + 20, 620, 3);
  frame->SetType(ui::UISprite::Type::Sliced);
  popup->imageFrame = frame;
  popup->imageLoading = PopupLook::Sprite(picture, "Loading", "ui_image_loading", shownWidth, 600, 4);
  GameObject* textureObject = ui::NGUITools::AddChild(picture, "Image");
  auto* texture = textureObject->AddComponent<ui::UITexture>();
  texture->SetDimensions(shownWidth, 600);
  texture->SetDepth(5);
  popup->captureImageTexture = texture;
  PopupLook::RoundButton(picture, "ReloadButton", "paper", "icon_retry", 64, {shownWidth / 2.0f - 40, -260, 0}, popup,
                         "OnReloadButtonClicked");
  popup->captureImageObject = picture;

  popup->buttonCameara = PopupLook::Button(body, "CameraButton", "yellow", "icon_camera", "ui_share_take", 200,
                                           {-105, kButtonRowY, 0}, popup, "OnCameraButtonClicked");
  popup->buttonShare = PopupLook::Button(body, "ShareButton", "yellow", "icon_share", "ui_share", 200,
                                         {-105, kButtonRowY, 0}, popup, "OnSoicalShareButtonClicked");
  PopupLook::Button(body, "OkButton", "green", "icon_ok", "ui_ok", 200, {105, kButtonRowY, 0}, popup,
                    "OnOkButtonClicked");

  ui::UITexture* flash = PopupLook::Plain(root, "WhiteFlash", kFlashSize, kFlashSize, 50);
  flash->SetAlpha(0);
  popup->whiteSprite = flash;
  PopupLook::BackKeyTo(root, popup, "OnOkButtonClicked");
  PopupLook::Finish(root);
  return root;
}

}  // namespace

void RegisterScreenPopupTemplates(engine::Scene& scene) {
  scene.RegisterTemplate(engine::Template{ScreenPopupTemplateNames::PauseMenu, BuildPauseMenu});
  scene.RegisterTemplate(engine::Template{ScreenPopupTemplateNames::BoardShare, BuildBoardShare});
}

}  // namespace quillmap
