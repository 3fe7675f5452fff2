// Timed routines: ordering, waits under the time scale, nesting, stopping, and that every
// coroutine frame is freed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Counts live instances so a test can see that coroutine frames were destroyed.
struct FrameGuard {
  // The counter belongs to the test and must outlive the coroutine frame, because the destructor
  // writes to it when the frame is freed.
  explicit FrameGuard(int* live) : live_(live) { ++*live_; }
  ~FrameGuard() { --*live_; }
  // A copy would count down a second time without having counted up, so copying is ruled out.
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
  int* live_;
};

class Owner : public Component {};

// Writes its first entry before the first wait, so "a0" appears as soon as the routine starts and
// "a1" one frame later. It never returns by itself: the guard counts down when someone destroys
// the suspended frame.
Routine Ticker(Journal* journal, std::string label, int* live = nullptr) {
  int dummy = 0;
  // Without a counter the guard uses the local dummy. That lives in the same coroutine frame and
  // is declared first, so it is still there when the guard is destroyed.
  FrameGuard guard(live ? live : &dummy);
  for (int i = 0;; ++i) {
    journal->push_back(label + std::to_string(i));
    co_await NextFrame{};
  }
}

// A fixed step of 0.1 s makes waits countable in frames: one second at normal speed is ten of
// them.
testing::HarnessOptions TenthOfASecond() {
  testing::HarnessOptions options;
  options.fixedDeltaTime = 0.1;
  return options;
}

// The order of the members is needed: go comes from the harness and owner from go. The journal
// stands first so that it is destroyed last, after the routines that hold a pointer to it.
struct Fixture {
  Journal journal;
  testing::SceneHarness h{TenthOfASecond()};
  GameObject* go = h.scene().CreateGameObject("Owner");
  Owner* owner = go->AddComponent<Owner>();
};

TEST(Routine, RunsToItsFirstWaitWhenStartedAndResumesOncePerFrameInStartOrder) {
  Fixture f;
  f.owner->StartRoutine("A", Ticker(&f.journal, "a"));
  f.owner->StartRoutine("B", Ticker(&f.journal, "b"));
  // Checked before any frame has run, so these entries come from StartRoutine itself.
  EXPECT_EQ(f.journal, (Journal{"a0", "b0"}));
  f.h.Step(2);
  EXPECT_EQ(f.journal, (Journal{"a0", "b0", "a1", "b1", "a2", "b2"}));
  // Restarting A moves it behind B.
  f.journal.clear();
  f.owner->StartRoutine("A", Ticker(&f.journal, "a"));
  f.h.Step();
  // "a0" comes from the restart, before the frame. In the frame B goes first with "b3", and the
  // restarted A follows with "a1".
  EXPECT_EQ(f.journal, (Journal{"a0", "b3", "a1"}));
}

Routine EndOfFrameTicker(Journal* journal, std::string label) {
  for (int i = 0;; ++i) {
    // Waits before it writes, unlike Ticker, so an entry marks a resume in the end-of-frame phase
    // and nothing shows at the start.
    co_await EndOfFrame{};
    journal->push_back(label + std::to_string(i));
  }
}

// Three end-of-frame steps; in the second it starts another end-of-frame ticker.
Routine EndOfFrameStarter(Owner* owner, Journal* journal, RoutineHandle* started) {
  for (int i = 0; i < 3; ++i) {
    co_await EndOfFrame{};
    journal->push_back("e" + std::to_string(i));
    // By now the phase is already walking its waiting routines, so the new one joins while that
    // walk is under way.
    if (i == 1) *started = owner->StartRoutine(EndOfFrameTicker(journal, "f"));
  }
}

Routine NextFrameThenEndOfFrame(Journal* journal) {
  co_await NextFrame{};
  journal->push_back("h timed");
  // The wait begins in the timed phase and has to be met in the same frame's end-of-frame phase,
  // not one frame later.
  co_await EndOfFrame{};
  journal->push_back("h end");
}

