// Camera units and screen mapping, and ray casts against box colliders.

#include <gtest/gtest.h>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "engine/physics.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

// Checks how an orthographic camera turns pixels into world points and back, and which box
// colliders a ray meets, in a small scene built by a harness. One parameterised test runs over a
// table of screen sizes, and two more check which cameras are listed and in what order. The
// physics tests share a fixture that places boxes and offers a ray starting at z = -100 and
// running along +z. The last test joins the two halves by casting a ray made from a pixel.
struct CameraCase {
  const char* name;
  int width, height;
  float size;
  Vector3 cameraAt;
  // World point under the bottom-left and top-right pixel corners.
  Vector2 bottomLeft, topRight;
};

class CameraUnits : public ::testing::TestWithParam<CameraCase> {};

// The view is 800 * orthographicSize world units high whatever the screen's pixel height, and its
// width follows from the aspect ratio. For Portrait2_5 the half height is 400 * 2.5 = 1000 and the
// half width 1000 * 800 / 1280 = 625. For Offset the halves 640 and 400 lie around (100, -50),
// which gives x from -540 to 740 and y from -450 to 350.
TEST_P(CameraUnits, PixelCornersMapToTheViewEdges) {
  const CameraCase& c = GetParam();
  testing::HarnessOptions options;
  options.width = c.width;
  options.height = c.height;
  testing::SceneHarness h(options);
  GameObject* go = h.scene().CreateGameObject("Main Camera");
  go->transform()->SetPosition(c.cameraAt);
  auto* camera = go->AddComponent<Camera>();
  camera->orthographicSize = c.size;

  Vector3 bl = camera->ScreenToWorldPoint({0, 0, 0});
  Vector3 tr = camera->ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 0});
  EXPECT_NEAR(bl.x, c.bottomLeft.x, 1e-3);
  EXPECT_NEAR(bl.y, c.bottomLeft.y, 1e-3);
  EXPECT_NEAR(tr.x, c.topRight.x, 1e-3);
  EXPECT_NEAR(tr.y, c.topRight.y, 1e-3);
  EXPECT_FLOAT_EQ(camera->aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
  EXPECT_NEAR(tr.y - bl.y, 800 * c.size, 1e-3);

  // Sends the mapped corner back through the inverse conversion, so an error in just one of the
  // two directions shows up here.
  Vector3 back = camera->WorldToScreenPoint(tr);
  EXPECT_NEAR(back.x, c.width, 1e-2);
  EXPECT_NEAR(back.y, c.height, 1e-2);

  // The ray starts at the camera's own z. As the projection is orthographic, even a corner pixel's
  // ray runs straight along +z and does not spread outwards.
  Ray ray = camera->ScreenPointToRay({0, 0, 0});
  EXPECT_NEAR(ray.origin.x, c.bottomLeft.x, 1e-3);
  EXPECT_NEAR(ray.origin.z, c.cameraAt.z, 1e-5);
  EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CameraUnits,
    ::testing::Values(CameraCase{"Landscape1", 1280, 800, 1, {0, 0, -10}, {-640, -400}, {640, 400}},
                      CameraCase{"Landscape2_5", 1280, 800, 2.5f, {0, 0, -10}, {-1600, -1000}, {1600, 1000}},
                      CameraCase{"Portrait1", 800, 1280, 1, {0, 0, -10}, {-250, -400}, {250, 400}},
                      CameraCase{"Portrait2_5", 800, 1280, 2.5f, {0, 0, 0}, {-625, -1000}, {625, 1000}},
                      CameraCase{"Offset", 1280, 800, 1, {100, -50, -10}, {-540, -450}, {740, 350}}),
    [](const ::testing::TestParamInfo<CameraCase>& param) { return std::string(param.param.name); });

TEST(Camera, MainIsTheFlaggedOrTaggedCameraAndAllAreByDepth) {
  testing::SceneHarness h;
  auto* ui = h.scene().CreateGameObject("UICamera")->AddComponent<Camera>();
  // Lower depths are listed first, so 5 puts this camera last although it was created first.
  ui->depth = 5;
  auto* world = h.scene().CreateGameObject("Main Camera")->AddComponent<Camera>();
  world->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(h.scene()), world);
  EXPECT_EQ(Camera::allCameras(h.scene()), (std::vector<Camera*>{world, ui}));
  // The UI camera is still enabled here, but main does not fall back to it. Callers have to be
  // ready for null.
  world->SetEnabled(false);
  EXPECT_EQ(Camera::main(h.scene()), nullptr);
}

