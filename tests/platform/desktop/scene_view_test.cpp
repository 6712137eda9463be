// The 3D view's camera and object matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/testing/engine_harness.h"
#include "platform/render/rendering.h"
#include "platform/desktop/scene_view.h"

namespace cc {
namespace {

// Pins down the view's matrices from three sides: world points to window pixels, an object's pose
// and scale to its model and normal matrices, and the view's bounds against random spheres. The
// expected values come from another route each time, namely trigonometry, the transform's own
// TransformPoint, and points tested directly in clip space. SceneView::FromCamera is called once
// the camera is fully placed and set up.
TEST(SceneView, ProjectsWhatTheCameraLooksAtIntoTheWindow) {
  EngineHarness h;
  GameObject* eye = GameObject::Create("Camera");
  auto* camera = eye->AddComponent<Camera>();
  eye->transform().setPosition({10, 2, -5});
  eye->transform().LookAt({10, 2, 5});  // along +Z
  const SceneView view = SceneView::FromCamera(*camera, 1280.0f / 720.0f);

  struct Case {
    const char* what;
    Vector3 world;
    bool visible;
    float x, y;  // window pixels, from the top-left
  };
  // 0.57735 is tan 30°, half of a 60° vertical field of view. One unit aside at distance 10 is 1 /
  // 5.7735 of the half height, about 62.4 pixels, so x is about 702.4 and y about 297.6. Both axes
  // use 360 because pixels are square.
  const Case cases[] = {
      {"straight ahead: the centre", {10, 2, 5}, true, 640, 360},
      {"to the right: right of the centre", {11, 2, 5}, true, 640 + 1 / (10 * 0.57735f) * 360, 360},
      {"above: higher up the window", {10, 3, 5}, true, 640, 360 - 1 / (10 * 0.57735f) * 360},
      {"behind the camera", {10, 2, -10}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto at = view.ToWindow(c.world, 1280, 720);
    // An assertion that stops the test, because the lines below read the value. A point behind the
    // camera has none.
    ASSERT_EQ(at.has_value(), c.visible) << c.what;
    if (!c.visible) continue;
    EXPECT_NEAR(at->x, c.x, 0.5f) << c.what;
    EXPECT_NEAR(at->y, c.y, 0.5f) << c.what;
  }
}

TEST(SceneView, ModelMatrixCarriesTheHierarchysPoseAndScale) {
  EngineHarness h;
  GameObject* parent = GameObject::Create("Car");
  parent->transform().setPosition({1, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  parent->transform().setEulerAngles({0, 90, 0});
  GameObject* part = GameObject::Create("Bumper");
  part->transform().SetParent(&parent->transform(), false);
  part->transform().setLocalPosition({0, 0, 1});
  part->transform().setLocalScale({1, 0.5f, 3});

  const Matrix4 model = ModelMatrix(part->transform());
  // The unit box's corner lands where the transform puts it.
  const Vector3 corner{0.5f, 0.5f, 0.5f};
  // Worked by hand for y: 0.5 times the part's 0.5 is 0.25, doubled by the parent to 0.5. The
  // parent's turn about the vertical leaves that unchanged.
  const Vector3 expected = part->transform().TransformPoint(corner);
  const auto moved = model.Apply(corner);
  EXPECT_NEAR(moved[0], expected.x, 1e-4f);
  EXPECT_NEAR(moved[1], expected.y, 1e-4f);
  EXPECT_NEAR(moved[2], expected.z, 1e-4f);
  EXPECT_FLOAT_EQ(moved[3], 1);

  // Normals skip the scale: a squashed face still points straight up.
  const auto normal = NormalMatrix(part->transform());
  // Entries 3 to 5 are where the matrix sends the local up direction. The only turn is about that
  // axis, so it must come out as up.
  const Vector3 up{normal[3], normal[4], normal[5]};
  EXPECT_NEAR(up.Normalized().y, 1, 1e-5f);
}

// A point is inside the view when its clip coordinates lie within -w..w on every axis.
bool InClipVolume(const SceneView& view, Vector3 p) {
  const auto c = view.viewProjection.Apply(p);
  return c[3] > 0 && std::fabs(c[0]) <= c[3] && std::fabs(c[1]) <= c[3] && std::fabs(c[2]) <= c[3];
}

// The view's bounds never leave out a sphere any of whose points the camera shows, and do leave
// out spheres well outside it, from cameras of every kind: turned, tilted, narrow, wide,
// orthographic, with a near far plane.
TEST(SceneView, FrustumKeepsEverySphereTheViewShowsAndLeavesOutWhatLiesOutside) {
  EngineHarness h;
  GameObject* eye = GameObject::Create("Camera");
  auto* camera = eye->AddComponent<Camera>();
  struct Pose {
    const char* what;
    Vector3 at, lookAt;
    float fov;
    bool orthographic;
    float far;
  };
  const Pose poses[] = {
      {"chase camera over a road", {0, 3, -8}, {0, 1, 10}, 60, false, 1000},
      {"fly camera looking down a street", {120, 40, 30}, {20, 0, 200}, 70, false, 1000},
      {"narrow view", {-50, 2, 5}, {200, 2, 5}, 20, false, 1000},
      {"wide view, short far plane", {0, 1, 0}, {0, 1, -5}, 110, false, 60},
      {"straight down", {0, 100, 0}, {0, 0, 0.001f}, 60, false, 1000},
      {"orthographic", {5, 5, 5}, {0, 0, 0}, 60, true, 200},
  };
  // A fixed seed repeats the same spheres on each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coordinate(-300, 300), size(0.1f, 30), unit(-1, 1);
  for (const Pose& pose : poses) {
    eye->transform().setPosition(pose.at);
    eye->transform().LookAt(pose.lookAt);
    // One camera serves all the poses, so each setting is written every time and nothing carries
    // over from the pose before.
    camera->setFieldOfView(pose.fov);
    camera->orthographic = pose.orthographic;
    camera->orthographicSize = 20;
    camera->farClipPlane = pose.far;
    const SceneView view = SceneView::FromCamera(*camera, 16.0f / 9.0f);
    int kept = 0, leftOut = 0;
    for (int i = 0; i < 3000; ++i) {
      // Height is squeezed to -60..60 while x and z reach 300 either way, giving a flat spread
      // like a city's.
      const Vector3 centre{coordinate(rng), coordinate(rng) * 0.2f, coordinate(rng)};
      const float radius = size(rng);
      bool shown = InClipVolume(view, centre);
      // Tries up to 40 random points after the centre, stopping at the first one in view. The
      // factor is at most 1, so no point leaves the sphere.
      for (int k = 0; k < 40 && !shown; ++k) {
        const Vector3 direction = Vector3{unit(rng), unit(rng), unit(rng)}.Normalized();
        shown = InClipVolume(view, centre + direction * (radius * std::fabs(unit(rng))));
      }
      const bool mayShow = view.frustum.MayShowSphere(centre, radius);
      // Tested one way only: a point in view proves the sphere shows, but finding none does not
      // prove it hidden.
      if (shown) {
        EXPECT_TRUE(mayShow) << pose.what << ": a shown sphere at " << centre.x << ", " << centre.y << ", " << centre.z
                             << " r " << radius << " was left out";
      }
      (mayShow ? kept : leftOut) += 1;
    }
    // More than a tenth of the 3000 spheres must be rejected, so bounds that accept everything
    // fail here.
    EXPECT_GT(leftOut, 300) << pose.what << ": the bounds leave out too little to be worth having";
    EXPECT_GT(kept, 0) << pose.what;
  }
}

}  // namespace
}  // namespace cc
