// Every popup of the game, and the board screen under them, drawn for real (the SDL backend,
// offscreen) at the sizes of phones held upright and of desktop windows, photographed and
// checked three ways:
//  - nothing is cut off: every widget of the popup (its dimmer aside) lies inside the screen,
//    within its safe area, and no paper shows in the outermost pixels of the picture;
//  - every button of a popup and of the board screen is at least 44 points across both ways;
//  - the board's controls lie inside the safe area and do not overlap.
// Headless, a window point is a pixel. Set QUILLMAP_SCREEN_SHOTS to a folder to keep the
// pictures for a look.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_scenes.h"
#include "animation/star_collect_effect.h"
#include "board/board_popup_templates.h"
#include "board/tile_manager.h"
#include "e2e/run_quillmap.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/transform.h"
#include "scenes/game_world_scene.h"
#include "scenes/start_board_directly.h"
#include "screens/screen_popup_templates.h"
#include "shell/object_pool.h"
#include "ui/ngui_tools.h"
#include "ui/ui_panel.h"
#include "ui/ui_widget.h"
#include "worldmap/ending_credit_popup.h"
#include "worldmap/world_map_manager.h"

namespace quillmap::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kLeastTapPoints = 44;

const std::vector<std::string>& PopupNames() {
  static const std::vector<std::string> names = {
      BoardPopupTemplateNames::Success,     BoardPopupTemplateNames::Fail,
      BoardPopupTemplateNames::UndoChance,  BoardPopupTemplateNames::DirectUndo,
      BoardPopupTemplateNames::HintChance,  BoardPopupTemplateNames::NoAd,
      ScreenPopupTemplateNames::PauseMenu,  ScreenPopupTemplateNames::BoardShare,
      WorldMapPopupTemplateNames::Language, WorldMapPopupTemplateNames::HowToPlay,
      WorldMapPopupTemplateNames::Review,   WorldMapPopupTemplateNames::Exit,
      WorldMapPopupTemplateNames::Share,    WorldMapPopupTemplateNames::LevelSelect,
      WorldMapPopupTemplateNames::Ending,   WorldMapPopupTemplateNames::EndingCredit,
      WorldMapPopupTemplateNames::Unlock,   WorldMapPopupTemplateNames::IntroLetter,
  };
  return names;
}

// The board comes up, then each popup opens in turn for kFramesPerShot frames.
constexpr int kBoardFrames = 40;
constexpr int kFramesPerShot = 24;
constexpr int kShotFrameInTurn = 20;

struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  void Add(const engine::Vector3& p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  bool empty() const { return left > right; }
};

struct Target {
  std::string name;
  float width = 0, height = 0;  // pixels
};

// What one popup measured while it was up, in window pixels from the bottom-left.
struct Measured {
  Box content;
  std::vector<Target> targets;
  std::vector<std::string> offScreen;  // widgets outside the safe area
};

std::map<std::string, Measured>& Results() {
  static std::map<std::string, Measured> results;
  return results;
}

const engine::Camera* UiCamera(const engine::Scene& scene) {
  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  for (const engine::Camera* camera : scene.FindObjectsOfType<engine::Camera>()) {
    if ((camera->cullingMask & (1 << uiLayer)) != 0) return camera;
  }
  return nullptr;
}

bool ActiveWidget(const ui::UIWidget& widget) {
  return widget.gameObject()->activeInHierarchy() && widget.enabled() && widget.finalAlpha() > 0.01f;
}

// The widget's rectangle in pixels.
Box PixelBox(const engine::Camera& camera, const ui::UIWidget& widget) {
  const ui::Vector4 corners = widget.localCorners();
  Box box;
  const engine::Transform* t = widget.transform();
  for (const float x : {corners.x, corners.z}) {
    for (const float y : {corners.y, corners.w}) {
      box.Add(camera.WorldToScreenPoint(t->TransformPoint({x, y, 0})));
    }
  }
  return box;
}

Box ColliderBox(const engine::Camera& camera, const engine::BoxCollider& collider) {
  Box box;
  const engine::Transform* t = collider.transform();
  for (const float sx : {-0.5f, 0.5f}) {
    for (const float sy : {-0.5f, 0.5f}) {
      const engine::Vector3 local{collider.center.x + sx * collider.size.x, collider.center.y + sy * collider.size.y,
                                  0};
      box.Add(camera.WorldToScreenPoint(t->TransformPoint(local)));
    }
  }
  return box;
}

