/*
 * Plays tweens on TransformBehaviour components and checks the written position, scale, angle or
 * alpha frame by frame. A test takes a routine handle such as moveLocalFunc and a TransformData
 * record of start, end, time and curve, and hands both to PlayAnimation. That call runs the
 * routine at once up to its first wait, so the first values are there before any step; the later
 * ones come with harness steps, and runningRoutineCount tells when the routine is over. The usual
 * tween writes its end value once more in a frame of its own, which is why the frame counts are
 * one higher than the time alone suggests.
 */
#include "animation/transform_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/transform_component.h"
#include "engine/log.h"
#include "support/scene_harness.h"
#include "ui/ui_widget.h"

namespace animation {
namespace {

using engine::GameObject;
using engine::Vector3;
using VectorData = TransformData<Vector3>;
using FloatData = TransformData<float>;
using PivotData = TransformData<Vector3, float>;

// Steps such as 0.25, 1/16 and 1/64 are exact in binary, so their sums reach mid-time and end time
// on a known frame without rounding drift.
engine::testing::HarnessOptions FixedStep(double seconds) {
  engine::testing::HarnessOptions options;
  options.fixedDeltaTime = seconds;
  return options;
}

// A scene stepping a fixed time per frame. One frame has run already, so a tween played
// between frames sees that step as the frame time of its starting frame.
class TweenScene {
 public:
  explicit TweenScene(double step = 0.25) : harness(FixedStep(step)) { harness.Step(); }

  GameObject* Create(const std::string& name, GameObject* parent = nullptr) {
    return harness.scene().CreateGameObject(name, parent);
  }
  // Adds the component when the object has none, so a test can call this on a bare object.
  static TransformBehaviour* Tb(GameObject* object) {
    return TransformBehaviour::GetTransformBehaviour(object);
  }
  static Vector3 LocalPosition(GameObject* object) { return object->transform()->localPosition(); }

