// The kit's car sounds and lamps as a car drives: the engine note follows the revs, tyres
// squeal under the handbrake, a wall gives a thump, far cars are quiet; lamps glow when on.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_lamp.h"
#include "platform/vehicle/car_sounds.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;

class CarSoundsTest : public ::testing::Test {
 protected:
  // The ground box is 1 m thick and centred at -0.5, so its top lies at y = 0. The listener stays
  // at the origin beside the car, close enough to hear it. The 30 frames, 0.6 s, let the car
  // settle and the engine note reach idle before a test reads it.
  void SetUp() override {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    listener = GameObject::Create("Ears")->AddComponent<AudioListener>();
    VehicleKit::Get().AddCar(*BuildCar({.name = "Nexia"}), "Nexia display");
    car = VehicleKit::Get().SpawnCar(0, {}, Quaternion::Identity(), true, true, true);
    ASSERT_NE(car, nullptr);
    sounds = car->GetComponent<CarSounds>();
    ASSERT_NE(sounds, nullptr);
    h.StepFrames(30, kStep);
  }
  // Built with the fixture, before SetUp runs, so the engine is there when the first object is
  // created.
  EngineHarness h;
  AudioListener* listener = nullptr;
  CarController* car = nullptr;
  CarSounds* sounds = nullptr;
};

// The idle pitch is taken first and serves as the baseline for the rise under throttle.
TEST_F(CarSoundsTest, EngineNoteRisesWithTheRevsAndStopsWithTheEngine) {
  ASSERT_NE(sounds->engineSource(), nullptr);
  EXPECT_TRUE(sounds->engineSource()->isPlaying());
  const float idle = sounds->engineSource()->pitch;
  EXPECT_NEAR(idle, sounds->minEnginePitch, 0.05f);
  VehicleKit::Get().playerInputs().throttle = 1;
  // 60 frames are 1.2 s of full throttle, enough to lift the revs well off idle.
  h.StepFrames(60, kStep);
  EXPECT_GT(sounds->engineSource()->pitch, idle + 0.2f);
  EXPECT_GT(sounds->engineSource()->volume(), 0.5f * sounds->engineVolume);
  car->KillEngine();
  // The source stops when the sounds component next updates, not inside KillEngine, so frames must
  // pass first.
  h.StepFrames(2, kStep);
  EXPECT_FALSE(sounds->engineSource()->isPlaying());
}

TEST_F(CarSoundsTest, HandbrakeAtSpeedSquealsAndAWallThumps) {
  // A wall 25 m ahead.
  GameObject* wall = GameObject::Create("Wall");
  // The wall is 1 m deep, so its near face is at z = 24.5. A car still below 25 at the end was
  // stopped and did not pass through.
  wall->transform().setPosition({0, 1, 25});
  wall->AddComponent<BoxCollider>()->setSize({20, 2, 1});
  VehicleKit::Get().playerInputs().throttle = 1;
  // 0.8 s of throttle builds the speed the squeal needs; the handbrake on a standing car makes
  // none.
  h.StepFrames(40, kStep);
  EXPECT_FALSE(sounds->squealSource()->isPlaying()) << "straight ahead on the throttle: no squeal";
  VehicleKit::Get().playerInputs().handbrake = 1;
  h.StepFrames(3, kStep);
  EXPECT_TRUE(sounds->squealSource()->isPlaying());
  VehicleKit::Get().playerInputs().handbrake = 0;
  // Read before the wall is reached, so the thump counted later can only come from after this
  // point.
  EXPECT_EQ(sounds->thumpSource()->oneShotCount(), 0);
  h.StepFrames(150, kStep);  // into the wall
  EXPECT_LT(car->transform().position().z, 25.0f);
  EXPECT_GE(sounds->thumpSource()->oneShotCount(), 1);
}

// Out of range the source is stopped, not just turned down, and it has to start again by itself
// when the listener comes back to 10 m.
TEST_F(CarSoundsTest, FarFromTheListenerTheCarIsSilent) {
  listener->transform().setPosition({0, 0, 500});
  h.StepFrames(2, kStep);
  EXPECT_FALSE(sounds->engineSource()->isPlaying());
  listener->transform().setPosition({0, 0, 10});
  h.StepFrames(2, kStep);
  EXPECT_TRUE(sounds->engineSource()->isPlaying());
}