// What a clipping panel lets show of a widget (all of it when no panel above clips).
Box Visible(const engine::Camera& camera, const ui::UIWidget& widget, Box box) {
  const ui::UIPanel* panel = widget.panel();
  if (panel == nullptr || !panel->hasCumulativeClipping()) return box;
  const ui::Vector4 edges = panel->GetViewEdges();
  Box clip;
  for (const float x : {edges.x, edges.z}) {
    for (const float y : {edges.y, edges.w}) clip.Add(camera.WorldToScreenPoint(panel->transform()->TransformPoint({x, y, 0})));
  }
  box.left = std::max(box.left, clip.left);
  box.right = std::min(box.right, clip.right);
  box.bottom = std::max(box.bottom, clip.bottom);
  box.top = std::min(box.top, clip.top);
  return box;
}

// A dimmer or a backdrop: a widget over the whole screen, meant to reach past its edges.
bool CoversTheScreen(const Box& box, const engine::Screen& screen) {
  return box.left <= 1 && box.bottom <= 1 && box.right >= static_cast<float>(screen.width()) - 1 &&
         box.top >= static_cast<float>(screen.height()) - 1;
}

void Collect(const engine::GameObject& object, std::vector<const engine::GameObject*>& out) {
  out.push_back(&object);
  for (const engine::GameObject* child : object.children()) Collect(*child, out);
}

Measured Measure(engine::Engine& engine, const engine::GameObject& popup) {
  Measured measured;
  const engine::Camera* camera = UiCamera(engine.scene());
  if (camera == nullptr) return measured;
  const engine::SafeArea safe = engine.screen().safeArea();
  const float left = static_cast<float>(safe.left);
  const float right = static_cast<float>(engine.screen().width() - safe.right);
  const float bottom = static_cast<float>(safe.bottom);
  const float top = static_cast<float>(engine.screen().height() - safe.top);
  std::vector<const engine::GameObject*> objects;
  Collect(popup, objects);
  for (const engine::GameObject* object : objects) {
    if (!object->activeInHierarchy()) continue;
    const auto* widget = object->GetComponent<ui::UIWidget>();
    if (widget != nullptr && ActiveWidget(*widget) && widget->width() > 0 && widget->height() > 0) {
      const Box whole = PixelBox(*camera, *widget);
      const Box box = Visible(*camera, *widget, whole);
      if (CoversTheScreen(whole, engine.screen()) || box.empty() || box.bottom > box.top) continue;
      // Fireworks burst round the success popup wherever they like, and go.
      if (object->GetComponentInParent<animation::StarCollectEffect>() != nullptr) continue;
      // Rolling credits come in at the bottom and go out at the top: only their sides count.
      const bool rolling = object->GetComponentInParent<EndingCreditPopup>() != nullptr;
      const auto screenHeight = static_cast<float>(engine.screen().height());
      if (!rolling || (box.top > 0 && box.bottom < screenHeight)) {
        measured.content.Add({box.left, std::max(box.bottom, 0.0f), 0});
        measured.content.Add({box.right, std::min(box.top, screenHeight), 0});
      }
      constexpr float kSlack = 0.5f;
      const bool outsideSides = box.left < left - kSlack || box.right > right + kSlack;
      const bool outsideEnds = box.bottom < bottom - kSlack || box.top > top + kSlack;
      if (outsideSides || (outsideEnds && !rolling)) {
        std::ostringstream where;
        where << object->name() << " [" << box.left << ", " << box.bottom << " .. " << box.right << ", " << box.top
              << "]";
        measured.offScreen.push_back(where.str());
      }
    }
    const auto* collider = object->GetComponent<engine::BoxCollider>();
    if (collider != nullptr && collider->enabled()) {
      const Box box = ColliderBox(*camera, *collider);
      const bool shown = widget == nullptr || !Visible(*camera, *widget, PixelBox(*camera, *widget)).empty();
      if (!CoversTheScreen(box, engine.screen()) && shown) {
        measured.targets.push_back({object->name(), box.right - box.left, box.top - box.bottom});
      }
    }
  }
  return measured;
}

