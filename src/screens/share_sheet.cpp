/*
 * Builds the desktop share sheet in code and carries out its targets. NativeSharePlugin::Share
 * dismisses a sheet that is still open, then ShareSheet::Open attaches a new component, hands it
 * the request and calls Build, which wires the buttons to the handlers. Saving and opening both go
 * through SaveCopy, so a copy that already exists is reused. Each handler ends in Close, and a
 * target that fails leaves its reason in lastError_ and in the log.
 */
#include "screens/share_sheet.h"

#include "engine/application.h"

#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "screens/screen_widgets.h"
#include "screens/share_targets.h"
#include "services/sound_manager.h"
#include "ui/ngui_tools.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"

namespace quillmap {
namespace {

constexpr int kSheetWidth = 560;
constexpr int kSheetHeight = 520;
constexpr int kButtonWidth = 420;

// symlink_status looks at the path itself and does not follow a link, so a link to a regular file
// is refused, as are folders and missing paths.
bool IsPlainFile(const std::string& path) {
  std::error_code code;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, code)) && !code;
}

}  // namespace

ShareSheet* ShareSheet::Open(engine::Scene& scene, const std::string& text,
                             const std::string& imagePath, const std::string& title) {
  engine::GameObject* root = nullptr;
  if (auto* uiRoot = scene.FindObjectOfType<ui::UIRoot>()) root = uiRoot->gameObject();
  engine::GameObject* object = root != nullptr ? ui::NGUITools::AddChild(root, kObjectName)
                                               : scene.CreateGameObject(kObjectName);
  // The component belongs to its game object, so the returned pointer is not the caller's to free
  // and must not be used once Close has destroyed the object.
  auto* sheet = object->AddComponent<ShareSheet>();
  sheet->text = text;
  sheet->imagePath = imagePath;
  sheet->title = title;
  sheet->Build();
  return sheet;
}

void ShareSheet::Build() {
  gameObject()->AddComponent<ui::UIPanel>()->SetDepth(kPanelDepth);
  const auto atlas = ScreenWidgets::Atlas();
  dimBackground = ScreenWidgets::AddDimmer(gameObject(), atlas, 0.6f, 0);

  ui::UISprite* frame = ScreenWidgets::AddSprite(gameObject(), "Frame", atlas, "ui_popup_frame",
                                                 kSheetWidth, kSheetHeight, 1);
  frame->SetType(ui::UISprite::Type::Sliced);
  engine::GameObject* body = frame->gameObject();

  ui::UILabel* heading = ScreenWidgets::AddLabel(body, "Title", 32, kSheetWidth - 120, 3);
  // Offsets count from the frame's own position: 520 / 2 - 70 puts the title 190 units up. The
  // close icon further down lands at 224 across and 204 up by the same reckoning.
  heading->transform()->SetLocalPosition(engine::Vector3{0, kSheetHeight / 2.0f - 70, 0});
  heading->SetColor(engine::Color{0.2f, 0.16f, 0.1f, 1});
  heading->SetLocalizationKey("ui_share_title");
  titleLabel = heading;

  // The click handlers hold a Ref instead of a raw this, so a click that arrives after the sheet
  // is gone finds null and does nothing.
  const engine::Ref<ShareSheet> self = this;
  const struct {
    const char* name;
    const char* key;
    bool (ShareSheet::*handler)();
    float y;
  } targets[] = {
      {"SaveButton", "ui_share_save", &ShareSheet::OnSaveButtonClicked, 70},
      {"CopyButton", "ui_share_copy", &ShareSheet::OnCopyButtonClicked, -30},
      {"OpenButton", "ui_share_open", &ShareSheet::OnOpenButtonClicked, -130},
  };
  for (const auto& target : targets) {
    // The member pointer is copied out because the targets array is local to Build; a lambda that
    // referred to the array would dangle once Build returns.
    auto handler = target.handler;
    engine::GameObject* button = ScreenWidgets::AddButton(
        body, target.name, atlas, target.key, kButtonWidth, 4, [self, handler] {
          if (ShareSheet* sheet = self.get()) (sheet->*handler)();
        });
    button->transform()->SetLocalPosition(engine::Vector3{0, target.y, 0});
  }

  ui::UISprite* close = ScreenWidgets::AddSprite(body, "CloseButton", atlas, "icon_close", 64, 64, 6);
  close->transform()->SetLocalPosition(engine::Vector3{kSheetWidth / 2.0f - 56, kSheetHeight / 2.0f - 56, 0});
  // NGUI finds what was clicked through colliders, so a bare sprite needs one before its UIButton
  // can receive anything.
  ui::NGUITools::AddWidgetCollider(close->gameObject());
  auto* closeClicks = close->gameObject()->AddComponent<ui::UIButton>();
  closeClicks->onClick.emplace_back(std::function<void()>([self] {
    if (ShareSheet* sheet = self.get()) sheet->OnCloseButtonClicked();
  }));
}

