// Lifecycle callbacks and the frame order, recorded callback by callback.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render_provider.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes each lifecycle callback as "label.Callback" into a journal shared by the components of a
// test, then compares the journal with the exact sequence a frame should give. Step runs one whole
// frame, so a test sets up objects, steps, compares and clears the journal before its next phase.
// The hooks onStart and onUpdate let a test create, destroy or throw from inside a phase, where
// the order is most delicate. Together the tests pin when a change takes effect: at once, later in
// the same frame, or in the next one.
class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  // Runs in one Update only: the hook is taken out before it is called, so it has to be set again
  // for another frame.
  std::function<void()> onUpdate;
  std::function<void()> onStart;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note("Update");
    if (onUpdate) {
      // Emptied before the call, so a hook that throws or installs a successor does not run a
      // second time. The explicit nullptr is needed because a moved-from std::function has an
      // unspecified state.
      auto once = std::move(onUpdate);
      onUpdate = nullptr;
      once();
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Public so that routines written as lambdas in the tests can add their own entries.
  void Note(const std::string& what) { journal_->push_back(label_ + "." + what); }

 private:
  Journal* journal_;
  std::string label_;
};

// Notes when the render pass asks it for geometry.
class RenderProbe : public RenderProvider {
 public:
  explicit RenderProbe(Journal* journal) : journal_(journal) {}
  // Leaves the list empty: only the moment of the call matters, not anything drawn.
  void CollectRenderItems(RenderList&) override { journal_->push_back("render"); }

 private:
  Journal* journal_;
};

