/*
 * Follows the shop session from entering on a car, through previews and module entries in its
 * basket, to buying, cancelling or losing the car. Entering takes a snapshot of the shown
 * variants, and a preview keeps a slot in the basket only while the slot differs from that
 * snapshot. BuyBasket either charges, commits the modules, saves and makes the bought state the
 * new snapshot, or, when money is short, puts the car back and runs the modules' restore actions.
 * The fixture's event counter is shared by the setup and the test body, so several tests reset it
 * just before the step they measure.
 */
#include "garage/tuning_shop_session.h"

#include <gtest/gtest.h>

#include "garage_fixture.h"
#include "platform/storage/preferences.h"

namespace cc::test {
namespace {

constexpr const char* kNotEnoughMoney = "Недостаточно денег. Тюнинг возвращен к исходному состоянию.";
constexpr const char* kBought = "Тюнинг куплен и применен.";

class TuningShopSessionTest : public GarageFixture {
 protected:
  void SetUp() override {
    manager = MakeManager();
    car = MakeSedan();
    session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
    session->BasketChanged.Add([this] { ++changes; });
    harness.Step();  // the car loads, then the session finds it and enters
    // The counter was subscribed before the frame ran, so whatever entering raised is wiped here
    // and a test counts its own events from zero.
    changes = 0;
  }
  std::vector<std::string> BasketIds() const {
    std::vector<std::string> ids;
    for (const auto& entry : session->BasketEntries()) ids.push_back(entry.slotId);
    return ids;
  }
  // Analytics reports of bought customisations, as the provider logs them.
  std::vector<std::string> PurchaseReports() const {
    std::vector<std::string> reports;
    for (const std::string& line : harness.LogTexts())
      if (line.find("customization_purchased") != std::string::npos) reports.push_back(line);
    return reports;
  }
  // Uses at(), which throws on a missing index, so a basket that is too short fails the test
  // instead of reading past its end.
  const TuningShopSession::BasketEntry& Entry(std::size_t i) const { return session->BasketEntries().at(i); }

