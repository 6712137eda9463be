// The fly camera, the touch free camera and the gravity wobble, driven by fed input and stepped time.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/render/camera.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect_transform.h"
#include "platform/ui/ui_slider.h"
#include "presentation/fly_camera.h"
#include "presentation/free_from_desire.h"
#include "presentation/gyro_wobble.h"

namespace cc {
namespace {

// Feeds made-up mouse, key, touch, joystick and gravity input into a test engine, steps its clock
// and compares the resulting positions and angles with worked values. FlyRig and TouchRig each own
// an engine and a camera setup, so every test starts from a fresh scene. Input has to be fed
// before the step that should react to it. Nearly all expected numbers contain the frame time
// below, so changing it means working them out again.
constexpr double kStep = 0.1;

// Members are initialised in the order they are declared, so the engine must stay first: input is
// a reference into it. The constructor's step lets the camera start up before a test feeds
// anything.
struct FlyRig {
  EngineHarness h;
  InputSystem& input = h.engine().System<InputSystem>();
  FlyCamera* fly = GameObject::Create("FlyCam")->AddComponent<FlyCamera>();
  FlyRig() { h.Step(kStep); }
  Vector3 position() const { return fly->transform().position(); }
};

TEST(FlyCamera, PitchStopsAtNinetyDegreesBothWays) {
  FlyRig rig;
  rig.input.AddMouseDelta({0, 10000});
  rig.h.Step(kStep);
  EXPECT_FLOAT_EQ(rig.fly->rotationY, 90);
  // Three times the first drag, so even an unclamped sum (10000 - 30000) would lie beyond the
  // lower stop.
  rig.input.AddMouseDelta({0, -30000});
  rig.h.Step(kStep);
  EXPECT_FLOAT_EQ(rig.fly->rotationY, -90);
  rig.input.AddMouseDelta({50, 0});  // 50 px * 0.1 axis units * 90 deg/s * 0.1 s
  rig.h.Step(kStep);
  EXPECT_NEAR(rig.fly->rotationX, 45, 1e-3);
}

TEST(FlyCamera, SpeedFactorsAndClimbKeys) {
  struct Case {
    std::vector<KeyCode> held;
    float expectedForward;  // metres moved forward in one 0.1 s frame
  };
  // The plain speed is 10 m/s, giving 1 m in a 0.1 s frame; the factors are 3 for Shift and a
  // quarter for Control.
  const Case cases[] = {
      {{}, 1.0f},
      {{KeyCode::LeftShift}, 3.0f},
      {{KeyCode::RightControl}, 0.25f},
      {{KeyCode::LeftShift, KeyCode::LeftControl}, 3.0f},  // Shift wins
  };
  for (const Case& c : cases) {
    // A new rig for each case keeps held keys from leaking into the next one.
    FlyRig rig;
    for (KeyCode key : c.held) rig.input.KeyDown(key);
    rig.input.KeyDown(KeyCode::W);
    const Vector3 before = rig.position();
    rig.h.Step(kStep);
    EXPECT_NEAR(rig.position().z - before.z, c.expectedForward, 1e-4) << c.held.size() << " keys held";
  }

  FlyRig rig;
  rig.input.KeyDown(KeyCode::Q);
  rig.h.Step(kStep);
  EXPECT_NEAR(rig.position().y, 0.4f, 1e-4);
  // Q must be let go first, or it would go on counting against E. Climbing runs at 4 m/s: one
  // frame up gives 0.4 m, then two frames down give 0.4 - 0.8 = -0.4.
  rig.input.KeyUp(KeyCode::Q);
  rig.input.KeyDown(KeyCode::E);
  rig.h.StepFrames(2, kStep);
  EXPECT_NEAR(rig.position().y, -0.4f, 1e-4);
}

TEST(FlyCamera, FKeySwitchesItOffAndOn) {
  FlyRig rig;
  // Pressed and released before the same step, and still counted as one press.
  rig.input.KeyDown(KeyCode::F);
  rig.input.KeyUp(KeyCode::F);
  rig.input.KeyDown(KeyCode::W);
  rig.h.Step(kStep);
  EXPECT_FALSE(rig.fly->isActive);
  rig.h.Step(kStep);
  EXPECT_EQ(rig.position().z, 0) << "a switched-off camera does not fly";
  // W is still held from before, so the frame that switches the camera on already moves it.
  rig.input.KeyDown(KeyCode::F);
  rig.h.Step(kStep);
  EXPECT_TRUE(rig.fly->isActive);
  EXPECT_GT(rig.position().z, 0);
}

Camera* MainCamera(GameObject& object) {
  object.setTag("MainCamera");
  return object.AddComponent<Camera>();
}

// Builds the touch camera's scene in two stages: the members create the bare objects, then Make()
// adds only the controls a test asks for. The rig pointer stays null until Make() has run.
struct TouchRig {
  EngineHarness h;
  InputSystem& input = h.engine().System<InputSystem>();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  Camera* camera = MainCamera(*cameraObject);
  GameObject* canvas = GameObject::Create("Canvas");
  FreeFromDesire* rig = nullptr;