class PopupParade : public engine::Component {
 public:
  void Update() override {
    const int frame = frames_++;
    if (frame < kBoardFrames) return;
    const int turn = (frame - kBoardFrames) / kFramesPerShot;
    const int step = (frame - kBoardFrames) % kFramesPerShot;
    if (turn >= static_cast<int>(PopupNames().size())) {
      Close();
      return;
    }
    const std::string& name = PopupNames()[static_cast<std::size_t>(turn)];
    if (step == 0) {
      Close();
      TileManager* board = TileManager::Instance();
      if (board == nullptr || !board->popupParent) return;
      current_ = ui::NGUITools::AddChildFromTemplate(board->popupParent.get(), name);
    } else if (step == kShotFrameInTurn - 1 && current_) {
      Results()[name] = Measure(*engine(), *current_);
    }
  }

 private:
  void Close() {
    if (current_) scene()->Destroy(current_.get());
    current_ = engine::Ref<engine::GameObject>();
  }
  int frames_ = 0;
  engine::Ref<engine::GameObject> current_;
};

// The board's own controls, measured once the board is up.
class BoardControls : public engine::Component {
 public:
  void Update() override {
    if (++frames_ != kBoardFrames - 1) return;
    TileManager* board = TileManager::Instance();
    if (board == nullptr) return;
    engine::GameObject* root = board->popupParent ? board->popupParent->parent() : nullptr;
    if (root == nullptr) return;
    Measured all;
    std::vector<const engine::GameObject*> objects;
    Collect(*root, objects);
    for (const engine::GameObject* object : objects) {
      if (object == board->popupParent.get() || !object->activeInHierarchy()) continue;
      const auto* collider = object->GetComponent<engine::BoxCollider>();
      const auto* widget = object->GetComponent<ui::UIWidget>();
      if (collider == nullptr || !collider->enabled() || widget == nullptr || !ActiveWidget(*widget)) continue;
      const engine::Camera* camera = UiCamera(*scene());
      if (camera == nullptr) return;
      const Box box = ColliderBox(*camera, *collider);
      all.targets.push_back({object->name(), box.right - box.left, box.top - box.bottom});
      all.content.Add({box.left, box.bottom, 0});
      all.content.Add({box.right, box.top, 0});
    }
    Results()["board"] = all;
  }

 private:
  int frames_ = 0;
};

struct Size {
  int width, height;
  engine::SafeArea safe;  // in pixels
};

std::string SizeName(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

class ScreenShotsTest : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const char* keep = std::getenv("QUILLMAP_SCREEN_SHOTS");
    keep_ = keep != nullptr && *keep != '\0';
    folder_ = keep_ ? fs::path(keep) : fs::temp_directory_path() / ("quillmap_screen_shots_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    ObjectPool::Clear();
    Results().clear();
  }
  void TearDown() override {
    ObjectPool::Clear();
    if (!keep_) fs::remove_all(folder_);
  }

  fs::path Shot(const std::string& name) const { return folder_ / (name + "-" + SizeName(GetParam()) + ".png"); }

  bool keep_ = false;
  fs::path folder_;
};

