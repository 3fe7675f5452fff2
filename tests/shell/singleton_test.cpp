// The two singleton bases and the duplicate killer, in real scenes.
//
// A Singleton's "quitting" mark lives for the whole process, so every test has a type of its
// own.

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "shell/preemptive_object.h"
#include "shell/scene_singleton.h"
#include "shell/singleton.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::testing::SceneHarness;

// Puts components into harness scenes, changes scenes or destroys objects, and checks which
// instance remains and what was logged. Singleton makes its object on demand, keeps it across
// scene changes and refuses to make another once it was destroyed. SceneSingleton only finds what
// the current scene holds. PreemptiveObject keeps its object across scenes and removes it when an
// earlier one shares a component type. Destruction and LoadScene take effect in later frames, so
// the tests step the harness before they look; the name count here leaves out objects already
// waiting for destruction.
int CountNamed(engine::Scene& scene, const std::string& name) {
  int count = 0;
  for (engine::GameObject* object : scene.allObjects()) {
    if (object->name() == name && !object->isPendingDestroy()) ++count;
  }
  return count;
}

class FreshSingleton : public Singleton<FreshSingleton> {};
class QuitSingleton : public Singleton<QuitSingleton> {};
class TwinSingleton : public Singleton<TwinSingleton> {};
class PlacedSingleton : public Singleton<PlacedSingleton> {};

TEST(Singleton, MadeOnceOnItsOwnObjectThatSurvivesSceneChanges) {
  SceneHarness h;
  h.engine().RegisterScene("Next", [](engine::Scene&) {});
  // Capturing starts before the first request, because that request creates the object and logs
  // the message checked below.
  engine::Log::Capture capture;

  FreshSingleton* first = FreshSingleton::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "(singleton) FreshSingleton");
  // Stops the test here if nothing was logged, since the next lines index the first entry.
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.entries()[0].message,
            "[Singleton] An instance of FreshSingleton is needed in the scene, so "
            "'(singleton) FreshSingleton' was created with DontDestroyOnLoad.");

  capture.Clear();
  // A repeated request returns the same instance without a second object or another log entry.
  EXPECT_EQ(FreshSingleton::Instance(), first);
  EXPECT_EQ(CountNamed(h.scene(), "(singleton) FreshSingleton"), 1);
  EXPECT_TRUE(capture.entries().empty());

  // LoadScene only asks for the change; the steps carry it out. The instance must come through
  // because its object is marked to survive loading.
  h.engine().LoadScene("Next");
  h.Step(2);
  EXPECT_EQ(FreshSingleton::Instance(), first);
  EXPECT_EQ(h.scene().name(), "Next");
}

TEST(Singleton, GoneForGoodOnceItsObjectIsDestroyed) {
  SceneHarness h;
  QuitSingleton* instance = QuitSingleton::Instance();
  ASSERT_NE(instance, nullptr);
  h.scene().Destroy(instance->gameObject());
  // The object is really destroyed during this frame, and that is what marks the type as quitting.
  // From then on Instance returns null.
  h.Step();

  engine::Log::Capture capture;
  const std::string warning =
      "[Singleton] Instance 'QuitSingleton' already destroyed on application quit. Won't "
      "create again - returning null.";
  // Each request is refused and warned about again, so three requests give three warnings.
  for (int request = 0; request < 3; ++request) {
    EXPECT_EQ(QuitSingleton::Instance(), nullptr);
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
  EXPECT_EQ(capture.CountContaining(warning), 3);
  EXPECT_EQ(CountNamed(h.scene(), "(singleton) QuitSingleton"), 0);
}

TEST(Singleton, TwoInTheSceneIsAnErrorButTheFirstIsUsed) {
  SceneHarness h;
  auto* a = h.scene().CreateGameObject("TwinA")->AddComponent<TwinSingleton>();
  h.scene().CreateGameObject("TwinB")->AddComponent<TwinSingleton>();

  engine::Log::Capture capture;
  // Both components exist before the first request. The error is logged, yet the one created first
  // is returned and no third object is made.
  EXPECT_EQ(TwinSingleton::Instance(), a);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
      "Reopening the scene might fix it."));
  EXPECT_EQ(CountNamed(h.scene(), "(singleton) TwinSingleton"), 0);
}

TEST(Singleton, OneAlreadyInTheSceneIsTakenAndNamed) {
  SceneHarness h;
  auto* placed = h.scene().CreateGameObject("Flags")->AddComponent<PlacedSingleton>();
  engine::Log::Capture capture;
  EXPECT_EQ(PlacedSingleton::Instance(), placed);
  // The message names the object that holds the component, here "Flags". It is the only entry, so
  // nothing was created beside it.
  EXPECT_EQ(capture.CountContaining("[Singleton] Using instance already created: Flags"), 1);
  EXPECT_EQ(capture.entries().size(), 1u);
}

// ---------------------------------------------------------------------------------------

class BoardBoss : public SceneSingleton<BoardBoss> {
 public:
  // AddComponent passes the scene name on to this constructor. The stored name tells the instances
  // apart even if the second one lands at the address of the first.
  explicit BoardBoss(std::string sceneName) : builtFor(std::move(sceneName)) {}
  std::string builtFor;
};

