// The three plate controllers: loading, steps, layouts, the front copy, storing and restoring.
#include <gtest/gtest.h>

#include <functional>

#include "plate_fixture.h"

namespace cc::test {
namespace {

using Values = std::vector<std::int32_t>;

// Drives the digit, letter and region controllers of a car's plate in a simulated engine run and
// checks their values, shown sprites, cell positions and stored preferences. A typical case builds
// a plate, steps the harness so the controllers start, calls them directly and reads back cells or
// PlayerPrefs. The controllers have separate cell rows under one rear plate but share the
// preference store, where keys are made from their object names. Time matters twice: the region
// controller ignores steps that follow too closely, and the front copy appears after a short wait.
// Cases that need their own preferences or arrays before waking make their own harness.
class PlateControllersTest : public PlateFixture {};

// A controller with too few cells or pictures logs an error and leaves currentDigits empty.
// Besides empty rows, the cases go one short of the need: 9 of 10 digit pictures, 25 of 26 letter
// pictures, 1 of 2 region cells.
TEST(PlateControllerCases, UnusableArraysLeaveTheControllerInertWithItsMessage) {
  struct Case {
    const char* what;
    std::function<void(TestPlate&)> spoil;
    std::string message;
    // The digit cases also look at frontPlateParent, because a controller that gave up on its
    // arrays must not go on to make a front copy.
    std::function<bool(const TestPlate&)> inert;
  };
  const std::vector<Case> cases = {
      {"no digit cells", [](TestPlate& p) { p.digits->digitRenderers.clear(); },
       "Настройте массивы digitRenderers и digitSprites корректно на Car_Digits!",
       [](const TestPlate& p) { return !p.digits->currentDigits && !p.digits->frontPlateParent; }},
      {"nine digit pictures", [](TestPlate& p) { p.digits->digitSprites.pop_back(); },
       "Настройте массивы digitRenderers и digitSprites корректно на Car_Digits!",
       [](const TestPlate& p) { return !p.digits->currentDigits && !p.digits->frontPlateParent; }},
      {"no letter cells", [](TestPlate& p) { p.letters->digitRenderers.clear(); },
       "Настройте массивы digitRenderers и digitSprites корректно!",
       [](const TestPlate& p) { return !p.letters->currentDigits; }},
      {"25 letter pictures", [](TestPlate& p) { p.letters->digitSprites.pop_back(); },
       "Настройте массивы digitRenderers и digitSprites корректно!",
       [](const TestPlate& p) { return !p.letters->currentDigits; }},
      {"one region cell", [](TestPlate& p) { p.region->digitRenderers.pop_back(); },
       "Настройте массивы digitRenderers (минимум 2 элемента) и digitSprites корректно на Car_Region!",
       [](const TestPlate& p) { return !p.region->currentDigits; }},
      {"nine region pictures", [](TestPlate& p) { p.region->digitSprites.pop_back(); },
       "Настройте массивы digitRenderers (минимум 2 элемента) и digitSprites корректно на Car_Region!",
       [](const TestPlate& p) { return !p.region->currentDigits; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A run per case keeps an error logged by one case from satisfying the next, which matters
    // because pairs of cases expect the same text.
    EngineHarness run;
    // Built by hand so the arrays are spoilt before the components wake.
    TestPlate plate;
    plate.car = GameObject::Create("Car");
    plate.car->SetActive(false);
    using B = PlateBuilder;
    GameObject* regionObject = B::Under(*plate.car, "Car_Region");
    GameObject* letterObject = B::Under(*plate.car, "Car_Letters");
    GameObject* digitObject = B::Under(*plate.car, "Car_Digits");
    plate.rear = B::Under(*digitObject, "Rear");
    plate.spawn = B::Under(*plate.car, "Spawn");
    plate.digits = digitObject->AddComponent<UzbDigit>();
    plate.digits->digitRenderers = B::Cells(*plate.rear, "D", 3, 0);
    plate.digits->digitSprites = Pictures("d", 10);
    plate.digits->rearPlateParent = plate.rear;
    plate.digits->spawnPoint = plate.spawn;
    plate.letters = letterObject->AddComponent<UZBBukva>();
    plate.letters->digitRenderers = B::Cells(*plate.rear, "L", 3, 4);
    plate.letters->digitSprites = Pictures("L", 26);
    plate.region = regionObject->AddComponent<RegionalPlateController>();
    plate.region->digitRenderers = B::Cells(*plate.rear, "R", 2, -3);
    plate.region->digitSprites = Pictures("d", 10);
    // Has to come before SetActive(true): the controllers read their arrays on waking, so damage
    // done later would miss the check.
    c.spoil(plate);
    plate.car->SetActive(true);
    // Several frames, not one: a front copy is made some time after start, so looking for its
    // absence straight after waking would prove nothing.
    run.StepFrames(5);
    EXPECT_TRUE(run.HasLog(LogLevel::Error, c.message));
    EXPECT_TRUE(c.inert(plate));
  }
}

// With nothing stored, digits and letters start at index 0 and the region at the first entry of
// its code list, which is 1 and is shown with a leading zero as d0 d1.
TEST_F(PlateControllersTest, ANewPlayerSeesZerosLetterZeroRegion01WhereTheSceneSetTheCells) {
  TestPlate plate = MakePlate();
  EXPECT_EQ(plate.digits->GetDigits(), (Values{0, 0, 0}));  // loaded on waking, before any start
  harness.Step();
  EXPECT_EQ(ShownDigits(*plate.digits), (std::vector<std::string>{"d0", "d0", "d0"}));
  EXPECT_EQ(plate.letters->GetDigits(), (Values{0, 0, 0}));
  EXPECT_EQ(Shown(plate.letters->digitRenderers[1]), "L0");
  EXPECT_EQ(plate.region->currentRegionalIndex, 0);
  EXPECT_EQ(plate.region->ShownCode(), 1);
  EXPECT_EQ(Shown(plate.region->digitRenderers[0]), "d0");
  EXPECT_EQ(Shown(plate.region->digitRenderers[1]), "d1");
  EXPECT_TRUE(harness.HasLog("Initial regional code for Car_Region: 1 at index 0"));
  // MakePlate lays digit cells from x = -2 and letter cells from x = 2, one unit apart, so the
  // third ones stand at -2 + 2 = 0 and 2 + 2 = 4. Loading without stored positions must leave them
  // there.
  EXPECT_EQ(plate.digits->GetPositions()[2], (Vector3{0, 0, 0}));
  EXPECT_EQ(plate.letters->GetLetterPos(), (Vector3{4, 0, 0}));
}

// Digits wrap over 10 values and letters over 26, so one step down from 0 gives 9 and 25. A cell
// index outside the row changes nothing.
TEST_F(PlateControllersTest, StepsWrapAroundAtBothEndsAndIgnoreCellsOutsideTheRow) {
  TestPlate plate = MakePlate();
  harness.Step();
  plate.digits->DecrementDigit(0);
  EXPECT_EQ(plate.digits->GetDigits()[0], 9);
  EXPECT_EQ(Shown(plate.digits->digitRenderers[0]), "d9");
  plate.digits->IncrementDigit(0);
  EXPECT_EQ(plate.digits->GetDigits()[0], 0);
  // Ten steps from 0 pass through 9 and come back to 0, a full turn of the digit row.
  for (int i = 0; i < 10; ++i) plate.digits->IncrementDigit(1);
  EXPECT_EQ(plate.digits->GetDigits()[1], 0);

  plate.letters->DecrementDigit(2);
  EXPECT_EQ(plate.letters->GetDigits()[2], 25);
  EXPECT_EQ(Shown(plate.letters->digitRenderers[2]), "L25");
  plate.letters->IncrementDigit(2);
  EXPECT_EQ(plate.letters->GetDigits()[2], 0);

  // The row has cells 0 to 2, so 3 is the first index past the end and -1 the last before the
  // start.
  plate.digits->IncrementDigit(3);
  plate.digits->IncrementDigit(-1);
  plate.letters->DecrementDigit(7);
  EXPECT_EQ(plate.digits->GetDigits(), (Values{0, 0, 0}));
  EXPECT_EQ(plate.letters->GetDigits(), (Values{0, 0, 0}));

  // Nothing is stored by a step.
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_0_Car_Digits"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Harf_2_Car_Letters"));
}

// Unlike digit and letter steps, a region step writes the preferences at once. It stores the list
// index and also the two digits of the code: 95 is index 18, with 9 and 5 as its digits.
TEST_F(PlateControllersTest, RegionStepsWrapPauseAndStoreThemselves) {
  TestPlate plate = MakePlate();
  harness.SetGameTime(5);
  // A step of zero length makes the new game time current without moving it on, so the time in the
  // log is exactly 5.
  harness.Step(0);  // the clock stands at 5 s
  plate.region->DecrementRegionalDigit();  // 01 down gives 95
  EXPECT_EQ(plate.region->ShownCode(), 95);
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), 18);
  EXPECT_EQ(PlayerPrefs::GetInt("Digit_0_Car_Region", -1), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("Digit_1_Car_Region", -1), 5);
  // Counting to exactly one shows that a single call makes a single step, which a plain search for
  // the message would not.
  EXPECT_EQ(harness.CountLog("New regional code for Car_Region: 95 at index 18 (Time: 5)"), 1);