// Refitting on each update lets the dimmer follow a change of screen size while the sheet is open.
void ShareSheet::Update() { ScreenWidgets::FitToScreen(dimBackground.get()); }

void ShareSheet::PlayClick() { SoundManager::PlayGameSceneSound(EGameSceneSound::ButtonClick); }

bool ShareSheet::SaveCopy() {
  // A second call reuses the earlier copy, but only while it is still a plain file; if it was
  // deleted in between, a new one is saved.
  if (!savedPath_.empty() && IsPlainFile(savedPath_)) return true;
  // The path goes into a local first, so a failed save leaves savedPath_ as it was.
  std::string saved;
  if (!ShareTargets::SaveToPictures(imagePath, std::time(nullptr), saved, lastError_)) {
    engine::Log::Warning("ShareSheet: the picture was not saved: " + lastError_);
    return false;
  }
  savedPath_ = saved;
  engine::Log::Info("ShareSheet: saved the picture as " + savedPath_);
  return true;
}

bool ShareSheet::OnSaveButtonClicked() {
  PlayClick();
  // The result is kept in a local because Close destroys the sheet's object before the method
  // returns.
  const bool saved = SaveCopy();
  Close();
  return saved;
}

bool ShareSheet::OnCopyButtonClicked() {
  PlayClick();
  bool copied = false;
  // Without an engine copied stays false, and the request ends as a clipboard failure.
  if (engine::Engine* running = engine()) copied = running->platform().SetClipboardText(text);
  if (!copied) {
    lastError_ = "the clipboard took no text";
    engine::Log::Warning("ShareSheet: " + lastError_);
  }
  Close();
  return copied;
}

bool ShareSheet::OnOpenButtonClicked() {
  PlayClick();
  bool opened = false;
  // When the save fails, lastError_ keeps the reason SaveCopy gave; the viewer message below is
  // written only if a copy exists.
  if (SaveCopy()) {
    // Only the copy this sheet has just written goes to the viewer, as a file URL.
    const std::string url = ShareTargets::FileUrl(savedPath_);
    // The application opens file addresses only inside folders the game has named.
    if (engine() != nullptr) engine()->application().AllowFileUrlsUnder(ShareTargets::QuillmapPicturesFolder());
    // The conditions short-circuit from left to right, so OpenURL runs only with a usable URL, a
    // copy that is still a plain file and a running engine. The folder has to be allowed before
    // this call.
    opened = !url.empty() && IsPlainFile(savedPath_) && engine() != nullptr &&
             engine()->application().OpenURL(url);
    if (!opened) {
      lastError_ = "the picture viewer could not be opened";
      engine::Log::Warning("ShareSheet: " + lastError_);
    }
  }
  Close();
  return opened;
}

void ShareSheet::OnCloseButtonClicked() {
  PlayClick();
  Close();
}

void ShareSheet::Dismiss() { Close(); }

void ShareSheet::Close() {
  // The flag makes a second Close do nothing, and it lets isClosed() report the end of the sheet
  // as soon as closing begins.
  if (closed_) return;
  closed_ = true;
  Destroy(gameObject());
}

ShareSheet* NativeSharePlugin::Share(const std::string& text, const std::string& imagePath,
                                     bool /*chooser*/, const std::string& chooserTitle) {
  engine::Engine* running = engine::Engine::Current();
  // Leaving here keeps shareCount_ unchanged, so it counts only the requests for which a sheet was
  // opened.
  if (running == nullptr) return nullptr;
  if (ShareSheet* open = lastSheet_.get(); open != nullptr && !open->isClosed()) {
    open->Dismiss();  // one sheet at a time: the newer request wins
  }
  ++shareCount_;
  ShareSheet* sheet = ShareSheet::Open(running->scene(), text, imagePath, chooserTitle);
  lastSheet_ = sheet;
  return sheet;
}

}  // namespace quillmap
