#pragma once
// A small stand-in for the world map's side of the game scene: a UI root with a popup parent,
// the sound, share and event managers, the localisation table in English, the popup templates,
// and (when asked) a world map controller. Popups open by template name as the world map opens
// them; buttons are pressed through their click actions.

#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/scene.h"
#include "screens/back_key.h"
#include "screens/native_share_manager.h"
#include "screens/screen_popup_templates.h"
#include "services/event_tracking_manager.h"
#include "services/game_scene_sound.h"
#include "shell/object_pool.h"
#include "storage/language_setting.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "support/scene_harness.h"
#include "ui/event_delegate.h"
#include "ui/localization.h"
#include "ui/ngui_tools.h"
#include "ui/ui_button.h"
#include "ui/ui_camera.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "worldmap/world_map_manager.h"
#include "support/find_child.h"

namespace quillmap::testing {

class WorldMapPopupFixture : public ::testing::Test {
 protected:
  static constexpr const char* kSceneName = "PopupTestScene";

  void SetUp() override {
    ObjectPool::Clear();
    Utility::SetDataFolder(h.engine().application().persistentDataPath());
    OptionManager::DropInstance();
    ASSERT_TRUE(ui::Localization::isLoaded() || ui::Localization::Load());
    ui::Localization::SetLanguage("English");
    h.platform().nullAudio().available = true;
    h.engine().RegisterScene(kSceneName, [this](engine::Scene& scene) { Build(scene); });
    ASSERT_TRUE(h.engine().LoadSceneNow(kSceneName));
    h.Step();
  }

  // The scene as the popups need it; built again on every reload.
  void Build(engine::Scene& scene) {
    ++sceneBuilds;
    engine::GameObject* managers = scene.CreateGameObject("Managers");
    managers->AddComponent<LanguageSetting>();
    sounds = managers->AddComponent<GameSceneSound>();
    share = managers->AddComponent<NativeShareManager>();
    tracking = managers->AddComponent<EventTrackingManager>();

    const int uiLayer = engine::LayerMask::NameToLayer("UI");
    engine::GameObject* cameraObject = scene.CreateGameObject("UI Camera");
    cameraObject->SetLayer(uiLayer);
    cameraObject->transform()->SetPosition({0, 0, -100});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->cullingMask = 1 << uiLayer;
    cameraObject->AddComponent<ui::UICamera>();
    engine::GameObject* root = scene.CreateGameObject("UI Root");
    root->SetLayer(uiLayer);
    root->AddComponent<ui::UIRoot>();
    popupParent = ui::NGUITools::AddChild(root, "Popup Parent");
    popupParent->AddComponent<ui::UIPanel>()->SetDepth(100);

    RegisterScreenPopupTemplates(scene);
  }

  void TearDown() override {
    BackKey::backKeyList.clear();
    ObjectPool::Clear();
    OptionManager::DropInstance();
    ui::Localization::SetLanguage("English");
    Utility::SetDataFolder("");
  }

  WorldMapManager* AddWorldMap() {
    engine::GameObject* object = h.scene().CreateGameObject("WorldMap");
    auto* map = object->AddComponent<WorldMapManager>();
    h.Step();
    return map;
  }

  // Opened as the world map opens it, and past its first frame.
  template <typename Popup>
  Popup* Open(const char* templateName) {
    engine::GameObject* object = ui::NGUITools::AddChildFromTemplate(popupParent, templateName);
    if (object == nullptr) return nullptr;
    h.Step();
    return object->GetComponent<Popup>();
  }

  static void Click(engine::GameObject* root, const std::string& buttonName) {
    engine::GameObject* button = FindChild(root, buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    auto* control = button->GetComponent<ui::UIButton>();
    ASSERT_NE(control, nullptr) << buttonName;
    ui::EventDelegate::Execute(control->onClick);
  }

  std::size_t Plays() { return h.platform().nullAudio().plays().size(); }
  // Past the sound guard that keeps one click from sounding twice in quick succession.
  void LetSoundsSettle() { h.StepSeconds(0.2); }

  engine::testing::SceneHarness h;
  GameSceneSound* sounds = nullptr;
  NativeShareManager* share = nullptr;
  EventTrackingManager* tracking = nullptr;
  engine::GameObject* popupParent = nullptr;
  int sceneBuilds = 0;
};

}  // namespace quillmap::testing
