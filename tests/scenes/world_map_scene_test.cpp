// The world map as the game scene builds it: every nation of the table on the map with its
// box and shape, every scene field of the world map controller filled, the controls reaching
// the controller, the nation panel and the back key, the layout in landscape and portrait,
// and a layout naming nations the table or the pictures do not have.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/blur_effect.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render_pass.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/transform.h"
#include "scenes/game_world_scene.h"
#include "scenes/world_map_builder.h"
#include "scenes/world_map_screen_layout.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/game_world_harness.h"
#include "support/scene_harness.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/continent_object.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/world_map_manager.h"
#include "worldmap/zone_object.h"

namespace {

using quillmap::WorldMapManager;

// Tests the world map at two levels. The WorldMapScene tests start the whole game scene at a given
// window size and read the controller, the nations and the drawn panel, calling FinishIntro first
// where the map has to be at rest. The builder tests call BuildWorldMap themselves on a bare scene
// with a nation table of their own. SmallWorld also writes its own asset folder, so the expected
// counts and positions follow from the numbers in its layout.
struct ScreenCase {
  const char* name;
  int width;
  int height;
};

constexpr ScreenCase kScreens[] = {{"landscape", 1280, 800}, {"portrait", 720, 1280}};

// Made inside the test body rather than used as a gtest fixture, because the window size is a
// constructor argument and one test builds a fresh scene per screen.
class WorldMapScene : public engine::testing::GameWorldHarness {
 public:
  // The base constructor runs first, so the instance is asked for only after the harness is set
  // up. The pointer is not owned and is not renewed when a test reloads the scene.
  WorldMapScene(int width, int height) : GameWorldHarness(width, height) {
    game = quillmap::GameManager::Instance();
  }

  // Until the intro and its half second after are over.
  void FinishIntro() {
    // The limit of 400 keeps an intro that never ends from hanging the run. A fatal failure leaves
    // only this helper; the calling test goes on.
    ASSERT_TRUE(h.StepUntil([&] { return !map->bPlayAni; }, 400));
    h.Step();
  }

  // Taps the middle of the control through the harness's input instead of calling its handler, so
  // the rest of the input path is tested too. A control at x 100 that is 60 wide is tapped at x
  // 130. The object must carry a UIWidget itself, as the result is dereferenced unchecked.
  void Click(const engine::GameObject& control) {
    const engine::Rect r = PixelRect(*control.GetComponent<ui::UIWidget>());
    h.Tap(r.x + r.width / 2, r.y + r.height / 2);
    h.Step();
  }

  // Looked up afresh on each call, so after a reload it returns the nations of the new scene.
  std::vector<quillmap::Nation*> Nations() { return h.scene().FindObjectsOfType<quillmap::Nation>(); }

  quillmap::GameManager* game = nullptr;
};

TEST(WorldMapSceneTest, EveryNationOfTheTableIsOnTheMapWithItsBoxShapeAndOutline) {
  WorldMapScene s(1280, 800);
  ASSERT_NE(s.map, nullptr);
  // Compared with the table as a whole at the end, so a nation missing from the map and one the
  // table does not know both show up.
  std::set<std::string> onMap;
  for (quillmap::Nation* nation : s.Nations()) {
    SCOPED_TRACE(nation->NationName());
    onMap.insert(nation->gameObject()->name());
    ui::UITexture* shape = nation->NationTexture();
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->mainTexture(), nullptr);
    EXPECT_EQ(shape->width(), shape->mainTexture()->width()) << "the pick reads the pixels at the widget's size";
    EXPECT_EQ(shape->height(), shape->mainTexture()->height());
    const auto* box = nation->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box has to be the same rectangle as the shape, since a point inside it is looked up in
    // the shape's pixels.
    EXPECT_EQ(box->size.x, static_cast<float>(shape->width()));
    EXPECT_EQ(box->size.y, static_cast<float>(shape->height()));
    ASSERT_NE(nation->coverTexture.get(), nullptr);
    EXPECT_NE(nation->coverTexture->mainTexture(), nullptr);
    EXPECT_TRUE(nation->nationInfoData.has_value());
  }
  std::set<std::string> table;
  for (const auto& row : s.game->nationInfoDataList) table.insert(row.name);
  EXPECT_EQ(onMap, table);
  // The name sets swallow duplicates; comparing the sizes also catches a nation that was collected
  // twice.
  EXPECT_EQ(s.map->nationList.size(), table.size()) << "the controller collected them through the zone groups";
  // This count and the next come from the committed layout, not from the table. Adding a continent
  // or a zone means changing them here.
  EXPECT_EQ(s.map->continentList.size(), 6u);
  EXPECT_EQ(s.h.scene().FindObjectsOfType<quillmap::ZoneObject>().size(), 22u);
}

