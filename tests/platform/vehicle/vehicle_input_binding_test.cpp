// The keyboard and the gamepad drive the player's car through the kit's input binding.
#include "platform/vehicle/vehicle_input_binding.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vehicle/car_builder.h"
#include "platform/testing/engine_harness.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

struct BindingTest : ::testing::Test {
  // Must stay above feed, which is initialised from this engine; members are built in declaration
  // order.
  EngineHarness h;
  InputSystem& feed = h.engine().System<InputSystem>();

  // Key presses reach the player's inputs only while the binding is enabled.
  void SetUp() override { VehicleInputBinding::Get().enabled = true; }

  // Creates the ground as well, so call it once per test. The car starts 0.3 m above the surface
  // and needs some frames to come to rest.
  CarController* PlayerCar() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});
    VehicleKit::Get().AddCar(*BuildCar(), "Car");
    return VehicleKit::Get().SpawnCar(0, {0, 0.3f, 0}, Quaternion::Identity(), true, true, true);
  }
};

TEST_F(BindingTest, HoldingWDrivesThePlayersCarForwardAndReleasingStopsTheThrottle) {
  CarController* car = PlayerCar();
  h.StepFrames(25, kStep);  // settle on the wheels
  // Taken after settling, so the drop onto the wheels does not count as travel.
  const Vector3 start = car->transform().position();
  feed.KeyDown(KeyCode::W);
  h.StepFrames(100, kStep);  // 2 s
  EXPECT_GT(car->speed(), 10.0f);
  // The dot product keeps only the part of the movement along the car's nose, so sliding sideways
  // or rolling back would not pass. The speed above is in km/h, this distance in metres.
  EXPECT_GT(Vector3::Dot(car->transform().position() - start, car->transform().forward()), 3.0f)
      << "the car went forward";
  EXPECT_EQ(car->throttleInput, 1.0f);

  feed.KeyUp(KeyCode::W);
  // A single step is the point: the binding has to write the inputs before the car reads them. In
  // the other order the car would still hold a throttle of 1 here.
  h.Step(kStep);
  EXPECT_EQ(VehicleKit::Get().playerInputs().throttle, 0.0f);
  EXPECT_EQ(car->throttleInput, 0.0f) << "the car reads the released key in the same frame";
}

TEST(VehicleInputBinding, KeysAndPadMapOntoTheDriversInputs) {
  // Both helpers return a feeder with the same signature, so keys and pad controls share one
  // table; each ignores the argument it does not need.
  auto press = [](KeyCode key) { return [key](InputSystem& f, GamepadState&) { f.KeyDown(key); }; };
  auto pad = [](std::function<void(GamepadState&)> set) {
    return [set](InputSystem&, GamepadState& p) { set(p); };
  };
  struct Case {
    const char* what;
    std::function<void(InputSystem&, GamepadState&)> feed;
    // Inputs left out of an initialiser are 0 and are compared as well, so a key that also moved a
    // second input would fail its case.
    VehicleInputs expected;
  };
  // Keys give full values and steering is negative to the left. Triggers pass their travel
  // through, so a half-pressed right trigger is a throttle of 0.5.
  const Case cases[] = {
      {"nothing held", [](InputSystem&, GamepadState&) {}, {}},
      {"up arrow", press(KeyCode::UpArrow), {.throttle = 1}},
      {"S brakes", press(KeyCode::S), {.brake = 1}},
      {"A steers left", press(KeyCode::A), {.steer = -1}},
      {"right arrow steers right", press(KeyCode::RightArrow), {.steer = 1}},
      {"Space pulls the handbrake", press(KeyCode::Space), {.handbrake = 1}},
      {"Left Shift boosts", press(KeyCode::LeftShift), {.boost = 1}},
      {"right trigger", pad([](GamepadState& p) { p.rightTrigger = 0.5f; }), {.throttle = 0.5f}},
      {"left trigger", pad([](GamepadState& p) { p.leftTrigger = 0.25f; }), {.brake = 0.25f}},
      {"stick left", pad([](GamepadState& p) { p.leftStick = {-1, 0}; }), {.steer = -1}},
      {"South button", pad([](GamepadState& p) { p.buttons[static_cast<int>(GamepadButton::South)] = true; }),
       {.handbrake = 1}},
      {"right shoulder", pad([](GamepadState& p) { p.buttons[static_cast<int>(GamepadButton::RightShoulder)] = true; }),
       {.boost = 1}},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps a key held in one from leaking into the next.
    EngineHarness run;
    VehicleInputBinding::Get().enabled = true;
    InputSystem& f = run.engine().System<InputSystem>();
    GamepadState state;
    // The pad is connected in the keyboard cases too, so a resting pad must not cancel a held key.
    state.connected = true;
    c.feed(f, state);
    f.SetGamepad(state);
    // No car is spawned; the binding fills the kit's inputs without one.
    run.Step();
    const VehicleInputs& in = VehicleKit::Get().playerInputs();
    EXPECT_FLOAT_EQ(in.throttle, c.expected.throttle) << c.what;
    EXPECT_FLOAT_EQ(in.brake, c.expected.brake) << c.what;
    EXPECT_FLOAT_EQ(in.steer, c.expected.steer) << c.what;
    EXPECT_FLOAT_EQ(in.handbrake, c.expected.handbrake) << c.what;
    EXPECT_FLOAT_EQ(in.boost, c.expected.boost) << c.what;
  }
}

// S is held to show the binding writes nothing at all when off: the throttle keeps 0.4 and the
// brake stays 0.
TEST_F(BindingTest, SwitchedOffItLeavesThePlayerInputsAlone) {
  VehicleInputBinding::Get().enabled = false;
  VehicleKit::Get().playerInputs().throttle = 0.4f;  // e.g. a touch pedal
  feed.KeyDown(KeyCode::S);
  h.Step();
  EXPECT_EQ(VehicleKit::Get().playerInputs().throttle, 0.4f);
  EXPECT_EQ(VehicleKit::Get().playerInputs().brake, 0.0f);
}

}  // namespace
}  // namespace cc