TEST(SceneSingleton, FoundInTheSceneNeverMadeAndFoundAgainAfterASceneChange) {
  SceneHarness h;
  h.engine().RegisterScene("First", [](engine::Scene& scene) {
    scene.CreateGameObject("Boss")->AddComponent<BoardBoss>("First");
  });
  h.engine().RegisterScene("Second", [](engine::Scene& scene) {
    scene.CreateGameObject("Boss")->AddComponent<BoardBoss>("Second");
  });
  h.engine().RegisterScene("Empty", [](engine::Scene&) {});

  engine::Log::Capture capture;
  // Unlike Singleton, a request with no instance in the scene gives null and leaves the scene as
  // it was.
  EXPECT_EQ(BoardBoss::Instance(), nullptr) << "the starting scene has none";
  EXPECT_EQ(CountNamed(h.scene(), "Boss"), 0);

  // LoadSceneNow changes the scene before it returns, so no step is needed, unlike the LoadScene
  // calls below.
  ASSERT_TRUE(h.engine().LoadSceneNow("First"));
  BoardBoss* first = BoardBoss::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->builtFor, "First");
  EXPECT_EQ(BoardBoss::Instance(), first);

  h.engine().LoadScene("Second");
  h.Step(2);
  // The boss of the first scene went away with it, so first must not be used any more. Instance
  // has to look again instead of returning the one it found before.
  BoardBoss* second = BoardBoss::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->builtFor, "Second");

  h.engine().LoadScene("Empty");
  h.Step(2);
  EXPECT_EQ(BoardBoss::Instance(), nullptr);
  EXPECT_TRUE(capture.entries().empty()) << "no lock, no creation, no log";
}

// ---------------------------------------------------------------------------------------

class SoundBox : public engine::Component {};
class AdBox : public engine::Component {};

// PreemptiveObject is added last because it compares the components present at the moment it is
// added. Added earlier, it would not see SoundBox or AdBox and would find nothing in common.
engine::GameObject* MakePersistent(engine::Scene& scene, const std::string& name,
                                   bool withSound, bool withAds) {
  engine::GameObject* object = scene.CreateGameObject(name);
  if (withSound) object->AddComponent<SoundBox>();
  if (withAds) object->AddComponent<AdBox>();
  object->AddComponent<PreemptiveObject>();
  return object;
}

TEST(PreemptiveObject, ANewcomerSharingAComponentTypeRemovesItself) {
  SceneHarness h;
  engine::Ref<engine::GameObject> first = MakePersistent(h.scene(), "Sound", true, false);
  engine::Ref<engine::GameObject> other = MakePersistent(h.scene(), "Ads", false, true);
  // The copy shares SoundBox with the first object and AdBox with the second; one shared type is
  // enough to remove it. The newcomer gives way, so both older objects stay.
  engine::Ref<engine::GameObject> copy = MakePersistent(h.scene(), "Sound", true, true);
  EXPECT_TRUE(copy->isPendingDestroy()) << "it shares SoundBox with the first";
  EXPECT_FALSE(first->isPendingDestroy());
  EXPECT_FALSE(other->isPendingDestroy()) << "it shares only PreemptiveObject";
  h.Step();
  EXPECT_TRUE(first);
  EXPECT_TRUE(other);
  EXPECT_FALSE(copy);
}

TEST(PreemptiveObject, ASecondLoadOfTheSceneKeepsTheFirstCopy) {
  SceneHarness h;
  h.engine().RegisterScene("Game", [](engine::Scene& scene) {
    // Runs at every load of "Game". On the second load the Sound object of the first is still
    // there, so the new one removes itself.
    MakePersistent(scene, "Sound", true, false);
    scene.CreateGameObject("Board");
  });
  ASSERT_TRUE(h.engine().LoadSceneNow("Game"));
  engine::Ref<engine::GameObject> original = h.scene().Find("Sound");
  ASSERT_TRUE(original);

  h.engine().LoadScene("Game");
  h.Step(3);
  EXPECT_TRUE(original) << "the first one survived the scene change";
  // One SoundBox is left, and the next check shows that it belongs to the original.
  EXPECT_EQ(h.scene().FindObjectsOfType<SoundBox>().size(), 1u);
  EXPECT_EQ(h.scene().FindObjectOfType<SoundBox>()->gameObject(), original.get());
  // Board has no PreemptiveObject, so the first one leaves with its scene and the second load
  // brings a new one.
  EXPECT_EQ(CountNamed(h.scene(), "Board"), 1);
}

TEST(PreemptiveObject, NotPersistentWhenTheSceneSaysSo) {
  SceneHarness h;
  h.engine().RegisterScene("Next", [](engine::Scene&) {});
  engine::GameObject* local = h.scene().CreateGameObject("Local");
  local->AddComponent<SoundBox>();
  // With false the object is not carried over, so the scene change destroys it like an ordinary
  // object. The Ref below turns false when that happens.
  local->AddComponent<PreemptiveObject>(false);
  engine::Ref<engine::GameObject> watched = local;
  h.engine().LoadScene("Next");
  h.Step(2);
  EXPECT_FALSE(watched);
}

TEST(PreemptiveObject, MutualExclusionLooksAtTypesOnly) {
  SceneHarness h;
  engine::GameObject* a = h.scene().CreateGameObject("A");
  engine::GameObject* b = h.scene().CreateGameObject("B");
  a->AddComponent<SoundBox>();
  b->AddComponent<AdBox>();
  // True means the two lists have no component type in common. Once b has a SoundBox as well, the
  // answer turns false, although the two SoundBox instances differ.
  EXPECT_TRUE(PreemptiveObject::CheckMutualExclusive(a->components(), b->components()));
  b->AddComponent<SoundBox>();
  EXPECT_FALSE(PreemptiveObject::CheckMutualExclusive(a->components(), b->components()));
  // An empty list shares nothing, whatever the other one holds.
  EXPECT_TRUE(PreemptiveObject::CheckMutualExclusive({}, b->components()));
}

}  // namespace
}  // namespace quillmap::testing
