// The progress manager's money, cars and promo codes, and its one shared place.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "platform/base/text.h"
#include "progress/manager.h"
#include "progress/owned_cars_copy.h"

namespace cc {
namespace {

// Checks how the progress manager changes money, opens cars and redeems promo codes, and which
// manager Manager::Instance() returns. The constructor gives one manager a car table, steps the
// engine so that start-up loading runs, and clears the log so that later log checks see only what
// the test itself caused. Tests then act on the manager and look at its effects in three places:
// the record in memory through data(), the log through the harness, and the preferences store
// through Saves(). The harness is declared before the manager pointer because the engine must
// exist before an object is created.
class ManagerTest : public ::testing::Test {
 protected:
  ManagerTest() {
    SetNumberLocale("en_US");
    manager = GameObject::Create("Manager")->AddComponent<Manager>();
    // Six cars but only three names, so indexes 3 to 5 are valid cars without a name. The table is
    // set before the step because loading carries configured car tables into a fresh record.
    manager->myData->availableCars = std::vector<bool>{true, false, false, false, false, false};
    manager->myData->nameCars = std::vector<std::string>{"Nexia", "Cobalt", "Malibu"};
    harness.Step();
    harness.ClearLogs();
  }
  // Gives the live record, not a copy, so tests can also change it in place. myData must hold a
  // value.
  Datas& data() { return *manager->myData; }
  // Whether an operation saved: the stored record is removed first and must come back.
  template <class Fn>
  bool Saves(Fn operation) {
    // Start-up has already stored a record, so the key would exist whatever the operation did.
    // Once it is deleted, only a write by the operation can bring it back; the record in memory is
    // not affected.
    PlayerPrefs::DeleteKey(Manager::encryptedKey);
    operation();
    return PlayerPrefs::HasKey(Manager::encryptedKey);
  }

  EngineHarness harness;
  Manager* manager = nullptr;
};

TEST_F(ManagerTest, FirstLiveManagerHoldsThePlaceUntilItsSceneIsGone) {
  EXPECT_EQ(Manager::Instance(), manager);
  // The Ref tests false once its object is destroyed, which is how the check after the scene load
  // notices that this manager has gone.
  const Ref<Manager> second = GameObject::Create("Second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), manager) << "a second live manager does not replace the first";

  harness.RegisterScene("A", [] { GameObject::Create("ManagerA")->AddComponent<Manager>(); });
  harness.RegisterScene("B", [] { GameObject::Create("ManagerB")->AddComponent<Manager>(); });
  harness.LoadScene("A");
  EXPECT_FALSE(second) << "the load took the old scene's managers with it";
  ASSERT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance()->gameObject().name(), "ManagerA");
  // A second load proves that the place is freed every time a scene goes, and not just for the
  // manager made by the fixture.
  harness.LoadScene("B");
  ASSERT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance()->gameObject().name(), "ManagerB");
}

TEST_F(ManagerTest, AddMoneyTakesAnySignAndSaves) {
  // A fresh record holds 65,000,000, so taking away 65,000,500 leaves -500.
  EXPECT_TRUE(Saves([&] { manager->AddMoney(-65'000'500); }));
  EXPECT_EQ(data().moneyFinance, -500) << "no lower bound";
  manager->AddMoney(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(data().moneyFinance, std::numeric_limits<std::int64_t>::max() - 500);
  // The exact sum would pass the 64-bit maximum by 500, so the result is held at the maximum
  // instead of wrapping to a negative balance.
  manager->AddMoney(1000);
  EXPECT_EQ(data().moneyFinance, std::numeric_limits<std::int64_t>::max()) << "sums stop at the end of the range";
}

TEST_F(ManagerTest, UnlockCarOutsideTheTableOnlyWarns) {
  // The table has six entries, so -1 and 6 are the nearest indexes outside it on either side; the
  // minimum value covers the far end.
  for (std::int32_t index : {-1, 6, std::numeric_limits<std::int32_t>::min()}) {
    const Datas before = data();
    EXPECT_FALSE(Saves([&] { manager->UnlockCar(index); }));
    EXPECT_EQ(data(), before);
    EXPECT_TRUE(harness.HasLog(LogLevel::Warning,
                               "UnlockCar: индекс " + std::to_string(index) + " вне диапазона availableCars!"));
  }
  // With no table at all even index 0 is out of range, and the call has to warn without touching
  // the absent value.
  data().availableCars.reset();
  manager->UnlockCar(0);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "UnlockCar: индекс 0 вне диапазона availableCars!"));
}

TEST_F(ManagerTest, UnlockCarOfAnOwnedCarNeitherChangesNorSaves) {
  EXPECT_FALSE(Saves([&] { manager->UnlockCar(0); }));
  EXPECT_TRUE(harness.HasLog("Машина с индексом 0 уже открыта."));
}