TEST(Camera, AllCamerasFollowEnablingDestructionAndSceneLoads) {
  testing::SceneHarness h;
  h.engine().RegisterScene("Next", [](Scene& scene) { scene.CreateGameObject("Fresh")->AddComponent<Camera>()->depth = 2; });
  auto* a = h.scene().CreateGameObject("A")->AddComponent<Camera>();
  auto* b = h.scene().CreateGameObject("B")->AddComponent<Camera>();
  auto* c = h.scene().CreateGameObject("C")->AddComponent<Camera>();
  // -1 is below the default depth that the other two share, so the camera made last moves to the
  // front.
  c->depth = -1;
  EXPECT_EQ(Camera::allCameras(h.scene()), (std::vector<Camera*>{c, a, b})) << "equal depths in creation order";

  // The object is deactivated here, not the component as in the test above, and that alone takes
  // the camera off the list.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::allCameras(h.scene()), (std::vector<Camera*>{c, a}));
  b->gameObject()->SetActive(true);
  h.scene().Destroy(a->gameObject());
  EXPECT_EQ(Camera::allCameras(h.scene()), (std::vector<Camera*>{c, b})) << "at once, not at the frame's end";
  h.Step();
  // Starts with a stale null entry: if CollectCameras only appended, the result would be {null, c,
  // b} and the comparison would fail.
  std::vector<Camera*> reused{nullptr};
  Camera::CollectCameras(h.scene(), reused);
  EXPECT_EQ(reused, (std::vector<Camera*>{c, b})) << "the list handed in is refilled";

  // Only b is marked to survive, so c must be gone after the load. b comes before the new camera
  // because its default depth sorts below 2.
  h.scene().DontDestroyOnLoad(b->gameObject());
  ASSERT_TRUE(h.engine().LoadScene("Next"));
  h.Step(2);
  std::vector<Camera*> now = Camera::allCameras(h.scene());
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0], b) << "the survivor came along";
  EXPECT_EQ(now[1]->gameObject()->name(), "Fresh");
}

class PhysicsTest : public ::testing::Test {
 protected:
  // size is the full extent on each axis, not half of it: a box 2 deep at z = 0 has its near face
  // at z = -1. The order of calls is the order of creation, which decides ties in the tests below.
  BoxCollider* Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
    GameObject* go = h.scene().CreateGameObject(name);
    go->transform()->SetPosition(at);
    go->SetLayer(layer);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  // With this origin and a unit direction, the distance to a box is 100 plus the z of its near
  // face.
  static Ray Down(float x, float y) { return Ray{{x, y, -100}, {0, 0, 1}}; }

  // GoogleTest builds a new fixture object for each test, so no boxes carry over from one test to
  // the next.
  testing::SceneHarness h;
};

TEST_F(PhysicsTest, RaycastFindsTheNearestBoxAlongTheRay) {
  // The farther box is made first, so a cast that simply took the first match in creation order
  // would fail. Near's front face is at z = -1, hence the distance of 99.
  BoxCollider* far = Box("Far", {0, 0, 10}, {100, 100, 2});
  BoxCollider* near = Box("Near", {0, 0, 0}, {100, 100, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Down(10, 10), hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 99, 1e-3);
  EXPECT_NEAR(hit.point.x, 10, 1e-4);
  EXPECT_NEAR(hit.point.z, -1, 1e-4);
  EXPECT_EQ(hit.transform, near->transform());
  EXPECT_FALSE(Physics::Raycast(Down(60, 0), hit)) << "outside both boxes";
  EXPECT_FALSE(Physics::Raycast(Down(10, 10), 50, LayerMask::Everything, hit)) << "too far";
  (void)far;
}

TEST_F(PhysicsTest, ScaleAndFlatBoxesCount) {
  // Zero depth still leaves a face that can be hit. The transform's scale multiplies the size: 1 *
  // 70 gives a half width of 35, so 34 is inside and 36 outside.
  BoxCollider* cell = Box("Cell", {0, 0, 0}, {1, 1, 0});
  cell->transform()->SetLocalScale({70, 70, 1});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Down(34, -34), hit));
  EXPECT_FALSE(Physics::Raycast(Down(36, 0), hit));
  cell->transform()->SetLocalScale({0, 0, 0});
  EXPECT_FALSE(Physics::Raycast(Down(0, 0), hit)) << "a box scaled to nothing is never hit";
}