  engine::testing::SceneHarness harness;
};

std::shared_ptr<VectorData> Move(Vector3 from, Vector3 to, float time,
                                 TransformMethod method = TransformMethod::Linear) {
  return std::make_shared<VectorData>(from, to, time, method);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance,
                const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << where;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << where;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << where;
}

TEST(Tween, MoveAtAQuarterSecondPerFrameWritesEveryStepThenTheEndOnceMore) {
  TweenScene s(0.25);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  tb->PlayAnimation(tb->moveLocalFunc, Move({0, 0, 0}, {4, 0, 0}, 1));

  // Frame 0 wrote the start and at once the first step (factor 0.25).
  const struct {
    float x;
    int running;
  } frames[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 0}};
  for (int frame = 0; frame < 5; ++frame) {
    // Frame 0 is checked without a step, because PlayAnimation has already made the first write.
    // The fourth write reaches 4 while the routine still runs; the fifth repeats it and ends.
    if (frame > 0) s.harness.Step();
    EXPECT_FLOAT_EQ(TweenScene::LocalPosition(box).x, frames[frame].x) << "frame " << frame;
    EXPECT_EQ(tb->runningRoutineCount(), frames[frame].running) << "frame " << frame;
  }
}

TEST(Tween, StartWriteComesFirstEvenWhenTheFirstStepAddsNothing) {
  TweenScene s(0.25);
  GameObject* box = s.Create("Box");
  // A value that is neither the start nor the end of the move, so the start write can be told from
  // no write at all.
  box->transform()->SetLocalPosition({9, 9, 9});
  TransformBehaviour* tb = TweenScene::Tb(box);
  tb->tbTimeScale = 0;  // a frozen component still writes its start value
  tb->PlayAnimation(tb->moveLocalFunc, Move({1, 2, 3}, {4, 0, 0}, 1));
  EXPECT_EQ(TweenScene::LocalPosition(box), (Vector3{1, 2, 3}));
  // With a component scale of 0 no time is added, so the tween neither moves on nor ends, however
  // many frames pass.
  s.harness.Step(3);
  EXPECT_EQ(TweenScene::LocalPosition(box), (Vector3{1, 2, 3}));
  EXPECT_EQ(tb->runningRoutineCount(), 1);
}

TEST(Tween, BounceReachesTheTargetOnlyAtMidTimeAndEndsOnTheStart) {
  // Sixteen steps of 1/16 put one frame exactly on factor 0.5, the single point where the bounce
  // touches b.
  TweenScene s(1.0 / 16);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  const Vector3 a{2, 0, 0}, b{10, 0, 0};
  tb->PlayAnimation(tb->moveLocalFunc, Move(a, b, 1, TransformMethod::Bounce));

  // The first entry is already step 1, written inside PlayAnimation, so index i holds step i + 1
  // and mid-time is index 7.
  std::vector<float> xs{TweenScene::LocalPosition(box).x};
  // The size limit keeps a tween that fails to end from hanging the test; the size check below
  // then reports it.
  while (tb->runningRoutineCount() > 0 && xs.size() < 100) {
    s.harness.Step();
    xs.push_back(TweenScene::LocalPosition(box).x);
  }
  ASSERT_EQ(xs.size(), 17u);  // 16 steps, then the end frame
  for (size_t i = 0; i < xs.size(); ++i) {
    if (i == 7) {
      EXPECT_FLOAT_EQ(xs[i], b.x) << "mid-time, step 8 of 16";
    } else {
      EXPECT_LT(xs[i], b.x - 0.01f) << "step " << i + 1;
    }
  }
  EXPECT_FLOAT_EQ(xs.back(), a.x);
}

TEST(Tween, EaseOutBackOvershootsNearFortyFourPercentAndSettlesOnOne) {
  TweenScene s(1.0 / 90);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  tb->PlayAnimation(tb->scaleFunc, std::make_shared<FloatData>(0, 1, 1, TransformMethod::EaseOutBack));

  float peak = 0;
  int peakStep = 0;
  // Counting starts at 1 and the scale is read before stepping, since the first step was written
  // by PlayAnimation.
  for (int step = 1; tb->runningRoutineCount() > 0 && step < 200; ++step) {
    const float scale = box->transform()->localScale().x;
    if (scale > peak) {
      peak = scale;
      peakStep = step;
    }
    s.harness.Step();
  }
  EXPECT_NEAR(peak, 1.514f, 2e-3f);
  // 0.444 is step 40 of 90. The tolerance of 0.012 is a little more than one step of 1/90, so the
  // peak may fall on a neighbouring frame.
  EXPECT_NEAR(peakStep / 90.0f, 0.444f, 0.012f);
  EXPECT_EQ(box->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST(Tween, ZeroDurationEndsOnTheTargetInTheStartingFrameWhateverTheCurve) {
  const TransformMethod methods[] = {
      TransformMethod::Linear,         TransformMethod::EaseIn,      TransformMethod::EaseOut,
      TransformMethod::EaseInOut,      TransformMethod::Bounce,      TransformMethod::EaseOutElastic,
      TransformMethod::EaseOutBack};
  TweenScene s;
  for (TransformMethod method : methods) {
    GameObject* box = s.Create("Box");
    TransformBehaviour* tb = TweenScene::Tb(box);
    tb->PlayAnimation(tb->moveLocalFunc, Move({1, 1, 0}, {5, -3, 0}, 0, method));
    tb->PlayAnimation(tb->scaleFunc, std::make_shared<FloatData>(0.5f, 2, 0, method));
    const std::string where = "method " + std::to_string(static_cast<int>(method));
    // No frame is stepped before these checks. Bounce matters most here: with a real duration it
    // ends back on the start, but with zero duration it too must end on the target.
    EXPECT_EQ(TweenScene::LocalPosition(box), (Vector3{5, -3, 0})) << where;
    EXPECT_EQ(box->transform()->localScale(), (Vector3{2, 2, 2})) << where;
    EXPECT_EQ(tb->runningRoutineCount(), 0) << where;
  }
}

// Frames until the tween on `tb` ends, stepping at most `limit` frames.
int FramesUntilDone(TweenScene& s, TransformBehaviour* tb, int limit = 1000) {
  // The first write, made inside PlayAnimation, is not counted. A 1 s tween at 0.25 s a frame
  // therefore gives 4: three more steps and the end write. A tween that ended within its call
  // gives 0, and one that does not end gives limit.
  int frames = 0;
  while (tb->runningRoutineCount() > 0 && frames < limit) {
    s.harness.Step();
    ++frames;
  }
  return frames;
}

TEST(Tween, IgnoringTheTimeScaleKeepsRealTime) {
  const double realStep = 0.05;
  TweenScene s(realStep);
  s.harness.engine().time().SetTimeScale(4);
  // A tween started now uses the time of the last frame. Without this step that would still be the
  // unscaled 0.05 s, and the first step of both tweens would be a quarter of its proper size.
  s.harness.Step();  // the frame time is now scaled

  GameObject* realTime = s.Create("RealTime");
  TransformBehaviour* steady = TweenScene::Tb(realTime);
  steady->ignoreTimeScale = true;
  // A frame now lasts 0.2 s of game time; times 0.25 that is 0.05 s again, so the 1 s move takes
  // about 20 frames.
  EXPECT_FLOAT_EQ(steady->TimeScale(), 0.25f);
  steady->PlayAnimation(steady->moveLocalFunc, Move({0, 0, 0}, {1, 0, 0}, 1));
  const double realSeconds = FramesUntilDone(s, steady) * realStep;
  EXPECT_NEAR(realSeconds, 1.0, realStep + 1e-6);  // give or take the frame of the end write

  GameObject* gameTime = s.Create("GameTime");
  TransformBehaviour* fast = TweenScene::Tb(gameTime);
  fast->PlayAnimation(fast->moveLocalFunc, Move({0, 0, 0}, {1, 0, 0}, 1));
  // Following game time, the same move needs 1 / 0.2 = 5 frames, which is 0.25 s of real time.
  EXPECT_NEAR(FramesUntilDone(s, fast) * realStep, 0.25, realStep + 1e-6);
}

TEST(Tween, TimeScalePropertyAndItsFloorNearAFrozenGame) {
  TweenScene s;
  TransformBehaviour* tb = TweenScene::Tb(s.Create("Box"));
  tb->SetTimeScale(2);
  EXPECT_EQ(tb->tbTimeScale, 2);
  EXPECT_EQ(tb->TimeScale(), 2);
  s.harness.engine().time().SetTimeScale(0);
  EXPECT_EQ(tb->TimeScale(), 2);  // the global scale only matters when it is to be ignored
  tb->ignoreTimeScale = true;
  // The global scale is divided out, and at 0 a floor of 0.000001 takes its place: 2 divided by it
  // is about two million, large but finite, where a plain division would give infinity.
  EXPECT_FLOAT_EQ(tb->TimeScale(), 2 / 0.000001f);
  EXPECT_TRUE(std::isfinite(tb->TimeScale()));
}

TEST(Tween, TwoScalesOnOnePropertyBothRunAndTheLaterStartedShows) {
  TweenScene s(0.25);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  tb->PlayAnimation(tb->scaleFunc, std::make_shared<FloatData>(1, 2, 1));     // longer, first
  // Starting a second tween on a property does not stop the first. They resume in the order they
  // were started, so the later one has the last word: frame 1 shows 20, where the opposite order
  // would show 1.5.
  tb->PlayAnimation(tb->scaleFunc, std::make_shared<FloatData>(10, 20, 0.5f));  // later

  const struct {
    float scale;
    int running;
  } frames[] = {
      {15, 2},     // both took their first step; the later one wrote last
      {20, 2},     // the later one reaches its end value
      {20, 1},     // ...writes it once more and ends, after the first wrote 1.75
      {2, 1},      // now only the first one writes
      {2, 0},
  };
  for (int frame = 0; frame < 5; ++frame) {
    if (frame > 0) s.harness.Step();
    EXPECT_FLOAT_EQ(box->transform()->localScale().x, frames[frame].scale) << "frame " << frame;
    EXPECT_EQ(tb->runningRoutineCount(), frames[frame].running) << "frame " << frame;
  }
}

TEST(Tween, AlphaFadesTheWidgetAndDoesNothingWithoutOne) {
  TweenScene s(0.25);
  GameObject* plain = s.Create("Plain");
  plain->transform()->SetLocalScale({3, 3, 3});
  TransformBehaviour* tb = TweenScene::Tb(plain);
  tb->PlayAnimation(tb->alphaFunc, std::make_shared<FloatData>(1, 0, 1));
  // Without a widget to fade, the routine ends inside the call instead of idling for its full
  // second.
  EXPECT_EQ(tb->runningRoutineCount(), 0);
  EXPECT_EQ(plain->transform()->localScale(), (Vector3{3, 3, 3}));

  GameObject* faded = s.Create("Faded");
  auto* widget = faded->AddComponent<ui::UIWidget>();
  TransformBehaviour* fader = TweenScene::Tb(faded);
  fader->PlayAnimation(fader->alphaFunc, std::make_shared<FloatData>(1, 0, 1));
  EXPECT_FLOAT_EQ(widget->alpha(), 0.75f);
  s.harness.Step();
  EXPECT_FLOAT_EQ(widget->alpha(), 0.5f);
  // From 0.5 the fade takes a step to 0.25, a step to 0 and the end write at 0.
  EXPECT_EQ(FramesUntilDone(s, fader), 3);
  EXPECT_FLOAT_EQ(widget->alpha(), 0);

  // The record's target carries the widget; the component's own object has none.
  GameObject* label = s.Create("Label");
  auto* labelWidget = label->AddComponent<ui::UIWidget>();
  tb->PlayAnimation(tb->alphaFunc, std::make_shared<FloatData>(1, 0.2f, 0, label));
  EXPECT_FLOAT_EQ(labelWidget->alpha(), 0.2f);
}

TEST(Tween, PlayOnAnInactiveObjectStartsNothingEvenAfterActivation) {
  TweenScene s(0.25);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  box->SetActive(false);
  // Started before the refused calls, so that a message from either of them would be caught by the
  // check at the end.
  engine::Log::Capture log;
  tb->PlayAnimation(tb->moveLocalFunc, Move({5, 0, 0}, {6, 0, 0}, 1));
  EXPECT_EQ(tb->runningRoutineCount(), 0);
  box->SetActive(true);
  // The steps after activation show that the refused tween was not kept for later: the box stays
  // at 0 and does not jump to 5.
  s.harness.Step(3);
  EXPECT_EQ(TweenScene::LocalPosition(box), (Vector3{0, 0, 0}));

  // So is play on a component that is being destroyed.
  GameObject* other = s.Create("Other");
  TransformBehaviour* doomed = TweenScene::Tb(other);
  s.harness.scene().Destroy(doomed);
  // Called before another step, while the component is marked for destruction but can still be
  // used through its pointer.
  doomed->PlayAnimation(doomed->moveLocalFunc, Move({5, 0, 0}, {6, 0, 0}, 1));
  EXPECT_EQ(doomed->runningRoutineCount(), 0);
  EXPECT_EQ(TweenScene::LocalPosition(other), (Vector3{0, 0, 0}));
  EXPECT_TRUE(log.entries().empty());  // refused silently
}

TEST(Tween, DeactivationStopsWhereItIsWithoutTheEndWrite) {
  TweenScene s(0.25);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  tb->PlayAnimation(tb->moveLocalFunc, Move({0, 0, 0}, {4, 0, 0}, 1));
  s.harness.Step();
  ASSERT_FLOAT_EQ(TweenScene::LocalPosition(box).x, 2);
  box->SetActive(false);
  s.harness.Step(2);
  box->SetActive(true);
  // Five frames would be enough to finish the move. Staying at 2 shows both that the tween does
  // not resume and that stopping it does not write the end value 4.
  s.harness.Step(5);
  EXPECT_FLOAT_EQ(TweenScene::LocalPosition(box).x, 2);
  EXPECT_EQ(tb->runningRoutineCount(), 0);
}

TEST(Tween, DestroyingTheOwnerOrTheTargetEndsTheTweenSafely) {
  TweenScene s(0.25);
  GameObject* owner = s.Create("Owner");
  GameObject* target = s.Create("Target");
  TransformBehaviour* tb = TweenScene::Tb(owner);
  tb->PlayAnimation(tb->moveLocalFunc,
                    std::make_shared<VectorData>(Vector3{0, 0, 0}, Vector3{4, 0, 0}, 1, target));
  EXPECT_EQ(TweenScene::LocalPosition(owner), (Vector3{0, 0, 0}));  // the target moves
  EXPECT_FLOAT_EQ(TweenScene::LocalPosition(target).x, 1);
  // The owner lives on, so its routine is resumed and has to notice by itself that the object it
  // moves is gone.
  s.harness.scene().Destroy(target);
  s.harness.Step(3);
  EXPECT_EQ(tb->runningRoutineCount(), 0);

  GameObject* doomed = s.Create("Doomed");
  TransformBehaviour* tweening = TweenScene::Tb(doomed);
  tweening->PlayAnimation(tweening->scaleFunc, std::make_shared<FloatData>(1, 2, 1));
  // The Ref can be asked after the destruction; the raw pointer tweening must not be used after
  // the steps below.
  const engine::Ref<TransformBehaviour> gone = tweening;
  s.harness.scene().Destroy(doomed);
  s.harness.Step(3);  // nothing resumes on the destroyed component
  EXPECT_FALSE(gone);
}

TEST(Tween, EveryHandleWritesItsPropertyFromStartToEnd) {
  TweenScene s(0.25);
  using Read = std::function<Vector3(GameObject*)>;
  const Read localPosition = [](GameObject* o) { return o->transform()->localPosition(); };
  const Read worldPosition = [](GameObject* o) { return o->transform()->position(); };
  const Read scale = [](GameObject* o) { return o->transform()->localScale(); };
  const Read angles = [](GameObject* o) { return o->transform()->localEulerAngles(); };
  const Read forward = [](GameObject* o) { return o->transform()->forward(); };
  const Vector3 parentAt{100, 50, 0};

  // At 0.25 s a frame a 0.5 s tween writes its halfway value in the call, the target in the next
  // step and the target again in the last. For absolute writes the repeat changes nothing; a
  // relative move adds it once more and so ends beyond its nominal distance.
  struct Case {
    const char* name;
    std::function<void(TransformBehaviour*)> play;
    Read read;
    Vector3 atStart;  // after the starting frame (factor 0.5 of a 0.5 s tween)
    Vector3 atEnd;
  };
  const Case cases[] = {
      {"moveLocalFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->moveLocalFunc, Move({0, 0, 0}, {2, 4, 0}, 0.5f)); },
       localPosition, {1, 2, 0}, {2, 4, 0}},
      {"moveWorldFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->moveWorldFunc, Move({0, 0, 0}, {2, 4, 0}, 0.5f)); },
       worldPosition, {1, 2, 0}, {2, 4, 0}},
      // Relative moves add their value to the current position every frame: from (1, 1) with
      // values 0.5, 1 and 1 again: 1.5, 2.5, 3.5.
      {"moveLocalRelativeFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->moveLocalRelativeFunc, Move({0, 0, 0}, {1, 0, 0}, 0.5f)); },
       localPosition, {1.5f, 1, 0}, {3.5f, 1, 0}},
      {"moveWorldRelativeFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->moveWorldRelativeFunc, Move({0, 0, 0}, {0, 2, 0}, 0.5f)); },
       worldPosition, {101, 52, 0}, {101, 56, 0}},
      {"scaleFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->scaleFunc, std::make_shared<FloatData>(1, 3, 0.5f)); },
       scale, {2, 2, 2}, {3, 3, 3}},
      {"scaleVector3Func", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->scaleVector3Func, Move({1, 1, 1}, {3, 5, 1}, 0.5f)); },
       scale, {2, 3, 1}, {3, 5, 1}},
      {"localRotateFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->localRotateFunc, std::make_shared<FloatData>(0, 90, 0.5f)); },
       angles, {0, 0, 45}, {0, 0, 90}},
      {"lookForwardFunc", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->lookForwardFunc, Move({0, 0, 1}, {1, 0, 0}, 0.5f)); },
       forward, Vector3{0.5f, 0, 0.5f}.Normalized(), {1, 0, 0}},
      {"moveWorldFuncLegacy", [](TransformBehaviour* tb) { tb->PlayAnimation(tb->moveWorldFuncLegacy, Move({0, 0, 0}, {4, 0, 0}, 0.5f)); },
       worldPosition, {2, 0, 0}, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    // Under a moved parent, so that local and world writes differ.
    GameObject* parent = s.Create("Parent");
    parent->transform()->SetPosition(parentAt);
    GameObject* box = s.Create(c.name, parent);
    // In world space this is (101, 51). The relative world move adds 1, 2 and 2 to y, giving 52,
    // 54 and 56, and a write in the wrong space would be off by the parent's 100 and 50.
    box->transform()->SetLocalPosition({1, 1, 0});
    TransformBehaviour* tb = TweenScene::Tb(box);
    c.play(tb);
    ExpectNear(c.read(box), c.atStart, 1e-4f, std::string(c.name) + " start frame");
    FramesUntilDone(s, tb);
    ExpectNear(c.read(box), c.atEnd, 1e-4f, std::string(c.name) + " end");
  }
}

