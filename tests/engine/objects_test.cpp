// Scene objects: weak references, lookups, by-name dispatch, templates, scene loads, transforms.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

// Checks how scene objects are found, referenced, messaged, copied, moved and removed, each test
// on a fresh harness scene. Most calls act at once, but Destroy and LoadScene only take full
// effect when Step finishes a frame, so many tests assert both before and after a Step. Lookups
// stop seeing an object as soon as it is marked, while weak references hold until it is really
// removed. Empty component types serve as tags for the searches by type. The later tests check
// transform arithmetic with numbers that can be followed by hand.
class Marker : public Component {};
// A second type, so that a search by type can be shown to miss or to pick the right one.
class OtherMarker : public Component {};

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void Awake() override {
    // Awake runs while the component is being added to an active object, so the name can receive
    // messages without a Step.
    Expose("OnNotification", [this](const std::any& arg) {
      // any_cast throws unless the argument holds exactly a std::string, so senders must wrap
      // literals: a bare "late" would arrive as const char*.
      heard.push_back(arg.has_value() ? std::any_cast<std::string>(arg) : std::string("(none)"));
    });
  }
};

TEST(Objects, RefsExpireOnlyWhenTheObjectIsReallyGone) {
  testing::SceneHarness h;
  GameObject* go = h.scene().CreateGameObject("Popup");
  Ref<GameObject> objectRef = go;
  Ref<Marker> componentRef = go->AddComponent<Marker>();
  // A reference to a derived type converts to one of its base and expires together with it.
  Ref<Component> baseRef = componentRef;
  h.scene().Destroy(go);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  // The stricter question: it turns false as soon as Destroy is called, while the plain test in
  // the line above stays true until removal.
  EXPECT_FALSE(objectRef.IsUsable());
  h.Step();
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(componentRef.get(), nullptr);
  EXPECT_EQ(baseRef.get(), nullptr);
  EXPECT_TRUE(objectRef == nullptr);
}

TEST(Objects, RefsToADestroyedComponentExpireWhileItsObjectStays) {
  testing::SceneHarness h;
  GameObject* go = h.scene().CreateGameObject("Holder");
  Ref<Marker> marker = go->AddComponent<Marker>();
  h.scene().Destroy(marker.get());
  h.Step();
  EXPECT_FALSE(marker);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  // A new reference to the holder still resolves, so only the component went.
  EXPECT_EQ(Ref<GameObject>(go).get(), go);
}

TEST(Objects, FindSkipsInactiveAndDestroyedObjectsAndFollowsPaths) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  // The hidden Panel is created first on purpose: a search that merely took the first match would
  // return it.
  GameObject* hiddenRoot = scene.CreateGameObject("Panel");
  hiddenRoot->SetActive(false);
  GameObject* shownRoot = scene.CreateGameObject("Panel");
  GameObject* button = scene.CreateGameObject("Button", shownRoot);
  GameObject* looseButton = scene.CreateGameObject("Button");
  scene.CreateGameObject("Button", hiddenRoot);

  EXPECT_EQ(scene.Find("Panel"), shownRoot);
  // Each segment names a child of the one before, so the root-level Button does not qualify.
  EXPECT_EQ(scene.Find("Panel/Button"), button);
  // A leading slash limits the first segment to root objects, which passes over the earlier Button
  // under Panel.
  EXPECT_EQ(scene.Find("/Button"), looseButton);
  EXPECT_EQ(scene.Find("Nothing"), nullptr);
  EXPECT_EQ(scene.Find("Other/Button"), nullptr);
  // Searches below this transform, so the path leaves out the Panel itself.
  EXPECT_EQ(shownRoot->transform()->Find("Button"), button->transform());
  scene.Destroy(shownRoot);
  EXPECT_EQ(scene.Find("Panel"), nullptr);
  // The shown Panel takes its Button along as soon as it is marked, and the other nested one is
  // under an inactive parent; only the root-level Button remains.
  EXPECT_EQ(scene.Find("Button"), looseButton);
}

