// Wheel sizes: limits, storage per axle and wheel name, the smooth growth of the visible wheel
// and the physics radius, another player's sizes, and the garage's four sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "garage/custom_wheel_scaler.h"
#include "garage/tuning_center.h"
#include "paint_fixture.h"
#include "platform/physics/physics.h"

namespace cc::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// The helpers read what has really reached the model and the collider, which can differ from the
// scaler's target values while the size is still growing.
class WheelSizeTest : public PaintFixture {
 protected:
  // The lookup results are used unchecked, so the car must have a child of this name with a scaler
  // on it.
  static CustomWheelScaler* Scaler(GameObject& car, const char* wheel) {
    return car.transform().Find(wheel)->gameObject().GetComponent<CustomWheelScaler>();
  }
  // Height is read from y because x is the width axis and changes with the width scale.
  static float ModelHeight(CustomWheelScaler& s) { return s.wheelModel->transform().localScale().y; }
  static float Radius(CustomWheelScaler& s) { return s.wheelCollider->radius(); }
};

TEST_F(WheelSizeTest, AFittedWheelKeepsItsSizeAtScaleOneAndTakesItsAxleFromItsPlace) {
  GameObject* car = MakeKitCar();
  harness.Step(kStep);
  CustomWheelScaler* front = Scaler(*car, "FrontLeftWheel");
  CustomWheelScaler* rear = Scaler(*car, "RearRightWheel");
  EXPECT_TRUE(front->isFrontWheel);
  EXPECT_FALSE(rear->isFrontWheel);
  // The key holds the axle and the wheel name but no car name, so cars with equally named wheels
  // share their stored sizes.
  EXPECT_EQ(front->RadiusKey(), "RadiusScale_Front_FrontLeftWheel");
  EXPECT_EQ(rear->WidthKey(), "WheelWidthScale_Rear_RearRightWheel");
  EXPECT_FLOAT_EQ(Radius(*front), 0.35f);
  // The model's scale is the collider radius times 2.9: 0.35 * 2.9 = 1.015, the value the start
  // log below prints.
  EXPECT_FLOAT_EQ(ModelHeight(*front), 0.35f * 2.9f);
  // The tyre inside still measures one wheel diameter.
  Transform& tyre = *front->wheelModel->transform().Find("Tyre");
  // The product must be twice the 0.35 radius, or the visible wheel would not match the one the
  // physics rolls on.
  EXPECT_NEAR(tyre.localScale().y * ModelHeight(*front), 0.7f, 1e-5);
  EXPECT_TRUE(harness.HasLog("Start - Original Scale: (1.015, 1.015, 1.015), Original Radius: 0.35, Loaded RadiusScale: 1, "
                             "WheelWidthScale: 1, IsFrontWheel: True"));
}

TEST_F(WheelSizeTest, TuningClampsTheRadiusRaisesTheWidthAndStoresAtOnce) {
  GameObject* car = MakeKitCar();
  harness.Step(kStep);
  CustomWheelScaler* wheel = Scaler(*car, "FrontLeftWheel");
  struct Case {
    float radius, width, storedRadius, storedWidth;
  };
  // Radius 1.3 is cut to 1.135 and 0.4 is raised to 0.6. Width 0.05 is raised to 0.1, while 2 and
  // 3.5 pass unchanged, so width has a lower limit but is not capped within this range.
  for (const Case c : {Case{1.3f, 1, 1.135f, 1}, Case{0.4f, 0.05f, 0.6f, 0.1f}, Case{0.9f, 2, 0.9f, 2},
                       Case{1, 3.5f, 1, 3.5f}}) {
    wheel->ApplyTuningSettings(c.radius, c.width);
    EXPECT_EQ(wheel->radiusScale, c.storedRadius) << c.radius;
    EXPECT_EQ(wheel->wheelWidthScale, c.storedWidth) << c.width;
    EXPECT_EQ(PlayerPrefs::GetFloat("RadiusScale_Front_FrontLeftWheel"), c.storedRadius);
    EXPECT_EQ(PlayerPrefs::GetFloat("WheelWidthScale_Front_FrontLeftWheel"), c.storedWidth);
  }
  EXPECT_FALSE(PlayerPrefs::Bound()->HasPendingChanges()) << "flushed to storage";
  EXPECT_TRUE(harness.HasLog("Tuning applied - Front - RadiusScale: 1, WheelWidthScale: 3.5"));
}