TEST_F(CarSoundsTest, LampsGlowWhileOn) {
  GameObject* lampObject = GameObject::Create("BrakeLamp");
  lampObject->transform().SetParent(&car->transform(), false);
  auto* renderer = lampObject->AddComponent<MeshRenderer>();
  auto lens = Material::Create("Lens");
  lens->setColor({1, 0.1f, 0.1f, 1});
  renderer->setSharedMaterial(lens);
  auto* lamp = lampObject->AddComponent<CarLamp>();
  lamp->kind = CarLamp::Kind::Tail;
  h.StepFrames(2, kStep);
  // EffectiveColor gives what this renderer shows, including its own overrides, so it can differ
  // from the material.
  EXPECT_EQ(renderer->EffectiveColor(0, "_EmissionColor").r, 0);
  VehicleKit::Get().playerInputs().brake = 1;
  h.StepFrames(2, kStep);
  // Above 1, so brighter than the lens colour itself, whose red is 1.
  EXPECT_GT(renderer->EffectiveColor(0, "_EmissionColor").r, 1.0f);
  EXPECT_EQ(lens->GetColor("_EmissionColor"), Color::Clear()) << "the shared lens material is left alone";
  car->lowBeamHeadLightsOn = true;
  // Level works from the car's state alone, so no lamp object and no step are needed.
  EXPECT_EQ(CarLamp::Level(CarLamp::Kind::Head, *car), 1.0f);
}

TEST_F(CarSoundsTest, ALampMovedOntoAnotherCarFollowsThatCar) {
  GameObject* lampObject = GameObject::Create("BrakeLamp");
  lampObject->transform().SetParent(&car->transform(), false);
  auto* renderer = lampObject->AddComponent<MeshRenderer>();
  auto lens = Material::Create("Lens");
  lens->setColor(Color::White());
  renderer->setSharedMaterial(lens);
  lampObject->AddComponent<CarLamp>()->kind = CarLamp::Kind::Tail;
  VehicleKit::Get().playerInputs().brake = 1;
  h.StepFrames(2, kStep);
  // The lamp must be lit before it moves, or the zero at the end would prove nothing.
  ASSERT_GT(renderer->EffectiveColor(0, "_EmissionColor").r, 1.0f);

  CarController* other = VehicleKit::Get().SpawnCar(0, {10, 0, 0}, Quaternion::Identity(), false, false, true);
  ASSERT_NE(other, nullptr);
  // External control keeps the inputs written below; without it the kit would set them for an
  // uncontrolled car, which gets its handbrake pulled. The first car goes on braking throughout,
  // since the player's brake stays at 1.
  other->externalController = true;  // rolls on with no brake and no handbrake
  other->handbrakeInput = other->brakeInput = 0;
  lampObject->transform().SetParent(&other->transform(), false);
  h.StepFrames(2, kStep);
  EXPECT_EQ(renderer->EffectiveColor(0, "_EmissionColor").r, 0) << "the braking car it left no longer lights it";
}

// Both rules give 0 below a threshold and top out at 1. NaN and infinity also give 0, so a broken
// physics value makes no noise instead of a full-volume one.
TEST(CarSoundsRules, SlidesAndHitsByHowHardTheyAre) {
  EXPECT_EQ(CarSounds::SlideAmount(0.5f, 60, 0), 0);
  EXPECT_EQ(CarSounds::SlideAmount(6, 60, 0), 1);
  EXPECT_GT(CarSounds::SlideAmount(0, 50, 1), 0.7f);  // locked rear wheels at speed
  EXPECT_EQ(CarSounds::SlideAmount(0, 5, 1), 0);      // handbrake while parked
  EXPECT_EQ(CarSounds::SlideAmount(NAN, 50, 1), 0);
  EXPECT_EQ(CarSounds::ImpactStrength(0.3f), 0);       // hard braking over one step
  EXPECT_GT(CarSounds::ImpactStrength(4), 0);
  EXPECT_EQ(CarSounds::ImpactStrength(50), 1);
  EXPECT_EQ(CarSounds::ImpactStrength(INFINITY), 0);
}

}  // namespace
}  // namespace cc