TEST_F(PhysicsTest, RaycastAllIsNearestFirstWithTiesInCreationOrder) {
  // The boxes are flat, so the distances are 105 for B, 100 for A and 102 for both ties. Creation
  // order differs from distance order, so an unsorted result would fail.
  BoxCollider* b = Box("B", {0, 0, 5}, {10, 10, 0});
  BoxCollider* a = Box("A", {0, 0, 0}, {10, 10, 0});
  BoxCollider* tieFirst = Box("TieFirst", {0, 0, 2}, {10, 10, 0});
  BoxCollider* tieSecond = Box("TieSecond", {0, 0, 2}, {10, 10, 0});
  std::vector<RaycastHit> hits = Physics::RaycastAll(Down(0, 0));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider, a);
  EXPECT_EQ(hits[1].collider, tieFirst);
  EXPECT_EQ(hits[2].collider, tieSecond);
  EXPECT_EQ(hits[3].collider, b);
  RaycastHit hit;
  // From z = 1, A lies behind the origin and does not count. The ties are 1 away and B is 4 away.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 1}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider, tieFirst) << "equal distance: the one made first";
}

TEST_F(PhysicsTest, LayerMasksInactiveObjectsAndDisabledCollidersAreIgnored) {
  const int uiLayer = LayerMask::NameToLayer("UI");
  // The layer number is used as a shift count below, so the test stops here if the name maps to
  // anything else.
  ASSERT_EQ(uiLayer, 5);
  BoxCollider* ui = Box("Button", {0, 0, 0}, {10, 10, 1}, uiLayer);
  BoxCollider* world = Box("Nation", {0, 0, 5}, {10, 10, 1});
  // The front faces lie at z = -5.5, -0.5 and 4.5, so Ignored is nearest, then Button, then
  // Nation. The box that is hit therefore shows which layers the mask let through.
  BoxCollider* ignored = Box("Ignored", {0, 0, -5}, {10, 10, 1}, LayerMask::NameToLayer("Ignore Raycast"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Down(0, 0), 1000, 1 << uiLayer, hit));
  EXPECT_EQ(hit.collider, ui);
  ASSERT_TRUE(Physics::Raycast(Down(0, 0), 1000, ~(1 << uiLayer), hit));
  EXPECT_EQ(hit.collider, ignored) << "an explicit mask may include Ignore Raycast";
  ASSERT_TRUE(Physics::Raycast(Down(0, 0), hit));
  EXPECT_EQ(hit.collider, ui) << "the default mask leaves Ignore Raycast out";

  // Each box switched off lets the ray pass on to the next. Once Button and Nation are both out,
  // only Ignored is left: the default mask misses it, while Everything finds exactly that one.
  ui->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Down(0, 0), hit));
  EXPECT_EQ(hit.collider, world);
  world->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Down(0, 0), hit));
  EXPECT_EQ(Physics::RaycastAll(Down(0, 0), 1000, LayerMask::Everything).size(), 1u);
}

TEST_F(PhysicsTest, ScreenPointToRayHitsTheBoxUnderThePixel) {
  auto* camera = h.scene().CreateGameObject("Main Camera")->AddComponent<Camera>();
  camera->transform()->SetPosition({0, 0, -10});
  camera->orthographicSize = 2;
  // At size 2 a pixel covers 2 world units. The tile spans x 285 to 355 and y 125 to 195, so the
  // centre pixel's ray, at world (0, 0), misses it.
  BoxCollider* tile = Box("Tile", {320, 160, 0}, {70, 70, 0});
  RaycastHit hit;
  // World (320, 160) at size 2 on 1280x800 is pixel (640 + 160, 400 + 80).
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({800, 480, 0}), hit));
  EXPECT_EQ(hit.collider, tile);
  EXPECT_NEAR(hit.distance, 10, 1e-4);
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({640, 400, 0}), hit));
}

}  // namespace
}  // namespace engine