TEST(WorldMapSceneTest, TheWholeMapIsDrawnInAHandfulOfBatches) {
  WorldMapScene s(1280, 800);
  s.FinishIntro();
  // Zooming out to the limit brings as much of the map as possible into view, so the batch count
  // is taken at its hardest. The steps after it let the panel redraw at the new size.
  s.map->mainCamera->orthographicSize = s.map->maxZoomOutSize;
  s.h.Step(3);
  // Shapes and outlines each share a page: a draw per kind of picture, not one per nation.
  const auto& calls = s.map->scrollviewPanel->drawCalls();
  // The committed layout names 234 nations (3 built and 231 skipped in the builder test below), so
  // a draw for each of them would be far over this limit.
  EXPECT_LE(calls.size(), 10u);
  // Pages are collected by address, so a set of size one at the end means that all nations draw
  // from the same page.
  std::set<const engine::Texture2D*> shapePages, outlinePages;
  for (quillmap::Nation* nation : s.Nations()) {
    SCOPED_TRACE(nation->NationName());
    const std::shared_ptr<engine::Texture2D> shape = nation->NationTexture()->mainTexture();
    ASSERT_NE(shape->page(), nullptr);
    shapePages.insert(shape->page().get());
    EXPECT_TRUE(shape->pixelsDropped()) << "a tap reads the nation's mask; the page holds the pixels";
    EXPECT_EQ(nation->shapeMask.width(), shape->width());
    EXPECT_EQ(nation->shapeMask.height(), shape->height());
    const std::shared_ptr<engine::Texture2D> outline = nation->coverTexture->mainTexture();
    ASSERT_NE(outline->page(), nullptr);
    outlinePages.insert(outline->page().get());
    EXPECT_TRUE(outline->pixelsDropped()) << "only drawn: its page holds its pixels";
  }
  EXPECT_EQ(shapePages.size(), 1u);
  EXPECT_EQ(outlinePages.size(), 1u);
  // A frame at rest draws most of what it kept from the frame before.
  s.h.Step();
  const engine::RenderPass& pass = s.h.engine().renderPass();
  // The extra step changes nothing, so the frame before it is a fair one to keep items from. With
  // 40 items at least 21 must be kept, as exactly half is not enough.
  EXPECT_GT(pass.lastKeptItemCount(), pass.lastItemCount() / 2);
}

