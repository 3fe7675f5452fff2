// When components start and in what order they update: components that wait (inactive,
// disabled, made mid-frame, carried over a scene load) against those already running, logged
// call by call with the frame number. And the camera's blur, switched at runtime.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/blur_effect.h"
#include "engine/camera.h"
#include "engine/render_provider.h"
#include "engine/texture2d.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// What the frame loop calls, as "frame:name.Call".
struct CallLog {
  Log entries;
  int frame = 0;
  void Note(const std::string& who, const char* call) {
    entries.push_back(std::to_string(frame) + ":" + who + "." + call);
  }
};

class Logged : public Component {
 public:
  Logged(CallLog* log, std::string label) : log_(log), label_(std::move(label)) {}
  std::function<void()> onStart;
  std::function<void()> onUpdate;  // once

  void Start() override {
    log_->Note(label_, "Start");
    if (onStart) onStart();
  }
  void Update() override {
    log_->Note(label_, "Update");
    if (!onUpdate) return;
    auto once = std::move(onUpdate);
    onUpdate = nullptr;
    once();
  }
  void LateUpdate() override { log_->Note(label_, "Late"); }

 protected:
  CallLog* log_;
  std::string label_;
};

// Keeps the base Update: the frame loop calls it once and then leaves it out.
class LateOnly : public Component {
 public:
  LateOnly(CallLog* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Start() override { log_->Note(label_, "Start"); }
  void LateUpdate() override { log_->Note(label_, "Late"); }

 private:
  CallLog* log_;
  std::string label_;
};

// Keeps the base LateUpdate.
class UpdateOnly : public Component {
 public:
  UpdateOnly(CallLog* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Start() override { log_->Note(label_, "Start"); }
  void Update() override { log_->Note(label_, "Update"); }

 private:
  CallLog* log_;
  std::string label_;
};

struct Stage {
  CallLog* log;
  testing::SceneHarness* harness;
  Scene& scene() { return harness->scene(); }

  // A component on its own object, made inactive first when asked.
  Logged* Add(const std::string& label, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = scene().CreateGameObject(label, parent);
    if (!active) object->SetActive(false);
    return object->AddComponent<Logged>(log, label);
  }
};

// Before frame f (1-based) the test may act; nullptr means nothing to do.
using BeforeFrame = std::function<void(int frame)>;

struct OrderCase {
  const char* name;
  int frames;
  std::function<BeforeFrame(Stage&)> build;
  Log expected;
};

// One frame of components that all start now / all run, in the order given.
Log Frame(int frame, const std::vector<std::string>& starts, const std::vector<std::string>& updates,
          const std::vector<std::string>& lates) {
  Log out;
  const std::string at = std::to_string(frame) + ":";
  for (const auto& s : starts) out.push_back(at + s + ".Start");
  for (const auto& u : updates) out.push_back(at + u + ".Update");
  for (const auto& l : lates) out.push_back(at + l + ".Late");
  return out;
}

Log Join(std::initializer_list<Log> frames) {
  Log out;
  for (const Log& f : frames) out.insert(out.end(), f.begin(), f.end());
  return out;
}

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

const std::vector<OrderCase>& OrderCases() {
  static const std::vector<OrderCase> cases = {
      {"SetActiveOnItself", 3,
       [](Stage& s) -> BeforeFrame {
         s.Add("a");
         Logged* b = s.Add("b", nullptr, false);
         s.Add("c");
         return [b](int f) {
           if (f == 2) b->gameObject()->SetActive(true);
         };
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {"b"}, {"a", "b", "c"}, {"a", "b", "c"}),
             Frame(3, {}, {"a", "b", "c"}, {"a", "b", "c"})})},