  // Within the pause a step is ignored.
  harness.SetGameTime(5.05);
  harness.Step(0);
  plate.region->IncrementRegionalDigit();
  EXPECT_EQ(plate.region->currentRegionalIndex, 18);

  harness.SetGameTime(6);
  harness.Step(0);
  plate.region->IncrementRegionalDigit();  // 95 up gives 01
  EXPECT_EQ(plate.region->ShownCode(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), 0);
}

// The list has 19 codes, so valid indexes run from 0 to 18: a stored 40 becomes 18, -3 becomes 0,
// and 4 is kept.
TEST(PlateControllerCases, AStoredRegionIndexIsClampedIntoTheList) {
  for (const auto& [stored, expected] : {std::pair{40, 18}, std::pair{-3, 0}, std::pair{4, 4}}) {
    EngineHarness run;
    // The value must be stored after the harness is made, since each run has its own preferences,
    // and before MakePlate, since the controller loads on waking.
    PlayerPrefs::SetInt("RegionalIndex_Car_Region", stored);
    TestPlate plate = PlateBuilder::MakePlate();
    run.Step();
    EXPECT_EQ(plate.region->currentRegionalIndex, expected) << stored;
    EXPECT_EQ(plate.region->ShownCode(), plate.region->regionalCodes[static_cast<std::size_t>(expected)]);
  }
}