TEST_F(WheelSizeTest, TheShownSizeClosesAFifthOfTheGapEachStepAndRestsWithinAHundredth) {
  GameObject* car = MakeKitCar();
  harness.Step(kStep);
  CustomWheelScaler* wheel = Scaler(*car, "RearLeftWheel");
  wheel->ApplyTuningSettings(0.6f, 2);
  // The gap of 0.4 shrinks to 0.32, 0.256 and 0.2048, so the shown scale runs 0.92, 0.856, 0.8048
  // on its way to 0.6.
  float gap = 1 - 0.6f;
  for (int i = 0; i < 3; ++i) {
    harness.Step(kStep);
    gap *= 0.8f;
    EXPECT_NEAR(wheel->smoothRadiusScale, 0.6f + gap, 1e-5) << i;
    EXPECT_NEAR(Radius(*wheel), 0.35f * wheel->smoothRadiusScale, 1e-5) << "the physics wheel follows";
    EXPECT_NEAR(ModelHeight(*wheel), 0.35f * wheel->smoothRadiusScale * 2.9f, 1e-5) << "so does the visible one";
  }
  // A gap of 0.4 cut by a fifth each step falls below 0.01 after 17 steps, so 60 frames are ample
  // for the wheel to come to rest.
  harness.StepFrames(60, kStep);
  EXPECT_LE(std::fabs(wheel->smoothRadiusScale - 0.6f), 0.01f);
  // Growth stops short of the exact target, so the resting radius is remembered here and compared
  // for strict equality later, and only loosely with 0.35 * 0.6.
  const float rested = Radius(*wheel);
  EXPECT_NEAR(rested, 0.35f * 0.6f, 0.35f * 0.01f);
  harness.StepFrames(10, kStep);
  EXPECT_EQ(Radius(*wheel), rested) << "nothing more is applied once within a hundredth";
  const Vector3 scale = wheel->wheelModel->transform().localScale();
  // The tolerance leaves room for the width coming to rest slightly short of 2.
  EXPECT_NEAR(scale.x / scale.z, 2, 0.03) << "the width axis grows with the width scale";
}

TEST_F(WheelSizeTest, StoredSizesAreSharedByWheelNameAndUnusableOnesAreIgnored) {
  // The sizes are stored before the cars are made because a scaler reads them when it starts. Both
  // rear values are unusable, one not a number and one negative, and each falls back to 1 on its
  // own.
  PlayerPrefs::SetFloat("RadiusScale_Front_FrontLeftWheel", 1.1f);
  PlayerPrefs::SetFloat("WheelWidthScale_Front_FrontLeftWheel", 1.5f);
  PlayerPrefs::SetFloat("RadiusScale_Rear_RearLeftWheel", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("WheelWidthScale_Rear_RearLeftWheel", -2);
  GameObject* first = MakeKitCar("FirstCar");
  GameObject* second = MakeKitCar("SecondCar");
  harness.Step(kStep);
  for (GameObject* car : {first, second}) {
    CustomWheelScaler* front = Scaler(*car, "FrontLeftWheel");
    EXPECT_EQ(front->radiusScale, 1.1f);
    EXPECT_EQ(front->smoothRadiusScale, 1.1f) << "no growing at start";
    EXPECT_FLOAT_EQ(Radius(*front), 0.35f * 1.1f);
    CustomWheelScaler* rear = Scaler(*car, "RearLeftWheel");
    EXPECT_EQ(rear->radiusScale, 1);
    EXPECT_EQ(rear->wheelWidthScale, 1);
    EXPECT_FLOAT_EQ(Radius(*rear), 0.35f);
  }
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning,
                             "Stored wheel size WheelWidthScale_Rear_RearLeftWheel = -2 is not usable; the wheel keeps its size"));
}