TEST(Tween, CurvedPathBulgesSidewaysAndLandsExactlyOnTheTarget) {
  bool bulgedLeft = false, bulgedRight = false;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    for (bool world : {false, true}) {
      engine::testing::HarnessOptions options = FixedStep(1.0 / 64);
      options.seed = seed;
      // The seed is set when a harness is built, so each pair of seed and space gets its own. The
      // seeds are fixed, which makes the random bulge the same on every run.
      engine::testing::SceneHarness harness(options);
      harness.Step();
      GameObject* box = harness.scene().CreateGameObject("Box");
      TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(box);
      // With the path along x at height 20, the sideways offset is simply y - 20.
      const Vector3 from{-50, 20, 0}, to{50, 20, 0};  // 100 long, along x
      tb->PlayAnimation(world ? tb->moveWorldFuncWithCurveAnimation : tb->moveLocalFuncWithCurveAnimation,
                        Move(from, to, 1, TransformMethod::EaseOutBack));
      float widest = 0;
      int frames = 0;
      while (tb->runningRoutineCount() > 0 && frames++ < 200) {
        const Vector3 at = world ? box->transform()->position() : box->transform()->localPosition();
        // Sizes are compared without sign but the sign is stored, because it later tells which
        // side the path bulged to.
        if (std::fabs(at.y - 20) > std::fabs(widest)) widest = at.y - 20;
        harness.Step();
      }
      const std::string where = "seed " + std::to_string(seed) + (world ? " world" : " local");
      EXPECT_EQ(world ? box->transform()->position() : box->transform()->localPosition(), to) << where;
      // The bulge has to lie between 10 and 50, a tenth and a half of the 100 long path.
      EXPECT_GE(std::fabs(widest), 10 - 1e-3f) << where;
      EXPECT_LE(std::fabs(widest), 50 + 1e-3f) << where;
      // One second is 64 steps of 1/64; the limit leaves two frames for the ending.
      EXPECT_LE(frames, 66) << where;
      (widest > 0 ? bulgedLeft : bulgedRight) = true;
    }
  }
  EXPECT_TRUE(bulgedLeft && bulgedRight) << "the side is drawn at random";
}