// The pick reads a nation's mask, not its picture: every mask must say what the committed
// shape's alpha says, pixel for pixel, with y from the bottom row.
TEST(WorldMapSceneTest, EveryNationsMaskIsItsShapesAlpha) {
  WorldMapScene s(1280, 800);
  const std::filesystem::path covers = std::filesystem::path(s.h.engine().resources().assetsPath()) / "Texture/World/Cover";
  int checked = 0;
  for (quillmap::Nation* nation : s.Nations()) {
    SCOPED_TRACE(nation->NationName());
    std::ifstream file(covers / (nation->NationName() + ".png"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::PixelImage image;
    std::string error;
    ASSERT_TRUE(s.codec.Decode(bytes, image, error)) << error;
    ASSERT_EQ(nation->shapeMask.width(), image.width);
    ASSERT_EQ(nation->shapeMask.height(), image.height);
    // Mismatches are counted and checked once per nation, so a bad mask gives one failure instead
    // of one for each pixel.
    int wrong = 0;
    for (int row = 0; row < image.height; ++row) {
      for (int x = 0; x < image.width; ++x) {
        // Alpha is the fourth byte of a pixel: in an image 40 wide, row 2 and x 5 give (80 + 5) *
        // 4 + 3 = 343. Any alpha above zero counts as opaque, so soft edges can be picked too.
        const bool opaque = image.rgba[(static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3] != 0;
        // The image's rows run from the top and the mask's from the bottom. With a height of 20,
        // row 0 is y 19 and row 19 is y 0.
        wrong += nation->IsOpaqueAt(x, image.height - 1 - row) != opaque;
      }
    }
    EXPECT_EQ(wrong, 0);
    // One step past the right edge and one below the bottom row must read as not opaque, so a tap
    // on the rim of the box picks nothing.
    EXPECT_FALSE(nation->IsOpaqueAt(image.width, 0));
    EXPECT_FALSE(nation->IsOpaqueAt(0, -1));
    ++checked;
  }
  // Without this count the test would pass on a map with no nations, as the loop would check
  // nothing.
  EXPECT_EQ(checked, static_cast<int>(s.game->nationInfoDataList.size()));
}

// What the world map keeps once built and drawn: its pictures live with the renderer, and of
// their pixels the game keeps next to nothing (a bit per pixel of each shape for the pick).
// The renderer's share is what a phone's GPU holds, and what llvmpipe holds in a desktop
// window: mostly empty boxes around the nations and continents must not come back.
TEST(WorldMapSceneTest, TheMapKeepsItsPicturesWithTheRendererAndLittleElse) {
  WorldMapScene s(1280, 800);
  s.FinishIntro();
  s.h.Step(2);
  std::set<engine::Texture2D*> pictures;
  // Many pictures draw from one page; a set of handles counts the page's bytes once, not once per
  // widget.
  std::set<engine::TextureHandle> drawnFrom;
  std::size_t keptOnCpu = 0;
  int inParts = 0;
  for (ui::UITexture* widget : s.map->scrollviewPanel->gameObject()->GetComponentsInChildren<ui::UITexture>(true)) {
    const std::shared_ptr<engine::Texture2D> picture = widget->mainTexture();
    if (!picture) continue;
    // A picture on a page is drawn from the page, one without a page from itself.
    engine::Texture2D* drawn = picture->page() ? picture->page().get() : picture.get();
    for (engine::Texture2D* texture : {picture.get(), drawn}) {
      // Without a page both pointers are the same texture, and the second insert fails, so nothing
      // is added twice. The same goes for a page met again through another widget.
      if (!pictures.insert(texture).second) continue;
      keptOnCpu += texture->keptPixelBytes();
      inParts += !texture->parts().empty();
    }
    drawnFrom.insert(drawn->GetHandle(s.h.renderer()));
  }
  std::size_t withRenderer = 0;
  for (engine::TextureHandle handle : drawnFrom) {
    const engine::PixelImage* image = s.h.renderer().TextureImage(handle);
    ASSERT_NE(image, nullptr) << "every picture of the map is with the renderer already";
    // Four bytes for each pixel: a texture of 1024 by 1024 adds 4 MB.
    withRenderer += image->rgba.size();
  }
  std::size_t masks = 0;
  for (quillmap::Nation* nation : s.Nations()) masks += nation->shapeMask.byteSize();
  const double megabytes = 1024.0 * 1024.0;
  // Printed on each run and not checked, so the real figures are at hand when one of the limits
  // below has to be moved.
  std::printf("[ figures  ] the map's pictures: %.1f MB with the renderer in %zu textures, %.1f MB kept by the game, "
              "%.1f MB of shape masks, %d kept in parts; %.1f MB with the renderer in all\n",
              static_cast<double>(withRenderer) / megabytes, drawnFrom.size(), static_cast<double>(keptOnCpu) / megabytes,
              static_cast<double>(masks) / megabytes, inParts,
              static_cast<double>(s.h.renderer().liveTextureBytes()) / megabytes);
  EXPECT_EQ(keptOnCpu, 0u) << "every picture of the map lets go of its pixels once the renderer has them";
  // At eight pixels to the byte, 2 MB has room for 16,777,216 pixels of shapes.
  EXPECT_LT(masks, 2 * 1024 * 1024) << "a bit per pixel of every shape";
  // Whole pictures, boxes and all, took some 200 MB; what shows takes about 70.
  EXPECT_LT(withRenderer, std::size_t{80} * 1024 * 1024);
  EXPECT_GT(inParts, 100) << "the mostly empty nation pictures keep only what shows";
}

TEST(WorldMapSceneTest, TheControllerHasEveryFieldOfTheScene) {
  WorldMapScene s(1280, 800);
  WorldMapManager& m = *s.map;
  // Nothing ties this list to the controller's class, so a new scene field has to be added here by
  // hand. A failure names the position counted from zero: "scene field 5" is worldMapParent.
  const bool fields[] = {bool(m.uiCamera),       bool(m.mainCamera),        bool(m.scrollView),
                         bool(m.scrollviewPanel), bool(m.popupParent),      bool(m.worldMapParent),
                         bool(m.continentParent), bool(m.logoObject),       bool(m.worldmapWidget),
                         bool(m.worldBackWidget), bool(m.worldMapUi),       bool(m.nationInfoUI),
                         bool(m.cameraEffectController), bool(m.sfxSprite), bool(m.vibrateSprite),
                         bool(m.progressLabel),  bool(m.effectPanel),       bool(m.sfxButton),
                         bool(m.vibrateButton),  bool(m.fullscreenButton),  bool(m.languageButton),
                         bool(m.optionQuickMenuBg), bool(m.zoomUIObject_M), bool(m.zoomUIObject_G),
                         bool(m.shareButton),    bool(m.nationSelectUIObject), bool(m.gameReadyUIObject),
                         bool(m.newMarkObject)};
  for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_TRUE(fields[i]) << "scene field " << i;
  // This field holds a template's name rather than a reference, so it is tested by looking the
  // template up.
  EXPECT_NE(s.h.scene().GetTemplate(m.touchEffectTemplate), nullptr);
  // The map is zoomed through mainCamera's orthographicSize. Were both fields one camera, the zoom
  // would reach whatever uiCamera shows.
  EXPECT_NE(m.mainCamera.get(), m.uiCamera.get());
  EXPECT_NE(m.mainCamera->GetComponent<engine::BlurEffect>(), nullptr) << "the blur behind the popups";
  EXPECT_GT(m.zoomValue, 0);
  // A smaller orthographic size shows less of the map, so the zoomed-in limit has to lie below the
  // zoomed-out one; equal limits would leave no room to zoom.
  EXPECT_LT(m.minZoomInSize, m.maxZoomOutSize);
  // These popups are found by name, so a missing registration would otherwise not show until one
  // of them is opened.
  for (const char* name : {quillmap::WorldMapPopupTemplateNames::LevelSelect, quillmap::WorldMapPopupTemplateNames::Ending,
                           quillmap::WorldMapPopupTemplateNames::EndingCredit, quillmap::WorldMapPopupTemplateNames::Unlock,
                           quillmap::WorldMapPopupTemplateNames::IntroLetter}) {
    EXPECT_NE(s.h.scene().GetTemplate(name), nullptr) << name;
  }
  // The game manager's switch hides the whole map, controls and all, on the board.
  EXPECT_TRUE(m.worldMapParent->transform()->IsChildOf(s.game->worldMapUI->transform()));
  // These two must hang directly under the switch object, while the map's parent above may sit at
  // any depth below it.
  EXPECT_EQ(m.worldMapUi->gameObject()->parent(), s.game->worldMapUI.get());
  EXPECT_EQ(m.nationInfoUI->gameObject()->parent(), s.game->worldMapUI.get());
}

TEST(WorldMapSceneTest, TheFirstStartPlaysTheIntroAndTheMapEndsUpWhole) {
  WorldMapScene s(1280, 800);
  EXPECT_TRUE(s.map->bPlayAni) << "the intro of the scene's first start";
  s.FinishIntro();
  EXPECT_FALSE(s.game->isAfterLauchGame);
  // Compared exactly, with no tolerance: the intro has to land on its end position, not stop close
  // to it. The nations' places are relative to this parent.
  EXPECT_EQ(s.map->worldMapParent->transform()->localPosition(), engine::Vector3::zero);
  for (const auto& continent : s.map->continentList) {
    // The area rests 40 above its continent object, which makes up for the object being placed 40
    // below the layout's position.
    EXPECT_EQ(continent->areaWidget->transform()->localPosition(), (engine::Vector3{0, 40, 0}));
  }
}

TEST(WorldMapSceneTest, TheOptionButtonOpensAndClosesTheQuickMenu) {
  WorldMapScene s(1280, 800);
  s.FinishIntro();
  // The letter of the first launch is open over the map; take it away.
  for (engine::GameObject* popup : s.map->popupParent->children()) s.h.scene().Destroy(popup);
  // Destroy takes hold during a step. Without one the letter could still be there to take the tap
  // meant for the button.
  s.h.Step();
  // The button toggles, so the first click opens the menu only if it starts closed.
  ASSERT_FALSE(s.map->optionQuickMenuBg->activeSelf());
  engine::GameObject* option = s.h.scene().Find("Option Button");
  ASSERT_NE(option, nullptr);
  s.Click(*option);
  EXPECT_TRUE(s.map->optionQuickMenuBg->activeSelf());
  EXPECT_TRUE(s.map->sfxButton->activeSelf());
  EXPECT_TRUE(s.map->languageButton->activeSelf());
  s.Click(*option);
  EXPECT_FALSE(s.map->optionQuickMenuBg->activeSelf());
}

TEST(WorldMapSceneTest, APickedNationsPanelStartsItsBoardOrGoesWithTheBackKey) {
  WorldMapScene s(1280, 800);
  s.FinishIntro();
  for (engine::GameObject* popup : s.map->popupParent->children()) s.h.scene().Destroy(popup);
  s.h.Step();
  quillmap::Nation* chile = nullptr;
  for (quillmap::Nation* nation : s.Nations()) {
    if (nation->NationName() == "Chile") chile = nation;
  }
  ASSERT_NE(chile, nullptr);
  quillmap::NationInfoUI& panel = *s.map->nationInfoUI;

  s.map->SelectNation(chile);
  // The panel gets 0.7 seconds to come up before its state is read and the key is pressed.
  s.h.StepSeconds(0.7);
  ASSERT_TRUE(panel.IsShowUI());
  s.h.Key(engine::Key::Escape);
  s.h.Step();
  EXPECT_FALSE(panel.IsShowUI()) << "the back key closes the panel first";

  // Picking the same nation again also shows that closing with the back key leaves the panel able
  // to reopen.
  s.map->SelectNation(chile);
  s.h.StepSeconds(0.7);
  ASSERT_TRUE(panel.IsShowUI());
  // The button is reached through its collider, but Click measures its widget, so one object has
  // to carry both.
  engine::GameObject* start = panel.btnStartCollider->gameObject();
  s.Click(*start);
  s.h.StepSeconds(0.5);
  EXPECT_TRUE(s.game->isGameMode) << "the start button plays the board";
  EXPECT_FALSE(s.game->worldMapUI->activeSelf());
}

TEST(WorldMapSceneTest, TheControlsLieOnTheScreenInLandscapeAndPortrait) {
  // Each round builds its own scene, so the second screen is laid out from the start and not by a
  // resize, which has its own test below.
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    WorldMapScene s(screen.width, screen.height);
    s.FinishIntro();
    std::vector<std::pair<std::string, engine::Rect>> corners;
    // The zoom buttons are hidden at start; they are laid out all the same.
    std::vector<engine::GameObject*> controls = {s.map->zoomUIObject_M.get(), s.map->zoomUIObject_G.get(),
                                                 s.map->shareButton.get()};
    for (const char* name : {"Option Button", "Level Select Button", "How To Play Button", "Progress Back"}) {
      controls.push_back(s.h.scene().Find(name));
    }
    for (engine::GameObject* control : controls) {
      ASSERT_NE(control, nullptr);
      const std::string name = control->name();
      const engine::Rect r = s.PixelRect(*control->GetComponent<ui::UIWidget>());
      // Half a pixel of slack on each side allows for rounding when layout units become pixels.
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.x + r.width, static_cast<float>(screen.width) + 0.5f) << name;
      EXPECT_LE(r.y + r.height, static_cast<float>(screen.height) + 0.5f) << name;
      EXPECT_GT(r.width, 30) << name << " big enough to touch";
      corners.emplace_back(name, r);
    }
    // Starting at i + 1 compares each pair once and no control with itself: seven controls make 21
    // pairs.
    for (std::size_t i = 0; i < corners.size(); ++i) {
      for (std::size_t j = i + 1; j < corners.size(); ++j) {
        EXPECT_FALSE(corners[i].second.Overlaps(corners[j].second)) << corners[i].first << " / " << corners[j].first;
      }
    }
    // The scroll panel clips what the camera shows.
    const float size = s.map->mainCamera->orthographicSize;
    const ui::UIClipRegion clip = s.map->scrollviewPanel->baseClipRegion();
    const float visibleHeight = s.h.scene().FindObjectOfType<scenes::WorldMapScreenLayout>()->VisibleArea().y;
    // The orthographic size acts as a scale on the visible area: at size 1.5, a visible height of
    // 800 needs a clip 1200 high. The slack covers the cut to a whole number.
    EXPECT_NEAR(clip.height, static_cast<int>(size * visibleHeight), 1.5f);
  }
}

TEST(WorldMapSceneTest, TurningTheWindowMovesTheControlsAndRefitsTheMap) {
  WorldMapScene s(1280, 800);
  s.FinishIntro();
  auto* share = s.map->shareButton->GetComponent<ui::UIWidget>();
  const engine::Vector3 before = share->transform()->localPosition();
  s.h.Resize(720, 1280);
  s.h.Step(3);
  // The 720 pixels of width stand for 800 layout units, so the height becomes 1280 * 800 / 720,
  // about 1422.2. The leading float keeps the division from dropping the fraction.
  const float height = 1280.0f * 800 / 720;
  const scenes::WorldMapScreenPlaces portrait = scenes::LayOutWorldMapScreen(800, height);
  // Checked apart from the position below, so the test cannot pass if the landscape place happened
  // to suit both.
  EXPECT_NE(share->transform()->localPosition(), before);
  EXPECT_NEAR(share->transform()->localPosition().x, portrait.shareButton.centre.x, 1);
  EXPECT_NEAR(s.map->orignalScrollviewHeight, height, 1);
}

TEST(WorldMapSceneTest, AReloadedSceneHangsItsOutlinesUnderItsOwnEdgeWidget) {
  WorldMapScene s(1280, 800);
  // From here on s.map still refers to the first scene's controller, so the rest of the test goes
  // through the scene and the controller's Instance().
  ASSERT_TRUE(s.h.engine().LoadSceneNow(scenes::kGameWorldSceneName));
  s.h.Step();
  engine::GameObject* edge = s.h.scene().Find("WorldEdge");
  ASSERT_NE(edge, nullptr);
  const auto nations = s.Nations();
  // An empty list would skip the loop and let the test pass without looking at a single outline.
  ASSERT_FALSE(nations.empty());
  for (quillmap::Nation* nation : nations) {
    ASSERT_NE(nation->coverTexture.get(), nullptr);
    // The parent is compared by address with the edge object found after the reload, so an outline
    // hung under one remembered from the first scene fails.
    EXPECT_EQ(nation->coverTexture->gameObject()->parent(), edge) << nation->NationName();
  }
  EXPECT_TRUE(WorldMapManager::Instance()->bPlayAni) << "a fresh start plays the intro again";
}

// A layout that names a nation the table lacks: it is left off the map with a log line.
TEST(WorldMapBuilderTest, NationsWithoutARowAreLeftOffAndSaidSo) {
  // Declared before the harness, which is handed its address, so that it is destroyed after it.
  engine::sdl::SdlImageCodec codec;
  engine::testing::SceneHarness h;
  h.platform().UseImageCodec(&codec);
  // The asset path stays as it was; the call is there to give the resources the codec.
  h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
  engine::Log::Capture log;
  // Filled by a lambda called on the spot so that the table can be const. The inputs take its
  // address, so it has to outlive the build.
  const std::map<std::string, quillmap::NationInfoData> table = [] {
    std::map<std::string, quillmap::NationInfoData> rows;
    for (const char* key : {"Peru", "Bolivia", "Argentina"}) {
      quillmap::NationInfoData row;
      row.name = key;
      rows[key] = row;
    }
    return rows;
  }();
  engine::GameObject* root = h.scene().CreateGameObject("UI Root");
  scenes::WorldMapBuildInputs inputs;
  inputs.uiRoot = root;
  inputs.worldMapUI = h.scene().CreateGameObject("worldMapUI", root);
  inputs.nationTable = &table;
  inputs.decodeThreads = 2;
  const scenes::WorldMapBuildResult built = scenes::BuildWorldMap(h.scene(), inputs);
  ASSERT_TRUE(built.layoutLoaded);
  EXPECT_EQ(built.nationCount, 3);
  // The committed layout names 234 nations and the table has three of them. The number changes
  // whenever a nation is added to the layout.
  EXPECT_EQ(built.skippedNations.size(), 231u);
  EXPECT_EQ(h.scene().FindObjectsOfType<quillmap::Nation>(true).size(), 3u);
  bool said = false;
  for (const auto& entry : log.entries()) said |= entry.message.find("Chile is left off the map") != std::string::npos;
  EXPECT_TRUE(said);
}

// A small world of its own: one nation with its pictures, one whose shape is missing, one
// whose picture is not a picture, one the table lacks, and a continent wider than a tile.
class SmallWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // removal that follows clears what an interrupted run with the same id may have left.
    assets_ = std::filesystem::temp_directory_path() / ("quillmap_small_world_" + std::to_string(::getpid()));
    std::filesystem::remove_all(assets_);
    for (const char* folder : {"Layout", "Texture/Tiny/Cover", "Texture/Tiny/Edge", "Texture/Tiny/Continent"}) {
      // Opening a file for writing does not create its folders, so they have to exist before the
      // first picture is written.
      std::filesystem::create_directories(assets_ / folder);
    }
    WritePng("Texture/Tiny/Cover/Alpha", 40, 20);
    WritePng("Texture/Tiny/Edge/Alpha", 40, 20);
    // Beta gets an outline but no shape, which must be enough to leave it off.
    WritePng("Texture/Tiny/Edge/Beta", 30, 30);
    std::ofstream(assets_ / "Texture/Tiny/Cover/Gamma.png") << "not a picture";
    WritePng("Texture/Tiny/Continent/Wide", 1100, 60);
    // The ocean's picture and the "Nowhere" edge are never written, and the list entries "not an
    // object" and "nameless" are malformed. None of these may stop the rest from being built.
    std::ofstream(assets_ / "Layout/World.json") << R"({
      "mapWidth": 1200, "mapHeight": 600,
      "ocean": {"texture": "Texture/Tiny/Ocean", "x": 0, "y": 0, "width": 1200, "height": 600},
      "continents": [{"name": "Wide", "x": 0, "y": 10,
                      "area": {"texture": "Texture/Tiny/Continent/Wide", "x": 0, "y": 10, "width": 1100, "height": 60},
                      "edge": {"texture": "Texture/Tiny/Continent/Nowhere", "x": 0, "y": 10, "width": 1100, "height": 60}},
                     "not an object"],
      "zones": [{"zone": "Middle", "x": 100, "y": 50, "labelX": 0, "labelY": 0,
                 "nations": [{"name": "Alpha", "x": -20, "y": 5, "width": 40, "height": 20},
                             {"name": "Beta", "x": 10, "y": 0, "width": 30, "height": 30},
                             {"name": "Gamma", "x": 0, "y": 0, "width": 30, "height": 30},
                             {"name": "Delta", "x": 0, "y": 0, "width": 30, "height": 30},
                             {"nameless": true}]}]
    })";
    // Delta is in the layout but gets no row here.
    for (const char* key : {"Alpha", "Beta", "Gamma"}) {
      quillmap::NationInfoData row;
      row.name = key;
      table_[key] = row;
    }
  }
  void TearDown() override { std::filesystem::remove_all(assets_); }

  // Takes a path inside the asset folder without its extension. It returns nothing because a fatal
  // gtest check can only be used in a void function.
  void WritePng(const std::string& path, int width, int height) {
    engine::PixelImage image;
    image.width = width;
    image.height = height;
    // All four bytes are 255, so the picture is opaque to its edges and has no empty border to cut
    // away.
    image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(codec_.EncodePng(image, bytes, error)) << error;
    std::ofstream(assets_ / (path + ".png"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    static_cast<std::streamsize>(bytes.size()));
  }

  // Builds the small layout in a harness the test has just made. The codec and the table are
  // passed by address and belong to the fixture, so they outlive the harness in the test body.
  scenes::WorldMapBuildResult Build(engine::testing::SceneHarness& h, int threads) {
    h.platform().UseImageCodec(&codec_);
    h.engine().resources().Configure(assets_.string(), &codec_);
    engine::GameObject* root = h.scene().CreateGameObject("UI Root");
    scenes::WorldMapBuildInputs inputs;
    inputs.uiRoot = root;
    inputs.worldMapUI = h.scene().CreateGameObject("worldMapUI", root);
    inputs.nationTable = &table_;
    // The layout gives its nations no picture paths; this folder name leads to their files under
    // Texture/Tiny.
    inputs.dataSetFolder = "Tiny";
    inputs.decodeThreads = threads;
    return scenes::BuildWorldMap(h.scene(), inputs);
  }

  engine::sdl::SdlImageCodec codec_;
  std::filesystem::path assets_;
  std::map<std::string, quillmap::NationInfoData> table_;
};

