// The paint station: previews on the car, the basket's "paint" entry, buying, undoing, rolling
// back, and what the car's stored record holds meanwhile.
#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace cc::test {
namespace {

// The tests look for these exact log texts. kRestored is also checked for absence, so if the
// station's wording changes, those absence checks would keep passing without testing anything.
constexpr const char* kRestored = "Покраска кузова возвращена к исходной.";
constexpr const char* kSaved = "Покраска кузова сохранена.";
// The three colours lie much further apart than the 0.005 per component that still counts as the
// same paint, so a pick of one is not taken for another.
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kGreen{0.1f, 0.8f, 0.2f, 1};

// Each test starts with 10'000 money, a car whose record says blue at smoothness 0.5, and a
// started station whose slider stands at 0.727.
class BodyPaintStationTest : public PaintFixture {
 protected:
  void SetUp() override {
    MakeManager();
    Record().moneyFinance = 10'000;
    // Stored before the car is made, so the car finds blue in its record when it starts. The
    // smoothness 0.5 differs from the slider's 0.727 on purpose: a later 0.5 or 0.727 shows which
    // source a value came from.
    StoreLoadout(kBlue, 0.5f);
    car = MakeKitCar();
    MakeStation(car);
    // Drops whatever the start-up logged, so later log checks see just what the test itself
    // caused.
    harness.ClearLogs();
  }
  GameObject* car = nullptr;
};

TEST_F(BodyPaintStationTest, StartsOnTheCarsColourAndTheSlidersValueWithAnEmptyBasket) {
  EXPECT_EQ(painter->originalColor, kBlue);
  EXPECT_EQ(painter->previewColor, kBlue);
  EXPECT_EQ(picker->color(), kBlue);
  // The fixture sets the slider to 0.727 before the station starts, and the station takes that as
  // its starting smoothness; the 0.5 in the record does not move the slider.
  EXPECT_EQ(painter->originalMetallic, 0.727f) << "the slider's own value, not the stored smoothness";
  EXPECT_TRUE(session->BasketEntries().empty()) << "setting the picker on entering makes no entry";
  EXPECT_EQ(BodyColor(*car), kBlue);
}

TEST_F(BodyPaintStationTest, APickPreviewsAndStoresAtOnceAndKeepsOnePaintEntry) {
  picker->setColor(kRed);
  EXPECT_EQ(BodyColor(*car), kRed);
  EXPECT_EQ(StoredLoadout().paint, kRed) << "the car stores each previewed colour";
  ASSERT_EQ(session->BasketEntries().size(), 1u);
  const auto& entry = session->BasketEntries()[0];
  EXPECT_EQ(entry.slotId, "paint");
  EXPECT_EQ(entry.displayName, "Покраска кузова");
  EXPECT_EQ(entry.price, 500);
  EXPECT_TRUE(entry.isModule);
  EXPECT_FALSE(entry.alreadyOwned);

  picker->setColor(kGreen);  // a second pick replaces the entry
  ASSERT_EQ(session->BasketEntries().size(), 1u);
  // A total of 500 rather than 1'000 shows that the second pick did not add a second charge.
  EXPECT_EQ(session->TotalPrice(), 500);
  EXPECT_EQ(BodyColor(*car), kGreen);

  // Back to within 0.005 of every component: the entry goes, without a restore.
  picker->setColor({kBlue.r + 0.005f, kBlue.g - 0.005f, kBlue.b + 0.005f, 1});
  // The pick is about (0.105, 0.195, 0.905) against the original (0.1, 0.2, 0.9), which counts as
  // unchanged, so there is nothing left to pay for.
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_FALSE(harness.HasLog(kRestored));
}

TEST_F(BodyPaintStationTest, TheSmoothnessAloneMakesTheEntryAndBackRemovesIt) {
  // setValue reaches the station through the listener the fixture adds, which calls ChangeValue.
  // The colour stays blue, so the entry comes from the smoothness alone.
  slider->setValue(0.3f);
  EXPECT_EQ(BodySmoothness(*car), 0.3f);
  EXPECT_EQ(StoredLoadout().smoothness, 0.3f);
  ASSERT_TRUE(session->HasEntry("paint"));
  EXPECT_EQ(session->TotalPrice(), 500);
  // The comparison is with the slider's starting 0.727; going to the stored 0.5 would not be a
  // return to the original.
  slider->setValue(0.727f);
  EXPECT_FALSE(session->HasEntry("paint"));
}

TEST_F(BodyPaintStationTest, CancelPutsEverythingBackAndWithoutAnEntryDoesNothing) {
  painter->cancelButton->Click();
  EXPECT_FALSE(harness.HasLog(kRestored)) << "nothing to undo";

  picker->setColor(kRed);
  slider->setValue(0.2f);
  painter->cancelButton->Click();
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(picker->color(), kBlue);
  EXPECT_EQ(slider->value(), 0.727f);
  EXPECT_EQ(BodyColor(*car), kBlue);
  // Cancel restores the smoothness the station started with, 0.727, not the 0.5 that was in the
  // record before the visit.
  EXPECT_EQ(BodySmoothness(*car), 0.727f);
  EXPECT_EQ(StoredLoadout().paint, kBlue);
  // Exactly one message: the first click logged nothing, and putting back both the picker and the
  // slider counts as a single restore.
  EXPECT_EQ(harness.CountLog(kRestored), 1);
}

TEST_F(BodyPaintStationTest, BuyingChargesStoresAndMakesTheBoughtColourTheEnterColour) {
  picker->setColor(kRed);
  painter->buyButton->Click();
  // 10'000 less the paint's price of 500.
  EXPECT_EQ(Record().moneyFinance, 9'500);
  EXPECT_TRUE(harness.HasLog(kSaved));
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(painter->originalColor, kRed);
  EXPECT_EQ(StoredLoadout().paint, kRed);

  picker->setColor(kGreen);
  // Green differs from the new original, red, and makes an entry; red then matches it and the
  // entry goes. Had the original stayed blue, this pick would leave 500 to pay.
  picker->setColor(kRed);  // the bought colour again: nothing to pay
  EXPECT_TRUE(session->BasketEntries().empty());
}

TEST_F(BodyPaintStationTest, TooLittleMoneyRollsThePaintBackWithoutANewEntry) {
  // One short of the price of 500, so the purchase has to fail at the closest possible amount.
  Record().moneyFinance = 499;
  picker->setColor(kRed);
  slider->setValue(0.1f);
  // Bought through the session instead of the station's button, so the rollback must reach the
  // station from the basket's side.
  EXPECT_FALSE(session->BuyBasket());
  EXPECT_EQ(Record().moneyFinance, 499);
  // Putting the picker and slider back changes their values just as a player would. Between the
  // two moves the paint still differs from the original, so the station must not treat its own
  // moves as picks.
  EXPECT_TRUE(session->BasketEntries().empty()) << "the station's own moves make no entry";
  EXPECT_EQ(picker->color(), kBlue);
  EXPECT_EQ(slider->value(), 0.727f);
  EXPECT_EQ(BodyColor(*car), kBlue);
  EXPECT_EQ(StoredLoadout().paint, kBlue);
  EXPECT_EQ(StoredLoadout().smoothness, 0.727f);
  EXPECT_TRUE(harness.HasLog(kRestored));
}

TEST_F(BodyPaintStationTest, LeavingWithAnUnpaidPreviewPutsTheStoredRecordBack) {
  picker->setColor(kRed);
  slider->setValue(0.2f);
  // Makes sure the record really holds the preview first; otherwise the checks after leaving would
  // pass with nothing having been put back.
  ASSERT_EQ(StoredLoadout().paint, kRed);
  Destroy(painter->gameObject());  // the garage goes, whatever way the player left it
  Destroy(car);
  // The destruction is carried through by this step, with station and car going together, so the
  // record must come back right even though the car goes too.
  harness.Step();
  EXPECT_EQ(StoredLoadout().paint, kBlue);
  // The record gets the station's starting smoothness, 0.727, so it does not return to the 0.5 it
  // held before the visit.
  EXPECT_EQ(StoredLoadout().smoothness, 0.727f);
}

TEST_F(BodyPaintStationTest, LeavingAfterBuyingKeepsTheBoughtPaint) {
  picker->setColor(kRed);
  // Confirming makes red the original, so the put-back on leaving has nothing to revert.
  painter->ConfirmPurchase();
  Destroy(painter->gameObject());
  harness.Step();
  EXPECT_EQ(StoredLoadout().paint, kRed);
}

// The car stores each previewed colour in memory; the disk only ever gets a paid one.
TEST_F(BodyPaintStationTest, ACrashWhilePreviewingStartsWithTheBoughtPaint) {
  PreferencesStore& store = *PlayerPrefs::Bound();
  picker->setColor(kRed);
  slider->setValue(0.2f);
  harness.StepSeconds(3);  // the timed flush
  Manager::Instance()->SaveData();  // and a save of another part of the game
  // Discards what is held in memory but was not written, as a crash would; reads after this show
  // what the disk had.
  store.AbandonForTest();
  EXPECT_EQ(StoredLoadout().paint, kBlue);
  // Here 0.5 is right, unlike after a normal leave: the station had no chance to write its 0.727,
  // and the disk still holds the record from SetUp.
  EXPECT_EQ(StoredLoadout().smoothness, 0.5f);

  picker->setColor(kGreen);
  painter->buyButton->Click();
  picker->setColor(kRed);  // previewing again after buying
  harness.StepSeconds(3);
  store.AbandonForTest();
  // The red preview after the purchase stayed in memory, so the paid green is what survives.
  EXPECT_EQ(StoredLoadout().paint, kGreen);
}

TEST_F(BodyPaintStationTest, APaintPurchaseCutByTheDiskLeavesTheChargeAndThePaintTogetherOrNeither) {
  PreferencesStore& store = *PlayerPrefs::Bound();
  // Puts the uncharged 10'000 on disk first, so a failed purchase has a known record to fall back
  // to.
  Manager::Instance()->SaveData();
  for (int landed = 0; landed <= 1; ++landed) {
    SCOPED_TRACE(landed);
    // The second pass uses another colour, so it is a real change whichever of blue or red the
    // station holds as its original after the first.
    picker->setColor(landed == 0 ? kRed : kGreen);
    // Lets this many writes succeed and fails the ones after: with 0 not even the first lands,
    // with 1 exactly one does. The -1 after the purchase turns the failing off again.
    store.FailWritesAfterForTest(landed);
    painter->buyButton->Click();
    store.FailWritesAfterForTest(-1);
    store.AbandonForTest();
    // The manager still has the charge in its own memory, so it must read the record again before
    // the money can be compared.
    Manager::Instance()->LoadData();
    const bool charged = Record().moneyFinance == 9'500;
    const bool painted = !(StoredLoadout().paint == kBlue);
    EXPECT_EQ(charged, painted);
    // With no write landed neither is kept; with one landed both are. Charge and paint therefore
    // have to go to disk in a single write, since splitting them would leave one without the
    // other.
    EXPECT_EQ(charged, landed == 1);
  }
}

// No SetUp here: each test chooses whether there is a manager, a stored paint or a current car.
class BodyPaintStationWithoutCarTest : public PaintFixture {};

TEST_F(BodyPaintStationWithoutCarTest, WithoutACurrentVehicleNothingIsPaintedButTheEntryFollows) {
  MakeManager();
  GameObject* parked = MakeKitCar();  // not the current vehicle: no registry player either
  harness.Step();
  const Color before = BodyColor(*parked);
  MakeStation(nullptr);
  EXPECT_EQ(painter->originalColor, CustomizationLoadout::kUnsetPaint);
  picker->setColor(kRed);
  slider->setValue(0.1f);
  EXPECT_EQ(BodyColor(*parked), before);
  EXPECT_NE(BodySmoothness(*parked), 0.1f);
  EXPECT_TRUE(session->HasEntry("paint"));
  // The key may be missing or hold another paint; what must not happen is that the red pick ends
  // up in the parked car's record.
  EXPECT_FALSE(PlayerPrefs::HasKey(LoadoutKey()) && StoredLoadout().paint == kRed);
}

TEST_F(BodyPaintStationWithoutCarTest, ANeverPaintedCarIsUndoneToTheColourItShowsNotToAnInvisibleWhite) {
  MakeManager();
  // Nothing was stored for this car, so its loadout has no paint of its own and the station must
  // take the colour from the body it sees.
  GameObject* car = BuildCar({.name = kCarName, .bodyColor = {0.7f, 0.1f, 0.1f, 1}});
  FitPaintAndWheelSizes(*car);
  MakeStation(car);
  EXPECT_EQ(picker->color(), Color(0.7f, 0.1f, 0.1f, 1));
  picker->setColor(kBlue);
  painter->CancelPainting();
  EXPECT_EQ(BodyColor(*car), Color(0.7f, 0.1f, 0.1f, 1));
}

TEST_F(BodyPaintStationWithoutCarTest, MissingReferencesLeaveTheStationInert) {
  auto* loose = GameObject::Create("Paint")->AddComponent<BodyPainter>();
  auto* lonePicker = GameObject::Create("Picker")->AddComponent<ColorPicker>();
  // Just the picker is set; the customisation manager, slider and buttons stay empty.
  loose->picker = lonePicker;
  harness.Step();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Назначьте ссылки в инспекторе!"));
  // The station gives up before subscribing, so a later pick cannot run code that would use the
  // empty references.
  EXPECT_EQ(lonePicker->onColorChanged.listenerCount(), 0u);
}

TEST_F(BodyPaintStationWithoutCarTest, APaintPartWithoutRendererLogsAndANetworkCopyStoresNothing) {
  GameObject* car = MakeKitCar();
  harness.Step();
  PlayerPrefs::DeleteKey(LoadoutKey());
  auto* part = car->GetComponentInChildren<BodyPaintUpgrade>();
  part->bodyRenderer.reset();
  // Without a renderer the update must stop before it changes the loadout, or the car would store
  // a colour it does not show.
  part->UpdatePaint(kRed);
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Body renderer is not selected for this painter!"));
  EXPECT_NE(car->GetComponent<CustomizationApplier>()->loadout.paint, kRed);

  // Another player's car shows that player's paint; this device keeps no record of it.
  GameObject* copy = MakeKitCar("RemoteCar");
  // Set before the step that starts the car, so it already holds when the car would load or store
  // its look.
  copy->GetComponent<CustomizationApplier>()->autoLoadLoadout = false;
  harness.Step();
  copy->GetComponent<CustomizationApplier>()->paintManager->Paint(kGreen);
  EXPECT_EQ(BodyColor(*copy), kGreen);
  EXPECT_FALSE(PlayerPrefs::HasKey(std::string(CustomizationApplier::kLoadoutKeyPrefix) + "RemoteCar"));
}

}  // namespace
}  // namespace cc::test