TEST(Objects, FindObjectOfTypeSeesInactiveObjectsOnlyWhenAsked) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  GameObject* parent = scene.CreateGameObject("Parent");
  // Never switched off itself; it counts as inactive only through its parent.
  Marker* inactive = scene.CreateGameObject("Child", parent)->AddComponent<Marker>();
  parent->SetActive(false);
  Marker* active = scene.CreateGameObject("Other")->AddComponent<Marker>();
  active->SetEnabled(false);  // a disabled component on an active object is still found

  EXPECT_EQ(scene.FindObjectOfType<Marker>(), active);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(true), inactive) << "creation order";
  EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{inactive, active}));
  EXPECT_EQ(scene.FindObjectOfType<OtherMarker>(true), nullptr);
  EXPECT_EQ(parent->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(parent->GetComponentInChildren<Marker>(true), inactive);
  // The search upward begins with the component's own object, so the result is the child's
  // transform and not the parent's.
  EXPECT_EQ(inactive->GetComponentInParent<Transform>(), inactive->transform());
  scene.Destroy(active->gameObject());
  // Nothing is left for the default search: one marker is pending destruction, the other is
  // inactive.
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
}

TEST(Objects, SendMessageCallsEveryComponentThatExposesTheMethod) {
  testing::SceneHarness h;
  GameObject* go = h.scene().CreateGameObject("Observer");
  auto* first = go->AddComponent<Listener>();
  // Sits between the two listeners to show that a component without the name is passed over and
  // does not end the dispatch.
  go->AddComponent<Marker>();
  auto* second = go->AddComponent<Listener>();
  EXPECT_TRUE(go->SendMessage("OnNotification", std::string("AdsManager_Ads_WatchFinished")));
  EXPECT_EQ(first->heard, (std::vector<std::string>{"AdsManager_Ads_WatchFinished"}));
  EXPECT_EQ(second->heard, first->heard);
  EXPECT_FALSE(go->SendMessage("OnSomethingElse"));
  GameObject* plain = h.scene().CreateGameObject("Plain");
  EXPECT_FALSE(plain->SendMessage("OnNotification"));
  // Delivery stops with the mark, not with the removal. No Step follows, so go and first can still
  // be read.
  h.scene().Destroy(go);
  EXPECT_FALSE(go->SendMessage("OnNotification", std::string("late")));
  EXPECT_EQ(first->heard.size(), 1u);
}