// A layout sets fixed local positions and does not shift the present ones. FZ called after UR puts
// the first digit at -1.14, the same place it reaches when called on a plate straight from the
// scene.
TEST_F(PlateControllersTest, LayoutsMoveTheFirstThreeDigitsAndLetterCellTwo) {
  TestPlate plate = MakePlate();
  harness.Step();
  plate.digits->ChangePosUR();
  plate.letters->ChangePosUR();
  EXPECT_EQ(plate.digits->GetPositions(),
            (std::vector<Vector3>{{-2.43f, -0.012f, -0.03f}, {-1.34f, -0.012f, -0.03f}, {-0.22f, -0.012f, -0.03f}}));
  EXPECT_EQ(plate.letters->GetLetterPos(), (Vector3{1.4f, -0.01f, -0.04f}));
  // Letter cell 0 keeps its scene place at x = 2, because the letter layouts move cell 2 alone.
  EXPECT_EQ(plate.letters->digitRenderers[0]->transform().localPosition(), (Vector3{2, 0, 0}));
  plate.digits->ChangePosFZ();
  plate.letters->ChangePosFZ();
  EXPECT_EQ(plate.digits->GetPositions(),
            (std::vector<Vector3>{{-1.14f, -0.012f, -0.03f}, {-0.054f, -0.012f, -0.03f}, {1.07f, -0.012f, -0.03f}}));
  EXPECT_EQ(plate.letters->GetLetterPos(), (Vector3{-2.5f, -0.01f, -0.04f}));
}

// With two digit cells a layout moves neither of them: it warns and leaves the row as it was, so a
// plate is not left half in one layout and half in another.
TEST_F(PlateControllersTest, LayoutsNeedThreeDigitCells) {
  TestPlate plate = MakePlate("Car", 2);
  harness.Step();
  const auto before = plate.digits->GetPositions();
  plate.digits->ChangePosUR();
  plate.digits->ChangePosFZ();
  EXPECT_EQ(plate.digits->GetPositions(), before);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "digitRenderers array has insufficient length for ChangePosUR on Car_Digits!"));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "digitRenderers array has insufficient length for ChangePosFZ on Car_Digits!"));
}

