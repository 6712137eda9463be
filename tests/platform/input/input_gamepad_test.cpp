// The gamepad in the input model: its stick feeds the movement axes beside the keys, its
// buttons have one-frame edges, and the backend's odd values never leave the pad's range.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/input/input.h"

namespace cc {
namespace {

// Sets the connected flag as well, because the stick of a pad without it is not read at all.
GamepadState Pad(Vector2 leftStick) {
  GamepadState pad;
  pad.connected = true;
  pad.leftStick = leftStick;
  return pad;
}

TEST(InputGamepad, LeftStickAndKeysShareTheMovementAxes) {
  // Past the dead zone the stick's travel is stretched to start again from 0 and still reach 1 at
  // full push, so there is no jump at the zone's edge. With a zone of 0.2, for example, a push of
  // 0.6 would read 0.5.
  const float stretched = (0.6f - Input::kStickDeadZone) / (1 - Input::kStickDeadZone);
  struct Case {
    const char* what;
    std::vector<KeyCode> held;
    GamepadState pad;
    float horizontal, vertical;
  };
  // The stick is left fully pushed, so reading it by mistake would show up as a clear movement.
  GamepadState unplugged = Pad({1, 1});
  unplugged.connected = false;
  // On each axis the stronger of keys and stick counts, and they are not added. When both are at
  // full strength, as with W against a stick pulled fully down, the key's value stands. The
  // diagonal (0.9, 0.9) has length 1.27, so it is scaled back to 0.7071 on both axes.
  const Case cases[] = {
      {"stick alone, past the dead zone", {}, Pad({0.6f, 0}), stretched, 0},
      {"stick down", {}, Pad({0, -1}), 0, -1},
      {"inside the dead zone reads centred", {}, Pad({0.1f, -0.1f}), 0, 0},
      {"a full key beats a half-pushed stick", {KeyCode::A}, Pad({0.6f, 0}), -1, 0},
      {"a pushed stick beats released keys", {KeyCode::W}, Pad({0, -1}), 0, 1},
      {"a diagonal beyond the unit circle is held to it", {}, Pad({0.9f, 0.9f}), 0.7071068f, 0.7071068f},
      {"an unplugged pad is not read", {}, unplugged, 0, 0},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so no held key or pad state carries over to the next one.
    EngineHarness h;
    InputSystem& feed = h.engine().System<InputSystem>();
    for (KeyCode key : c.held) feed.KeyDown(key);
    feed.SetGamepad(c.pad);
    h.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-5f) << c.what;
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-5f) << c.what;
  }
}

TEST(InputGamepad, ButtonsHaveOneFrameEdgesAndTheStateHoldsUntilFedAgain) {
  EngineHarness h;
  InputSystem& feed = h.engine().System<InputSystem>();
  GamepadState pad = Pad({});
  pad.buttons[static_cast<std::size_t>(GamepadButton::South)] = true;
  pad.rightTrigger = 0.7f;
  feed.SetGamepad(pad);
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South)) << "the state counts from the next frame";
  h.Step();
  EXPECT_TRUE(Input::gamepadConnected());
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South));
  EXPECT_FLOAT_EQ(Input::gamepad().rightTrigger, 0.7f);
  // No pad state is fed before this step: the press edge ends, but the held button and the trigger
  // keep their values.
  h.Step();
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South));
  EXPECT_FLOAT_EQ(Input::gamepad().rightTrigger, 0.7f);

  // A default state is a disconnected pad. The button still gets its release edge, so code waiting
  // for the release is not left hanging.
  feed.SetGamepad({});  // unplugged while held: released, everything reads zero
  h.Step();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South));
  EXPECT_FALSE(Input::gamepadConnected());
  EXPECT_EQ(Input::gamepad().rightTrigger, 0);
  // Count is one past the last button, and asking for it reads as not pressed.
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Count));
}

TEST(InputGamepad, OddBackendValuesAreKeptInRange) {
  EngineHarness h;
  // NaN has no direction and becomes 0, while the finite -7 is clamped to -1. Each component is
  // handled by itself, so the bad x does not spoil y.
  GamepadState pad = Pad({std::nanf(""), -7});
  // Infinity is treated like NaN and becomes 0, not full deflection. The 0.5 comes back unchanged,
  // so the stored stick is not stretched for the dead zone.
  pad.rightStick = {INFINITY, 0.5f};
  pad.leftTrigger = -2;
  pad.rightTrigger = 9;
  h.engine().System<InputSystem>().SetGamepad(pad);
  h.Step();
  const GamepadState& read = Input::gamepad();
  EXPECT_EQ(read.leftStick, (Vector2{0, -1}));
  EXPECT_EQ(read.rightStick, (Vector2{0, 0.5f}));
  EXPECT_EQ(read.leftTrigger, 0);
  EXPECT_EQ(read.rightTrigger, 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
}

}  // namespace
}  // namespace cc