TEST(Tween, CurvedPathWithZeroDurationLandsOnTheTarget) {
  TweenScene s;
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  tb->PlayAnimation(tb->moveLocalFuncWithCurveAnimation, Move({0, 0, 0}, {10, 0, 0}, 0));
  // Two frames are allowed here, so landing within the starting frame is not required of the
  // curved move.
  s.harness.Step(2);
  EXPECT_EQ(TweenScene::LocalPosition(box), (Vector3{10, 0, 0}));
}

TEST(Tween, LegacyMoveGoesAtConstantSpeedAndSnapsOntoTheTarget) {
  TweenScene s(0.3);
  GameObject* box = s.Create("Box");
  TransformBehaviour* tb = TweenScene::Tb(box);
  // Bounce is passed to show that the curve has no effect on this move: a bounce would end back on
  // 0.
  tb->PlayAnimation(tb->moveWorldFuncLegacy, Move({0, 0, 0}, {10, 0, 0}, 1, TransformMethod::Bounce));
  // 10 units per second at 0.3 s a frame: 3, 6, 9, then the step to 12 snaps onto 10.
  const float xs[] = {3, 6, 9, 10};
  for (int frame = 0; frame < 4; ++frame) {
    if (frame > 0) s.harness.Step();
    EXPECT_NEAR(box->transform()->position().x, xs[frame], 1e-4f) << "frame " << frame;
  }
  EXPECT_EQ(box->transform()->position(), (Vector3{10, 0, 0}));
  // The snap is also the end. There is no further frame with an end write, unlike the other moves.
  EXPECT_EQ(tb->runningRoutineCount(), 0);

  const struct {
    const char* name;
    Vector3 from, to;
    float time;
  } snaps[] = {{"zero duration", {0, 0, 0}, {7, 7, 0}, 0}, {"zero path", {3, 3, 0}, {3, 3, 0}, 1}};
  for (const auto& c : snaps) {
    GameObject* other = s.Create(c.name);
    TransformBehaviour* legacy = TweenScene::Tb(other);
    legacy->PlayAnimation(legacy->moveWorldFuncLegacy, Move(c.from, c.to, c.time));
    EXPECT_EQ(other->transform()->position(), c.to) << c.name;
    EXPECT_EQ(legacy->runningRoutineCount(), 0) << c.name;
  }
}