// The copy takes the sprites the rear cells show when it is made, so later digit steps leave it
// behind until it is rebuilt, while layouts are applied to both plates at once.
TEST_F(PlateControllersTest, TheFrontPlateIsACopyMadeAfterAFrameAndFollowsOnlyLayouts) {
  TestPlate plate = MakePlate();
  plate.digits->IncrementDigit(0);  // shows 1 on the rear plate before the copy is made
  harness.Step();                   // starts
  harness.Step(0.005);              // the frame after start
  EXPECT_FALSE(plate.digits->frontPlateParent);
  // The wait after that frame is 0.01 s, so a step of 0.02 s is long enough to pass it.
  harness.Step(0.02);  // 0.01 s later
  // A Ref turns empty when its object is destroyed, so it can be tested after the rebuild, when
  // the raw pointer must no longer be used.
  const Ref<GameObject> firstCopy = plate.digits->frontPlateParent;
  GameObject* front = firstCopy.get();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->transform().parent(), &plate.spawn->transform());
  EXPECT_EQ(front->transform().position(), plate.spawn->transform().position());
  // MakePlate creates the digit cells first under the rear plate and the copy keeps that order, so
  // entries 0 to 2 are the digits that the checks below rely on.
  const auto copies = front->GetComponentsInChildren<SpriteRenderer>(true);
  ASSERT_EQ(copies.size(), 8u);  // 3 digits, 3 letters, 2 region cells
  EXPECT_EQ(copies[0]->sprite->name, "d1");

  plate.digits->IncrementDigit(0);  // not seen on the copy until it is made again
  EXPECT_EQ(copies[0]->sprite->name, "d1");
  plate.digits->ChangePosUR();  // the layout is
  EXPECT_EQ(copies[0]->transform().localPosition(), (Vector3{-2.43f, -0.012f, -0.03f}));
  EXPECT_EQ(copies[2]->transform().localPosition(), (Vector3{-0.22f, -0.012f, -0.03f}));

  // Replaces the copy with a new one from the rear plate, now showing 2 after two steps from 0.
  // The engine step lets the old copy's destruction take effect.
  plate.digits->SyncFrontPlateOnClose();
  harness.Step();
  EXPECT_FALSE(firstCopy);
  ASSERT_TRUE(plate.digits->frontPlateParent);
  EXPECT_EQ(plate.digits->frontPlateParent->GetComponentInChildren<SpriteRenderer>()->sprite->name, "d2");

  // The copy goes with its controller.
  const Ref<GameObject> copy = plate.digits->frontPlateParent;
  // The copy hangs under the spawn point, which is a child of the car and not of the digit object.
  // It would outlive the digit object if the controller did not remove it itself.
  Destroy(&plate.digits->gameObject());
  harness.Step();
  EXPECT_FALSE(copy);
}

TEST_F(PlateControllersTest, AFrontCopyNeedsBothPlaces) {
  TestPlate plate = MakePlate();
  harness.Step();
  // One step after building, the delayed copy has not been made yet, so the empty frontPlateParent
  // below comes from the refused call and not from a removed copy.
  plate.digits->spawnPoint.reset();
  plate.digits->DuplicateToFront();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "SpawnPoint или rearPlateParent не назначены!"));
  EXPECT_FALSE(plate.digits->frontPlateParent);
}

// Steps and layouts live in memory until SaveData writes them. Values and positions then return on
// a new car of the same name, because its child objects get the same names and so the same keys.
TEST_F(PlateControllersTest, SavedPlateLoadsAgainUnderItsObjectNames) {
  {
    TestPlate plate = MakePlate();
    harness.Step();
    plate.digits->IncrementDigit(2);
    plate.digits->ChangePosFZ();
    plate.letters->DecrementDigit(0);
    plate.letters->ChangePosFZ();
    plate.digits->SaveData();
    plate.letters->SaveData();
    EXPECT_TRUE(harness.HasLog("Saving digits with key: Car_Digits"));
    EXPECT_EQ(PlayerPrefs::GetInt("Digit_2_Car_Digits", -1), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("PosX_Back_0_Car_Digits"), -1.14f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("PosZ_Back_2_Car_Digits"), -0.03f);
    EXPECT_EQ(PlayerPrefs::GetInt("Harf_0_Car_Letters", -1), 25);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BukvPosX_2_Car_Letters"), -2.5f);
    // The first car has to be gone before the second is built, so that what the second shows can
    // come from nothing but the preferences.
    Destroy(plate.car);
    harness.Step();
  }
  TestPlate again = MakePlate();
  harness.Step();
  EXPECT_EQ(again.digits->GetDigits(), (Values{0, 0, 1}));
  EXPECT_EQ(again.digits->GetPositions()[1], (Vector3{-0.054f, -0.012f, -0.03f}));
  EXPECT_EQ(again.letters->GetDigits(), (Values{25, 0, 0}));
  EXPECT_EQ(again.letters->GetLetterPos(), (Vector3{-2.5f, -0.01f, -0.04f}));

  // Another car's plate has keys of its own.
  TestPlate other = MakePlate("Other");
  harness.Step();
  EXPECT_EQ(other.digits->GetDigits(), (Values{0, 0, 0}));
}

