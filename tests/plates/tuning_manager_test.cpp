// The garage plate editor: one basket entry for every edit, stored on purchase, put back on
// rollback (also when the purchase fails for lack of money).
#include "plates/tuning_manager.h"

#include <gtest/gtest.h>

#include "garage/garage_fixture.h"
#include "garage/tuning_shop_session.h"
#include "plate_fixture.h"
#include "platform/physics/physics.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"

namespace cc::test {
namespace {

using Values = std::vector<std::int32_t>;

// Works the garage plate editor through its buttons and checks the plate, the shop basket, the
// stored preferences and the money. SetUp builds the shop session, the car's plate and the
// editor's screen, and only then sends the plate's collider into the editor, which binds it to
// that plate. From there an edit changes the plate at once and keeps a single basket entry
// pending. Buy charges for the entry and stores the plate, while Cancel, or a purchase without
// enough money, puts back the state found on entry.
class TuningManagerTest : public GarageFixture, public PlateBuilder {
 protected:
  void SetUp() override {
    MakeManager();
    session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
    plate = MakePlate();
    // The sensor hangs under the digits object, which itself lies under the letters and the
    // region, so a search up its parents meets all three controllers.
    sensor = Under(plate.digits->gameObject(), "PlateSensor")->AddComponent<BoxCollider>();
    // The car's own collider sits above the controllers, so the same search from here finds none
    // of them.
    body = &plate.car->AddComponent<BoxCollider>()->gameObject();

    GameObject* screen = GameObject::Create("PlateScreen");
    editor = screen->AddComponent<TuningManager>();
    GameObject* holder = Under(*screen, "DigitHolder", {-64, 19, 0});
    editor->DigitHolderForUR = holder;
    for (int i = 0; i < 3; ++i) {
      editor->incrementButtons.emplace_back(NewButton(*holder, "DigitUp" + std::to_string(i)));
      editor->decrementButtons.emplace_back(NewButton(*holder, "DigitDown" + std::to_string(i)));
    }
    // The letter button lists are optional and have to be created before buttons can be added to
    // them.
    editor->letterIncrementButtons.emplace();
    editor->letterDecrementButtons.emplace();
    for (int i = 0; i < 3; ++i) {
      editor->letterIncrementButtons->emplace_back(NewButton(*screen, "LetterUp" + std::to_string(i)));
      editor->letterDecrementButtons->emplace_back(NewButton(*screen, "LetterDown" + std::to_string(i)));
    }
    // Start positions of the third letter's buttons. The FZ layout flips the x, 183 to -183, and
    // Cancel has to bring these values back.
    editor->letterIncrementButtons->at(2)->transform().setLocalPosition({183, 410, 0});
    editor->letterDecrementButtons->at(2)->transform().setLocalPosition({183, -288, 0});
    editor->URnomer = NewButton(*screen, "UR");
    editor->FZnomer = NewButton(*screen, "FZ");
    editor->IncrRegion = NewButton(*screen, "RegionUp");
    editor->DecrRegion = NewButton(*screen, "RegionDown");
    editor->confirmButton = NewButton(*screen, "Buy");
    editor->cancelButton = NewButton(*screen, "Cancel");
    // Region steps depend on game time, so the clock starts from a known value.
    harness.SetGameTime(10);
    harness.Step();
    harness.Step();  // the front plate copy is made
    // Entering comes last because the editor takes its backup from the plate as it stands now,
    // with its layout set and its front copy made.
    editor->OnTriggerEnter(*sensor);
  }

  static Button* NewButton(GameObject& parent, const std::string& name) {
    return Under(parent, name)->AddComponent<Button>();
  }
  // Finds the button by name in the whole scene, so names must be unique there, and a missing one
  // would be a null dereference rather than a failed check.
  static void Press(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) GameObject::Find(name)->GetComponent<Button>()->Click();
  }
  Vector3 At(const std::string& name) const { return GameObject::Find(name)->transform().localPosition(); }

