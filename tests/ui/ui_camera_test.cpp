// The UI cameras a scene keeps for its pointer events: which take part, in what order, and
// how the list follows cameras being enabled, disabled, destroyed and scenes being reloaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "support/scene_harness.h"
#include "ui/ui_camera.h"

namespace {

using engine::GameObject;
using engine::Scene;
using ui::UICamera;

UICamera* EventCamera(Scene& scene, const std::string& name, float depth) {
  GameObject* object = scene.CreateGameObject(name);
  object->AddComponent<engine::Camera>()->depth = depth;
  return object->AddComponent<UICamera>();
}

std::vector<std::string> Order(const Scene& scene) {
  std::vector<UICamera*> cameras;
  UICamera::SortedCameras(scene, cameras);
  std::vector<std::string> names;
  for (const UICamera* camera : cameras) names.push_back(camera->gameObject()->name());
  return names;
}

using Names = std::vector<std::string>;

TEST(UICameraList, TopmostFirstAndEqualDepthsInCreationOrder) {
  engine::testing::SceneHarness h;
  Scene& scene = h.scene();
  EventCamera(scene, "World", 0);
  EventCamera(scene, "Popup", 10);
  UICamera* controls = EventCamera(scene, "Controls", 5);
  EventCamera(scene, "Overlay", 5);
  EXPECT_EQ(Order(scene), (Names{"Popup", "Controls", "Overlay", "World"}));

  // Off and on again keeps its place among equals: the order is that of creation.
  controls->SetEnabled(false);
  EXPECT_EQ(Order(scene), (Names{"Popup", "Overlay", "World"}));
  controls->SetEnabled(true);
  EXPECT_EQ(Order(scene), (Names{"Popup", "Controls", "Overlay", "World"}));

  // A new depth counts at once.
  controls->cachedCamera()->depth = 20;
  EXPECT_EQ(Order(scene), (Names{"Controls", "Popup", "Overlay", "World"}));
}

TEST(UICameraList, FollowsActivationDestructionAndTheCameraBesideIt) {
  engine::testing::SceneHarness h;
  Scene& scene = h.scene();
  UICamera* world = EventCamera(scene, "World", 0);
  UICamera* popup = EventCamera(scene, "Popup", 10);
  UICamera* controls = EventCamera(scene, "Controls", 5);

  popup->gameObject()->SetActive(false);
  EXPECT_EQ(Order(scene), (Names{"Controls", "World"}));
  popup->gameObject()->SetActive(true);
  EXPECT_EQ(Order(scene), (Names{"Popup", "Controls", "World"}));

  // Gone from the order as soon as it is to be destroyed, from the list once it is.
  scene.Destroy(popup->gameObject());
  EXPECT_EQ(Order(scene), (Names{"Controls", "World"}));
  h.Step();
  EXPECT_EQ(scene.enabledList<UICamera>().size(), 2u);

  // Without a Camera beside it a UI camera takes no part; with a new one it does again.
  scene.Destroy(controls->cachedCamera());
  h.Step();
  EXPECT_EQ(Order(scene), (Names{"World"}));
  controls->gameObject()->AddComponent<engine::Camera>()->depth = 1;
  EXPECT_EQ(Order(scene), (Names{"Controls", "World"}));

  scene.Destroy(world);  // the component alone
  h.Step();
  EXPECT_EQ(Order(scene), (Names{"Controls"}));
  EXPECT_EQ(scene.enabledList<UICamera>().size(), 1u);
}

TEST(UICameraList, EachSceneHasItsOwnAndASurvivorMovesOn) {
  engine::testing::SceneHarness h;
  h.engine().RegisterScene("Next", [](Scene& scene) { EventCamera(scene, "Next Camera", 3); });
  EventCamera(h.scene(), "Old Camera", 0);
  UICamera* kept = EventCamera(h.scene(), "Kept Camera", 1);
  h.scene().DontDestroyOnLoad(kept->gameObject());

  ASSERT_TRUE(h.engine().LoadScene("Next"));
  h.Step(2);
  Scene& next = h.scene();
  EXPECT_EQ(Order(next), (Names{"Next Camera", "Kept Camera"}));
  EXPECT_EQ(next.enabledList<UICamera>().size(), 2u);

  // The survivor leaves the new scene's list like any of its own.
  kept->SetEnabled(false);
  EXPECT_EQ(Order(next), (Names{"Next Camera"}));

  // Reloaded again: only the fresh scene's camera is asked.
  ASSERT_TRUE(h.engine().LoadScene("Next"));
  h.Step(2);
  EXPECT_EQ(Order(h.scene()), (Names{"Next Camera"}));
}

}  // namespace