TEST(Tween, RotateAroundTurnsTheOwnerByAboutSpeedTimesDuration) {
  TweenScene s(0.25);
  GameObject* arm = s.Create("Arm");
  GameObject* bystander = s.Create("Bystander");
  TransformBehaviour* tb = TweenScene::Tb(arm);
  // The record's target is ignored: the owner turns.
  tb->PlayAnimation(tb->rotateAroundFunc,
                    std::make_shared<PivotData>(Vector3{10, 0, 0}, 90.0f, 1, bystander));
  EXPECT_EQ(FramesUntilDone(s, tb), 4);
  // Seen from the pivot the arm starts at (-10, 0). A turn of 90 degrees takes that to (0, -10),
  // which is (10, -10) in the world. The last frame must not turn it any further.
  ExpectNear(arm->transform()->position(), {10, -10, 0}, 1e-3f, "a quarter turn about (10, 0)");
  EXPECT_NEAR(arm->transform()->eulerAngles().z, 90, 1e-3f);
  EXPECT_EQ(bystander->transform()->position(), (Vector3{0, 0, 0}));
}

// A component derived from the tween component, as the nation info panel is.
class SlidingPanel : public TransformBehaviour {
 public:
  int ownMoves = 0;
  bool failToStart = false;

 protected:
  // This is a plain function that returns the base routine, not a coroutine itself. The throw and
  // the count therefore happen while PlayAnimation asks for the routine, before anything has
  // started to run.
  engine::Routine MoveLocal(Vector3Record data) override {
    if (failToStart) throw std::runtime_error("panel is not laid out");
    ++ownMoves;
    return TransformBehaviour::MoveLocal(std::move(data));
  }
};

