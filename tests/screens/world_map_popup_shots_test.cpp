// The world map's popups drawn for real (the SDL backend, offscreen) in landscape and
// portrait: each popup in turn over the board backdrop, photographed, and the picture checked
// for the paper frame at the centre and the dimmer around it. Set QUILLMAP_POPUP_SHOTS to a
// folder to keep the pictures for a look.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "e2e/run_quillmap.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/transform.h"
#include "screens/how_to_play_popup.h"
#include "screens/native_share_manager.h"
#include "screens/screen_popup_templates.h"
#include "services/event_tracking_manager.h"
#include "services/game_scene_sound.h"
#include "shell/object_pool.h"
#include "storage/language_setting.h"
#include "ui/localization.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_camera.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "worldmap/world_map_manager.h"

namespace quillmap::testing {
namespace {

namespace fs = std::filesystem;

// An aggregate filled by position: entries that leave out the last value get page 0. The file name
// is completed later with the picture size.
struct Shot {
  const char* templateName;
  const char* language;
  const char* file;
  bool framed;   // a paper frame at the centre (the share popup has none)
  int page = 0;  // the how-to-play page in view
};

// The order of this list is the timetable: the parade opens entry i in turn i, and the test works
// out that entry's screenshot frame from the same i. Page 2 counts from zero, so its picture is
// called page3.
const std::vector<Shot>& Shots() {
  static const std::vector<Shot> shots = {
      {WorldMapPopupTemplateNames::Language, "English", "language", true},
      {WorldMapPopupTemplateNames::Language, "Japanese", "language-ja", true},
      {WorldMapPopupTemplateNames::HowToPlay, "English", "howtoplay", true},
      {WorldMapPopupTemplateNames::HowToPlay, "Korean", "howtoplay-ko", true},
      {WorldMapPopupTemplateNames::HowToPlay, "Japanese", "howtoplay-ja-page3", true, 2},
      {WorldMapPopupTemplateNames::Review, "English", "review", true},
      {WorldMapPopupTemplateNames::Exit, "Japanese", "exit-ja", true},
      {WorldMapPopupTemplateNames::Share, "English", "share", false},
  };
  return shots;
}

// The picture is asked for late in the turn, after the popup has had some frames to lay itself out
// and before the next one replaces it. For entry 2 the turn starts at frame 12, the picture is due
// at 2 * 6 + 4 = 16, and the next popup comes at 18.
constexpr int kFramesPerShot = 6;
constexpr int kShotFrameInTurn = 4;

// Opens each popup in turn under the popup parent, each for kFramesPerShot frames.
class PopupParade : public engine::Component {
 public:
  engine::Ref<engine::GameObject> popupParent;

  // The frame count alone drives the parade: frame 12 gives turn 2 and step 0 and opens the third
  // popup, while frames 13 to 17 leave it alone. After the last turn nothing is opened or
  // destroyed, so the last popup stays up.
  void Update() override {
    const int turn = frames_ / kFramesPerShot;
    const int step = frames_ % kFramesPerShot;
    ++frames_;
    if (turn >= static_cast<int>(Shots().size())) return;
    if (step == 0) {
      if (current_) scene()->Destroy(current_.get());
      // The language is switched before the popup is made from its template, so the popup is
      // created with its own language already in force.
      ui::Localization::SetLanguage(Shots()[static_cast<std::size_t>(turn)].language);
      const Shot& shot = Shots()[static_cast<std::size_t>(turn)];
      current_ = ui::NGUITools::AddChildFromTemplate(popupParent.get(), shot.templateName);
      if (shot.page > 0) ShowPage(shot.page);
    }
  }

 private:
  // At once, rather than by the dot's spring, so the picture needs no wait.
  void ShowPage(int page) {
    // Does nothing if the template gave no object or the popup is not the how-to-play one.
    auto* help = current_ ? current_->GetComponent<HowToPlayPopup>() : nullptr;
    if (help == nullptr || !help->scrollViewPanel) return;
    ui::UIPanel* panel = help->scrollViewPanel.get();
    // Pages lie side by side, one panel width each, so page 2 means moving the content left by two
    // widths. The dots are then set by hand to match.
    panel->GetComponent<ui::UIScrollView>()->MoveRelative({-panel->width() * static_cast<float>(page), 0, 0});
    help->RefreshDots(page);
  }

