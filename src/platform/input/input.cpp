/*
 * Gathers input between frames and presents it to the game as a steady picture of one frame. The
 * feeding methods of InputSystem mostly write to pending fields; OnFrameStart moves these into the
 * current state and works out which keys and buttons went down or up. The static Input methods
 * read that state from the current engine's InputSystem, so it has to run once per frame, before
 * the game reads. Acceleration and gravity skip the pending step and apply at once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cc {
namespace {

// Without a running engine this is null, and the readers below answer with false, zero or
// something empty.
InputSystem* Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->System<InputSystem>() : nullptr;
}

// Values outside the enum, negative ones included, become 0, which the callers treat as no key.
std::size_t Index(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  return index < static_cast<std::size_t>(KeyCode::Count) ? index : 0;
}

bool ValidButton(int button) { return button >= 0 && button < 3; }

// NaN and infinity become 0, not the nearest limit.
float Bounded(float value, float min, float max) { return std::isfinite(value) ? Clamp(value, min, max) : 0.0f; }

// Answers kButtons for an unknown button, since index 0 is a button like the others here; callers
// must compare before indexing.
std::size_t PadIndex(GamepadButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < GamepadState::kButtons ? index : GamepadState::kButtons;
}

// The backend's numbers are taken as they come but never beyond the pad's travel.
GamepadState Sanitized(const GamepadState& in) {
  // A disconnected pad gives a default state, whatever else the backend sent with it.
  if (!in.connected) return {};
  GamepadState out = in;
  out.leftStick = {Bounded(in.leftStick.x, -1, 1), Bounded(in.leftStick.y, -1, 1)};
  out.rightStick = {Bounded(in.rightStick.x, -1, 1), Bounded(in.rightStick.y, -1, 1)};
  out.leftTrigger = Bounded(in.leftTrigger, 0, 1);
  out.rightTrigger = Bounded(in.rightTrigger, 0, 1);
  return out;
}

// Of the keys and the stick, whichever is pushed further.
float Stronger(float keys, float stick) { return std::fabs(stick) > std::fabs(keys) ? stick : keys; }

}  // namespace

// -------------------------------------------------------------------------------------------
// Feeding

void InputSystem::KeyDown(KeyCode key) { pendingKeys_.push_back({key, true}); }
void InputSystem::KeyUp(KeyCode key) { pendingKeys_.push_back({key, false}); }

void InputSystem::MouseButtonDown(int button) {
  if (ValidButton(button)) pendingButtons_.push_back({button, true});
}

void InputSystem::MouseButtonUp(int button) {
  if (ValidButton(button)) pendingButtons_.push_back({button, false});
}

void InputSystem::SetMousePosition(Vector2 position) { pendingMousePosition_ = position; }
// Movement and scrolling add up until the next frame starts, while the position above simply keeps
// its latest value.
void InputSystem::AddMouseDelta(Vector2 delta) { pendingMouseDelta_ = pendingMouseDelta_ + delta; }
void InputSystem::AddScroll(Vector2 delta) { pendingScroll_ = pendingScroll_ + delta; }

void InputSystem::SetTouches(std::vector<Touch> touches) {
  pendingTouches_ = std::move(touches);
  // Tells an empty list that was fed, which clears the touches, from a frame in which nothing was
  // fed.
  touchesFed_ = true;
}

void InputSystem::SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }

void InputSystem::SetGravitySensor(bool present, Vector3 gravity) {
  gravityPresent_ = present;
  gravity_ = gravity;
  // Losing the sensor also switches it off, so it has to be enabled again once it is back.
  if (!present) gravityEnabled_ = false;
}

void InputSystem::SetGamepad(const GamepadState& state) { pendingGamepad_ = Sanitized(state); }

// Hides a key's press from whoever asks later in the frame. Its edges are cleared, and if it is
// still down its coming release is hidden too: taken in frame 1 and let go in frame 5, it reports
// no GetKeyUp, and the next press is normal again. GetKey still answers true while it is held.
void InputSystem::TakeKey(KeyCode key) {
  const std::size_t index = Index(key);
  if (index == 0) return;
  const bool releasedNow = keyEdges_[index].up;
  keyEdges_[index] = {};
  takenUntilUp_[index] = held_[index] && !releasedNow;
}

void InputSystem::TakeGamepadButton(GamepadButton button) {
  const std::size_t index = PadIndex(button);
  if (index >= GamepadState::kButtons) return;
  const bool releasedNow = gamepadEdges_[index].up;
  gamepadEdges_[index] = {};
  padTakenUntilUp_[index] = gamepad_.buttons[index] && !releasedNow;
}

void InputSystem::OnFrameStart() {
  gamepadEdges_.fill({});
  for (std::size_t i = 0; i < GamepadState::kButtons; ++i) {
    const bool was = gamepad_.buttons[i], now = pendingGamepad_.buttons[i];
    // Pad edges come from comparing two snapshots, so this must run before `gamepad_` is replaced.
    // A press and release between two frames leaves no edge here, unlike with keys.
    gamepadEdges_[i] = {now && !was, was && !now};
    if (padTakenUntilUp_[i] && gamepadEdges_[i].up) gamepadEdges_[i].up = padTakenUntilUp_[i] = false;
  }
  gamepad_ = pendingGamepad_;

  keyEdges_.fill({});
  // Events are replayed in order. A quick tap within one frame sets both edges and leaves the key
  // not held; a repeated down on a held key sets none.
  for (const KeyEvent& event : pendingKeys_) {
    const std::size_t index = Index(event.key);
    if (index == 0) continue;
    if (event.down && !held_[index]) keyEdges_[index].down = true;
    if (!event.down && held_[index]) keyEdges_[index].up = true;
    held_[index] = event.down;
  }
  pendingKeys_.clear();
  // Has to follow the replay, which produces the release that is swallowed here together with its
  // mark.
  for (std::size_t i = 0; i < kKeys; ++i)
    if (takenUntilUp_[i] && keyEdges_[i].up) keyEdges_[i].up = takenUntilUp_[i] = false;

  buttonEdges_.fill({});
  for (const ButtonEvent& event : pendingButtons_) {
    // No range check is needed, because MouseButtonDown and MouseButtonUp queue valid buttons
    // only.
    const auto index = static_cast<std::size_t>(event.button);
    if (event.down && !buttonsHeld_[index]) buttonEdges_[index].down = true;
    if (!event.down && buttonsHeld_[index]) buttonEdges_[index].up = true;
    buttonsHeld_[index] = event.down;
  }
  pendingButtons_.clear();

  mousePosition_ = pendingMousePosition_;
  mouseDelta_ = pendingMouseDelta_;
  scroll_ = pendingScroll_;
  // The sums start again from zero; the pending position stays, as the mouse is still there.
  pendingMouseDelta_ = {};
  pendingScroll_ = {};

  if (touchesFed_) {
    touches_ = std::move(pendingTouches_);
    pendingTouches_.clear();
    touchesFed_ = false;
  } else {
    // Without new touches, those that ended or were cancelled have had their frame and are
    // dropped, and the rest are shown as resting, without movement.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches_) {
      touch.phase = TouchPhase::Stationary;
      touch.deltaPosition = {};
    }
  }
}

// -------------------------------------------------------------------------------------------
// Reading

bool Input::GetKey(KeyCode key) {
  InputSystem* s = Current();
  return s != nullptr && Index(key) != 0 && s->held_[Index(key)];
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = Current();
  return s != nullptr && Index(key) != 0 && s->keyEdges_[Index(key)].down;
}

bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = Current();
  return s != nullptr && Index(key) != 0 && s->keyEdges_[Index(key)].up;
}

bool Input::GetMouseButton(int button) {
  InputSystem* s = Current();
  return s != nullptr && ValidButton(button) && s->buttonsHeld_[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = Current();
  return s != nullptr && ValidButton(button) && s->buttonEdges_[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = Current();
  return s != nullptr && ValidButton(button) && s->buttonEdges_[static_cast<std::size_t>(button)].up;
}

Vector2 Input::mousePosition() {
  InputSystem* s = Current();
  return s != nullptr ? s->mousePosition_ : Vector2{};
}

Vector2 Input::mousePositionDelta() {
  InputSystem* s = Current();
  return s != nullptr ? s->mouseDelta_ : Vector2{};
}

Vector2 Input::mouseScrollDelta() {
  InputSystem* s = Current();
  return s != nullptr ? s->scroll_ : Vector2{};
}

// Opposite keys cancel out to 0. Between keys and stick the larger push wins and a tie goes to the
// keys: A held with the stick at 0.6 gives -1.
float Input::GetAxis(std::string_view axis) {
  InputSystem* s = Current();
  if (s == nullptr) return 0;
  auto keys = [](KeyCode negative1, KeyCode negative2, KeyCode positive1, KeyCode positive2) {
    float value = 0;
    if (GetKey(positive1) || GetKey(positive2)) value += 1;
    if (GetKey(negative1) || GetKey(negative2)) value -= 1;
    return value;
  };
  if (axis == "Mouse X") return s->mouseDelta_.x * kMouseAxisScale;
  if (axis == "Mouse Y") return s->mouseDelta_.y * kMouseAxisScale;
  if (axis == "Horizontal")
    return Stronger(keys(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow), leftStick().x);
  if (axis == "Vertical")
    return Stronger(keys(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow), leftStick().y);
  if (axis == "Mouse ScrollWheel") return s->scroll_.y * kMouseAxisScale;
  // Remembers unknown names so that one asked for every frame is logged once.
  if (std::find(s->unknownAxes_.begin(), s->unknownAxes_.end(), axis) == s->unknownAxes_.end()) {
    s->unknownAxes_.emplace_back(axis);
    Log::Error("Input: no axis named '" + std::string(axis) + "'");
  }
  return 0;
}

const GamepadState& Input::gamepad() {
  static const GamepadState none;
  InputSystem* s = Current();
  return s != nullptr ? s->gamepad_ : none;
}

bool Input::GetGamepadButton(GamepadButton button) {
  const std::size_t index = PadIndex(button);
  return index < GamepadState::kButtons && gamepad().buttons[index];
}

bool Input::GetGamepadButtonDown(GamepadButton button) {
  InputSystem* s = Current();
  const std::size_t index = PadIndex(button);
  return s != nullptr && index < GamepadState::kButtons && s->gamepadEdges_[index].down;
}

bool Input::GetGamepadButtonUp(GamepadButton button) {
  InputSystem* s = Current();
  const std::size_t index = PadIndex(button);
  return s != nullptr && index < GamepadState::kButtons && s->gamepadEdges_[index].up;
}

// Removes the dead zone and stretches the rest, so the value rises from 0 at its edge without a
// jump. With a dead zone of 0.2, a push of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The direction is
// kept, and a corner push of (1, 1) comes out at length 1.
Vector2 Input::leftStick() {
  const Vector2 raw = gamepad().leftStick;
  const float length = raw.Magnitude();
  if (length <= kStickDeadZone) return {};
  const float stretched = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
  return raw * (stretched / length);
}

int Input::touchCount() {
  InputSystem* s = Current();
  return s != nullptr ? static_cast<int>(s->touches_.size()) : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = Current();
  // An index outside 0 to touchCount() - 1 is logged and answered with a default touch. A valid
  // one gives a copy, while touches() gives a reference whose contents change at the next frame
  // start.
  if (s == nullptr || index < 0 || index >= static_cast<int>(s->touches_.size())) {
    Log::Error("Input: no touch " + std::to_string(index));
    return {};
  }
  return s->touches_[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
  static const std::vector<Touch> none;
  InputSystem* s = Current();
  return s != nullptr ? s->touches_ : none;
}

Vector3 Input::acceleration() {
  InputSystem* s = Current();
  return s != nullptr ? s->acceleration_ : Vector3{};
}

bool Input::gravitySensorPresent() {
  InputSystem* s = Current();
  return s != nullptr && s->gravityPresent_;
}

void Input::EnableGravitySensor() {
  InputSystem* s = Current();
  // Ignored while no sensor is present, so enabling it ahead of time has no effect.
  if (s != nullptr && s->gravityPresent_) s->gravityEnabled_ = true;
}

bool Input::gravitySensorEnabled() {
  InputSystem* s = Current();
  return s != nullptr && s->gravityEnabled_;
}

Vector3 Input::gravity() {
  InputSystem* s = Current();
  // The sensor's reading is stored even while it is switched off, but is given out only once
  // enabled.
  return s != nullptr && s->gravityEnabled_ ? s->gravity_ : Vector3{};
}

}  // namespace cc