// The end-of-frame phase skips its walk in frames nobody waits for it, so every way into
// that wait must still be seen: waiting again after a resume, starting from inside the phase,
// and entering it from the timed phase after frames without any end-of-frame wait.
TEST(Routine, EndOfFrameWaitsResumeOnceAfterTheTimedOnesEveryFrame) {
  Fixture f;
  RoutineHandle started;
  f.owner->StartRoutine(Ticker(&f.journal, "t"));
  f.owner->StartRoutine(EndOfFrameStarter(f.owner, &f.journal, &started));
  f.h.Step(4);
  // Frame by frame: t1 e0, then t2 e1 (which starts "f"), then t3 e2 f0, then t4 f1. The starter
  // has ended after e2, so the last frame has no "e" entry.
  EXPECT_EQ(f.journal, (Journal{"t0", "t1", "e0", "t2", "e1", "t3", "e2", "f0", "t4", "f1"}))
      << "one started inside the phase waits for the next frame's";
  ASSERT_TRUE(started);
  f.owner->StopRoutine(started);
  f.journal.clear();
  f.h.Step(2);
  // With the starter ended and "f" stopped, these frames have no end-of-frame waits at all, which
  // sets up the re-entry below.
  EXPECT_EQ(f.journal, (Journal{"t5", "t6"}));

  f.journal.clear();
  f.owner->StartRoutine(NextFrameThenEndOfFrame(&f.journal));
  f.h.Step(2);
  // "h timed" and "h end" both fall in the frame of t7. Had the phase been skipped there, "h end"
  // would follow t8 or be absent.
  EXPECT_EQ(f.journal, (Journal{"t7", "h timed", "h end", "t8"}));
}

TEST(Routine, StartingByNameStopsTheRunningOneOfThatName) {
  Fixture f;
  int live = 0;
  f.owner->StartRoutine("Blink", Ticker(&f.journal, "first", &live));
  f.owner->StartRoutine("Blink", Ticker(&f.journal, "second", &live));
  // Both routines share one counter, so 1 means that the second is suspended and the first frame
  // was destroyed during the call, without waiting for a frame to run.
  EXPECT_EQ(live, 1) << "the first routine's frame is gone";
  f.h.Step();
  EXPECT_EQ(f.journal, (Journal{"first0", "second0", "second1"}));
  EXPECT_TRUE(f.owner->IsRoutineRunning("Blink"));
  f.owner->StopRoutine("Blink");
  EXPECT_FALSE(f.owner->IsRoutineRunning("Blink"));
  EXPECT_EQ(live, 0);
}

