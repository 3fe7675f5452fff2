// The record pool and the scene-object pool.

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/template.h"
#include "shell/object_pool.h"
#include "shell/pool.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using engine::testing::SceneHarness;

// Record that counts how often it is cleaned and loses its payload each time. The tests read both
// through pointers they keep, which shows that cleaning happens when a record is returned and not
// when it is taken again.
class Counted : public Pool<Counted> {
 public:
  int disposals = 0;
  std::string payload;
  void Dispose() override {
    ++disposals;
    payload.clear();
  }
};

// Idle records form a stack: second goes back last and comes out first. The test's own shared
// pointers keep the records readable while they are idle.
TEST(Pool, ReusesRecordsAndCleansEachOnceOnTheWayIn) {
  SceneHarness h;  // the kept records belong to the running engine
  std::shared_ptr<Counted> first = Counted::Instantiate();
  std::shared_ptr<Counted> second = Counted::Instantiate();
  EXPECT_NE(first, second);
  first->payload = "kept until returned";

  Counted::Destroy(first);
  EXPECT_EQ(first->disposals, 1);
  EXPECT_TRUE(first->payload.empty());
  // Returning an idle record again must change nothing; a second entry would hand the same record
  // to two users.
  Counted::Destroy(first);  // already on the stack
  EXPECT_EQ(first->disposals, 1);
  EXPECT_EQ(Counted::IdleCount(), 1u);

  Counted::Destroy(second);
  EXPECT_EQ(Counted::IdleCount(), 2u);
  EXPECT_EQ(Counted::Instantiate(), second) << "the top of the stack";
  EXPECT_EQ(Counted::Instantiate(), first);
  EXPECT_EQ(Counted::IdleCount(), 0u);
  EXPECT_NE(Counted::Instantiate(), nullptr) << "an empty stack makes a new one";

  // Taken again, it can go back again.
  Counted::Destroy(first);
  // The count goes from 1 to 2 because the record left the stack in between, which makes it
  // returnable again. Returning null, below, is ignored.
  EXPECT_EQ(first->disposals, 2);
  Counted::Destroy(nullptr);
}

// ---------------------------------------------------------------------------------------

class Spark : public engine::Component {};
// The template never adds this component, so asking a pooled object for it has to fail.
class Unused : public engine::Component {};

// The pool's queues are static and would carry over from one test to the next, so they are cleared
// on both sides of each test. The destructor body runs before the harness member is destroyed, so
// the last Clear() still has a live scene to work in.
class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    ObjectPool::Clear();
    spark.name = "TouchEffect";
    // The root is deliberately called "built". The tests expect "TouchEffect", the template's
    // name, because a returned object finds its queue by name. The counter tells a newly built
    // object from a reused one.
    spark.build = [this](engine::Scene& scene, engine::GameObject* parent) {
      ++builds;
      engine::GameObject* root = scene.CreateGameObject("built", parent);
      root->AddComponent<Spark>();
      scene.CreateGameObject("Glow", root);
      return root;
    };
  }
  ~ObjectPoolTest() override { ObjectPool::Clear(); }

  SceneHarness h;
  engine::Template spark;
  int builds = 0;
};

