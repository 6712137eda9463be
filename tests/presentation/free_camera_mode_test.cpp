// The map's view switch: chase camera, fly camera, touch camera and back, with the car held.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_text.h"
#include "presentation/fly_camera.h"
#include "presentation/free_camera_mode.h"
#include "presentation/free_from_desire.h"
#include "presentation/global_distance_culling.h"

namespace cc {
namespace {

// Takes one FreeCameraMode through a full round of its views and back to the one it started in.
// The scene is built and every link on the mode is set before the first step. After that each
// Cycle() is followed by a step, and the checks read the result: which object owns Camera::main(),
// where position and heading were carried, and which object the culling measures from.
GameObject* CameraObject(const char* name) {
  GameObject* object = GameObject::Create(name);
  object->setTag("MainCamera");
  object->AddComponent<Camera>();
  return object;
}

TEST(FreeCameraMode, CyclesTheViewsHandingOverPositionHeadingAndTheCullingCentre) {
  EngineHarness h;
  GameObject* chase = CameraObject("Chase");
  chase->transform().setPosition({10, 3, 20});
  chase->transform().setEulerAngles({10, 90, 0});
  GameObject* fly = CameraObject("Fly");
  fly->AddComponent<FlyCamera>();
  GameObject* rig = GameObject::Create("Rig");
  GameObject* touchCamera = CameraObject("Touch");
  // The touch camera hangs below the rig, so position and culling are checked on the rig while
  // Camera::main() reports the child.
  touchCamera->transform().SetParent(&rig->transform(), false);
  rig->AddComponent<FreeFromDesire>()->mainCamera = touchCamera->GetComponent<Camera>();
  GameObject* controls = GameObject::Create("Controls");
  auto* caption = GameObject::Create("Caption")->AddComponent<Text>();
  auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  auto* mode = GameObject::Create("Mode")->AddComponent<FreeCameraMode>();
  mode->carCamera = chase;
  mode->flyCamera = fly;
  mode->touchRig = rig;
  mode->touchControls = controls;
  mode->caption = caption;
  mode->culling = culling;
  h.Step();
  EXPECT_EQ(Camera::main()->gameObject().name(), "Chase");
  EXPECT_FALSE(fly->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_EQ(caption->text, "Камера: машина (V)");

  mode->Cycle();
  h.Step();
  EXPECT_EQ(Camera::main()->gameObject().name(), "Fly");
  EXPECT_NEAR(Vector3::Distance(fly->transform().position(), {10, 3, 20}), 0, 1e-3);
  // The chase camera's yaw of 90 arrives in rotationX, which holds the heading despite its name.
  EXPECT_NEAR(fly->GetComponent<FlyCamera>()->rotationX, 90, 1e-2);
  EXPECT_EQ(culling->player.get(), fly);
  EXPECT_EQ(caption->text, "Камера: полёт (V)");

  // Moved away from the chase camera's (10, 3, 20), so a rig found at (50, 8, 20) must have taken
  // its place from the fly camera.
  fly->transform().setPosition({50, 8, 20});
  mode->Cycle();
  h.Step();
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_EQ(Camera::main()->gameObject().name(), "Touch");
  EXPECT_NEAR(Vector3::Distance(rig->transform().position(), {50, 8, 20}), 0, 1e-3) << "the touch rig starts where the fly camera was";
  EXPECT_EQ(culling->player.get(), rig);

  // The third call wraps round to the car view.
  mode->Cycle();
  h.Step();
  EXPECT_EQ(mode->view(), FreeCameraMode::View::Car);
  EXPECT_EQ(Camera::main()->gameObject().name(), "Chase");
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(culling->player.get(), chase);
}

}  // namespace
}  // namespace cc