TEST(Objects, TemplatesNameTheirRootAndCanBeCopiedFromAnInstance) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  int builds = 0;
  scene.RegisterTemplate({"TouchEffect", [&builds](Scene& s, GameObject* parent) {
                            ++builds;
                            // Instantiate puts the template's name in place of this one, so all
                            // instances can be found under one name.
                            GameObject* root = s.CreateGameObject("whatever the builder says", parent);
                            s.CreateGameObject("Sprite", root)->AddComponent<Marker>();
                            return root;
                          }});
  GameObject* parent = scene.CreateGameObject("EffectPanel");
  GameObject* first = scene.Instantiate(*scene.GetTemplate("TouchEffect"), parent);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "TouchEffect");
  EXPECT_EQ(first->parent(), parent);
  EXPECT_NE(first->GetComponentInChildren<Marker>(), nullptr);
  // Runs the builder again for the template that first came from, as the count of 2 below shows.
  // The source's parent is not taken over: with none given, the copy becomes a root object.
  GameObject* copy = scene.Instantiate(first);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "TouchEffect");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(scene.Instantiate("TouchEffect")->name(), "TouchEffect");

  Log::Capture log;
  // Both failures give null and log one error each, hence the count of 2.
  EXPECT_EQ(scene.Instantiate("Missing"), nullptr);
  EXPECT_EQ(scene.Instantiate(parent), nullptr) << "not made from a template";
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(Objects, LoadSceneReplacesTheSceneButKeepsDontDestroyOnLoadObjects) {
  testing::SceneHarness h;
  Engine& engine = h.engine();
  int builds = 0;
  engine.RegisterScene("Game_World", [&builds](Scene& s) {
    ++builds;
    s.CreateGameObject("Fresh")->AddComponent<Marker>();
  });
  GameObject* keeper = h.scene().CreateGameObject("FlagManager");
  keeper->AddComponent<OtherMarker>();
  // Exempts the keeper from the removal of the old scene; Doomed has no such mark and serves as
  // the contrast.
  h.scene().DontDestroyOnLoad(keeper);
  Ref<GameObject> doomed = h.scene().CreateGameObject("Doomed");
  Ref<GameObject> kept = keeper;

  // True means only that the name is known and the load is queued.
  EXPECT_TRUE(engine.LoadScene("Game_World"));
  EXPECT_EQ(builds, 0) << "loads at the end of the frame";
  h.Step();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(h.scene().name(), "Game_World");
  EXPECT_FALSE(doomed);
  ASSERT_TRUE(kept);
  // The kept object must point to the scene that is now current, or its later lookups would go to
  // the old one.
  EXPECT_EQ(kept->scene(), &h.scene());
  EXPECT_NE(h.scene().FindObjectOfType<OtherMarker>(), nullptr);
  EXPECT_NE(h.scene().Find("Fresh"), nullptr);
  h.Step();  // the moved object keeps working

  Log::Capture log;
  // An unregistered name is refused immediately, with no wait for the end of the frame.
  EXPECT_FALSE(engine.LoadScene("NoSuchScene"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Objects, OnDestroyMayStillUseTheSceneWhenTheEngineStops) {
  class Saver : public Component {
   public:
    // A pointer to the test's own counter, since the component no longer exists when the count is
    // read.
    int* calls = nullptr;
    void OnDestroy() override {
      // Runs while the harness is being torn down, so the engine must still offer a usable scene
      // at that point.
      engine()->scene().Find("Anything");  // e.g. a manager looking up a singleton to save
      ++*calls;
    }
  };
  int calls = 0;
  {
    testing::SceneHarness h;
    // The pointer is set right after creation, before the OnDestroy that writes through it.
    h.scene().CreateGameObject("Saver")->AddComponent<Saver>()->calls = &calls;
    h.Step();
  }
  // Exactly one: teardown neither skips the callback nor repeats it.
  EXPECT_EQ(calls, 1);
}

TEST(Objects, ParentingKeepsOrResetsTheWorldPlacement) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  GameObject* parent = scene.CreateGameObject("Parent");
  parent->transform()->SetLocalPosition({100, 50, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* child = scene.CreateGameObject("Child");
  child->transform()->SetPosition({100, 60, 0});
  // With true the world placement is kept and the local one worked out: the offset (0, 10) turned
  // back by 90 degrees is (10, 0), and divided by the parent's scale of 2 it is (5, 0).
  child->SetParent(parent, true);
  Vector3 world = child->transform()->position();
  EXPECT_NEAR(world.x, 100, 1e-3);
  EXPECT_NEAR(world.y, 60, 1e-3);
  Vector3 local = child->transform()->localPosition();
  EXPECT_NEAR(local.x, 5, 1e-3) << "10 units up is 5 local units along the turned x axis";
  EXPECT_NEAR(local.y, 0, 1e-3);
  // The parent doubles sizes, so the child's local scale has to become 0.5 for the world scale to
  // stay 1.
  EXPECT_NEAR(child->transform()->lossyScale().x, 1, 1e-5);

  GameObject* other = scene.CreateGameObject("Other", parent);  // made under a parent: local placement
  EXPECT_EQ(other->transform()->localPosition(), Vector3::zero);
  EXPECT_NEAR(other->transform()->position().x, 100, 1e-4);
  // Scale first, then turn, then move: (1, 0) becomes (2, 0), then (0, 2), then (100, 52).
  Vector3 p = parent->transform()->TransformPoint({1, 0, 0});
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 52, 1e-3);
  Vector3 back = parent->transform()->InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(parent->transform()->eulerAngles().z, 90, 1e-3);

  Log::Capture log;
  // The child already hangs below the parent. The refusal logs an error and leaves the parent at
  // the root.
  parent->SetParent(child);  // a cycle is refused
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

struct ChangeCounter : TransformChangeListener {
  int count = 0;
  void OnTransformChanged(Transform&) override { ++count; }
};

TEST(Objects, TransformListenersHearTheirOwnAndEveryAncestorsChanges) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  GameObject* parent = scene.CreateGameObject("Parent");
  GameObject* child = scene.CreateGameObject("Child", parent);
  GameObject* other = scene.CreateGameObject("Other");
  // The transform is given plain pointers to these, and they go out of scope before the harness;
  // both are therefore removed by the end of the test.
  ChangeCounter first, second;
  child->transform()->AddChangeListener(&first);
  child->transform()->AddChangeListener(&second);
  child->transform()->AddChangeListener(&first);  // once only

  child->transform()->SetLocalPosition({1, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  // The third change heard, after one of the child's own and one of its parent's: a new parent
  // counts even when local values are kept.
  child->SetParent(other, false);
  EXPECT_EQ(first.count, 3);
  EXPECT_EQ(second.count, 3);

  // Removing the first keeps the second listening; a stranger's change is not heard.
  child->transform()->RemoveChangeListener(&first);
  child->transform()->SetLocalEulerAngles({0, 0, 30});
  // The child now belongs to other, so its former parent is a stranger; second goes from 3 to 4
  // through the child's own turn alone.
  parent->transform()->SetLocalPosition({5, 0, 0});
  EXPECT_EQ(first.count, 3);
  EXPECT_EQ(second.count, 4);
  child->transform()->RemoveChangeListener(&second);
}

TEST(Objects, AnUnturnedChildOfATurnedParentGetsTheFullProduct) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  GameObject* parent = scene.CreateGameObject("Parent");
  parent->transform()->SetLocalPosition({100, 50, 3});
  // Turned about all three axes and scaled unevenly, so a shortcut that ignored part of the
  // parent's matrix would show up.
  parent->transform()->SetLocalEulerAngles({10, 20, 30});
  parent->transform()->SetLocalScale({2, 3, 4});
  GameObject* child = scene.CreateGameObject("Child", parent);
  child->transform()->SetLocalPosition({7, -2, 1});
  child->transform()->SetLocalScale({0.5f, 2, 1});
  // The child's rotation was never set, so identity stands for it here. The expected value comes
  // from a plain matrix product, apart from the child's own calculation.
  Matrix4x4 expected = parent->transform()->localToWorldMatrix() *
                       Matrix4x4::TRS({7, -2, 1}, Quaternion::identity, {0.5f, 2, 1});
  const Matrix4x4& world = child->transform()->localToWorldMatrix();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column)
      EXPECT_FLOAT_EQ(world.m[row][column], expected.m[row][column]) << row << ", " << column;
  }
}

TEST(Objects, RotateAroundMovesAndTurns) {
  testing::SceneHarness h;
  GameObject* go = h.scene().CreateGameObject("Orbit");
  go->transform()->SetPosition({10, 0, 0});
  // A quarter turn about z through the origin takes (10, 0) to (0, 10), and the object's own angle
  // turns by the same 90 degrees.
  go->transform()->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
  EXPECT_NEAR(go->transform()->position().x, 0, 1e-4);
  EXPECT_NEAR(go->transform()->position().y, 10, 1e-4);
  EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 1e-3);
}

TEST(Objects, DelayedDestroyWaitsForScaledTime) {
  testing::HarnessOptions options;
  options.fixedDeltaTime = 0.1;
  testing::SceneHarness h(options);
  Ref<GameObject> effect = h.scene().CreateGameObject("AutoDestoryEffect");
  h.scene().Destroy(effect.get(), 0.5f);
  // Four frames make 0.4 seconds, short of the 0.5 asked for; the fifth reaches it and the object
  // goes in that frame.
  h.Step(4);
  EXPECT_TRUE(effect);
  h.Step();
  EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace engine