TEST(Tween, HandlesNameTheRoutineAndRunOnTheComponentTheyArePlayedOn) {
  TweenScene s(0.25);
  GameObject* a = s.Create("A");
  GameObject* b = s.Create("B");
  TransformBehaviour* tbA = TweenScene::Tb(a);
  TransformBehaviour* tbB = TweenScene::Tb(b);
  // The handle comes from A but is played on B, so B moves and B counts the routine.
  tbB->PlayAnimation(tbA->moveLocalFunc, Move({0, 0, 0}, {4, 0, 0}, 1));
  EXPECT_EQ(tbA->runningRoutineCount(), 0);
  EXPECT_EQ(tbB->runningRoutineCount(), 1);
  EXPECT_FLOAT_EQ(TweenScene::LocalPosition(b).x, 1);
  EXPECT_EQ(TweenScene::LocalPosition(a), (Vector3{0, 0, 0}));

  // A derived component is the object's tween component, and runs its own overrides even for
  // a handle taken from a plain one.
  GameObject* panelObject = s.Create("Panel");
  auto* panel = panelObject->AddComponent<SlidingPanel>();
  // The lookup has to accept a derived component; otherwise it would add a second, plain one
  // beside the panel.
  EXPECT_EQ(TransformBehaviour::GetTransformBehaviour(panelObject), panel);
  panel->PlayAnimation(tbA->moveLocalFunc, Move({0, 0, 0}, {4, 0, 0}, 1));
  // The count shows that the override was chosen by the panel's own type, although the handle was
  // taken from a plain component.
  EXPECT_EQ(panel->ownMoves, 1);
  EXPECT_FLOAT_EQ(TweenScene::LocalPosition(panelObject).x, 1);
}

