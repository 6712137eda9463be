// The promo code panel, the money texts and the separate coin counter.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "platform/base/text.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "progress/money_script.h"
#include "progress/promo_code.h"

namespace cc {
namespace {

// Drives the promo code panel together with a real manager, and in a second fixture the coin
// counter, which keeps its own number in the preferences. For the panel, Enter() types into the
// field and submits; the code goes to the manager, whose verdict decides which of the two result
// objects is shown, while the money texts follow the manager's balance. The objects are wired
// before the step in the constructor, since start-up fills the texts and connects the panel to the
// manager. The coin counter shares no balance with the manager.
class PromoPanelTest : public ::testing::Test {
 protected:
  PromoPanelTest() {
    SetNumberLocale("en_US");
    manager = GameObject::Create("Manager")->AddComponent<Manager>();
    topText = GameObject::Create("Money")->AddComponent<Text>();
    shopText = GameObject::Create("ShopMoney")->AddComponent<Text>();
    // The empty middle slot checks that an unset text is skipped and the one after it is still
    // filled.
    manager->MoneyText = {topText, nullptr, shopText};
    GameObject* panelObject = GameObject::Create("PromoPanel");
    panel = panelObject->AddComponent<PromoCode>();
    accepted = GameObject::Create("PromoActive");
    refused = GameObject::Create("PromoCancel");
    input = GameObject::Create("Input")->AddComponent<InputField>();
    panel->PromoActive = accepted;
    panel->PromoCancel = refused;
    panel->inputPromo = input;
    harness.Step();
    harness.ClearLogs();
  }
  // Goes through the field as a player would, so trimming and clearing are tested with the text
  // really held by the input.
  void Enter(const std::string& typed) {
    input->setText(typed);
    panel->SetThePromo();
  }

  EngineHarness harness;
  Manager* manager = nullptr;
  Text* topText = nullptr;
  Text* shopText = nullptr;
  PromoCode* panel = nullptr;
  GameObject* accepted = nullptr;
  GameObject* refused = nullptr;
  InputField* input = nullptr;
};

TEST_F(PromoPanelTest, ManagerStartShowsTheMoneyGroupedInEverySetText) {
  // The fixture never assigns this; the panel has found the manager by itself by the end of the
  // first step.
  EXPECT_EQ(panel->manager.get(), manager);
  EXPECT_EQ(topText->text, "65,000,000");
  EXPECT_EQ(shopText->text, "65,000,000");
  // 65,000,000 - 65,001,234 = -1,234, which also shows grouping behind a minus sign.
  manager->AddMoney(-65'001'234);
  EXPECT_EQ(topText->text, "-1,234");
}

TEST_F(PromoPanelTest, RedeemedCodeShowsSuccessAndClearsTheFieldThenRepeatIsRefused) {
  Enter("  sungate  ");
  EXPECT_TRUE(accepted->activeSelf());
  EXPECT_FALSE(refused->activeSelf());
  EXPECT_EQ(input->text(), "");
  EXPECT_EQ(topText->text, "66,200,000");
  EXPECT_EQ(*manager->myData->activatedPromos, std::vector<std::string>{"SUNGATE"});

  Enter("SunGate");
  EXPECT_FALSE(accepted->activeSelf());
  EXPECT_TRUE(refused->activeSelf());
  EXPECT_EQ(input->text(), "SunGate") << "a refused code stays in the field";
  EXPECT_TRUE(harness.HasLog("Промокод 'SUNGATE' уже был активирован ранее!"));
  EXPECT_EQ(topText->text, "66,200,000");
}

TEST_F(PromoPanelTest, EmptyFieldOnlyWarnsAndLeavesBothPanelsWhileSpacesAreRefused) {
  // The panels start in unequal states, so a call that set both, or swapped them, would be
  // noticed.
  accepted->SetActive(false);
  refused->SetActive(true);
  Enter("");
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Поле ввода промокода пустое!"));
  EXPECT_FALSE(accepted->activeSelf());
  EXPECT_TRUE(refused->activeSelf());

  refused->SetActive(false);
  // The panel's emptiness check looks at the text as typed. Spaces pass it, reach the manager, are
  // trimmed there to nothing and come back as an unknown code.
  Enter("   ");
  EXPECT_TRUE(refused->activeSelf());
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Промокод '' не существует!"));
}

TEST_F(PromoPanelTest, PanelsMayBeLeftUnset) {
  panel->PromoActive = nullptr;
  panel->PromoCancel = nullptr;
  // One accepted and one refused code, so both branches run with no object to show.
  Enter("gifts555");
  Enter("nothing");
  EXPECT_EQ(manager->myData->moneyFinance, 65'000'000 + 777'000'000);
  EXPECT_EQ(manager->whatPromo, 0);
}

class CoinCounterTest : public ::testing::Test {
 protected:
  // Sets the count and the text before the step, because Start reads both. The counter returned
  // belongs to the engine, so the reference holds only while its object lives.
  MoneyScript& StartCounter(std::int32_t configured) {
    auto* counter = GameObject::Create("Coins")->AddComponent<MoneyScript>();
    counter->money = configured;
    counter->moneytxt = GameObject::Create("CoinsText")->AddComponent<Text>();
    harness.Step();
    return *counter;
  }
  EngineHarness harness;
};

TEST_F(CoinCounterTest, StartStoresTheConfiguredCountOrReadsTheStoredOne) {
  MoneyScript& first = StartCounter(300);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 300);
  EXPECT_EQ(first.moneytxt->text, "300");
  // Once a count is stored it wins: the second counter is configured with 300 again but must show
  // 12345.
  PlayerPrefs::SetInt("Money", 12345);
  MoneyScript& second = StartCounter(300);
  EXPECT_EQ(second.money, 12345);
  EXPECT_EQ(second.moneytxt->text, "12345") << "no grouping";
  EXPECT_EQ(MoneyScript::Instance(), &second) << "the last one created";
}

TEST_F(CoinCounterTest, NegativeStoredCountBecomesZeroAndIsStored) {
  // The stored value is used, not the configured 100, then raised to 0 and written back so the
  // negative number does not return on the next start.
  PlayerPrefs::SetInt("Money", -5);
  MoneyScript& counter = StartCounter(100);
  EXPECT_EQ(counter.money, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 0);
  EXPECT_EQ(counter.moneytxt->text, "0");
}

TEST_F(CoinCounterTest, AddMoneyAddsTwoThousandAndStoresIt) {
  MoneyScript& counter = StartCounter(1);
  counter.AddMoney();
  EXPECT_EQ(counter.money, 2001);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 2001);
  EXPECT_EQ(counter.moneytxt->text, "2001");
  // Adding 2000 to a count 10 below the 32-bit maximum would overflow, so the sum stops at the
  // maximum.
  counter.money = std::numeric_limits<std::int32_t>::max() - 10;
  counter.AddMoney();
  EXPECT_EQ(counter.money, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace cc
