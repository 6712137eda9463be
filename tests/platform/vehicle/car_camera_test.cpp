// The player camera: behind the car it keeps out of walls and buildings, looks through other
// cars, and eases back out once clear; on the bonnet it looks ahead with none of its own car
// cut by its near plane.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_cameras.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;

// The pointers own nothing. Both objects live in the harness's engine, so a Rig must not be used
// after its harness is gone.
struct Rig {
  CarController* car = nullptr;
  CarCamera* camera = nullptr;
};

Rig CarWithCamera(EngineHarness& h, const CarBlueprint& blueprint = {}) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({200, 1, 200});
  VehicleKit::Get().AddCar(*BuildCar(blueprint), blueprint.name);
  Rig rig;
  rig.car = VehicleKit::Get().SpawnCar(0, {}, Quaternion::Identity(), true, true, true);
  GameObject* eye = GameObject::Create("PlayerCamera");
  eye->AddComponent<Camera>();
  rig.camera = eye->AddComponent<CarCamera>();
  h.StepFrames(30, kStep);
  return rig;
}

GameObject* Block(const char* name, Vector3 centre, Vector3 size) {
  GameObject* block = GameObject::Create(name);
  block->transform().setPosition(centre);
  block->AddComponent<BoxCollider>()->setSize(size);
  return block;
}

TEST(CarCameraTest, AWallBehindTheCarPullsTheCameraInFrontOfItAndItEasesBackOutOnceClear) {
  EngineHarness h;
  Rig rig = CarWithCamera(h);
  const Vector3 free = rig.camera->transform().position();
  // The car looks along +z, so a camera behind it has a negative z.
  EXPECT_NEAR(free.z, -rig.camera->distance, 0.3f) << "nothing behind: the full distance";

  // A building face 3.5 m behind the car's centre, where the camera would stand inside it.
  GameObject* wall = Block("Wall", {0, 5, -8}, {30, 10, 9});
  // The wall is 9 deep around z = -8, so its near face is at -3.5. One step must be enough: the
  // camera may ease outwards but may not spend frames inside a wall.
  h.Step(kStep);
  const Vector3 pulled = rig.camera->transform().position();
  EXPECT_GT(pulled.z, -3.5f + 0.2f) << "in front of the wall face at once";
  EXPECT_GT(pulled.y, 0.9f) << "still above the car's pivot";
  const Vector3 look = rig.car->transform().position() + Vector3(0, 1, 0);
  // The dot product of two unit vectors above 0.99 allows about 8 degrees between the view and a
  // point 1 m above the car's origin.
  EXPECT_GT(Vector3::Dot(rig.camera->transform().forward(), (look - pulled).Normalized()), 0.99f) << "facing the car";

  Destroy(*wall);
  h.Step(kStep);
  h.Step(kStep);
  const float eased = rig.camera->transform().position().z;
  EXPECT_LT(eased, pulled.z) << "moving back out";
  // After two steps, 0.04 s, the camera must have moved but still be over a metre short of its
  // free place. The 100 steps below, 2 s, let it finish.
  EXPECT_GT(eased, free.z + 1) << "not jumping";
  h.StepFrames(100, kStep);
  EXPECT_NEAR(rig.camera->transform().position().z, free.z, 0.05f);
}

TEST(CarCameraTest, AnotherCarBehindDoesNotPullTheCameraIn) {
  EngineHarness h;
  Rig rig = CarWithCamera(h);
  const Vector3 free = rig.camera->transform().position();
  GameObject* other = Block("TrafficCar", {0, 1, -5}, {1.8f, 1.6f, 4.2f});
  // The block reaches from z = -7.1 to -2.9, right where the wall's face stood. The rigidbody is
  // what sets it apart from the wall, and being kinematic it is not pushed or dropped by the
  // physics.
  other->AddComponent<Rigidbody>()->setIsKinematic(true);
  h.StepFrames(3, kStep);
  EXPECT_NEAR(rig.camera->transform().position().z, free.z, 0.05f);
}

TEST(CarCameraTest, TheBonnetViewLooksAheadOverTheBonnetWithNoneOfTheCarInItsNearPlane) {
  CarBlueprint sedan;
  sedan.name = "Sedan";
  sedan.cabinSize = {1.6f, 0.5f, 2.0f};
  sedan.cabinOffset = -0.2f;
  // The van starts as a copy of the sedan, so fields not set here are shared; the third blueprint
  // keeps the default cabin fields.
  CarBlueprint van = sedan;
  van.name = "Van";
  van.bodySize = {1.4f, 0.95f, 3.5f};
  van.cabinSize = {1.25f, 0.78f, 3.0f};
  van.cabinOffset = -0.17f;
  CarBlueprint open;
  open.name = "NoCabin";
  for (const CarBlueprint& blueprint : {sedan, van, open}) {
    EngineHarness h;
    Rig rig = CarWithCamera(h, blueprint);
    rig.camera->bonnetView = true;
    h.Step(kStep);
    const Transform& eye = rig.camera->transform();
    const Transform& car = rig.car->transform();
    EXPECT_GT(Vector3::Dot(eye.forward(), car.forward()), 0.99f) << blueprint.name << ": looking ahead";
    // A negative share of the car's up direction means the view points below the horizon, within
    // the 8 degrees allowed above.
    EXPECT_LT(Vector3::Dot(eye.forward(), car.up()), 0.0f) << blueprint.name << ": tipped down to the bonnet";
    // In the car's own space the bounds come straight from the blueprint: bodyHeight is the middle
    // of the body, so half its height more is the top, and half its length is the nose.
    const Vector3 local = car.InverseTransformPoint(eye.position());
    EXPECT_GT(local.y, blueprint.bodyHeight + blueprint.bodySize.y / 2) << blueprint.name << ": over the bonnet";
    EXPECT_LT(local.z, blueprint.bodySize.z / 2) << blueprint.name << ": behind the nose";

    // The near plane's corners and centre lie outside every visible part of the car.
    const Camera* lens = rig.camera->GetComponent<Camera>();
    // Half the height of the view at the near plane. With a near plane of 0.1 and a 60 degree view
    // it is 0.1 * tan(30°) = 0.058, and the width at 16:9 then gives 0.103.
    const float halfHeight = lens->nearClipPlane * std::tan(lens->fieldOfView() * 0.5f * kDeg2Rad);
    const float halfWidth = halfHeight * 16.0f / 9.0f;
    // The first point is the centre. Only x and y are used as factors; the depth is taken from the
    // near plane.
    for (const Vector3 corner : {Vector3{0, 0, 1}, Vector3{-1, -1, 1}, Vector3{1, -1, 1}, Vector3{-1, 1, 1}, Vector3{1, 1, 1}}) {
      const Vector3 point =
          eye.position() + eye.rotation() * Vector3{corner.x * halfWidth, corner.y * halfHeight, lens->nearClipPlane};
      for (const MeshRenderer* part : rig.car->gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        // The inverse transform undoes each part's scale as well, so whatever its size the part is
        // tested as a cube of side 1 around its origin. A point is inside only if all three
        // coordinates are within 0.5.
        const Vector3 inside = part->transform().InverseTransformPoint(point);
        const bool within = std::fabs(inside.x) < 0.5f && std::fabs(inside.y) < 0.5f && std::fabs(inside.z) < 0.5f;
        EXPECT_FALSE(within) << blueprint.name << ": the near plane cuts " << part->gameObject().name();
      }
    }
  }
}

}  // namespace
}  // namespace cc