TEST(Tween, FailuresToStartAreLoggedAndEmptyHandlesIgnored) {
  TweenScene s;
  GameObject* panelObject = s.Create("Panel");
  auto* panel = panelObject->AddComponent<SlidingPanel>();
  engine::Log::Capture log;

  panel->failToStart = true;
  panel->PlayAnimation(panel->moveLocalFunc, Move({0, 0, 0}, {4, 0, 0}, 1));
  // The exception does not leave PlayAnimation: it becomes one warning that carries its text, and
  // no routine is left behind.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("panel is not laid out"));
  EXPECT_EQ(panel->runningRoutineCount(), 0);

  log.Clear();
  // A missing record is warned about, whereas the empty handle and the null object further down
  // are passed over without a message.
  panel->PlayAnimation(panel->scaleFunc, FloatData::Pointer());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(panel->runningRoutineCount(), 0);

  log.Clear();
  // The cast picks the overload, since a bare nullptr does not say which kind of record the
  // operation takes.
  panel->PlayAnimation(TransformBehaviour::FloatOperation(nullptr), std::make_shared<FloatData>(1, 2, 1));
  TransformBehaviour::PlayScaleAnimation(nullptr, std::make_shared<FloatData>(1, 2, 1));
  EXPECT_TRUE(log.entries().empty());

  // Other tweens carry on.
  panel->failToStart = false;
  panel->PlayAnimation(panel->scaleFunc, std::make_shared<FloatData>(1, 2, 1));
  EXPECT_EQ(panel->runningRoutineCount(), 1);
}