TEST(Lifecycle, TwoFramesWithAComponentAddedMidFrameAndADestroy) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto* a = scene.CreateGameObject("A")->AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  journal.clear();

  Recorder* b = nullptr;
  // B is born in the middle of the update phase, after this frame's starts are over, which is why
  // b.Start is missing from the entries below.
  a->onUpdate = [&] { b = scene.CreateGameObject("B")->AddComponent<Recorder>(&journal, "b"); };
  h.Step();
  // b is awake at once but starts (and first updates) next frame.
  EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  journal.clear();

  // The lambda reads b when it runs; the previous frame's hook has set it by then.
  a->onUpdate = [&] { scene.Destroy(b->gameObject()); };
  // The start phase comes before any Update, so b still gets its Start in the frame that destroys
  // it. Its OnDisable and OnDestroy wait until after LateUpdate.
  h.Step();
  // a's Update runs before b's: b was destroyed first, so it gets neither Update nor LateUpdate.
  EXPECT_EQ(journal, (Journal{"b.Start", "a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  journal.clear();

  h.Step();
  EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, FrameOrderOfUpdateRoutinesLateUpdateRenderEndOfFrameAndDestroy) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto* cameraObject = scene.CreateGameObject("Camera");
  cameraObject->AddComponent<Camera>();
  auto* a = scene.CreateGameObject("A")->AddComponent<Recorder>(&journal, "a");
  scene.CreateGameObject("Probe")->AddComponent<RenderProbe>(&journal);
  a->onStart = [&] {
    // The component is passed as an argument, not captured: a coroutine copies its parameters into
    // its frame, while captures stay in the lambda object, a temporary that is gone when the
    // routine resumes.
    a->StartRoutine([](Recorder* self) -> Routine {
      // Started during the first frame's Start, the routine resumes in the second frame, between
      // Update and LateUpdate.
      co_await NextFrame{};
      self->Note("routine");
      co_await EndOfFrame{};
      self->Note("endOfFrame");
      // A destroy requested this late is still carried out in the same frame, so OnDisable and
      // OnDestroy close the journal.
      self->scene()->Destroy(self->gameObject());
    }(a));
  };
  // Covers Start and the routine's first wait; those entries are dropped so that the comparison
  // holds one full frame.
  h.Step();
  journal.clear();
  h.Step();
  EXPECT_EQ(journal, (Journal{"a.Update", "a.routine", "a.LateUpdate", "render", "a.endOfFrame", "a.OnDisable",
                              "a.OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndFollowActiveInHierarchy) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  Scene& scene = h.scene();
  GameObject* parent = scene.CreateGameObject("Parent");
  // Done before the child exists, so the child is inactive in the hierarchy from birth without its
  // own flag being touched.
  parent->SetActive(false);
  GameObject* child = scene.CreateGameObject("Child", parent);
  auto* c = child->AddComponent<Recorder>(&journal, "c");
  EXPECT_TRUE(journal.empty()) << "no Awake while the parent is inactive";
  EXPECT_FALSE(child->activeInHierarchy());
  h.Step();
  EXPECT_TRUE(journal.empty()) << "no Start while inactive";

  // Awake and OnEnable run inside this call, with no Step needed; Start remains owed until a frame
  // finds the component enabled.
  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
  journal.clear();

  // Only a real change of state calls back, so the repeated call adds nothing. The component's own
  // switch also outlasts the parent's off and on: reactivating the parent gives no OnEnable.
  c->SetEnabled(false);
  c->SetEnabled(false);
  parent->SetActive(false);  // already disabled: no second OnDisable
  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
  journal.clear();

  h.Step();
  EXPECT_TRUE(journal.empty()) << "a disabled component is neither started nor updated";
  // OnEnable comes at once, from this call. The Start owed since the object woke then comes in the
  // next frame, ahead of the first Update.
  c->SetEnabled(true);
  h.Step();
  EXPECT_EQ(journal, (Journal{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(Lifecycle, DestroyingATreeDisablesThenDestroysParentFirstAndNeverAgain) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  Scene& scene = h.scene();
  GameObject* root = scene.CreateGameObject("Root");
  root->AddComponent<Recorder>(&journal, "root");
  GameObject* child = scene.CreateGameObject("Child", root);
  child->AddComponent<Recorder>(&journal, "child");
  h.Step();
  journal.clear();

  // Marks the whole tree at once but removes it only in the next Step, so root and child may still
  // be read until then and not after.
  scene.Destroy(root);
  scene.Destroy(root);  // twice is harmless
  scene.Destroy(child);
  EXPECT_TRUE(root->isPendingDestroy());
  EXPECT_TRUE(child->isPendingDestroy());
  EXPECT_EQ(scene.Find("Root"), nullptr) << "invisible to lookups at once";
  // Pending objects get no Update in this frame. The disabling pass covers the whole tree before
  // the first OnDestroy, so a component's OnDestroy finds its relatives disabled but not yet
  // destroyed.
  h.Step();
  EXPECT_EQ(journal, (Journal{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 0);
  journal.clear();
  h.Step();
  EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  GameObject* go = h.scene().CreateGameObject("Go");
  auto* first = go->AddComponent<Recorder>(&journal, "first");
  go->AddComponent<Recorder>(&journal, "second");
  h.Step();
  journal.clear();
  // Given a component, Destroy takes only that one: its sibling goes on updating in the same frame
  // and the object survives.
  h.scene().Destroy(first);
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u) << "a component being destroyed is not found";
  h.Step();
  EXPECT_EQ(journal, (Journal{"second.Update", "second.LateUpdate", "first.OnDisable", "first.OnDestroy"}));
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
  EXPECT_FALSE(go->IsDestroyed());
}

TEST(Lifecycle, ObjectsMadeDuringStartAreStartedInTheSameFrame) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto* a = scene.CreateGameObject("A")->AddComponent<Recorder>(&journal, "a");
  // The start phase goes on until nobody is waiting, so b starts here too, and both Starts precede
  // the first Update. An object made during Update waits a frame instead.
  a->onStart = [&] { scene.CreateGameObject("B")->AddComponent<Recorder>(&journal, "b"); };
  h.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable", "b.Start", "a.Update",
                              "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, AnErrorInACallbackEndsOnlyThatStep) {
  Journal journal;  // outlives the harness: teardown still writes to it
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto* a = scene.CreateGameObject("A")->AddComponent<Recorder>(&journal, "a");
  scene.CreateGameObject("B")->AddComponent<Recorder>(&journal, "b");
  // Thrown after "a.Update" is noted and after the hook is emptied, so only one frame fails.
  a->onUpdate = [] { throw std::runtime_error("bad number"); };
  // Opened before the Step so that the error logged for the throw is counted.
  Log::Capture log;
  h.Step();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("bad number"));
  // Only b's Update is looked for: a was created first and updates first, so finding it shows the
  // phase went on past the throw.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
}

}  // namespace
}  // namespace engine