  Manager* manager = nullptr;
  CarTuningVisualController* car = nullptr;
  TuningShopSession* session = nullptr;
  int changes = 0;
};

// Module actions that count their runs.
struct ModuleProbe {
  int commits = 0;
  int restores = 0;
  std::function<void()> Commit() {
    // The action captures this, so it may run only while the probe is alive.
    return [this] { ++commits; };
  }
  std::function<void()> Restore() {
    return [this] { ++restores; };
  }
};

TEST_F(TuningShopSessionTest, StartsOnTheSceneCarWithAnEmptyBasket) {
  EXPECT_EQ(session->CurrentCar(), car);
  ASSERT_TRUE(session->enterSnapshot.has_value());
  // The snapshot maps each slot id to the variant shown on entering; it is what later previews are
  // compared with and what a rollback returns to.
  EXPECT_EQ(*session->enterSnapshot, (CarTuningVisualController::Snapshot{{"front_lights", 0}, {"spoiler", 0}}));
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(session->TotalPrice(), 0);
}

TEST_F(TuningShopSessionTest, PreviewPutsAPricedEntryAndShowsTheVariant) {
  // The last argument is only a fallback price. Lights variant 2 has its own price of 2500, which
  // wins over the 2000 passed here, while the spoiler takes the passed 1800, so the total is 2500
  // + 1800 = 4300.
  session->PreviewPart("front_lights", 2, 2000);
  session->PreviewPart("spoiler", 1, 1800);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(car->GetCurrentIndex("front_lights"), 2);
  ASSERT_EQ(BasketIds(), (std::vector<std::string>{"front_lights", "spoiler"}));
  EXPECT_EQ(Entry(0).partId, "Sedan_front_lights_2");
  EXPECT_EQ(Entry(0).displayName, "Фары: Линзы");
  EXPECT_EQ(Entry(0).variantIndex, 2);
  EXPECT_EQ(Entry(0).price, 2500);
  EXPECT_FALSE(Entry(0).alreadyOwned);
  EXPECT_FALSE(Entry(0).isModule);
  EXPECT_EQ(Entry(1).displayName, "Спойлер: Спойлер 1");
  EXPECT_EQ(Entry(1).price, 1800);
  EXPECT_EQ(session->TotalPrice(), 4300);
  EXPECT_TRUE(session->HasEntry("spoiler"));
}

TEST_F(TuningShopSessionTest, ReplacingAnEntryKeepsItsPlaceAndSteppingBackRemovesIt) {
  session->PreviewPart("front_lights", 1, 2000);
  session->PreviewPart("spoiler", 2, 2000);
  const int totalBefore = session->TotalPrice();
  session->PreviewPart("front_lights", 3, 2000);
  ASSERT_EQ(BasketIds(), (std::vector<std::string>{"front_lights", "spoiler"}));
  EXPECT_EQ(Entry(0).variantIndex, 3);
  // Lights variant 3 costs 4000 and the spoiler uses its fallback of 2000.
  EXPECT_EQ(session->TotalPrice(), 4000 + 2000);

  session->PreviewPart("front_lights", 0, 2000);  // back on the enter variant
  EXPECT_EQ(BasketIds(), std::vector<std::string>{"spoiler"});
  // The earlier total was 1000 for lights variant 1 plus 2000 for the spoiler, so taking the 1000
  // off leaves the spoiler alone.
  EXPECT_EQ(session->TotalPrice(), totalBefore - 1000);
  session->PreviewPart("front_lights", 1, 2000);  // a returning slot goes last
  EXPECT_EQ(BasketIds(), (std::vector<std::string>{"spoiler", "front_lights"}));
  // Each of the five previews changed the basket: two puts, a replacement, a removal and another
  // put.
  EXPECT_EQ(changes, 5);
}

TEST_F(TuningShopSessionTest, PreviewsAndRemovalsThatChangeNothingRaiseNoEvent) {
  // The sedan has no roof slot, and with an empty basket the two removals below find no entry to
  // take out.
  session->PreviewPart("roof", 1, 2000);
  session->RemoveFromBasket("front_lights");
  session->ClearModuleEntry("paint");
  auto* other = GameObject::Create("Shop2")->AddComponent<TuningShopSession>();
  int otherChanges = 0;
  other->BasketChanged.Add([&] { ++otherChanges; });
  other->PreviewPart("front_lights", 1, 2000);  // no car bound yet
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(otherChanges, 0);
  EXPECT_EQ(car->GetCurrentIndex("front_lights"), 0);
}

TEST_F(TuningShopSessionTest, RemovingASlotEntryPutsTheSlotBack) {
  session->PreviewPart("spoiler", 2, 2000);
  // Removing a slot entry also returns the car to the variant it entered with, here from 2 to 0.
  // Without that the car would go on showing a part that is no longer in the basket.
  session->RemoveFromBasket("spoiler");
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(Shown(*car->GetSlot("spoiler")), std::vector<int>{0});
  EXPECT_EQ(changes, 2);
}

// Setting a module again under the same id replaces its entry in place and drops the old actions
// unrun. ClearModuleEntry takes the entry out without restoring, RemoveFromBasket runs the restore
// action, and EnterShop empties the basket and runs neither action.
TEST_F(TuningShopSessionTest, ModuleEntriesRunTheirActionsOnlyWhereTheContractSays) {
  ModuleProbe first, second, plate;
  session->SetModuleEntry("paint", "Покраска кузова", 500, first.Commit(), first.Restore(), false);
  session->PreviewPart("spoiler", 1, 2000);
  session->SetModuleEntry("paint", "Покраска кузова", 700, second.Commit(), second.Restore(), false);
  ASSERT_EQ(BasketIds(), (std::vector<std::string>{"paint", "spoiler"}));
  EXPECT_EQ(Entry(0).price, 700);
  EXPECT_EQ(Entry(0).partId, "paint");
  EXPECT_TRUE(Entry(0).isModule);
  EXPECT_EQ(Entry(0).variantIndex, 0);
  EXPECT_EQ(first.restores + first.commits, 0);  // a replaced entry is not restored

  session->ClearModuleEntry("paint");
  EXPECT_EQ(second.restores, 0);
  // Paint put, spoiler put, paint replaced, paint cleared.
  EXPECT_EQ(changes, 4);

  session->SetModuleEntry("plate", "Номер: смена", 1500, plate.Commit(), plate.Restore(), false);
  session->RemoveFromBasket("plate");
  EXPECT_EQ(plate.restores, 1);
  EXPECT_EQ(plate.commits, 0);

  session->SetModuleEntry("paint", "Покраска кузова", 500, nullptr, nullptr, false);
  session->RemoveFromBasket("paint");  // absent actions are skipped
  session->SetModuleEntry("paint", "Покраска кузова", 500, second.Commit(), second.Restore(), false);
  session->EnterShop(car);
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(second.restores + second.commits, 0);
}

TEST_F(TuningShopSessionTest, BuyingChargesCommitsAndMakesTheBoughtStateTheEnterState) {
  ModuleProbe paint;
  std::int64_t moneyAtCommit = -1;
  Record().moneyFinance = 10'000;
  session->PreviewPart("front_lights", 2, 2000);
  session->SetModuleEntry(
      "paint", "Покраска кузова", 500,
      [&] {
        // Reading the money inside the commit action pins the order: the charge comes first, then
        // the commit. The promo pushed next must in turn land in the record before it is saved.
        moneyAtCommit = Record().moneyFinance;
        Record().activatedPromos->push_back("PAINT_COMMITTED");  // saved with the purchase
      },
      paint.Restore(), false);
  changes = 0;

  ASSERT_TRUE(session->BuyBasket());
  // The lights cost 2500 and the paint 500, which makes 3000.
  EXPECT_EQ(moneyAtCommit, 10'000 - 3000);
  EXPECT_EQ(Record().moneyFinance, 7000);
  EXPECT_EQ(*Record().ownedTuningParts, std::vector<std::string>{"Sedan_front_lights_2"});
  EXPECT_EQ(*Record().installedTuningParts, (std::vector<TuningInstalledPart>{{"Sedan", "front_lights", 2}}));
  EXPECT_EQ(paint.restores, 0);
  EXPECT_TRUE(session->BasketEntries().empty());
  // The whole purchase raises one event, however many entries it empties from the basket.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(harness.HasLog(kBought));
  const auto reports = PurchaseReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Фары: Линзы"), std::string::npos);
  EXPECT_NE(reports[1].find("Покраска кузова"), std::string::npos);

  // Loading replaces the record in memory, so a commit that ran after the save would lose its
  // promo here.
  manager->LoadData();  // what reached the store
  EXPECT_EQ(Record().moneyFinance, 7000);
  EXPECT_EQ(Record().activatedPromos->back(), "PAINT_COMMITTED");
  EXPECT_EQ(*Record().installedTuningParts, (std::vector<TuningInstalledPart>{{"Sedan", "front_lights", 2}}));

  // The bought variant is the new enter state; a variant bought before costs nothing.
  session->PreviewPart("front_lights", 2, 2000);
  EXPECT_TRUE(session->BasketEntries().empty());
  Record().ownedTuningParts->push_back("Sedan_spoiler_2");
  session->PreviewPart("spoiler", 2, 2000);
  ASSERT_EQ(session->BasketEntries().size(), 1u);
  EXPECT_TRUE(Entry(0).alreadyOwned);
  EXPECT_EQ(Entry(0).PriceToPay(), 0);
  // An owned part keeps its list price in the entry; PriceToPay is what drops to 0, and the total
  // follows PriceToPay.
  EXPECT_EQ(Entry(0).price, 2000);
}

TEST_F(TuningShopSessionTest, AnEmptyBasketIsBoughtAndSaved) {
  // With the stored save deleted first, the key can only be back afterwards if BuyBasket wrote the
  // record.
  PlayerPrefs::DeleteKey(Manager::encryptedKey);
  ASSERT_TRUE(session->BuyBasket());
  EXPECT_EQ(Record().moneyFinance, Datas::kStartingMoney);
  EXPECT_TRUE(PlayerPrefs::HasKey(Manager::encryptedKey));
  EXPECT_TRUE(harness.HasLog(kBought));
  EXPECT_EQ(changes, 1);
}

TEST_F(TuningShopSessionTest, AnAllOwnedBasketCostsNothingAndIsStillFitted) {
  Record().ownedTuningParts = {"Sedan_front_lights_3", "Sedan_spoiler_1"};
  // Zero money is enough for a total of zero. The owned ids are not added a second time and no
  // purchase is reported, yet both variants are still recorded as installed.
  Record().moneyFinance = 0;
  session->PreviewPart("front_lights", 3, 2000);
  session->PreviewPart("spoiler", 1, 2000);
  EXPECT_EQ(session->TotalPrice(), 0);
  ASSERT_TRUE(session->BuyBasket());
  EXPECT_TRUE(PurchaseReports().empty());
  EXPECT_EQ(Record().moneyFinance, 0);
  EXPECT_EQ(Record().ownedTuningParts->size(), 2u);
  EXPECT_EQ(*Record().installedTuningParts,
            (std::vector<TuningInstalledPart>{{"Sedan", "front_lights", 3}, {"Sedan", "spoiler", 1}}));
}

TEST_F(TuningShopSessionTest, TooLittleMoneyRollsEverythingBack) {
  ModuleProbe paint, plate;
  // The basket comes to 4000 + 2000 + 500 + 1500 = 8000. The 1000 would cover the paint alone, but
  // a basket is bought whole or not at all, so every slot and both modules go back.
  Record().moneyFinance = 1000;
  session->PreviewPart("front_lights", 3, 2000);
  session->PreviewPart("spoiler", 2, 2000);
  session->SetModuleEntry("paint", "Покраска кузова", 500, paint.Commit(), paint.Restore(), false);
  session->SetModuleEntry("plate", "Номер: смена", 1500, plate.Commit(), plate.Restore(), false);
  changes = 0;

  EXPECT_FALSE(session->BuyBasket());
  EXPECT_TRUE(harness.HasLog(kNotEnoughMoney));
  EXPECT_EQ(paint.restores, 1);
  EXPECT_EQ(plate.restores, 1);
  EXPECT_EQ(paint.commits + plate.commits, 0);
  EXPECT_EQ(Shown(*car->GetSlot("front_lights")), std::vector<int>{0});
  EXPECT_EQ(Shown(*car->GetSlot("spoiler")), std::vector<int>{0});
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(Record().moneyFinance, 1000);
  EXPECT_TRUE(Record().ownedTuningParts->empty());
  EXPECT_TRUE(Record().installedTuningParts->empty());
  EXPECT_FALSE(harness.HasLog(kBought));
  EXPECT_TRUE(PurchaseReports().empty());
  // Undoing two slots and two modules is still a single event.
  EXPECT_EQ(changes, 1);
}

TEST_F(TuningShopSessionTest, MoneyEqualToTheTotalIsEnough) {
  // Money has to be at least the total: 1000 against 1000 buys and leaves 0, while 999 is refused,
  // stays 999 and sends the slot back to variant 0.
  struct Case {
    std::int64_t money;
    bool bought;
    std::int64_t moneyAfter;
    std::int32_t shownAfter;
  };
  for (const Case c : {Case{1000, true, 0, 1}, Case{999, false, 999, 0}}) {
    SCOPED_TRACE(c.money);
    // The first round leaves spoiler variant 1 fitted and owned. Resetting the slot, entering
    // again and clearing the ownership undo that; otherwise the second preview would match the
    // enter state, or cost nothing, and the refusal would not be reached.
    car->Preview("spoiler", 0);
    session->EnterShop(car);
    Record().moneyFinance = c.money;
    Record().ownedTuningParts->clear();
    session->PreviewPart("spoiler", 1, 1000);
    ASSERT_EQ(session->TotalPrice(), 1000);
    EXPECT_EQ(session->BuyBasket(), c.bought);
    EXPECT_EQ(Record().moneyFinance, c.moneyAfter);
    EXPECT_EQ(car->GetCurrentIndex("spoiler"), c.shownAfter);
  }
}

TEST_F(TuningShopSessionTest, WithoutAManagerNothingIsBought) {
  session->PreviewPart("spoiler", 1, 2000);
  changes = 0;
  Destroy(manager->gameObject());
  // The frame lets the destruction take effect so that Instance() becomes null, and the logs are
  // cleared so that the last check sees only what BuyBasket writes.
  harness.Step();
  harness.ClearLogs();
  ASSERT_EQ(Manager::Instance(), nullptr);
  // Unlike a refusal for lack of money, this one leaves the entry and the previewed variant as
  // they are, raises no event and logs nothing.
  EXPECT_FALSE(session->BuyBasket());
  EXPECT_EQ(session->BasketEntries().size(), 1u);
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 1);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(harness.Logs().empty());
}

TEST_F(TuningShopSessionTest, ASecondEnterTakesAFreshSnapshotAndRestoresNothing) {
  session->PreviewPart("spoiler", 2, 2000);
  // The unbought variant 2 is still on the car at this moment, so it is what the new snapshot
  // records.
  session->EnterShop(car);
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 2);
  EXPECT_EQ(session->enterSnapshot->at("spoiler"), 2);
  // Entering on null drops the snapshot, so the cancel that follows has no state to return to and
  // the car keeps variant 2.
  session->EnterShop(nullptr);
  EXPECT_FALSE(session->enterSnapshot.has_value());
  session->CancelAndExit();
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 2);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// Faults where the player could pay for nothing or be paid by the shop.
TEST_F(TuningShopSessionTest, PartsOfACarThatIsGoneLeaveTheBasketAndAreNeverCharged) {
  ModuleProbe paint;
  session->PreviewPart("front_lights", 2, 0);
  session->SetModuleEntry("paint", "Покраска кузова", 500, paint.Commit(), paint.Restore(), false);
  session->PreviewPart("spoiler", 1, 700);
  const std::int64_t money = Record().moneyFinance;
  // A disabled session gets no update in which to notice that the car is gone, so all three
  // entries are still there after the frame. BuyBasket has to check the car itself: it drops the
  // two slot entries and charges only the 500 for the paint.
  session->setEnabled(false);  // no frame of the session between the car going and the purchase
  Destroy(&car->gameObject());
  harness.Step();
  EXPECT_EQ(session->BasketEntries().size(), 3u);
  EXPECT_TRUE(session->BuyBasket()) << "the paint is still bought";
  EXPECT_EQ(Record().moneyFinance, money - 500);
  EXPECT_EQ(paint.commits, 1);
  EXPECT_TRUE(Record().ownedTuningParts->empty());
  EXPECT_EQ(PurchaseReports().size(), 1u);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "The tuned car is gone; its 2 parts leave the basket"));

}