// The rename comes after loading, yet the region still writes under the new name, so keys follow
// the object's name at the time of saving. Controllers that use the Digit_ keys therefore need
// names that differ.
TEST_F(PlateControllersTest, DigitAndRegionControllersOnOneNameShareTheirDigitKeys) {
  TestPlate plate = MakePlate();
  harness.Step();
  plate.region->gameObject().setName("Car_Digits");
  plate.digits->IncrementDigit(0);
  plate.digits->SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("Digit_0_Car_Digits"), 1);
  plate.region->SaveData();  // region 01 writes its tens digit over the plate's first digit
  EXPECT_EQ(PlayerPrefs::GetInt("Digit_0_Car_Digits"), 0);
}

// Restore changes the values and the cells in memory. The preferences keep what was last saved,
// here nothing, so a car built afterwards starts at zeros again.
TEST_F(PlateControllersTest, RestorePutsAStateBackWithoutStoringAndGetDigitsIsACopy) {
  TestPlate plate = MakePlate();
  harness.Step();
  Values copy = plate.digits->GetDigits();
  copy[0] = 7;
  EXPECT_EQ(plate.digits->GetDigits()[0], 0);

  plate.digits->Restore({4, 5, 6}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  plate.letters->Restore({1, 2, 3}, 9, 8, 7);
  EXPECT_TRUE(harness.HasLog("UzbDigit.Restore called!"));
  EXPECT_EQ(ShownDigits(*plate.digits), (std::vector<std::string>{"d4", "d5", "d6"}));
  EXPECT_EQ(plate.digits->GetPositions()[2], (Vector3{3, 3, 3}));
  EXPECT_EQ(Shown(plate.letters->digitRenderers[2]), "L3");
  EXPECT_EQ(plate.letters->GetLetterPos(), (Vector3{9, 8, 7}));
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_0_Car_Digits"));

  // A new load shows the stored plate, not the restored one.
  Destroy(plate.car);
  harness.Step();
  TestPlate again = MakePlate();
  harness.Step();
  EXPECT_EQ(again.digits->GetDigits(), (Values{0, 0, 0}));
}

// Restore works cell by cell as far as each list goes. The empty position list moves nothing, and
// the one-entry lists change the first cell while 4 and 5 stay in the others.
TEST_F(PlateControllersTest, ShortOrUnpicturedRestoresKeepWhatTheyDoNotReach) {
  TestPlate plate = MakePlate();
  harness.Step();
  plate.digits->Restore({3, 4, 5}, {});
  plate.digits->Restore({8}, {{5, 5, 5}});
  EXPECT_EQ(plate.digits->GetDigits(), (Values{8, 4, 5}));
  EXPECT_EQ(plate.digits->GetPositions()[0], (Vector3{5, 5, 5}));
  EXPECT_EQ(plate.digits->GetPositions()[1], (Vector3{-1, 0, 0}));
  // 42 and -1 have no picture, so those cells go on showing d8 and d4, while the third value gives
  // d9. The last two values have no cell and are dropped.
  plate.digits->Restore({42, -1, 9, 9, 9}, {});  // longer than the row: the row keeps its length
  EXPECT_EQ(plate.digits->GetDigits().size(), 3u);
  EXPECT_EQ(ShownDigits(*plate.digits), (std::vector<std::string>{"d8", "d4", "d9"}));  // no picture: kept
}

}  // namespace
}  // namespace cc::test