      // An idle frame in between: the start phase has nothing to look at, then it has.
      {"ParentActivatedAfterAnIdleFrame", 4,
       [](Stage& s) -> BeforeFrame {
         s.Add("a");
         GameObject* parent = s.scene().CreateGameObject("Parent");
         parent->SetActive(false);
         s.Add("b", parent);
         s.Add("c");
         return [parent](int f) {
           if (f == 3) parent->SetActive(true);
         };
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {}, {"a", "c"}, {"a", "c"}),
             Frame(3, {"b"}, {"a", "b", "c"}, {"a", "b", "c"}), Frame(4, {}, {"a", "b", "c"}, {"a", "b", "c"})})},

      {"SetParentUnderAnActiveParent", 2,
       [](Stage& s) -> BeforeFrame {
         GameObject* hidden = s.scene().CreateGameObject("Hidden");
         hidden->SetActive(false);
         s.Add("a");
         Logged* b = s.Add("b", hidden);
         GameObject* shown = s.scene().CreateGameObject("Shown");
         s.Add("c");
         return [b, shown](int f) {
           if (f == 2) b->gameObject()->SetParent(shown);
         };
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {"b"}, {"a", "b", "c"}, {"a", "b", "c"})})},

      {"SetEnabledTrue", 3,
       [](Stage& s) -> BeforeFrame {
         s.Add("a");
         Logged* b = s.Add("b");
         b->SetEnabled(false);
         s.Add("c");
         return [b](int f) {
           if (f == 3) b->SetEnabled(true);
         };
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {}, {"a", "c"}, {"a", "c"}),
             Frame(3, {"b"}, {"a", "b", "c"}, {"a", "b", "c"})})},

      // Enabled while its object is still inactive: it waits for the object.
      {"EnabledWhileItsObjectIsInactive", 3,
       [](Stage& s) -> BeforeFrame {
         Logged* b = s.Add("b", nullptr, false);
         b->SetEnabled(false);
         s.Add("a");
         return [b](int f) {
           if (f == 2) b->SetEnabled(true);
           if (f == 3) b->gameObject()->SetActive(true);
         };
       },
       Join({Frame(1, {"a"}, {"a"}, {"a"}), Frame(2, {}, {"a"}, {"a"}), Frame(3, {"b"}, {"b", "a"}, {"b", "a"})})},

      // Woken by a Start after the start phase had already passed it: it starts next frame.
      {"ActivatedInALaterStart", 3,
       [](Stage& s) -> BeforeFrame {
         Logged* b = s.Add("b", nullptr, false);
         Logged* a = s.Add("a");
         a->onStart = [b] { b->gameObject()->SetActive(true); };
         return nullptr;
       },
       Join({Frame(1, {"a"}, {"a"}, {"a"}), Frame(2, {"b"}, {"b", "a"}, {"b", "a"}),
             Frame(3, {}, {"b", "a"}, {"b", "a"})})},

      {"EnabledInALaterStart", 2,
       [](Stage& s) -> BeforeFrame {
         Logged* b = s.Add("b");
         b->SetEnabled(false);
         Logged* a = s.Add("a");
         a->onStart = [b] { b->SetEnabled(true); };
         return nullptr;
       },
       Join({Frame(1, {"a"}, {"a"}, {"a"}), Frame(2, {"b"}, {"b", "a"}, {"b", "a"})})},

      // Woken by a Start before the start phase reached it: it starts in that same phase.
      {"ActivatedInAnEarlierStart", 2,
       [](Stage& s) -> BeforeFrame {
         Logged* a = s.Add("a");
         Logged* b = s.Add("b", nullptr, false);
         a->onStart = [b] { b->gameObject()->SetActive(true); };
         return nullptr;
       },
       Join({Frame(1, {"a", "b"}, {"a", "b"}, {"a", "b"}), Frame(2, {}, {"a", "b"}, {"a", "b"})})},

      {"ActivatedInUpdate", 3,
       [](Stage& s) -> BeforeFrame {
         Logged* b = s.Add("b", nullptr, false);
         Logged* a = s.Add("a");
         a->onUpdate = [b] { b->gameObject()->SetActive(true); };
         return nullptr;
       },
       Join({Frame(1, {"a"}, {"a"}, {"a"}), Frame(2, {"b"}, {"b", "a"}, {"b", "a"}),
             Frame(3, {}, {"b", "a"}, {"b", "a"})})},

      // Made during a's Update: neither updated nor late-updated that frame, started the next.
      {"CreatedDuringUpdate", 2,
       [](Stage& s) -> BeforeFrame {
         Logged* a = s.Add("a");
         s.Add("c");
         a->onUpdate = [&s] { s.Add("d"); };
         return nullptr;
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {"d"}, {"a", "c", "d"}, {"a", "c", "d"})})},

      {"DestroyedBeforeStarting", 2,
       [](Stage& s) -> BeforeFrame {
         Logged* a = s.Add("a");
         Logged* b = s.Add("b");
         Logged* c = s.Add("c");
         Logged* d = s.Add("d", nullptr, false);
         s.scene().Destroy(b);                   // the component alone, before any frame
         a->onStart = [c] { c->scene()->Destroy(c->gameObject()); };  // passed over in this phase
         return [d](int f) {
           if (f == 2) {
             d->gameObject()->SetActive(true);
             d->scene()->Destroy(d->gameObject());
           }
         };
       },
       Join({Frame(1, {"a"}, {"a"}, {"a"}), Frame(2, {}, {"a"}, {"a"})})},

      // Two late starters woken in the reverse of their registration order.
      {"LateStartersTakeTheirRegistrationPlace", 4,
       [](Stage& s) -> BeforeFrame {
         s.Add("a");
         Logged* b1 = s.Add("b1", nullptr, false);
         Logged* b2 = s.Add("b2", nullptr, false);
         s.Add("c");
         return [b1, b2](int f) {
           if (f == 2) b2->gameObject()->SetActive(true);
           if (f == 3) b1->gameObject()->SetActive(true);
         };
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {"b2"}, {"a", "b2", "c"}, {"a", "b2", "c"}),
             Frame(3, {"b1"}, {"a", "b1", "b2", "c"}, {"a", "b1", "b2", "c"}),
             Frame(4, {}, {"a", "b1", "b2", "c"}, {"a", "b1", "b2", "c"})})},

      // Off and on again: no second Start, and one Update a frame, in its old place.
      {"DeactivatedAndReactivatedAfterStarting", 3,
       [](Stage& s) -> BeforeFrame {
         Logged* a = s.Add("a");
         s.Add("c");
         return [a](int f) {
           if (f == 2) a->gameObject()->SetActive(false);
           if (f == 3) a->gameObject()->SetActive(true);
         };
       },
       Join({Frame(1, {"a", "c"}, {"a", "c"}, {"a", "c"}), Frame(2, {}, {"c"}, {"c"}),
             Frame(3, {}, {"a", "c"}, {"a", "c"})})},

      // x keeps the base Update and y the base LateUpdate; each drops out of that list only,
      // and a late starter still lands in its place in both.
      {"BaseUpdateOrLateUpdateDropsOut", 3,
       [](Stage& s) -> BeforeFrame {
         s.Add("a");
         s.scene().CreateGameObject("x")->AddComponent<LateOnly>(s.log, "x");
         Logged* b = s.Add("b", nullptr, false);
         s.scene().CreateGameObject("y")->AddComponent<UpdateOnly>(s.log, "y");
         s.Add("c");
         return [b](int f) {
           if (f == 2) b->gameObject()->SetActive(true);
         };
       },
       Join({Frame(1, {"a", "x", "y", "c"}, {"a", "y", "c"}, {"a", "x", "c"}),
             Frame(2, {"b"}, {"a", "b", "y", "c"}, {"a", "x", "b", "c"}),
             Frame(3, {}, {"a", "b", "y", "c"}, {"a", "x", "b", "c"})})},
  };
  return cases;
}

class StartUpdateOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StartUpdateOrder, LogsTheExpectedCallsFrameByFrame) {
  const OrderCase& c = GetParam();
  CallLog log;  // outlives the harness
  testing::SceneHarness h;
  Stage stage{&log, &h};
  BeforeFrame before = c.build(stage);
  for (int f = 1; f <= c.frames; ++f) {
    if (before) before(f);
    log.frame = f;
    h.Step();
  }
  EXPECT_EQ(log.entries, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, StartUpdateOrder, ::testing::ValuesIn(OrderCases()),
                         [](const ::testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

// Objects kept across a load are registered anew after the load, before the next scene builds
// its own: they keep updating first, and one that had not started starts there.
TEST(StartUpdateOrderAcrossALoad, SurvivorsUpdateBeforeTheNextScenesOwnAndLateOnesStartThere) {
  CallLog log;  // outlives the harness
  testing::SceneHarness h;
  h.engine().RegisterScene("Next", [&log](Scene& next) {
    next.CreateGameObject("n1")->AddComponent<Logged>(&log, "n1");
    next.CreateGameObject("n2")->AddComponent<Logged>(&log, "n2");
  });
  Scene& first = h.scene();
  Logged* k = first.CreateGameObject("k")->AddComponent<Logged>(&log, "k");
  first.DontDestroyOnLoad(k->gameObject());
  first.CreateGameObject("o")->AddComponent<Logged>(&log, "o");
  GameObject* sleeper = first.CreateGameObject("u");
  sleeper->SetActive(false);
  sleeper->AddComponent<Logged>(&log, "u");
  first.DontDestroyOnLoad(sleeper);

  log.frame = 1;
  h.Step();
  // Made between frames, so not started when the load happens at the next frame's start.
  Logged* v = first.CreateGameObject("v")->AddComponent<Logged>(&log, "v");
  first.DontDestroyOnLoad(v->gameObject());
  ASSERT_TRUE(h.engine().LoadScene("Next"));
  log.frame = 2;
  h.Step();
  ASSERT_EQ(h.scene().name(), "Next");
  sleeper->SetActive(true);
  log.frame = 3;
  h.Step();

  EXPECT_EQ(log.entries, Join({Frame(1, {"k", "o"}, {"k", "o"}, {"k", "o"}),
                               Frame(2, {"v", "n1", "n2"}, {"k", "v", "n1", "n2"}, {"k", "v", "n1", "n2"}),
                               Frame(3, {"u"}, {"k", "u", "v", "n1", "n2"}, {"k", "u", "v", "n1", "n2"})}));
}

// ---- The camera's blur, switched while the game runs ----

class QuadSource : public RenderProvider {
 public:
  Texture2D* texture = nullptr;
  void CollectRenderItems(RenderList& list) override {
    GeometryVertex* v = list.AllocateVertices(4);
    v[0] = {0, 0, 0, 1, 1, 1, 1, 1};
    v[1] = {0, 10, 0, 0, 1, 1, 1, 1};
    v[2] = {10, 10, 1, 0, 1, 1, 1, 1};
    v[3] = {10, 0, 1, 1, 1, 1, 1, 1};
    RenderItem item;
    item.texture = texture;
    item.vertices = v;
    item.vertexCount = 4;
    list.Add(item);
  }
};

// Adds a blur to the camera's object from inside the frame, before it is drawn.
class BlurSwitch : public Component {
 public:
  GameObject* cameraObject = nullptr;
  bool addNow = false;
  void Update() override {
    if (!addNow) return;
    addNow = false;
    cameraObject->AddComponent<BlurEffect>()->iterations = 1;
  }
};

class CameraBlur : public ::testing::Test {
 protected:
  void SetUp() override {
    PixelImage image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(16, 255);
    texture = Texture2D::FromImage(std::move(image));
    cameraObject = h.scene().CreateGameObject("Camera");
    cameraObject->AddComponent<Camera>()->transform()->SetPosition({0, 0, -10});
    h.scene().CreateGameObject("Quad")->AddComponent<QuadSource>()->texture = texture.get();
  }

  // What the last frame showed: drawn straight (one window draw of the quad's texture and
  // nothing offscreen) or through the blur (offscreen passes, then one composite).
  enum class Drawn { Straight, Blurred, Other };
  Drawn LastFrame() {
    std::vector<const RecordedDrawCall*> window = h.windowDrawCalls();
    const std::size_t offscreen = h.drawCalls().size() - window.size();
    if (window.size() != 1) return Drawn::Other;
    const bool ownTexture = window[0]->texture == texture->GetHandle(h.renderer());
    if (offscreen == 0 && ownTexture) return Drawn::Straight;
    if (offscreen > 0 && !ownTexture) return Drawn::Blurred;
    return Drawn::Other;
  }

  testing::SceneHarness h;
  std::shared_ptr<Texture2D> texture;
  GameObject* cameraObject = nullptr;
};

TEST_F(CameraBlur, FollowsAnEffectAddedDestroyedDisabledAndAddedMidFrame) {
  h.Step();
  ASSERT_EQ(LastFrame(), Drawn::Straight);

  auto* blur = cameraObject->AddComponent<BlurEffect>();
  blur->iterations = 1;
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Blurred) << "added between frames";
  // The scene once, then four copies a pass: one pass down, none back up.
  EXPECT_EQ(h.drawCalls().size() - h.windowDrawCalls().size(), 1u + 4u);

  h.scene().Destroy(blur);
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Straight) << "destroyed between frames";
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Straight) << "and once it is gone";

