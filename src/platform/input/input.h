#pragma once
// Player input as the game reads it: keys, mouse, touches, a gamepad, named axes and the gravity
// sensor.
// The window backend (or a test) feeds events through InputSystem between frames; at the start
// of each frame they become the frame's state, so "pressed / released this frame" lasts exactly
// one frame and held keys stay held until released.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/base/math.h"

namespace cc {

enum class KeyCode : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Gamepad buttons by place, whatever the pad prints on them (South is A on most pads).
enum class GamepadButton : std::uint8_t {
  South, East, West, North,
  LeftShoulder, RightShoulder,
  Back, Start,
  LeftStick, RightStick,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};

// One gamepad as the window backend reads it. Sticks in [-1, 1] (up and right positive),
// triggers in [0, 1]; out-of-range or non-finite values are clamped when fed.
struct GamepadState {
  static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::Count);
  bool connected = false;
  Vector2 leftStick;
  Vector2 rightStick;
  float leftTrigger = 0;
  float rightTrigger = 0;
  std::array<bool, kButtons> buttons{};
};

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the screen's lower-left corner
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // pressed in this frame
  static bool GetKeyUp(KeyCode key);    // released in this frame

  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();       // pixels from the lower-left corner
  static Vector2 mousePositionDelta();  // movement during the last frame, pixels
  static Vector2 mouseScrollDelta();

  // "Mouse X" / "Mouse Y": the frame's mouse movement x kMouseAxisScale per pixel.
  // "Horizontal": A / D and the left / right arrows; "Vertical": W / S and up / down; -1..1.
  // A connected gamepad's left stick (past its dead zone) feeds the same two axes: of keys and
  // stick, the one pushed further wins.
  // An unknown axis name reads 0, with one error log per name.
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }
  static constexpr float kMouseAxisScale = 0.1f;
  // Stick travel that reads as centred; the rest is stretched back to the full 0..1.
  static constexpr float kStickDeadZone = 0.15f;

  // The gamepad of this frame: a disconnected pad reads all zero. Sticks as fed (no dead zone).
  static const GamepadState& gamepad();
  static bool gamepadConnected() { return gamepad().connected; }
  static bool GetGamepadButton(GamepadButton button);      // held
  static bool GetGamepadButtonDown(GamepadButton button);  // pressed in this frame
  static bool GetGamepadButtonUp(GamepadButton button);    // released in this frame
  // The left stick with the dead zone applied, length at most 1.
  static Vector2 leftStick();

  static int touchCount();
  // A touch out of range reads as a default touch, with an error log.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // The device's accelerometer, in g (lying flat face up: (0, 0, -1)).
  static Vector3 acceleration();
  // The gravity sensor, where the device has one: read as zero until enabled.
  static bool gravitySensorPresent();
  static void EnableGravitySensor();
  static bool gravitySensorEnabled();
  static Vector3 gravity();
};

// The frame state behind Input, and the feeding side for the window backend and tests.
class InputSystem : public EngineSystem {
 public:
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void MouseButtonDown(int button);
  void MouseButtonUp(int button);
  void SetMousePosition(Vector2 position);
  void AddMouseDelta(Vector2 delta);
  void AddScroll(Vector2 delta);
  // The touches in progress from the next frame on. Frames without a new list keep the touches:
  // Began / Moved become Stationary, Ended / Canceled are gone.
  void SetTouches(std::vector<Touch> touches);
  void SetAcceleration(Vector3 acceleration);
  void SetGravitySensor(bool present, Vector3 gravity = {0, -9.81f, 0});
  // The gamepad's state from the next frame on; it holds until fed again. A disconnected pad
  // reads as all zero.
  void SetGamepad(const GamepadState& state);

  // The UI took this frame's press of the key (Esc closing an overlay): the game reads neither
  // this press nor the release that ends it.
  void TakeKey(KeyCode key);
  void TakeGamepadButton(GamepadButton button);

  void OnFrameStart() override;

 private:
  friend class Input;
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static constexpr int kButtons = 3;
  struct Edge {
    bool down = false;
    bool up = false;
  };
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  struct ButtonEvent {
    int button;
    bool down;
  };

  // Frame state.
  std::array<bool, kKeys> held_{};
  std::array<Edge, kKeys> keyEdges_{};
  std::array<bool, kButtons> buttonsHeld_{};
  std::array<Edge, kButtons> buttonEdges_{};
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 scroll_;
  std::vector<Touch> touches_;
  Vector3 acceleration_{0, 0, -1};
  bool gravityPresent_ = false;
  bool gravityEnabled_ = false;
  Vector3 gravity_;
  std::vector<std::string> unknownAxes_;
  GamepadState gamepad_;
  std::array<Edge, GamepadState::kButtons> gamepadEdges_{};
  std::array<bool, kKeys> takenUntilUp_{};
  std::array<bool, GamepadState::kButtons> padTakenUntilUp_{};

  // Fed since the last frame start.
  std::vector<KeyEvent> pendingKeys_;
  std::vector<ButtonEvent> pendingButtons_;
  Vector2 pendingMousePosition_;
  Vector2 pendingMouseDelta_;
  Vector2 pendingScroll_;
  std::vector<Touch> pendingTouches_;
  bool touchesFed_ = false;
  GamepadState pendingGamepad_;
};

}  // namespace cc