TEST_F(ObjectPoolTest, AReturnedObjectIsTakenAgainActiveAtTheNewPlace) {
  engine::GameObject* first = ObjectPool::Instantiate(spark, Vector3{1, 2, 0}, Quaternion::identity);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "TouchEffect");
  EXPECT_EQ(first->transform()->position(), (Vector3{1, 2, 0}));
  ObjectPool::Destroy(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(ObjectPool::IdleCount("TouchEffect"), 1u);
  // A frame passes while the object is idle, which shows it was only deactivated and not marked
  // for destruction.
  h.Step();

  engine::GameObject* again =
      ObjectPool::Instantiate(spark, Vector3{5, -3, 0}, Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->position(), (Vector3{5, -3, 0}));
  EXPECT_NEAR(again->transform()->eulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(builds, 1);

  // The queue is empty now, so a second object is built. Without a place given it stands at the
  // origin.
  engine::GameObject* atOrigin = ObjectPool::Instantiate(spark);
  EXPECT_NE(atOrigin, first) << "the first is in use";
  EXPECT_EQ(atOrigin->transform()->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(builds, 2);
}

// Unlike the record stack, this is a queue: a went back first and comes out first. Its second
// return adds no entry, so two objects stay idle and nothing new is built.
TEST_F(ObjectPoolTest, IdleObjectsAreTakenFirstInFirstOut) {
  engine::GameObject* a = ObjectPool::Instantiate(spark);
  engine::GameObject* b = ObjectPool::Instantiate(spark);
  ObjectPool::Destroy(a);
  ObjectPool::Destroy(b);
  ObjectPool::Destroy(a);  // twice: no effect
  EXPECT_EQ(ObjectPool::IdleCount("TouchEffect"), 2u);
  EXPECT_EQ(ObjectPool::Instantiate(spark), a);
  EXPECT_EQ(ObjectPool::Instantiate(spark), b);
  EXPECT_EQ(builds, 2);
}

TEST_F(ObjectPoolTest, AnIdleObjectDestroyedByOtherMeansIsSkipped) {
  engine::GameObject* gone = ObjectPool::Instantiate(spark);
  engine::GameObject* pending = ObjectPool::Instantiate(spark);
  engine::GameObject* kept = ObjectPool::Instantiate(spark);
  ObjectPool::Destroy(gone);
  ObjectPool::Destroy(pending);
  ObjectPool::Destroy(kept);
  // Taken while the object still exists. A later object might be given the same address, so the id
  // is what tells the two apart.
  const std::int64_t goneId = gone->instanceId();
  h.scene().Destroy(gone);
  h.Step();  // really destroyed
  h.scene().Destroy(pending);  // waiting for the end of the frame

  // The two entries ahead of kept are dead or dying. They are dropped on the way to it, which
  // leaves the queue at 0, and the next request makes the fourth build.
  EXPECT_EQ(ObjectPool::Instantiate(spark), kept);
  EXPECT_EQ(ObjectPool::IdleCount("TouchEffect"), 0u);
  engine::GameObject* fresh = ObjectPool::Instantiate(spark);
  EXPECT_NE(fresh->instanceId(), goneId);
  EXPECT_NE(fresh, pending);
  EXPECT_EQ(fresh->name(), "TouchEffect");
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_EQ(builds, 4);
}

// The queue outlives the scene its object belonged to. After the switch the stale entry must be
// passed over and a new object built in the scene now loaded.
TEST_F(ObjectPoolTest, IdleObjectsLostWithTheirSceneAreSkipped) {
  h.engine().RegisterScene("Next", [](engine::Scene&) {});
  ObjectPool::Destroy(ObjectPool::Instantiate(spark));
  h.engine().LoadScene("Next");
  h.Step(2);
  engine::GameObject* fresh = ObjectPool::Instantiate(spark);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->scene(), &h.scene());
  EXPECT_EQ(builds, 2);
}

TEST_F(ObjectPoolTest, AnObjectWithoutAQueueIsReallyDestroyed) {
  // The reference turns false once its object is destroyed, so it can be tested after the frame,
  // when a plain pointer would dangle. No queue has this name, so the object is only marked at
  // first and goes at the end of the frame.
  engine::Ref<engine::GameObject> loose = h.scene().CreateGameObject("Popup_Setting");
  ObjectPool::Destroy(loose.get());
  EXPECT_TRUE(loose->isPendingDestroy());
  h.Step();
  EXPECT_FALSE(loose);
  ObjectPool::Destroy(nullptr);
}

// Two objects are built, one returned and one still out. Only the idle one is destroyed by
// Clear(); the other loses its queue and so is destroyed when it comes back. The next request is
// then build number 3.
TEST_F(ObjectPoolTest, ClearDestroysIdleObjectsAndForgetsTheQueues) {
  engine::Ref<engine::GameObject> idle = ObjectPool::Instantiate(spark);
  engine::Ref<engine::GameObject> inUse = ObjectPool::Instantiate(spark);
  ObjectPool::Destroy(idle.get());
  ObjectPool::Clear();
  h.Step();
  EXPECT_FALSE(idle);
  EXPECT_TRUE(inUse) << "objects in use are not the pool's to destroy";
  EXPECT_EQ(ObjectPool::IdleCount("TouchEffect"), 0u);

  // With no queue left, returning the one in use destroys it.
  ObjectPool::Destroy(inUse.get());
  h.Step();
  EXPECT_FALSE(inUse);
  engine::GameObject* fresh = ObjectPool::Instantiate(spark);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(builds, 3) << "cloned again";
}

TEST_F(ObjectPoolTest, ComponentOfAPooledObjectIsLookedUpAndCached) {
  Spark* effect = ObjectPool::Instantiate<Spark>(spark);
  ASSERT_NE(effect, nullptr);
  engine::GameObject* object = effect->gameObject();
  ObjectPool::Destroy(object);
  EXPECT_EQ(ObjectPool::Instantiate<Spark>(spark), effect);

  engine::Log::Capture capture;
  ObjectPool::Destroy(object);
  // The failed lookup comes after the object has left the queue. The caller gets null and one
  // logged error, while the object is active and no longer idle.
  EXPECT_EQ(ObjectPool::Instantiate<Unused>(spark), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("is not contain Componet : Unused"));
  EXPECT_TRUE(object->activeSelf()) << "the object itself stays in use";
  EXPECT_EQ(ObjectPool::IdleCount("TouchEffect"), 0u);
}

TEST_F(ObjectPoolTest, AddToPoolTakesExistingObjects) {
  engine::GameObject* row1 = h.scene().CreateGameObject("LanguageRow");
  engine::GameObject* row2 = h.scene().CreateGameObject("LanguageRow");
  ObjectPool::AddToPool("LanguageRow", {row1, row2});
  // row2 is already idle and null is no object, so neither adds an entry and the count stays at 2.
  ObjectPool::AddToPool("LanguageRow", {row2, nullptr});
  EXPECT_EQ(ObjectPool::IdleCount("LanguageRow"), 2u);
  engine::Template rows{"LanguageRow", [](engine::Scene& scene, engine::GameObject* parent) {
                          return scene.CreateGameObject("x", parent);
                        }};
  // Objects added by hand serve a template of the same name, in the order they were added, before
  // its build function is needed.
  EXPECT_EQ(ObjectPool::Instantiate(rows), row1);
  EXPECT_EQ(ObjectPool::Instantiate(rows), row2);
  ObjectPool::Destroy(row1);
  EXPECT_EQ(ObjectPool::IdleCount("LanguageRow"), 1u) << "its name has a queue now";
}

TEST_F(ObjectPoolTest, ATemplateObjectStandsForItsTemplate) {
  h.scene().RegisterTemplate(spark);
  engine::GameObject* original = h.scene().Instantiate(spark);
  ASSERT_NE(original, nullptr);
  // The original only points to its registered template. It is not itself handed out, and the
  // result is a separate pooled object.
  engine::GameObject* pooled = ObjectPool::Instantiate(original);
  ASSERT_NE(pooled, nullptr);
  EXPECT_NE(pooled, original);
  EXPECT_EQ(pooled->name(), "TouchEffect");

  engine::Log::Capture capture;
  // An object that comes from no template cannot be copied this way: the result is null, with one
  // error logged.
  EXPECT_EQ(ObjectPool::Instantiate(h.scene().CreateGameObject("Plain")), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace quillmap::testing