  TuningShopSession* session = nullptr;
  TestPlate plate;
  BoxCollider* sensor = nullptr;
  GameObject* body = nullptr;
  TuningManager* editor = nullptr;
};

TEST_F(TuningManagerTest, EveryEditKeepsOneEntryAtTheWholePlatePrice) {
  EXPECT_EQ(editor->shopSession.get(), session);
  Press("DigitUp0", 10);  // back to its first picture, still a change in the basket
  EXPECT_EQ(plate.digits->GetDigits()[0], 0);
  Press("LetterDown1");
  Press("FZ");
  // Three kinds of edit, twelve presses in all, still make one entry with one price.
  ASSERT_EQ(session->BasketEntries().size(), 1u);
  const auto& entry = session->BasketEntries().front();
  EXPECT_EQ(entry.slotId, "plate");
  EXPECT_EQ(entry.displayName, "Номер: смена");
  EXPECT_EQ(entry.price, 1500);
  EXPECT_TRUE(entry.isModule);
  EXPECT_TRUE(editor->plateEntryActive);
  // One letter press gives one log line, which shows the button was bound once.
  EXPECT_EQ(harness.CountLog("KNOPKA BUKVI"), 1);
  // Stepping down from 0 wraps to 25, the last of the 26 letter pictures.
  EXPECT_EQ(plate.letters->GetDigits()[1], 25);
}

TEST_F(TuningManagerTest, BuyingStoresThePlateAndMakesTheFrontCopyAnew) {
  // Exactly the price, so the purchase goes through and leaves 0.
  Record().moneyFinance = 1500;
  // Held so the test can see the old copy destroyed, not merely replaced in the field.
  const Ref<GameObject> oldFront = plate.digits->frontPlateParent;
  Press("DigitUp1");
  Press("LetterUp0");
  Press("UR");
  Press("Buy");
  EXPECT_EQ(Record().moneyFinance, 0);
  EXPECT_TRUE(harness.HasLog("Номер сохранён."));
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_FALSE(editor->plateEntryActive);
  // Keys join a field, the cell's index and the controller's object name, so digits and letters of
  // one car are stored apart.
  EXPECT_EQ(PlayerPrefs::GetInt("Digit_1_Car_Digits", -1), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("PosX_Back_0_Car_Digits"), -2.43f);
  EXPECT_EQ(PlayerPrefs::GetInt("Harf_0_Car_Letters", -1), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BukvPosX_2_Car_Letters"), 1.4f);
  harness.Step();
  EXPECT_FALSE(oldFront);
  ASSERT_TRUE(plate.digits->frontPlateParent);
  // Digit cells come first under the plate, so index 1 is the second digit. The test pictures are
  // named after their value, and "d1" is the digit just bought.
  EXPECT_EQ(plate.digits->frontPlateParent->GetComponentsInChildren<SpriteRenderer>()[1]->sprite->name, "d1");
}

TEST_F(TuningManagerTest, CancelPutsPlateRegionButtonsAndFrontCopyBackAsOnEntry) {
  // Copied before the edits, since the FZ press below moves the cells.
  const auto positions = plate.digits->GetPositions();
  const Vector3 letterAt = plate.letters->GetLetterPos();
  Press("DigitDown2");
  Press("LetterUp2");
  Press("RegionUp");
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), 1);  // a region step stores itself
  Press("FZ");
  // The digit buttons' holder moves with the layout too, its x going from -64 to 64.
  EXPECT_EQ(At("DigitHolder"), (Vector3{64, 19, 0}));
  EXPECT_EQ(At("LetterUp2"), (Vector3{-183, 410, 0}));

  Press("Cancel");
  EXPECT_TRUE(harness.HasLog("Номер возвращён к исходному."));
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(plate.digits->GetDigits(), (Values{0, 0, 0}));
  EXPECT_EQ(plate.digits->GetPositions(), positions);
  EXPECT_EQ(plate.letters->GetDigits(), (Values{0, 0, 0}));
  EXPECT_EQ(plate.letters->GetLetterPos(), letterAt);
  EXPECT_EQ(plate.region->currentRegionalIndex, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), 0);  // the unpaid region is not kept
  EXPECT_EQ(At("DigitHolder"), (Vector3{-64, 19, 0}));
  EXPECT_EQ(At("LetterUp2"), (Vector3{183, 410, 0}));
  EXPECT_EQ(At("LetterDown2"), (Vector3{183, -288, 0}));
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_2_Car_Digits"));
  // The front copy is looked at after another frame, and through frontPlateParent again, because a
  // rollback may replace it.
  harness.Step();
  const auto front = plate.digits->frontPlateParent->GetComponentsInChildren<SpriteRenderer>();
  EXPECT_EQ(front[0]->transform().localPosition(), positions[0]);  // not the rolled-back layout

  Press("Cancel");  // nothing left to cancel
  EXPECT_EQ(harness.CountLog("Номер возвращён к исходному."), 1);
}