TEST_F(WheelSizeTest, AnotherPlayersSizeIsTakenAsItIsAtOnceAndNotStored) {
  GameObject* car = MakeKitCar();
  harness.Step(kStep);
  CustomWheelScaler* wheel = Scaler(*car, "FrontRightWheel");
  // Tuning would cut this radius to 1.135 and raise this width to 0.1; a networked size skips both
  // limits. No frame runs before the checks, so the collider must reach 0.35 * 2 = 0.7 within the
  // call itself.
  wheel->ApplyNetworkedScale(2, 0.05f);
  EXPECT_EQ(wheel->radiusScale, 2);
  EXPECT_EQ(wheel->smoothRadiusScale, 2);
  EXPECT_EQ(wheel->wheelWidthScale, 0.05f);
  EXPECT_FLOAT_EQ(Radius(*wheel), 0.7f);
  EXPECT_FALSE(PlayerPrefs::HasKey(wheel->RadiusKey()));
  wheel->ApplyNetworkedScale(std::numeric_limits<float>::infinity(), 1);
  EXPECT_EQ(wheel->radiusScale, 2) << "a size that is no size is refused";

  // A copy given its owner's size before it starts keeps it over this device's stored size.
  PlayerPrefs::SetFloat("RadiusScale_Front_FrontLeftWheel", 0.7f);
  GameObject* remote = MakeKitCar("RemoteCar");
  // No frame has run for this car yet, so the call comes before the scaler starts; loading the
  // stored 0.7 at that point would overwrite the owner's 1.2.
  Scaler(*remote, "FrontLeftWheel")->ApplyNetworkedScale(1.2f, 1);
  harness.Step(kStep);
  EXPECT_EQ(Scaler(*remote, "FrontLeftWheel")->radiusScale, 1.2f);
  EXPECT_FLOAT_EQ(Radius(*Scaler(*remote, "FrontLeftWheel")), 0.35f * 1.2f);
}

TEST_F(WheelSizeTest, AWheelWithoutModelOrColliderLogsAndKeepsItsSize) {
  // The first wheel has a collider but no model, the second a model but no collider. Each must log
  // an error naming its object, and later tuning must not touch the half that exists, or the
  // visible and the physical wheel would differ in size.
  GameObject* noModel = GameObject::Create("LooseWheel");
  noModel->AddComponent<WheelCollider>()->setRadius(0.3f);
  noModel->AddComponent<VehicleWheel>();
  auto* a = noModel->AddComponent<CustomWheelScaler>();
  GameObject* noCollider = GameObject::Create("ModelOnly");
  auto* kit = noCollider->AddComponent<VehicleWheel>();
  kit->wheelModel = GameObject::Create("ModelOnlyModel");
  auto* b = noCollider->AddComponent<CustomWheelScaler>();
  harness.Step(kStep);
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "CustomWheelScaler: the wheel model of LooseWheel is missing"));
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "CustomWheelScaler: the wheel collider of ModelOnly is missing"));
  a->ApplyTuningSettings(0.7f, 1);
  b->ApplyTuningSettings(0.7f, 1);
  harness.StepFrames(5, kStep);
  EXPECT_EQ(noModel->GetComponent<WheelCollider>()->radius(), 0.3f);
  EXPECT_EQ(kit->wheelModel->transform().localScale(), Vector3::One());
}

// ---- the garage's panel ----

class TuningCenterTest : public WheelSizeTest {
 protected:
  // Call this once the car has had its first frame, and run another frame afterwards: the panel
  // sets up its sliders when it starts, by which time they are assigned and the left wheels have
  // loaded their sizes.
  void MakePanel() {
    panel = GameObject::Create("WheelPanel")->AddComponent<TuningCenter>();
    // Looping over the addresses of the four pointers fills the fixture's own fields, so tests can
    // move the sliders directly.
    for (Slider** slider : {&frontRadius, &frontWidth, &rearRadius, &rearWidth})
      *slider = GameObject::Create("Slider")->AddComponent<Slider>();
    panel->frontRadiusSlider = frontRadius;
    panel->frontWidthSlider = frontWidth;
    panel->rearRadiusSlider = rearRadius;
    panel->rearWidthSlider = rearWidth;
  }
  TuningCenter* panel = nullptr;
  Slider *frontRadius = nullptr, *frontWidth = nullptr, *rearRadius = nullptr, *rearWidth = nullptr;
};

