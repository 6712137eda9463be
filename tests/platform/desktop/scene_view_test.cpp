// The 3D view's camera and object matrices.
#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "platform/render/rendering.h"
#include "platform/desktop/scene_view.h"

namespace cc {
namespace {

TEST(SceneView, ProjectsWhatTheCameraLooksAtIntoTheWindow) {
  EngineHarness h;
  GameObject* eye = GameObject::Create("Camera");
  auto* camera = eye->AddComponent<Camera>();
  eye->transform().setPosition({10, 2, -5});
  eye->transform().LookAt({10, 2, 5});  // along +Z
  // The aspect ratio has to match the 1280 x 720 passed to ToWindow below, or horizontal positions
  // would be stretched.
  const SceneView view = SceneView::FromCamera(*camera, 1280.0f / 720.0f);

  struct Case {
    const char* what;
    Vector3 world;
    bool visible;
    float x, y;  // window pixels, from the top-left
  };
  // The target plane is 10 units ahead. With 0.57735 as the tangent of half the vertical view
  // angle, half the window's height covers 5.7735 units there, so one unit is about 62.4 pixels.
  // The same 360 serves for x because the aspect ratio cancels out.
  const Case cases[] = {
      {"straight ahead: the centre", {10, 2, 5}, true, 640, 360},
      {"to the right: right of the centre", {11, 2, 5}, true, 640 + 1 / (10 * 0.57735f) * 360, 360},
      {"above: higher up the window", {10, 3, 5}, true, 640, 360 - 1 / (10 * 0.57735f) * 360},
      {"behind the camera", {10, 2, -10}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto at = view.ToWindow(c.world, 1280, 720);
    // Has to stop the test on a mismatch, since the lines below dereference the optional.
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

  // In the parent's space the corner is (0.5, 0.25, 1.5) after the part's scale and (0.5, 0.25,
  // 2.5) after its offset. The parent then doubles it to (1, 0.5, 5), turns it and moves it, so a
  // wrong order of steps shows up here.
  const Matrix4 model = ModelMatrix(part->transform());
  // The unit box's corner lands where the transform puts it.
  const Vector3 corner{0.5f, 0.5f, 0.5f};
  const Vector3 expected = part->transform().TransformPoint(corner);
  const auto moved = model.Apply(corner);
  EXPECT_NEAR(moved[0], expected.x, 1e-4f);
  EXPECT_NEAR(moved[1], expected.y, 1e-4f);
  EXPECT_NEAR(moved[2], expected.z, 1e-4f);
  // A pose with scale is an affine transform, so w stays 1 and no perspective divide is needed.
  EXPECT_FLOAT_EQ(moved[3], 1);

  // Normals skip the scale: a squashed face still points straight up.
  const auto normal = NormalMatrix(part->transform());
  // Elements 3 to 5 are where the matrix sends the local up axis. The parent only turns about y,
  // so the result must still point up.
  const Vector3 up{normal[3], normal[4], normal[5]};
  EXPECT_NEAR(up.Normalized().y, 1, 1e-5f);
}

}  // namespace
}  // namespace cc