  blur = cameraObject->AddComponent<BlurEffect>();
  h.Step();
  ASSERT_EQ(LastFrame(), Drawn::Blurred);
  blur->SetEnabled(false);
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Straight) << "disabled";
  blur->SetEnabled(true);
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Blurred) << "enabled again";
  h.scene().Destroy(blur);
  h.Step();
  ASSERT_EQ(LastFrame(), Drawn::Straight);

  // With two effects the first one decides; once it is destroyed the second takes over.
  auto* first = cameraObject->AddComponent<BlurEffect>();
  first->SetEnabled(false);
  cameraObject->AddComponent<BlurEffect>();
  h.Step();
  ASSERT_EQ(LastFrame(), Drawn::Straight);
  h.scene().Destroy(first);
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Blurred) << "the second effect, in the frame after the first was destroyed";
  h.scene().Destroy(cameraObject->GetComponent<BlurEffect>());
  h.Step();
  ASSERT_EQ(LastFrame(), Drawn::Straight);

  // A blur on another object leaves this camera sharp; one added during Update counts in
  // that same frame's drawing.
  h.scene().CreateGameObject("Elsewhere")->AddComponent<BlurEffect>();
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Straight);
  auto* blurSwitch = h.scene().CreateGameObject("Switch")->AddComponent<BlurSwitch>();
  blurSwitch->cameraObject = cameraObject;
  h.Step();  // the switch starts
  ASSERT_EQ(LastFrame(), Drawn::Straight);
  blurSwitch->addNow = true;
  h.Step();
  EXPECT_EQ(LastFrame(), Drawn::Blurred);
}

}  // namespace
}  // namespace engine