  int frames_ = 0;
  engine::Ref<engine::GameObject> current_;
};

void BuildScene(engine::Scene& scene) {
  // The table outlives a scene and a whole run of the game, so the second picture size finds it
  // loaded already.
  if (!ui::Localization::isLoaded()) ui::Localization::Load();
  engine::GameObject* managers = scene.CreateGameObject("Managers");
  managers->AddComponent<LanguageSetting>();
  managers->AddComponent<GameSceneSound>();
  managers->AddComponent<NativeShareManager>();
  managers->AddComponent<EventTrackingManager>();

  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  engine::GameObject* cameraObject = scene.CreateGameObject("UI Camera");
  cameraObject->SetLayer(uiLayer);
  cameraObject->transform()->SetPosition({0, 0, -100});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The mask holds one bit per layer: a layer number of 5, for example, would give 32. The camera
  // therefore draws the UI layer alone, which is why the objects here are put on it.
  camera->cullingMask = 1 << uiLayer;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // The channels are 30, 58 and 95, a sum of 183, far below the 570 that the test demands of
  // paper. Bare backdrop at the centre therefore cannot pass as a popup.
  camera->backgroundColor = engine::Color::FromHex("1E3A5F");
  camera->isMain = true;
  cameraObject->AddComponent<ui::UICamera>();

  // 800 units across the shorter side, as in the game scene.
  engine::GameObject* rootObject = scene.CreateGameObject("UI Root");
  rootObject->SetLayer(uiLayer);
  auto* root = rootObject->AddComponent<ui::UIRoot>();
  root->manualWidth = 800;
  root->manualHeight = 800;
  root->fitWidth = true;
  root->fitHeight = true;
  // Applies the sizes set just above before anything is placed under the root. In the 720 by 1280
  // picture one unit is 720 / 800 = 0.9 pixels.
  root->UpdateScale();
  engine::GameObject* popupParent = ui::NGUITools::AddChild(rootObject, "Popup Parent");
  popupParent->AddComponent<ui::UIPanel>()->SetDepth(100);
  RegisterScreenPopupTemplates(scene);
  // Comes last: the parade looks its templates up by name, and its parent is set here before its
  // first update can run.
  scene.CreateGameObject("Parade")->AddComponent<PopupParade>()->popupParent = popupParent;
}

class WorldMapPopupShotsTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const char* keep = std::getenv("QUILLMAP_POPUP_SHOTS");
    // A variable that is set but empty counts as not set. The process number in the temporary name
    // keeps test runs in parallel out of each other's folder.
    keep_ = keep != nullptr && *keep != '\0';
    folder_ = keep_ ? fs::path(keep) : fs::temp_directory_path() / ("quillmap_popup_shots_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    ObjectPool::Clear();
  }
  void TearDown() override {
    ObjectPool::Clear();
    ui::Localization::SetLanguage("English");
    // A folder named by the user is left alone; the temporary one goes with its pictures and the
    // game's data folder.
    if (!keep_) fs::remove_all(folder_);
  }

  bool keep_ = false;
  fs::path folder_;
};

TEST_P(WorldMapPopupShotsTest, EachPopupIsDrawnInThePaperLook) {
  const auto [width, height] = GetParam();
  // Gives names such as review-1280x800.png, so the two sizes do not overwrite each other in a
  // kept folder.
  const std::string suffix = "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
  app::RunOptions options;
  options.headless = true;
  // A fixed step ties game time to the frame count, so a slow machine photographs the same moment
  // as a fast one.
  options.fixedDeltaTime = 1.0 / 30.0;
  options.windowWidth = width;
  options.windowHeight = height;
  options.dataDir = (folder_ / "data").string();
  // Eight shots give 8 * 6 + 1 = 49 frames, and the last picture is due at 7 * 6 + 4 = 46, inside
  // the run.
  options.frames = static_cast<int>(Shots().size()) * kFramesPerShot + 1;
  for (std::size_t i = 0; i < Shots().size(); ++i) {
    options.screenshots.push_back({static_cast<int>(i) * kFramesPerShot + kShotFrameInTurn,
                                   (folder_ / (std::string(Shots()[i].file) + suffix)).string()});
  }
  std::vector<app::SceneEntry> scenes = {
      {"PopupShots", [](engine::Engine& e) { e.RegisterScene("PopupShots", BuildScene); }}};
  engine::sdl::SdlPlatform platform;
  app::GameApp game(platform, options, QUILLMAP_ASSETS_DIR, scenes);
  std::ostringstream messages;
  ASSERT_EQ(game.Run(messages), 0) << messages.str();

  // The share popup leaves the map unshaded; the others dim it round their paper.
  const auto brightness = [](const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2]; };
  const engine::PixelImage share = e2e::LoadPng(folder_ / (std::string("share") + suffix));
  ASSERT_EQ(share.width, width);
  // A point close to the corner lies outside the paper. Taken from the share picture, it gives the
  // brightness that the dimmed pictures are measured against.
  const int undimmed = brightness(e2e::Rgb(share, 4, 4));
  for (const Shot& shot : Shots()) {
    if (!shot.framed) continue;
    SCOPED_TRACE(shot.file);
    const engine::PixelImage image = e2e::LoadPng(folder_ / (std::string(shot.file) + suffix));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // The brightest of a few points round the centre (text may cover some of them).
    std::array<int, 3> paper{};
    // A grid of 25 points, 20 pixels apart and reaching 40 pixels to each side. Dark text on some
    // of them does not matter, since one point of bare paper is enough.
    for (int dx = -40; dx <= 40; dx += 20) {
      for (int dy = -40; dy <= 40; dy += 20) {
        const std::array<int, 3> rgb = e2e::Rgb(image, width / 2 + dx, height / 2 + dy);
        if (brightness(rgb) > brightness(paper)) paper = rgb;
      }
    }
    // An average of more than 190 per channel, compared as a sum: 200, 190 and 180 add up to
    // exactly 570 and would still fail.
    EXPECT_GT(brightness(paper), 3 * 190) << "paper at the centre";
    EXPECT_GE(paper[0], paper[2]) << "warm paper";
    // With a bare backdrop of 183 in the corner, the limit is 183 * 3 / 4 = 137 in whole numbers.
    EXPECT_LT(brightness(e2e::Rgb(image, 4, 4)), undimmed * 3 / 4) << "the dimmer shades the backdrop";
  }
}

// One wide and one tall picture, so the fit to the shorter side is tried once by height and once
// by width.
INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, WorldMapPopupShotsTest,
                         ::testing::Values(std::make_pair(1280, 800), std::make_pair(720, 1280)));

}  // namespace
}  // namespace quillmap::testing