  Slider* AddSlider(const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&canvas->transform(), false);
    return object->AddComponent<Slider>();
  }
  // With the pivot at its corner and a side of 400, the area takes in the points (100, 100) and
  // (10, 10) used below but not (900, 900).
  RectTransform* AddLookArea() {
    GameObject* object = GameObject::Create("LookArea");
    object->transform().SetParent(&canvas->transform(), false);
    auto* area = object->AddComponent<RectTransform>();
    area->anchoredPosition = {0, 0};
    area->pivot = {0, 0};
    area->sizeDelta = {400, 400};
    return area;
  }
  // Call it once per TouchRig. The controls are linked before the closing step, so the rig finds
  // them when it starts. Its mainCamera is left unset, yet the tests expect the child camera to be
  // driven.
  FreeFromDesire* Make(bool withSliders, bool withLookArea, bool withJoystick) {
    canvas->AddComponent<Canvas>();
    GameObject* rigObject = GameObject::Create("FreeCameraRig");
    cameraObject->transform().SetParent(&rigObject->transform(), false);
    rig = rigObject->AddComponent<FreeFromDesire>();
    if (withSliders) {
      rig->fovSlider = AddSlider("Fov");
      rig->speedSlider = AddSlider("Speed");
      rig->sensitivitySlider = AddSlider("Sensitivity");
      rig->zRotationSlider = AddSlider("Roll");
      rig->Height = AddSlider("Height");
    }
    if (withLookArea) rig->lookArea = AddLookArea();
    if (withJoystick) rig->moveJoystick = GameObject::Create("Joystick")->AddComponent<Joystick>();
    h.Step(kStep);
    return rig;
  }
};

TEST(FreeFromDesire, SlidersGetTheirRangesAndDriveTheRig) {
  TouchRig t;
  FreeFromDesire* rig = t.Make(true, true, true);
  struct Range {
    Slider* slider;
    float low, high, start;
  };
  const Range ranges[] = {{rig->fovSlider.get(), 15, 100, 60},
                          {rig->speedSlider.get(), 1, 20, 5},
                          {rig->sensitivitySlider.get(), 0.5f, 30, 2},
                          {rig->zRotationSlider.get(), -90, 90, 0}};
  for (const Range& r : ranges) {
    EXPECT_FLOAT_EQ(r.slider->minValue(), r.low);
    EXPECT_FLOAT_EQ(r.slider->maxValue(), r.high);
    EXPECT_FLOAT_EQ(r.slider->value(), r.start);
  }
  // The next three values are checked without a step between, so setValue() itself has to pass
  // them on. The roll shows on the camera only after a step.
  rig->fovSlider->setValue(40);
  rig->speedSlider->setValue(12);
  rig->sensitivitySlider->setValue(7);
  rig->zRotationSlider->setValue(30);
  EXPECT_FLOAT_EQ(t.camera->fieldOfView(), 40);
  EXPECT_FLOAT_EQ(rig->moveSpeed, 12);
  EXPECT_FLOAT_EQ(rig->lookSensitivity, 7);
  t.h.Step(kStep);
  EXPECT_NEAR(t.camera->transform().eulerAngles().z, 30, 1e-3) << "the roll acts at once, without a drag";
}

TEST(FreeFromDesire, HeightMovesOnlyPastItsDeadBand) {
  TouchRig t;
  FreeFromDesire* rig = t.Make(true, false, false);
  rig->Height->setMinValue(-1);
  // Exactly 0.05 still counts as inside the band. Past it the whole value is used, not just the
  // excess: 0.06 * 0.1 s = 0.006 m, with moveSpeed playing no part.
  rig->Height->setValue(0.05f);
  t.h.Step(kStep);
  EXPECT_EQ(rig->transform().position().y, 0);
  rig->Height->setValue(0.06f);
  t.h.Step(kStep);
  EXPECT_NEAR(rig->transform().position().y, 0.006f, 1e-6);
}

TEST(FreeFromDesire, WithoutSlidersJoystickOrLookAreaItNeitherMovesNorTurnsNorFails) {
  TouchRig t;
  FreeFromDesire* rig = t.Make(false, false, false);
  // A held button with a drag would turn the view if there were a look area to start it in.
  t.input.MouseButtonDown(0);
  t.input.AddMouseDelta({40, 40});
  t.h.StepFrames(3, kStep);
  EXPECT_EQ(rig->transform().position().Magnitude(), 0);
  EXPECT_EQ(rig->rotation.x, 0);
  EXPECT_TRUE(t.h.LogTexts().empty());
}

TEST(FreeFromDesire, JoystickMovesSmoothlyTowardsItsSpeed) {
  TouchRig t;
  FreeFromDesire* rig = t.Make(false, false, true);
  rig->moveJoystick->SetInput({0, 1});
  t.h.Step(kStep);
  // smoothMove reaches 0.8 of 5 m/s in one 0.1 s frame (fraction 0.1 * 8).
  EXPECT_NEAR(rig->smoothMove.z, 4.0f, 1e-4);
  // The position uses the speed already smoothed in this frame: 4 m/s * 0.1 s.
  EXPECT_NEAR(rig->transform().position().z, 0.4f, 1e-4);
  // Each frame closes 0.8 of the remaining gap, so after twenty more the speed is 5 within
  // rounding.
  t.h.StepFrames(20, kStep);
  EXPECT_NEAR(rig->smoothMove.z, 5.0f, 1e-3);
}

TEST(FreeFromDesire, DragsInsideTheLookAreaTurnAndTouchesWinOverTheMouse) {
  TouchRig t;
  FreeFromDesire* rig = t.Make(false, true, false);
  t.input.SetMousePosition({100, 100});
  t.input.MouseButtonDown(0);
  t.input.AddMouseDelta({50, 20});
  t.h.Step(kStep);
  EXPECT_NEAR(rig->rotation.x, 10, 1e-4);   // 50 * 2 * 0.1
  EXPECT_NEAR(rig->rotation.y, -4, 1e-4);   // pitch goes against the drag

  // The button is still down. Either drag alone is worth 10 degrees here, so counting both would
  // give 30.
  t.input.AddMouseDelta({50, 0});
  t.input.SetTouches({Touch{1, {10, 10}, {100, 0}, TouchPhase::Moved}});
  t.h.Step(kStep);
  EXPECT_NEAR(rig->rotation.x, 20, 1e-4) << "the touch's 100 * 2 * 0.05 replaces the mouse's drag";

  // The button stays held, so only the position keeps this drag out; inside the area it would add
  // 500 * 2 * 0.1 = 100 degrees.
  t.input.SetMousePosition({900, 900});  // outside the area
  t.input.SetTouches({});
  t.input.AddMouseDelta({500, 0});
  t.h.Step(kStep);
  EXPECT_NEAR(rig->rotation.x, 20, 1e-4);

  t.input.SetMousePosition({100, 100});
  // Worth 20000 degrees of pitch, which is cut to 89, one short of straight down.
  t.input.AddMouseDelta({0, -100000});
  t.h.Step(kStep);
  EXPECT_FLOAT_EQ(rig->rotation.y, 89);
}

TEST(FreeFromDesire, TrackingTurnsTowardsTheTargetAndFreeLookGoesOnFromThere) {
  TouchRig t;
  GameObject* car = GameObject::Create("Car");
  car->transform().setPosition({10, 10, 0});  // up and to the right
  FreeFromDesire* rig = t.Make(false, true, false);
  rig->target = car;
  rig->ToggleTracking(true);
  // Six seconds, enough for the gradual turn to settle on the target.
  t.h.StepFrames(60, kStep);
  const Vector3 looking = t.camera->transform().forward();
  EXPECT_NEAR(looking.x, 0.7071f, 1e-3);
  EXPECT_NEAR(looking.y, 0.7071f, 1e-3);

  // The angles are taken over from the camera inside this call, before any step. Looking up by 45
  // degrees reads as an Euler pitch of 315, which becomes 315 - 360 = -45.
  rig->ToggleTracking(false);
  EXPECT_NEAR(rig->rotation.x, 90, 1e-2);
  EXPECT_NEAR(rig->rotation.y, -45, 1e-2) << "pitch above 180 is read as negative";
  t.h.Step(kStep);
  EXPECT_NEAR(t.camera->transform().forward().y, 0.7071f, 1e-3) << "no jump back when tracking ends";
}

TEST(FreeFromDesire, FollowingWithNoTargetAndNoCarDoesNothing) {
  TouchRig t;
  FreeFromDesire* rig = t.Make(false, false, false);
  // Tracking is on but there is nothing to look at, so the target stays empty and the camera keeps
  // its start rotation.
  rig->ToggleTracking(true);
  t.h.StepFrames(3, kStep);
  EXPECT_FALSE(rig->target);
  EXPECT_NEAR(Quaternion::Angle(t.camera->transform().rotation(), Quaternion::Identity()), 0, 1e-3);
}

TEST(GyroWobble, TiltsTowardsGravityAndStaysPutWithoutASensor) {
  {
    EngineHarness h;
    GameObject* object = GameObject::Create("Wobbly");
    object->AddComponent<GyroWobble>();
    h.StepFrames(10, kStep);
    EXPECT_NEAR(Quaternion::Angle(object->transform().localRotation(), Quaternion::Identity()), 0, 1e-4);
  }
  {
    EngineHarness h;
    h.engine().System<InputSystem>().SetGravitySensor(true, {0, 0, -1});  // lying flat
    GameObject* object = GameObject::Create("Wobbly");
    // Set before the component is added, because the wobble keeps the start rotation and tilts
    // relative to it.
    object->transform().setLocalEulerAngles({0, 30, 0});
    object->AddComponent<GyroWobble>();
    h.StepFrames(10, kStep);
    EXPECT_TRUE(Input::gravitySensorEnabled());
    EXPECT_NEAR(object->transform().localEulerAngles().y, 30, 1e-3);
    EXPECT_NEAR(object->transform().localEulerAngles().x, 0, 1e-3);

    h.engine().System<InputSystem>().SetGravitySensor(true, {1, 0, 0});  // tipped onto its side
    h.StepFrames(60, kStep);
    // Full gravity along x tilts by 2 degrees about y on top of the start rotation, 32 in all. The
    // sixty frames before give the smoothing time to arrive.
    const Quaternion wanted = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(0, 2, 0);
    EXPECT_NEAR(Quaternion::Angle(object->transform().localRotation(), wanted), 0, 0.01);
  }
}

}  // namespace
}  // namespace cc