TEST_F(SmallWorld, NationsWithoutARowOrAShapeAreLeftOffAndTheRestIsBuilt) {
  // One thread and several must give the same result, whichever picture is decoded first.
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    engine::testing::SceneHarness h;
    engine::Log::Capture log;
    const scenes::WorldMapBuildResult built = Build(h, threads);
    ASSERT_TRUE(built.layoutLoaded);
    EXPECT_EQ(built.nationCount, 1);
    // The order is that of the layout, also with four threads. Beta lacks its shape, Gamma's file
    // cannot be decoded and Delta has no row.
    EXPECT_EQ(built.skippedNations, (std::vector<std::string>{"Beta", "Gamma", "Delta"}));
    const auto nations = h.scene().FindObjectsOfType<quillmap::Nation>(true);
    ASSERT_EQ(nations.size(), 1u);
    quillmap::Nation& alpha = *nations.front();
    EXPECT_EQ(alpha.gameObject()->name(), "Alpha");
    // Its place is the zone's anchor plus its own; its groups sit at the map's origin.
    EXPECT_EQ(alpha.transform()->localPosition(), (engine::Vector3{80, 55, 0}));
    // With the group at the origin, Alpha's place relative to the map is 100 - 20 = 80 across and
    // 50 + 5 = 55 up, as checked above.
    EXPECT_EQ(alpha.transform()->parent()->localPosition(), engine::Vector3::zero);
    EXPECT_EQ(alpha.transform()->parent()->parent(), built.worldMapParent->transform());
    ASSERT_NE(alpha.preloadedCover, nullptr);
    EXPECT_EQ(alpha.preloadedCover->width(), 40);
    EXPECT_EQ(alpha.GetComponent<engine::BoxCollider>()->size, (engine::Vector3{40, 20, 0}));

    // The wide continent (opaque all over) is drawn in tiles that together cover it.
    const auto continents = h.scene().FindObjectsOfType<quillmap::ContinentObject>(true);
    ASSERT_EQ(continents.size(), 1u);
    // The layout puts the continent at y 10 and its object sits 40 lower, at -30. With the area 40
    // above the object, as after the intro, it is back at 10.
    EXPECT_EQ(continents.front()->transform()->localPosition(), (engine::Vector3{0, -30, 0}));
    const auto tiles = continents.front()->areaWidget->GetComponentsInChildren<ui::UITexture>(true);
    ASSERT_GE(tiles.size(), 2u);
    int area = 0;
    float left = 1e9f, right = -1e9f;
    for (const ui::UITexture* tile : tiles) {
      area += tile->width() * tile->height();
      // A tile's position is its centre, so its edges lie half a width to either side.
      const float x = tile->transform()->localPosition().x;
      left = std::min(left, x - static_cast<float>(tile->width()) / 2);
      right = std::max(right, x + static_cast<float>(tile->width()) / 2);
    }
    // Overlapping tiles would bring the sum above 66,000 and a gap would bring it below; the outer
    // edges at -550 and 550 fix where the tiles lie.
    EXPECT_EQ(area, 1100 * 60);
    EXPECT_FLOAT_EQ(left, -550);
    EXPECT_FLOAT_EQ(right, 550);
    bool toldGamma = false;
    for (const auto& entry : log.entries()) toldGamma |= entry.message.find("Gamma is left off the map") != std::string::npos;
    EXPECT_TRUE(toldGamma);
  }
}

TEST_F(SmallWorld, AnUnreadableLayoutBuildsAnEmptyMapAndSaysSo) {
  // Replaces the layout written by SetUp with JSON that breaks off in the middle of a list.
  std::ofstream(assets_ / "Layout/World.json") << "{ \"zones\": [ ";
  engine::testing::SceneHarness h;
  engine::Log::Capture log;
  const scenes::WorldMapBuildResult built = Build(h, 2);
  EXPECT_FALSE(built.layoutLoaded);
  EXPECT_EQ(built.nationCount, 0);
  EXPECT_NE(built.manager, nullptr) << "the controls and the controller are there all the same";
  bool said = false;
  // Any entry at error level will do here; the wording is left open.
  for (const auto& entry : log.entries()) said |= entry.level == engine::LogLevel::Error;
  EXPECT_TRUE(said);
}

}  // namespace