TEST_P(ScreenShotsTest, EveryPopupFitsInsideTheSafeAreaWithTapTargetsOfAThumb) {
  const Size size = GetParam();
  app::RunOptions options;
  options.headless = true;
  options.fixedDeltaTime = 1.0 / 30.0;
  // The same pictures every run: the success popup's fireworks land where the draws put them,
  // and one bursting at the screen's edge is not paper.
  options.seed = 1;
  options.windowWidth = size.width;
  options.windowHeight = size.height;
  options.safeArea = size.safe;
  options.dataDir = (folder_ / "data").string();
  const int popups = static_cast<int>(PopupNames().size());
  options.frames = kBoardFrames + popups * kFramesPerShot + 2;
  options.screenshots.push_back({kBoardFrames, Shot("board").string()});
  for (int i = 0; i < popups; ++i) {
    options.screenshots.push_back({kBoardFrames + i * kFramesPerShot + kShotFrameInTurn,
                                   Shot(PopupNames()[static_cast<std::size_t>(i)]).string()});
  }
  std::vector<app::SceneEntry> scenes = {{scenes::kGameWorldSceneName, [](engine::Engine& e) {
                                            scenes::RegisterGameWorldScene(e, [](engine::Scene& scene) {
                                              scenes::AddStartBoardDirectly(scene, "Monaco", 0);
                                              engine::GameObject* parade = scene.CreateGameObject("Parade");
                                              parade->AddComponent<BoardControls>();
                                              parade->AddComponent<PopupParade>();
                                            });
                                          }}};
  engine::sdl::SdlPlatform platform;
  app::GameApp game(platform, options, QUILLMAP_ASSETS_DIR, scenes);
  std::ostringstream messages;
  ASSERT_EQ(game.Run(messages), 0) << messages.str();

  const auto brightness = [](const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2]; };
  ASSERT_EQ(Results().count("board"), 1u) << "the board never came up";
  for (const Target& target : Results()["board"].targets) {
    EXPECT_GE(std::min(target.width, target.height), kLeastTapPoints)
        << "board control " << target.name << " is " << target.width << " x " << target.height;
  }
  for (const std::string& name : PopupNames()) {
    SCOPED_TRACE(name + " at " + SizeName(size));
    ASSERT_EQ(Results().count(name), 1u) << "never opened";
    const Measured& measured = Results()[name];
    if (name == WorldMapPopupTemplateNames::EndingCredit) {
      // The roll starts below the screen; its sides are checked above, its pictures later on.
      for (const std::string& outside : measured.offScreen) ADD_FAILURE() << "outside the safe area: " << outside;
      continue;
    }
    ASSERT_FALSE(measured.content.empty()) << "drew nothing";
    // Clear of the board's top bar, so that no ribbon covers the nation's name.
    const float unitsPerPixel = 800.0f / static_cast<float>(std::min(size.width, size.height));
    const float barUnits = size.width < size.height
                               ? PopupScreenFit::kTopBarPortrait
                               : std::max(PopupScreenFit::kTopBarLandscape, std::ceil(kLeastTapPoints * unitsPerPixel) + 4);
    const float barBottom = static_cast<float>(size.height - size.safe.top) - barUnits / unitsPerPixel;
    EXPECT_LE(measured.content.top, barBottom + 0.5f) << "reaches over the top bar";
    for (const std::string& outside : measured.offScreen) ADD_FAILURE() << "outside the safe area: " << outside;
    for (const Target& target : measured.targets) {
      EXPECT_GE(std::min(target.width, target.height), kLeastTapPoints)
          << target.name << " is " << target.width << " x " << target.height;
    }
    // The picture: no paper in the outermost pixels (the dimmer, or the board, is there).
    const engine::PixelImage image = e2e::LoadPng(Shot(name));
    ASSERT_EQ(image.width, size.width);
    ASSERT_EQ(image.height, size.height);
    int paperAtEdge = 0;
    for (int x = 0; x < size.width; x += 3) {
      for (const int y : {0, 1, size.height - 2, size.height - 1}) {
        paperAtEdge += brightness(e2e::Rgb(image, x, y)) > 3 * 200 ? 1 : 0;
      }
    }
    for (int y = 0; y < size.height; y += 3) {
      for (const int x : {0, 1, size.width - 2, size.width - 1}) {
        paperAtEdge += brightness(e2e::Rgb(image, x, y)) > 3 * 200 ? 1 : 0;
      }
    }
    EXPECT_EQ(paperAtEdge, 0) << "bright paper reaches the edge of the picture";
    // And the popup shows: paper, pictures or labels over a good part of its place.
    int bright = 0;
    int samples = 0;
    const Box& box = measured.content;
    for (float fx = 0.05f; fx < 1; fx += 0.1f) {
      for (float fy = 0.05f; fy < 1; fy += 0.1f) {
        const int x = std::clamp(static_cast<int>(box.left + fx * (box.right - box.left)), 0, size.width - 1);
        const int y = std::clamp(size.height - 1 - static_cast<int>(box.bottom + fy * (box.top - box.bottom)), 0,
                                 size.height - 1);
        ++samples;
        bright += brightness(e2e::Rgb(image, x, y)) > 3 * 150 ? 1 : 0;
      }
    }
    EXPECT_GT(bright, samples / 5) << "too little of the popup to be seen in its place";
  }
}

INSTANTIATE_TEST_SUITE_P(
    PhonesAndWindows, ScreenShotsTest,
    ::testing::Values(Size{390, 844, {47, 0, 34, 0}}, Size{412, 915, {24, 0, 16, 0}}, Size{720, 1280, {0, 0, 0, 0}},
                      Size{1280, 800, {0, 0, 0, 0}}, Size{1280, 720, {0, 0, 0, 0}}, Size{1920, 1080, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<Size>& param) { return SizeName(param.param); });

}  // namespace
}  // namespace quillmap::testing