TEST_F(TuningCenterTest, SlidersStartOnTheLeftWheelsAndMoveBothWheelsOfAnAxle) {
  // Left and right get different widths, which shows that the slider takes the left wheel's 1.4
  // and not the right one's 0.8.
  PlayerPrefs::SetFloat("WheelWidthScale_Front_FrontLeftWheel", 1.4f);
  PlayerPrefs::SetFloat("WheelWidthScale_Front_FrontRightWheel", 0.8f);
  PlayerPrefs::SetFloat("RadiusScale_Rear_RearLeftWheel", 0.9f);
  GameObject* car = MakeKitCar();
  harness.Step(kStep);
  MakePanel();
  harness.Step(kStep);
  EXPECT_EQ(frontRadius->minValue(), 0.6f);
  EXPECT_EQ(frontRadius->maxValue(), 1.35f);
  EXPECT_EQ(frontWidth->maxValue(), 2.0f);
  EXPECT_EQ(frontWidth->value(), 1.4f);
  EXPECT_EQ(rearRadius->value(), 0.9f);
  EXPECT_EQ(Scaler(*car, "FrontRightWheel")->wheelWidthScale, 1.4f) << "the right wheel follows the left";
  EXPECT_EQ(PlayerPrefs::GetFloat("WheelWidthScale_Front_FrontRightWheel"), 0.8f) << "setting up stores nothing";

  Scaler(*car, "FrontRightWheel")->wheelWidthScale = 1.2f;  // each wheel keeps its own width
  // The slider allows up to 1.35, but the wheel's own limit is lower, so 1.3 is applied and stored
  // as 1.135. Moving the radius hands each wheel its own current width back, which is why 1.4 and
  // 1.2 both survive.
  frontRadius->setValue(1.3f);
  for (const char* name : {"FrontLeftWheel", "FrontRightWheel"}) {
    EXPECT_EQ(Scaler(*car, name)->radiusScale, 1.135f) << name;
    EXPECT_EQ(PlayerPrefs::GetFloat(std::string("RadiusScale_Front_") + name), 1.135f) << name;
  }
  EXPECT_EQ(Scaler(*car, "FrontLeftWheel")->wheelWidthScale, 1.4f);
  EXPECT_EQ(Scaler(*car, "FrontRightWheel")->wheelWidthScale, 1.2f);
  EXPECT_EQ(Scaler(*car, "RearLeftWheel")->radiusScale, 0.9f);

  rearWidth->setValue(0.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("WheelWidthScale_Rear_RearRightWheel"), 0.5f);
  // The right rear wheel had no stored radius; its 0.9 was taken from the left wheel during
  // set-up, and moving the width slider must keep it.
  EXPECT_EQ(Scaler(*car, "RearRightWheel")->radiusScale, 0.9f);
}

TEST_F(TuningCenterTest, WithoutALeftWheelScalerTheSlidersStayUntouchedAndUnbound) {
  GameObject* car = BuildCar({.name = "Bare"});  // not fitted: no scalers
  (void)car;
  harness.Step(kStep);
  MakePanel();
  // Set before the panel starts, and below the 0.6 minimum it gives a radius slider. If the panel
  // had applied its limits, the value would no longer be 0.25.
  frontRadius->setValue(0.25f);
  harness.Step(kStep);
  EXPECT_EQ(frontRadius->maxValue(), 1.0f);
  EXPECT_EQ(frontRadius->value(), 0.25f);
  EXPECT_EQ(frontRadius->onValueChanged.listenerCount(), 0u);
}

}  // namespace
}  // namespace cc::test
