// The process-wide stores of the game belong to the engine that is running: a second engine in
// the same process starts as a fresh program would, whatever the first one left behind.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine_scoped.h"
#include "engine/input.h"
#include "screens/back_key.h"
#include "shell/object_pool.h"
#include "shell/pool.h"
#include "shell/singleton.h"
#include "support/scene_harness.h"
#include "ui/localization.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

int resetsRun = 0;
void CountReset() { ++resetsRun; }

TEST(EngineScoped, EveryNewEngineRunsEachRegisteredResetOnce) {
  engine::EngineScoped::OnNewEngine(&CountReset);
  engine::EngineScoped::OnNewEngine(&CountReset);  // the same function twice is one entry
  resetsRun = 0;
  { SceneHarness first; }
  EXPECT_EQ(resetsRun, 1);
  { SceneHarness second; }
  EXPECT_EQ(resetsRun, 2);
}

class LatchedSingleton : public Singleton<LatchedSingleton> {};

TEST(EngineScoped, ASingletonGoneWithOneEngineIsMadeAgainByTheNext) {
  {
    SceneHarness h;
    LatchedSingleton* instance = LatchedSingleton::Instance();
    ASSERT_NE(instance, nullptr);
    h.scene().Destroy(instance->gameObject());
    h.Step();
    ASSERT_EQ(LatchedSingleton::Instance(), nullptr) << "gone for good in its own engine";
  }
  SceneHarness next;
  LatchedSingleton* again = LatchedSingleton::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->scene(), &next.scene());
  EXPECT_FALSE(LatchedSingleton::IsApplicationQuitting());
}

class Record : public Pool<Record> {};

TEST(EngineScoped, RecordsAndPooledObjectsOfAnOldEngineAreNotHandedToTheNext) {
  std::weak_ptr<Record> kept;
  {
    SceneHarness h;
    std::shared_ptr<Record> record = Record::Instantiate();
    kept = record;
    Record::Destroy(record);
    ASSERT_EQ(Record::IdleCount(), 1u);
    engine::GameObject* spark = h.scene().CreateGameObject("Spark");
    ObjectPool::AddToPool("Spark", {spark});
    ASSERT_EQ(ObjectPool::IdleCount("Spark"), 1u);
  }
  SceneHarness next;
  EXPECT_EQ(Record::IdleCount(), 0u);
  EXPECT_TRUE(kept.expired()) << "the old engine's record was let go";
  EXPECT_EQ(ObjectPool::IdleCount("Spark"), 0u) << "its object went with its scene";
}

// A press is remembered by the engine it was handled in. A new engine whose frame counter
// stands where the old one's did (and which may sit at the old one's address) still gets its
// own first press.
class Closer : public engine::Component {
 public:
  int closed = 0;
  void Awake() override { Expose("OnCancelButtonClicked", [this](const std::any&) { ++closed; }); }
};

int PressEscapeOnce(SceneHarness& h) {
  engine::GameObject* popup = h.scene().CreateGameObject("Popup");
  auto* closer = popup->AddComponent<Closer>();
  auto* key = popup->AddComponent<BackKey>();
  key->target = closer;
  key->methodName = "OnCancelButtonClicked";
  h.Step();
  h.Key(engine::Key::Escape);
  h.Step();
  return closer->closed;
}

TEST(EngineScoped, TheBackKeyStackAndItsLastPressBelongToOneEngine) {
  std::optional<SceneHarness> first(std::in_place);
  ASSERT_EQ(PressEscapeOnce(*first), 1);
  first.reset();
  EXPECT_EQ(BackKey::Top(), nullptr);
  std::optional<SceneHarness> second(std::in_place);
  EXPECT_TRUE(BackKey::backKeyList.empty());
  EXPECT_EQ(PressEscapeOnce(*second), 1);
}

TEST(EngineScoped, TheTextTableIsLoadedAgainByEachEngine) {
  {
    SceneHarness h;
    ASSERT_TRUE(ui::Localization::LoadCsv("KEY,English\nGreeting,Hello\n"));
    ASSERT_EQ(ui::Localization::Get("Greeting"), "Hello");
    ui::Localization::AddListener([] {});
  }
  SceneHarness next;
  EXPECT_FALSE(ui::Localization::isLoaded());
  EXPECT_EQ(ui::Localization::Get("Greeting"), "Greeting") << "a missing key gives the key";
}

}  // namespace
}  // namespace quillmap::testing