TEST_F(ManagerTest, UnlockCarNamesTheCarFromTheTableOrByIndexAndSaves) {
  EXPECT_TRUE(Saves([&] { manager->UnlockCar(2); }));
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "Открыта новая машина: Malibu (index 2)"));
  // Index 5 is a valid car past the end of the three names, so the message falls back to the
  // number.
  EXPECT_TRUE(Saves([&] { manager->UnlockCar(5); }));
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "Открыта новая машина: #5 (index 5)"));
  data().nameCars.reset();
  manager->UnlockCar(1);
  EXPECT_TRUE(harness.HasLog("Открыта новая машина: #1 (index 1)"));
  // Cars 1, 2 and 5 were opened above and car 0 was owned from the start; 3 and 4 must stay
  // closed.
  EXPECT_EQ(*data().availableCars, (std::vector<bool>{true, true, true, false, false, true}));
}

TEST_F(ManagerTest, PromoCodeIsTrimmedUpperCasedRedeemedOnceAndSaved) {
  EXPECT_TRUE(Saves([&] { manager->ActivatePromoCode("  sunGate \t"); }));
  EXPECT_EQ(manager->whatPromo, 1);
  // 65,000,000 from the fresh record plus the 1,200,000 this code grants.
  EXPECT_EQ(data().moneyFinance, 66'200'000);
  EXPECT_TRUE(data().promoActivated);
  EXPECT_EQ(*data().activatedPromos, std::vector<std::string>{"SUNGATE"});
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "Промокод 'SUNGATE' успешно активирован! Начислено: 1,200,000"));

  // The code is typed differently from the first time but normalises to the same text, so it
  // counts as a repeat: no money, no save, and whatPromo goes back to 0.
  EXPECT_FALSE(Saves([&] { manager->ActivatePromoCode("SUNGATE"); }));
  EXPECT_EQ(manager->whatPromo, 0);
  EXPECT_EQ(data().moneyFinance, 66'200'000);
  EXPECT_TRUE(harness.HasLog("Промокод 'SUNGATE' уже был активирован ранее!"));
}

TEST_F(ManagerTest, PromoTableRowsMatchWhateverTheirCaseInAnyScript) {
  // Rows are written in mixed case, so the table side has to be upper-cased as well as the typed
  // code. The last two rows become equal that way.
  manager->promoCodesList = {{"gifts555", 5}, {"Подарок", 7}, {"ПОДАРОК", 1000}};
  manager->ActivatePromoCode("GIFTS555");
  manager->ActivatePromoCode(" подарок");
  // 65,000,000 + 5 + 7; the row worth 1000 is never reached.
  EXPECT_EQ(data().moneyFinance, 65'000'012) << "the first matching row wins";
  EXPECT_EQ(*data().activatedPromos, (std::vector<std::string>{"GIFTS555", "ПОДАРОК"}));
}

TEST_F(ManagerTest, UnknownPromoCodeIsRefused) {
  // Set to 1 first, so that the 0 expected below must have been written by the refusal.
  manager->whatPromo = 1;
  for (const char* code : {"NOPE", "   "}) {
    EXPECT_FALSE(Saves([&] { manager->ActivatePromoCode(code); }));
    EXPECT_EQ(manager->whatPromo, 0);
  }
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Промокод 'NOPE' не существует!"));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Промокод '' не существует!"));
  EXPECT_FALSE(data().promoActivated);
  EXPECT_EQ(data().moneyFinance, 65'000'000);
}

TEST_F(ManagerTest, CodesCanBeRedeemedAgainAfterAReset) {
  manager->ActivatePromoCode("SUNGATE");
  // A stored text that cannot be read makes LoadData reset the record, and the list of redeemed
  // codes goes with it.
  PlayerPrefs::SetString(Manager::encryptedKey, "unreadable");
  manager->LoadData();
  manager->ActivatePromoCode("SUNGATE");
  EXPECT_EQ(manager->whatPromo, 1);
  // One grant on top of the reset balance. Had the first grant survived, the sum would be
  // 67,400,000.
  EXPECT_EQ(data().moneyFinance, 66'200'000);
}

TEST_F(ManagerTest, SaveCarInfoTakesACopyThatLaterPurchasesDoNotChange) {
  EXPECT_FALSE(OwnedCarsCopy::avaliableCars().has_value());
  manager->SaveCarInfo();
  manager->UnlockCar(1);
  ASSERT_TRUE(OwnedCarsCopy::avaliableCars().has_value());
  EXPECT_EQ(*OwnedCarsCopy::avaliableCars(), (std::vector<bool>{true, false, false, false, false, false}));
  // The copy is refreshed only by another explicit call, after which the purchase of car 1 shows.
  manager->SaveCarInfo();
  EXPECT_TRUE((*OwnedCarsCopy::avaliableCars())[1]);
}

TEST(OwnedCarsCopyRun, EveryRunStartsWithoutACopy) {
  {
    EngineHarness harness;
    // The copy is reached through a static function and not through an object, so it could outlive
    // the harness. This one is left behind for the next run to find.
    OwnedCarsCopy::avaliableCars() = std::vector<bool>{true};
  }
  EngineHarness harness;
  EXPECT_FALSE(OwnedCarsCopy::avaliableCars().has_value());
}

}  // namespace
}  // namespace cc