TEST_F(TuningShopSessionTest, CarDestroyedBetweenFramesEmptiesItsSlotEntries) {
  session->PreviewPart("front_lights", 3, 0);
  session->SetModuleEntry("paint", "Покраска кузова", 500, nullptr, nullptr, false);
  Destroy(&car->gameObject());
  // Two frames are run so that the session gets an update after the destruction has taken effect.
  // The paint is a module entry and does not depend on the car's slots, so it stays with its 500.
  harness.Step();
  harness.Step();
  EXPECT_EQ(BasketIds(), std::vector<std::string>{"paint"}) << "the basket screen must not keep showing them";
  EXPECT_EQ(session->TotalPrice(), 500);
}

TEST_F(TuningShopSessionTest, NegativeModulePriceCostsNothingAndPaysNothing) {
  // Taken as it stands, this price would add 5000 to the player's money when subtracted.
  // PriceToPay treats it as 0, and the total and the charge follow.
  session->SetModuleEntry("plate", "Номер: смена", -5000, nullptr, nullptr, false);
  EXPECT_EQ(Entry(0).PriceToPay(), 0);
  EXPECT_EQ(session->TotalPrice(), 0);
  const std::int64_t money = Record().moneyFinance;
  EXPECT_TRUE(session->BuyBasket());
  EXPECT_EQ(Record().moneyFinance, money);
}

