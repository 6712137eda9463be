/*
 * Checks how raw device events turn into the state that game code reads. The keyboard, mouse and
 * touch tests push events into the InputSystem of a fresh EngineHarness, step a frame and then
 * read the static Input calls, because events fed between frames count only from the next one. A
 * further step without new events shows which values last one frame and which persist. The sensor
 * and joystick values are read without a step, and the cursor test runs two engines in turn to
 * show that nothing leaks between runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/input/cursor.h"
#include "platform/testing/engine_harness.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"

namespace cc {
namespace {

// The three answers for one key in one frame. The defaulted comparison lets a test check all three
// at once.
struct KeyState {
  bool down, held, up;
  friend bool operator==(const KeyState&, const KeyState&) = default;
};

KeyState Read(KeyCode key) { return {Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}; }

// Walks one key through press, hold, repeat and release, checking all three flags after each step
// so that an edge lasting too long is caught.
TEST(Input, KeyEdgesLastExactlyOneFrame) {
  EngineHarness h;
  InputSystem& feed = h.engine().System<InputSystem>();
  feed.KeyDown(KeyCode::F);
  EXPECT_EQ(Read(KeyCode::F), (KeyState{false, false, false})) << "events count from the next frame";
  h.Step();
  EXPECT_EQ(Read(KeyCode::F), (KeyState{true, true, false}));
  h.Step();
  EXPECT_EQ(Read(KeyCode::F), (KeyState{false, true, false}));
  feed.KeyDown(KeyCode::F);  // a repeat while held is no new press
  h.Step();
  EXPECT_EQ(Read(KeyCode::F), (KeyState{false, true, false}));
  feed.KeyUp(KeyCode::F);
  h.Step();
  EXPECT_EQ(Read(KeyCode::F), (KeyState{false, false, true}));
  h.Step();
  EXPECT_EQ(Read(KeyCode::F), (KeyState{false, false, false}));

  // Both events fall between the same two frames, so down and up are true together while held is
  // false. Code that looks only at GetKey would miss such a tap.
  feed.KeyDown(KeyCode::Escape);  // a tap shorter than a frame still shows both edges
  feed.KeyUp(KeyCode::Escape);
  h.Step();
  EXPECT_EQ(Read(KeyCode::Escape), (KeyState{true, false, true}));
  feed.KeyUp(KeyCode::Q);  // releasing a key that was never held is nothing
  h.Step();
  EXPECT_EQ(Read(KeyCode::Q), (KeyState{false, false, false}));
  // Count is the end marker of the key list, and asking for it reads as not held.
  EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

// Counts the presses it sees from Update, as the game's components read input.
class PressCounter : public Component {
 public:
  int presses = 0;
  int releases = 0;
  void Update() override {
    // The bool adds 0 or 1 per frame, so an edge seen in two frames would count twice.
    presses += Input::GetKeyDown(KeyCode::Space);
    releases += Input::GetKeyUp(KeyCode::Space);
  }
};

TEST(Input, ComponentsSeeEachPressOnce) {
  EngineHarness h;
  PressCounter* counter = GameObject::Create("Counter")->AddComponent<PressCounter>();
  h.Step();
  InputSystem& feed = h.engine().System<InputSystem>();
  feed.KeyDown(KeyCode::Space);
  // Three frames with the key held: a press edge that outlived its frame would push the count
  // above one.
  h.StepFrames(3);
  feed.KeyUp(KeyCode::Space);
  h.StepFrames(3);
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(counter->releases, 1);
}

TEST(Input, KeyboardAxesFromLettersAndArrows) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel even across the two sets, as with A and the right arrow, and two keys for
  // the same direction still give 1, not 2. Two keys held on different axes give a full 1 on both,
  // so a keyboard diagonal is not shortened to the unit circle.
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::LeftArrow}, -1, 0},
      {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
      {{KeyCode::W, KeyCode::UpArrow}, 0, 1},
      {{KeyCode::S, KeyCode::A}, -1, -1},
      {{KeyCode::DownArrow, KeyCode::D}, 1, -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A new engine per case, since the keys pressed here are never released.
    EngineHarness h;
    for (KeyCode key : cases[i].held) h.engine().System<InputSystem>().KeyDown(key);
    h.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), cases[i].horizontal) << "case " << i;
    EXPECT_EQ(Input::GetAxis("Vertical"), cases[i].vertical) << "case " << i;
  }
}

TEST(Input, MouseMovementIsPerFrame) {
  EngineHarness h;
  InputSystem& feed = h.engine().System<InputSystem>();
  feed.SetMousePosition({100, 50});
  // Movement fed between two frames is summed: 10 + 20 = 30 and -4 + 0 = -4. The mouse axes report
  // a tenth of that, 3.0 and -0.4, while the position is simply the last one set.
  feed.AddMouseDelta({10, -4});
  feed.AddMouseDelta({20, 0});
  feed.MouseButtonDown(0);
  h.Step();
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 50}));
  EXPECT_EQ(Input::mousePositionDelta(), (Vector2{30, -4}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.4f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  h.Step();
  // Movement falls back to zero in a frame without events, but the position and the held button
  // stay.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 50}));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  feed.MouseButtonUp(0);
  feed.MouseButtonDown(7);  // no such button
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(7));

  // An unknown axis reads 0. It is asked for twice because the warning must be logged only once
  // per name, or a read in every frame would flood the log.
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(h.CountLog("Input: no axis named 'Jump'"), 1);
}

TEST(Input, TouchesCarryOverUntilTheyEnd) {
  EngineHarness h;
  InputSystem& feed = h.engine().System<InputSystem>();
  feed.SetTouches({{1, {200, 300}, {0, 0}, TouchPhase::Began}, {2, {900, 100}, {0, 0}, TouchPhase::Began}});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // GetTouch takes a position in the list, not a finger id: index 1 holds finger 2.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  feed.SetTouches({{1, {210, 300}, {10, 0}, TouchPhase::Moved}, {2, {900, 100}, {0, 0}, TouchPhase::Ended}});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 0}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  // The finger that ended was still visible for one frame and is now dropped. The other one stays,
  // with its phase turned to Stationary and its delta cleared, so old movement is not applied
  // again.
  h.Step();  // nothing new from the device: the finger rests where it was
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{210, 300}));

  // An index past the end returns a default touch and logs an error instead of reading outside the
  // list.
  const Touch missing = Input::GetTouch(5);
  EXPECT_EQ(missing.fingerId, 0);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Input: no touch 5"));
}

TEST(Input, GravitySensorReadsOnlyOnceEnabled) {
  EngineHarness h;
  EXPECT_FALSE(Input::gravitySensorPresent());
  Input::EnableGravitySensor();  // no sensor: stays off
  EXPECT_FALSE(Input::gravitySensorEnabled());

  InputSystem& feed = h.engine().System<InputSystem>();
  // The sensor is now present and has a reading, yet gravity stays zero until it is enabled. The
  // earlier attempt to enable it does not count later, so it has to be asked for again.
  feed.SetGravitySensor(true, {0.3f, -0.9f, 0});
  feed.SetAcceleration({0.1f, -1, 0});
  EXPECT_EQ(Input::gravity(), Vector3::Zero());
  // The reading fed before this call shows at once, with no new event and no frame step.
  // Acceleration needs no enabling.
  Input::EnableGravitySensor();
  EXPECT_EQ(Input::gravity(), (Vector3{0.3f, -0.9f, 0}));
  EXPECT_EQ(Input::acceleration(), (Vector3{0.1f, -1, 0}));
}

TEST(Joystick, ValuesStayInsideTheUnitCircle) {
  EngineHarness h;
  Joystick* stick = GameObject::Create("MoveJoystick")->AddComponent<Joystick>();
  stick->SetInput({0.5f, -0.25f});
  EXPECT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_EQ(stick->Vertical(), -0.25f);
  // Length 5 is scaled back to 1 with the direction kept: 3 / 5 = 0.6 and 4 / 5 = 0.8.
  stick->SetInput({3, 4});
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.8f);
  stick->deadZone = 0.1f;
  stick->SetInput({0.05f, 0});
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
  // One bad component centres the whole stick here, unlike the gamepad, where the good component
  // is kept.
  stick->SetInput({std::nanf(""), 1});
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
}

TEST(Cursor, StartsVisibleAndFreeEachRun) {
  {
    // The inner block ends this engine's life before the next one starts, so the changed cursor
    // settings could only survive in state shared between runs.
    EngineHarness h;
    Cursor::setVisible(false);
    Cursor::setLockState(CursorLockMode::Locked);
  }
  EngineHarness next;
  EXPECT_TRUE(Cursor::visible());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

}  // namespace
}  // namespace cc