TEST(Tween, GetOrAddGivesOneComponentPerObject) {
  TweenScene s;
  GameObject* box = s.Create("Box");
  TransformBehaviour* first = TransformBehaviour::GetTransformBehaviour(box);
  EXPECT_EQ(TransformBehaviour::GetTransformBehaviour(box), first);
  EXPECT_EQ(box->GetComponents<TransformBehaviour>().size(), 1u);
  EXPECT_EQ(TransformBehaviour::GetTransformBehaviour(nullptr), nullptr);

  // The helper takes either a component or an object. Given a component it works on the object
  // that owns it, so both calls must return the same marker.
  auto* marker = GetOrAddComponent<TransformComponent>(first);
  EXPECT_EQ(GetOrAddComponent<TransformComponent>(box), marker);
  EXPECT_EQ(box->GetComponents<TransformComponent>().size(), 1u);

  TransformBehaviour::PlayScaleAnimation(s.Create("Fresh"), std::make_shared<FloatData>(2, 4, 1));
  GameObject* fresh = s.harness.scene().Find("Fresh");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->GetComponent<TransformBehaviour>(), nullptr);
  // The static call added the component and made the first step: a quarter of the way from 2 to 4
  // is 2.5.
  EXPECT_FLOAT_EQ(fresh->transform()->localScale().x, 2.5f);
}

}  // namespace
}  // namespace animation