TEST(Routine, DeactivatingTheOwnerStopsItsRoutinesForGood) {
  Fixture f;
  int live = 0;
  f.owner->StartRoutine("Tick", Ticker(&f.journal, "t", &live));
  // A routine without a name can be asked about through its handle alone. Deactivation has to
  // reach it as well as the named one.
  RoutineHandle anonymous = f.owner->StartRoutine(Ticker(&f.journal, "anon", &live));
  EXPECT_TRUE(f.owner->IsRoutineRunning(anonymous));
  f.go->SetActive(false);
  EXPECT_EQ(live, 0);
  // Being active again doesn't revive them: after three more frames the journal still holds just
  // the two starting entries.
  f.go->SetActive(true);
  f.h.Step(3);
  EXPECT_EQ(f.journal, (Journal{"t0", "anon0"}));
  EXPECT_FALSE(f.owner->IsRoutineRunning("Tick"));
  EXPECT_FALSE(f.owner->IsRoutineRunning(anonymous));

  // And starting one on an inactive object is refused.
  f.go->SetActive(false);
  Log::Capture log;
  // A refused start returns a handle that tests false, and the routine object passed in must leave
  // no live frame behind.
  EXPECT_FALSE(f.owner->StartRoutine("Tick", Ticker(&f.journal, "t", &live)));
  EXPECT_EQ(live, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(Routine, DestroyingTheOwnerStopsItsRoutinesAtOnce) {
  Fixture f;
  int live = 0;
  f.owner->StartRoutine("Tick", Ticker(&f.journal, "t", &live));
  f.h.scene().Destroy(f.go);
  // No frame has run since Destroy, so the routine's frame is freed within the call.
  EXPECT_EQ(live, 0);
  f.h.Step(2);
  EXPECT_EQ(f.journal, (Journal{"t0"}));
}

// One row of the wait table. The frames expected follow from the 0.1 s step: scaled waits advance
// by 0.1 times timeScale per frame, real ones by 0.1 whatever the scale is.
struct WaitCase {
  const char* name;
  float timeScale;
  bool realTime;
  double seconds;
  int expectedFrames;  // -1: still waiting after 50 frames
};

// Gives the test its readable name. GoogleTest accepts only letters, digits and underscores here,
// so the names in the table must keep to those and be unique.
std::string WaitCaseName(const ::testing::TestParamInfo<WaitCase>& param) { return param.param.name; }

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeAfterTheRightNumberOfFrames) {
  const WaitCase& c = GetParam();
  Fixture f;
  f.h.engine().time().SetTimeScale(c.timeScale);
  int resumedAtFrame = -1;
  // The lambda captures nothing on purpose. A coroutine's captures stay in the lambda object,
  // which may be gone when it resumes, while parameters are copied into the coroutine frame. The
  // pointers refer to locals that live through all 50 frames.
  auto wait = [](const WaitCase* wc, Fixture* fx, int* resumed) -> Routine {
    std::int64_t start = fx->h.engine().time().frameCount();
    if (wc->realTime) {
      co_await RealSeconds{wc->seconds};
    } else {
      co_await Seconds{wc->seconds};
    }
    *resumed = static_cast<int>(fx->h.engine().time().frameCount() - start);
  };
  f.owner->StartRoutine(wait(&c, &f, &resumedAtFrame));
  f.h.Step(50);
  EXPECT_EQ(resumedAtFrame, c.expectedFrames);
}

// Scaled2 moves 0.2 s a frame, so 1.0 s takes 5. Ten times 0.1 added up in double falls just short
// of 1.0, so Scaled1 also checks that rounding costs no eleventh frame. A wait of zero seconds
// still gives up one frame.
INSTANTIATE_TEST_SUITE_P(
    TimeScale, RoutineWaits,
    ::testing::Values(WaitCase{"Scaled1", 1, false, 1.0, 10}, WaitCase{"Scaled2", 2, false, 1.0, 5},
                      WaitCase{"ScaledFrozen", 0, false, 1.0, -1}, WaitCase{"RealFrozen", 0, true, 1.0, 10},
                      WaitCase{"RealFast", 2, true, 1.0, 10}, WaitCase{"ZeroIsOneFrame", 1, false, 0.0, 1},
                      WaitCase{"ThreeSteps", 1, false, 0.3, 3}),
    WaitCaseName);

TEST(Routine, WaitUntilAndWaitWhileCheckEveryFrame) {
  Fixture f;
  bool open = false;
  f.owner->StartRoutine([](bool* flag, Journal* j) -> Routine {
    // Named first: GCC 12 destroys a capturing temporary inside co_await twice.
    WaitUntil untilOpen{[flag] { return *flag; }};
    co_await std::move(untilOpen);
    j->push_back("opened");
    WaitWhile whileOpen{[flag] { return *flag; }};
    co_await std::move(whileOpen);
    j->push_back("closed");
  }(&open, &f.journal));
  // The condition is false for three frames, so the routine must stay suspended without writing
  // anything.
  f.h.Step(3);
  EXPECT_TRUE(f.journal.empty());
  open = true;
  f.h.Step();
  EXPECT_EQ(f.journal, (Journal{"opened"}));
  f.h.Step(2);
  open = false;
  f.h.Step();
  EXPECT_EQ(f.journal, (Journal{"opened", "closed"}));
  // Returning from the coroutine is enough to take it off the running list; nobody stopped it.
  EXPECT_EQ(f.h.engine().routines().runningCount(), 0);
}

// Needs two frames from its start to its end. The first entry is written in the step that calls
// it, the last in the second frame after that.
Routine Inner(Journal* journal, int* live) {
  FrameGuard guard(live);
  journal->push_back("inner start");
  co_await NextFrame{};
  co_await NextFrame{};
  journal->push_back("inner end");
}

Routine Outer(Journal* journal, int* live) {
  FrameGuard guard(live);
  journal->push_back("outer start");
  // Awaiting another routine starts it at once inside the same step, and the outer one stays
  // suspended until it has returned.
  co_await Inner(journal, live);
  journal->push_back("outer after inner");
  co_await Inner(journal, live);
  journal->push_back("outer end");
}

TEST(Routine, AnAwaitedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Fixture f;
  int live = 0;
  f.owner->StartRoutine("Outer", Outer(&f.journal, &live));
  EXPECT_EQ(f.journal, (Journal{"outer start", "inner start"}));
  EXPECT_EQ(live, 2);
  f.h.Step(2);
  // "inner end", "outer after inner" and the second "inner start" all fall in frame 2, so passing
  // control between the two costs no extra frame. The whole run therefore takes 2 + 2 frames.
  EXPECT_EQ(f.journal, (Journal{"outer start", "inner start", "inner end", "outer after inner", "inner start"}));
  EXPECT_EQ(live, 2) << "the first inner frame is freed when it ends";
  f.h.Step(2);
  EXPECT_EQ(f.journal.back(), "outer end");
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(f.owner->IsRoutineRunning("Outer"));
}

TEST(Routine, StoppingTheOuterRoutineFreesTheOneItAwaits) {
  Fixture f;
  int live = 0;
  f.owner->StartRoutine("Outer", Outer(&f.journal, &live));
  f.h.Step();
  // After one frame the inner routine stands between its two waits, so both frames are suspended
  // when the stop comes.
  EXPECT_EQ(live, 2);
  f.owner->StopAllRoutines();
  EXPECT_EQ(live, 0);
}

TEST(Routine, ARoutineMayStopRestartOrDestroyItsOwnOwner) {
  Fixture f;
  int live = 0;
  auto selfStopper = [](Owner* o, int* l) -> Routine {
    FrameGuard guard(l);
    co_await NextFrame{};
    o->StopRoutine("Self");  // takes effect when this step ends
    // The routine goes on after its own stop and still uses the owner, so neither its frame nor
    // the component may be freed before this step ends.
    o->scene()->Destroy(o->gameObject());
    co_await NextFrame{};
    ADD_FAILURE() << "resumed after being stopped";
  };
  f.owner->StartRoutine("Self", selfStopper(f.owner, &live));
  f.h.Step(3);
  EXPECT_EQ(live, 0);
}

TEST(Routine, DestroyImmediateOfTheOwnerFromItsOwnRoutineIsSafe) {
  Fixture f;
  int live = 0;
  // The reference is checked at the end: it must read as empty once the object is destroyed, where
  // a raw pointer would give no sign of it.
  Ref<GameObject> owner = f.go;
  f.owner->StartRoutine("Close", [](Owner* o, int* l, Journal* j) -> Routine {
    FrameGuard guard(l);
    co_await NextFrame{};
    o->scene()->DestroyImmediate(o->gameObject());
    // The journal pointer is read from the coroutine frame, so this entry shows that the frame
    // outlived the destruction of its owner.
    j->push_back("after");  // still inside the step that destroyed us
    co_await NextFrame{};
    j->push_back("never");
  }(f.owner, &live, &f.journal));
  f.h.Step(3);
  EXPECT_EQ(f.journal, (Journal{"after"}));
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(owner);
}

TEST(Routine, AnErrorEndsTheRoutineAndIsLogged) {
  Fixture f;
  Log::Capture log;
  f.owner->StartRoutine("Bad", [](Journal* j) -> Routine {
    co_await NextFrame{};
    j->push_back("before");
    // The exception must not escape from Step, or the test would end here. Its message goes to the
    // log and the routine counts as finished.
    throw std::runtime_error("broken record");
  }(&f.journal));
  f.h.Step(3);
  EXPECT_EQ(f.journal, (Journal{"before"}));
  EXPECT_TRUE(log.Contains("broken record"));
  EXPECT_FALSE(f.owner->IsRoutineRunning("Bad"));
}

TEST(Routine, FramesStillSuspendedWhenTheEngineGoesAreFreed) {
  // Declared outside the block because the guards count down while the harness is being destroyed.
  int live = 0;
  {
    Journal journal;
    testing::SceneHarness h;
    auto* owner = h.scene().CreateGameObject("Owner")->AddComponent<Owner>();
    owner->StartRoutine("Outer", Outer(&journal, &live));
    owner->StartRoutine(Ticker(&journal, "t", &live));
    h.Step();
    // Three guards: the outer routine, the inner one it awaits, and the ticker. All are suspended
    // when the block ends.
    EXPECT_EQ(live, 3);
  }
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace engine