// A region step stores itself at once (with a flush), but only a bought plate reaches the disk.
TEST_F(TuningManagerTest, ACrashWhileEditingStartsWithTheBoughtPlate) {
  PreferencesStore& store = *PlayerPrefs::Bound();
  // Writes the present state to the disk, so that abandoning the store later has a defined point
  // to return to.
  ASSERT_TRUE(PlayerPrefs::Save());
  // Whether the region has a key before any edit is not assumed; the test only asks that the disk
  // looks the same afterwards.
  const bool regionStoredBefore = PlayerPrefs::HasKey("RegionalIndex_Car_Region");
  const int regionBefore = PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1);
  Press("RegionUp");
  Press("DigitUp1");
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), 1);
  // Long enough for the timed flush to run while the edits are still unpaid.
  harness.StepSeconds(3);
  store.AbandonForTest();
  EXPECT_EQ(PlayerPrefs::HasKey("RegionalIndex_Car_Region"), regionStoredBefore);
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), regionBefore);
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_1_Car_Digits"));

  Record().moneyFinance = 1500;
  // Moves the clock well past the earlier region press, so the next one is not taken for a quick
  // repeat.
  harness.SetGameTime(20);
  Press("RegionUp");
  Press("Buy");
  store.AbandonForTest();
  // Compared with the controller rather than a fixed number, because abandoning the store did not
  // undo the region step made in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("RegionalIndex_Car_Region", -1), plate.region->currentRegionalIndex);
  // The digit was not pressed again: the plate still showed the earlier edit, and Buy stores the
  // plate as shown.
  EXPECT_EQ(PlayerPrefs::GetInt("Digit_1_Car_Digits", -1), 1);
}

TEST_F(TuningManagerTest, APurchaseWithoutEnoughMoneyRollsThePlateBack) {
  // One short of the price. Buy then ends in the same rollback as Cancel, and both messages are
  // logged.
  Record().moneyFinance = 1499;
  Press("DigitUp0");
  Press("UR");
  Press("Buy");
  EXPECT_TRUE(harness.HasLog("Недостаточно денег. Тюнинг возвращен к исходному состоянию."));
  EXPECT_TRUE(harness.HasLog("Номер возвращён к исходному."));
  EXPECT_EQ(Record().moneyFinance, 1499);
  EXPECT_EQ(plate.digits->GetDigits(), (Values{0, 0, 0}));
  EXPECT_EQ(At("DigitHolder"), (Vector3{-64, 19, 0}));
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_0_Car_Digits"));
}

TEST_F(TuningManagerTest, ReenteringWhilePendingKeepsTheFirstBackup) {
  Press("DigitUp0");
  // The digit is at 1 here. A second backup taken now would make Cancel return to 1 instead of 0.
  editor->OnTriggerEnter(*sensor);
  Press("DigitUp0");
  Press("Cancel");
  EXPECT_EQ(plate.digits->GetDigits()[0], 0);

  // A collider without plate controllers above it leaves the editor on no car.
  editor->OnTriggerEnter(*body->GetComponent<BoxCollider>());
  EXPECT_FALSE(editor->currentPlateController);
}

TEST_F(TuningManagerTest, TwoQuickRegionClicksStepOnceAndBothRegister) {
  harness.SetGameTime(20);
  // A step of zero runs a frame while the clock stays at the value just set.
  harness.Step(0);
  Press("RegionUp");
  harness.SetGameTime(20.05);
  harness.Step(0);
  Press("RegionUp");
  // The second click comes 0.05 seconds after the first and must not move the region on to 2.
  EXPECT_EQ(plate.region->currentRegionalIndex, 1);
  EXPECT_EQ(session->BasketEntries().size(), 1u);
}

TEST_F(TuningManagerTest, WithoutAShopSessionEditsAreNeitherChargedNorStored) {
  Destroy(&session->gameObject());
  // Lets the destruction take effect, so the editor has no session when the buttons are pressed.
  harness.Step();
  Record().moneyFinance = 5000;
  Press("DigitUp0");
  Press("Buy");
  Press("Cancel");
  // The edit itself still shows on the plate. Without a session no entry became pending, so Buy
  // has nothing to charge and Cancel nothing to roll back, and the digit stays at 1.
  EXPECT_EQ(plate.digits->GetDigits()[0], 1);
  EXPECT_FALSE(editor->plateEntryActive);
  EXPECT_EQ(Record().moneyFinance, 5000);
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_0_Car_Digits"));
}

}  // namespace
}  // namespace cc::test
