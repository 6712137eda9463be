// The map and the garage in a real window on the virtual display, at every quality level: the
// pictures must show the car's shadow on the ground and round wheels. Judged on pixels, at
// places worked out from the scene (the camera's projection, and the physics' rays to find
// which ground points the sun and the camera reach).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_view.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_cameras.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "pictures/picture_window.h"

namespace cc {
namespace {

constexpr int kWidth = test::kPictureWidth;
constexpr int kHeight = test::kPictureHeight;
using test::Picture;

float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

class ScenePictures : public test::WindowPictures<::testing::TestWithParam<std::tuple<const char*, int>>> {};

// The car of the scene the camera is closest to: the player's.
CarController* SceneCar() {
  const Camera* camera = Camera::main();
  CarController* best = nullptr;
  float nearest = 1e9f;
  for (CarController* car : FindObjectsOfType<CarController>()) {
    const float d = camera != nullptr ? (car->transform().position() - camera->transform().position()).Magnitude() : 0;
    if (d < nearest) {
      nearest = d;
      best = car;
    }
  }
  return best;
}

// Stands the camera beside the car, looking at its right-hand side from a little above.
void LookAtCarSide(const CarController& car) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // Whatever steers the camera in the scene (the car camera, the garage's views) lets go of it.
  for (Component* part : camera->gameObject().GetComponents<Component>())
    if (part != camera && dynamic_cast<AudioListener*>(part) == nullptr) part->setEnabled(false);
  const Transform& t = car.transform();
  camera->transform().setPosition(t.position() + t.right() * 6.0f + t.up() * 1.8f + t.forward() * 2.5f);
  camera->transform().LookAt(t.position() + t.up() * 0.5f);
}

TEST_P(ScenePictures, ShowShadowsAndRoundWheels) {
  if (window_ == nullptr) GTEST_SKIP() << "no display for a window";
  const auto [scene, level] = GetParam();
  EngineHarness h;
  h.engine().setConsoleLog(false);
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  QualitySettings::SetQualityLevel(level);
  ASSERT_TRUE(h.LoadScene(scene));
  Frames(h, 40);  // the car is placed and settles on its wheels
  CarController* car = SceneCar();
  ASSERT_NE(car, nullptr);
  LookAtCarSide(*car);
  Frames(h, 2);
  const Picture picture = Draw(h, std::string(scene) + "_" + std::to_string(level));
  ASSERT_EQ(picture.width, kWidth);
  const Camera* camera = Camera::main();
  const SceneView view = SceneView::FromCamera(*camera, static_cast<float>(kWidth) / kHeight);
  const Vector3 eye = view.eye;
  auto project = [&](Vector3 p) { return view.ToWindow(p, static_cast<float>(kWidth), static_cast<float>(kHeight)); };
  PhysicsWorld& physics = PhysicsWorld::Get();

  // Round wheels: the rubber shows just inside the tyre's edge, and the corners of the square
  // around it (where a box wheel would be) show what is behind the wheel instead.
  int wheelsSeen = 0;
  for (VehicleWheel* wheel : car->wheels()) {
    const GameObject* model = wheel->wheelModel.get();
    ASSERT_NE(model, nullptr);
    const auto* tyre = model->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(tyre, nullptr);
    const Transform& at = tyre->transform();
    const Vector3 axle = at.right() * (Vector3::Dot(at.right(), eye - at.position()) > 0 ? 1.0f : -1.0f);
    const Vector3 side = car->transform().right();
    const bool nearSide = Vector3::Dot(side, eye - car->transform().position()) * Vector3::Dot(side, at.position() - car->transform().position()) > 0;
    if (!nearSide || Vector3::Dot(axle, (eye - at.position()).Normalized()) < 0.5f) continue;
    const float radius = at.lossyScale().y / 2;
    const Vector3 face = at.position() + axle * (at.lossyScale().x / 2);
    const Vector3 up = car->transform().up(), forward = car->transform().forward();
    auto on = [&](float degrees, float share) {
      const float a = degrees * kDeg2Rad;
      return project(face + (up * std::cos(a) + forward * std::sin(a)) * (radius * share));
    };
    std::vector<float> rubber;
    for (const float degrees : {110.0f, 145.0f, 180.0f, 215.0f, 250.0f})
      if (auto p = on(degrees, 0.8f)) rubber.push_back(picture.Luminance(*p).value_or(255));
    ASSERT_EQ(rubber.size(), 5u);
    const float tyreShade = Median(rubber);
    EXPECT_LT(tyreShade, 50) << scene << " level " << level << ": the tyre is not where the wheel is";
    for (const float degrees : {135.0f, 225.0f}) {
      const auto corner = on(degrees, 1.32f);
      ASSERT_TRUE(corner.has_value());
      EXPECT_GT(picture.Luminance(*corner).value_or(0), tyreShade + 14)
          << scene << " level " << level << ": the wheel fills the corner of its square, at " << degrees << " degrees";
    }
    ++wheelsSeen;
  }
  EXPECT_EQ(wheelsSeen, 2) << "both wheels of the near side are judged";

  // Shadows: ground the camera sees around the car, split into points kept from the sun (by the
  // car or a building; with no shadow map, the patch right under the car) and points out in the
  // open sun away from the car.
  const Light* sun = FindObjectOfType<Light>();
  ASSERT_NE(sun, nullptr);
  const Vector3 towardsSun = -sun->transform().forward().Normalized();
  const bool shadowMap = QualitySettings::current().shadows != ShadowQuality::Disable;
  const Vector3 centre = car->transform().position();
  const Transform& body = car->GetComponentInChildren<BoxCollider>()->transform();
  const Vector3 half = body.lossyScale() * 0.5f;
  std::vector<float> shaded, open;
  for (float x = -8; x <= 8; x += 0.25f)
    for (float z = -8; z <= 8; z += 0.25f) {
      const Vector3 ground{centre.x + x, 0.01f, centre.z + z};
      const Vector3 toGround = ground - eye;
      RaycastHit hit;
      if (physics.Raycast(eye, toGround.Normalized(), toGround.Magnitude() + 1, &hit) && hit.distance < toGround.Magnitude() - 0.05f)
        continue;  // something stands between the camera and this point
      const auto pixel = project(ground);
      if (!pixel) continue;
      const auto shade = picture.Luminance(*pixel);
      if (!shade) continue;
      const Vector3 local = body.InverseTransformPoint(ground);
      const float outside = std::max(std::fabs(local.x) * body.lossyScale().x - half.x, std::fabs(local.z) * body.lossyScale().z - half.z);
      RaycastHit blocker;
      const bool sunBlocked = physics.Raycast(ground, towardsSun, 300, &blocker);
      if (shadowMap ? sunBlocked : outside < 0.12f)
        shaded.push_back(*shade);
      else if (!sunBlocked && outside > 2.0f)
        open.push_back(*shade);
    }
  ASSERT_GE(shaded.size(), 6u) << scene << " level " << level << ": no shaded ground in view";
  ASSERT_GE(open.size(), 20u);
  EXPECT_LT(Median(shaded), Median(open) * 0.8f)
      << scene << " level " << level << ": shaded " << Median(shaded) << " against open " << Median(open);
}

std::string PictureName(const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
  static const char* const kLevels[] = {"Low", "Medium", "High"};
  return std::string(std::get<0>(info.param)) + "_" + kLevels[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryQualityLevel, ScenePictures,
                         ::testing::Combine(::testing::Values(scene_names::kMap, scene_names::kGarage), ::testing::Values(0, 1, 2)),
                         PictureName);

}  // namespace
}  // namespace cc