TEST_F(TuningShopSessionTest, CarBoundInTheFrameItIsMadeStartsFromItsFittedParts) {
  // The record knows the car as Coupe, the second argument of MakeCar below, and not by its object
  // name CoupeModel.
  Record().ownedTuningParts = std::vector<std::string>{"Coupe_spoiler_2"};
  Record().installedTuningParts = std::vector<TuningInstalledPart>{{"Coupe", "spoiler", 2}};
  CarTuningVisualController* coupe = MakeCar("CoupeModel", "Coupe");
  AddSlot(*coupe, "spoiler", 3);
  // The saved variant must be on the car before the snapshot is taken. A snapshot of the bare car
  // would hold 0, and the fitted part would then count as a change to be paid for.
  session->EnterShop(coupe);  // before the car's first frame
  EXPECT_EQ(*session->enterSnapshot, (CarTuningVisualController::Snapshot{{"spoiler", 2}}));
  EXPECT_EQ(Shown(*coupe->GetSlot("spoiler")), std::vector<int>{2});

  session->PreviewPart("spoiler", 0, 0);
  EXPECT_EQ(BasketIds(), std::vector<std::string>{"spoiler"}) << "stock is a change from the fitted part";
  session->PreviewPart("spoiler", 2, 0);
  EXPECT_TRUE(session->BasketEntries().empty()) << "back on the fitted part";
  session->PreviewPart("spoiler", 1, 0);
  // Goes from the previewed 1 back to the snapshot's 2, not to variant 0.
  session->CancelAndExit();
  harness.Step();  // the car's Start must not undo the rollback
  EXPECT_EQ(Shown(*coupe->GetSlot("spoiler")), std::vector<int>{2});
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

TEST_F(TuningShopSessionTest, PurchaseOfSeveralPartsIsOneWriteAndACrashBeforeItChargesNothing) {
  PreferencesStore& store = *PlayerPrefs::Bound();
  ModuleProbe paint;
  session->PreviewPart("front_lights", 2, 0);
  session->PreviewPart("spoiler", 1, 700);
  // This commit action writes a preference of its own, which has to share the purchase's single
  // write and not cause a second one.
  session->SetModuleEntry("paint", "Покраска кузова", 500, [] { PlayerPrefs::SetInt("paintCommitted", 1); }, nullptr,
                          false);
  const std::int64_t money = Record().moneyFinance;
  const int commits = store.committedWrites();
  ASSERT_TRUE(session->BuyBasket());
  EXPECT_EQ(store.committedWrites(), commits + 1) << "money, both parts and the paint in one transaction";

  // The next purchase has its write path cut and the game dies before another flush.
  session->PreviewPart("front_lights", 3, 0);
  session->PreviewPart("spoiler", 2, 700);
  // The write path is cut before the purchase, so whatever it does to the record in memory does
  // not reach the store, and the error log is the sign of that.
  store.FailWritesForTest(true);
  session->BuyBasket();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "SaveData: the preferences store could not be written"));
  store.FailWritesForTest(false);
  // Drops the unwritten changes, so LoadData can only read the last committed state.
  store.AbandonForTest();
  manager->LoadData();
  // The first purchase was 2500 for the lights, 700 for the spoiler and 500 for the paint. The
  // second one's 4000 and 700 must not show up, and neither must its two part ids.
  EXPECT_EQ(Record().moneyFinance, money - 2500 - 700 - 500) << "the state after the first purchase only";
  EXPECT_EQ(*Record().ownedTuningParts, (std::vector<std::string>{"Sedan_front_lights_2", "Sedan_spoiler_1"}));
  EXPECT_EQ(PlayerPrefs::GetInt("paintCommitted"), 1);
}

}  // namespace
}  // namespace cc::test
