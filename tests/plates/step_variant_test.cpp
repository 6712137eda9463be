// Step-through body kits, lights and plate holders on the car, and their garage panels.
#include "plates/step_variant.h"

#include <gtest/gtest.h>

#include "garage/garage_fixture.h"
#include "platform/ui/ui.h"
#include "plates/variant_shop_panel.h"
#include "platform/storage/preferences.h"

namespace cc::test {
namespace {

// Hangs step-through variants on a garage car and works them through their panels' buttons, then
// compares the variant shown, the stored index, the money and the log. AddKind builds the part,
// AddPanel builds its panel, and a harness step must follow so the panel finds the part before a
// button is clicked. A body kit's steps are plain previews, while lights and plate holders store
// each step. For the paid kinds a purchase costs 2000 and makes the index permanent, and
// cancelling goes back to the one last bought.
class StepVariantTest : public GarageFixture {
 public:
  void SetUp() override {
    // Kept in a field because the disk tests save and reload the player's record through it.
    manager = MakeManager();
    car = &MakeCar("GarageCar", "Sedan")->gameObject();
  }

  // A variant component with `count` variant objects on a part of the car named `partName`.
  template <class Kind>
  Kind* AddKind(const std::string& partName, int count, int sceneIndex = 0) {
    GameObject* part = GameObject::Create(partName);
    // The part stays inactive while it is filled, so the component wakes with its variant list and
    // scene index already set.
    part->SetActive(false);
    part->transform().SetParent(&car->transform(), false);
    auto* kind = part->AddComponent<Kind>();
    kind->currentOb = sceneIndex;
    for (int i = 0; i < count; ++i) {
      GameObject* variant = GameObject::Create(partName + "_" + std::to_string(i));
      variant->transform().SetParent(&part->transform(), false);
      kind->oblisovkaS.emplace_back(variant);
    }
    part->SetActive(true);
    return kind;
  }

  // Passing false leaves the buy and cancel buttons unset, as for the plate holder panel. Unlike
  // in AddKind the object is active while it is built, so callers step the harness only after this
  // returns.
  template <class Panel>
  Panel* AddPanel(bool paid = true) {
    GameObject* object = GameObject::Create("Panel");
    auto* panel = object->AddComponent<Panel>();
    panel->upButton = Child(*object, "Up")->AddComponent<Button>();
    panel->downButton = Child(*object, "Down")->AddComponent<Button>();
    if (paid) {
      panel->confirmButton = Child(*object, "Buy")->AddComponent<Button>();
      panel->cancelButton = Child(*object, "Cancel")->AddComponent<Button>();
    }
    return panel;
  }

  static GameObject* Child(GameObject& parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
  }

  // Returns the index of each active variant rather than the first one found, so a test can tell
  // none shown, or two at once, from the single one expected.
  static std::vector<int> ShownVariants(const StepVariant& kind) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < kind.oblisovkaS.size(); ++i)
      if (kind.oblisovkaS[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  Manager* manager = nullptr;
  GameObject* car = nullptr;
};

TEST_F(StepVariantTest, ABodyKitStepsAsAPreviewAndIsBoughtForItsPrice) {
  auto* kit = AddKind<OblisovkaTuning>("Sedan_Kit", 3);
  auto* panel = AddPanel<OblisManager>();
  harness.Step();
  // One frame was enough for the panel to find the kit without being handed it.
  EXPECT_EQ(panel->_playerCarS.get(), kit);
  EXPECT_EQ(ShownVariants(*kit), (std::vector<int>{0}));

  // Up twice, down twice: nothing changed, nothing charged.
  Record().moneyFinance = 2000;
  // Buttons are looked up by name in the whole scene, so a test should keep one panel at a time.
  // The index runs 1, 2, 1, 0 and ends on the bought kit.
  for (const char* button : {"Up", "Up", "Down", "Down"}) GameObject::Find(button)->GetComponent<Button>()->Click();
  EXPECT_FALSE(panel->confirmButton->gameObject().activeSelf()) << "the bought kit is not offered for sale";
  // Called directly because the buy button is hidden at this point; the attempt must be turned
  // down without a charge.
  panel->BuyUpgrade();
  EXPECT_TRUE(harness.HasLog("Вы ничего не изменили"));
  EXPECT_EQ(Record().moneyFinance, 2000);

  panel->upButton->Click();
  panel->upButton->Click();
  panel->upButton->Click();  // already the last: nothing happens
  EXPECT_EQ(ShownVariants(*kit), (std::vector<int>{2}));
  EXPECT_FALSE(PlayerPrefs::HasKey("currentObIntSedan_Kit"));  // steps are previews
  // A Ref turns false once its object is destroyed, so this copy can still be asked about the
  // button after the purchase.
  const Ref<Button> buy = panel->confirmButton;
  buy->Click();  // exactly the price is enough
  EXPECT_EQ(Record().moneyFinance, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("currentObIntSedan_Kit", -1), 2);
  // The bought index takes over as the one to go back to.
  EXPECT_EQ(panel->backupIndex, 2);
  EXPECT_TRUE(harness.HasLog("Обвес куплен!"));
  // Destroyed objects are gone after a frame has run, so the check on the button has to wait for
  // it.
  harness.Step();
  EXPECT_FALSE(buy);  // gone for the rest of the visit
}

TEST_F(StepVariantTest, WithTooLittleMoneyTheBoughtBodyKitComesBack) {
  auto* kit = AddKind<OblisovkaTuning>("Sedan_Kit", 3);
  auto* panel = AddPanel<OblisManager>();
  harness.Step();
  // One short of the price: the preview at index 1 must go back to 0 and the money stay as it was.
  Record().moneyFinance = 1999;
  panel->upButton->Click();
  panel->confirmButton->Click();
  EXPECT_TRUE(harness.HasLog("Недостаточно денег!"));
  EXPECT_TRUE(harness.HasLog("Возврат к старому обвесу"));
  EXPECT_EQ(ShownVariants(*kit), (std::vector<int>{0}));
  EXPECT_EQ(Record().moneyFinance, 1999);
}

TEST_F(StepVariantTest, AStoredBodyKitBeyondTheListShowsNoneUntilCancelClampsIt) {
  // Index 5 matches none of the three variants, so none is switched on.
  PlayerPrefs::SetInt("currentObIntSedan_Kit", 5);
  auto* kit = AddKind<OblisovkaTuning>("Sedan_Kit", 3);
  auto* panel = AddPanel<OblisManager>();
  harness.Step();
  EXPECT_TRUE(ShownVariants(*kit).empty());
  panel->upButton->Click();
  // 5 is already past the last index, 2, so stepping up leaves it alone. Cancelling is what brings
  // it down to 2.
  EXPECT_EQ(kit->currentOb, 5);
  panel->cancelButton->Click();
  EXPECT_EQ(ShownVariants(*kit), (std::vector<int>{2}));
}

TEST_F(StepVariantTest, LightsAndPlateHoldersStoreEveryStepAndWarnAtTheEnds) {
  struct Case {
    const char* what;
    // Takes the fixture as an argument because the lambdas capture nothing and AddKind is a
    // member.
    std::function<StepVariant*(StepVariantTest&)> make;
    const char* key;
    const char* top;
    const char* bottom;
  };
  const std::vector<Case> cases = {
      {"rear lights", [](StepVariantTest& t) { return t.AddKind<BackLightScript>("Rear", 2, 1); },
       "currentLightsBlackRear", "", ""},
      {"front lights", [](StepVariantTest& t) { return t.AddKind<frontLightsScripts>("Front", 2, 1); },
       "currentLightsFrontFront", "что то в лайт скрипт!", "Что то в лайт скрипт"},
      {"plate holder", [](StepVariantTest& t) { return t.AddKind<SetActiveNomer>("Holder", 2, 1); },
       "ActiveNomerHolder", "Больше нет обвесов, братишка!", "Это первый обвес, братишка!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepVariant* kind = c.make(*this);
    harness.Step();
    // Nothing is stored yet, so index 1 from the scene is used. It is the last of two variants,
    // which makes the first step up hit the end at once.
    EXPECT_EQ(ShownVariants(*kind), (std::vector<int>{1}));  // a new player sees the scene's variant
    harness.ClearLogs();
    kind->UpOblisovka();
    EXPECT_TRUE(harness.HasLog(LogLevel::Warning, c.top));
    // The index is in the store even after a step that could go no further.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
    kind->DownOblisovka();
    EXPECT_EQ(ShownVariants(*kind), (std::vector<int>{0}));
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
    // Cleared so that the warning found next can only come from the second step down.
    harness.ClearLogs();
    kind->DownOblisovka();
    EXPECT_TRUE(harness.HasLog(LogLevel::Warning, c.bottom));
  }
}

TEST_F(StepVariantTest, CancellingOrLeavingWithAnUnboughtLightPutsTheBoughtOneBackInTheStore) {
  auto* lights = AddKind<BackLightScript>("Rear", 3);
  auto* panel = AddPanel<BackLightManager>();
  harness.Step();
  panel->upButton->Click();
  EXPECT_EQ(PlayerPrefs::GetInt("currentLightsBlackRear", -1), 1);  // the step stored itself
  panel->cancelButton->Click();
  EXPECT_EQ(ShownVariants(*lights), (std::vector<int>{0}));
  EXPECT_EQ(PlayerPrefs::GetInt("currentLightsBlackRear", -1), 0);

  panel->upButton->Click();
  panel->upButton->Click();
  // The car and the panel go in the same frame, so putting index 0 back in place of the preview at
  // 2 must not depend on the lights still being there.
  Destroy(car);
  Destroy(&panel->gameObject());  // the garage is left without buying
  harness.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("currentLightsBlackRear", -1), 0);
}

// The disk fails after `landed` writes (a kill or a full disk in the middle of the purchase); the
// next start sees the disk: the money charged and the variant bought, or neither.
TEST_F(StepVariantTest, APurchaseCutByTheDiskLeavesTheChargeAndTheVariantTogetherOrNeither) {
  PreferencesStore& store = *PlayerPrefs::Bound();
  struct Case {
    const char* what;
    // Builds the part under the given name together with its panel; the panel is found by type
    // afterwards.
    std::function<void(StepVariantTest&, const std::string&)> make;
    const char* keyPrefix;
  };
  const std::vector<Case> cases = {
      {"body kit",
       [](StepVariantTest& t, const std::string& part) {
         t.AddKind<OblisovkaTuning>(part, 3);
         t.AddPanel<OblisManager>();
       },
       "currentObInt"},
      {"rear lights",
       [](StepVariantTest& t, const std::string& part) {
         t.AddKind<BackLightScript>(part, 3);
         t.AddPanel<BackLightManager>();
       },
       "currentLightsBlack"},
      {"front lights",
       [](StepVariantTest& t, const std::string& part) {
         t.AddKind<frontLightsScripts>(part, 3);
         t.AddPanel<frontLightManager>();
       },
       "currentLightsFront"},
  };
  int run = 0;
  for (const Case& c : cases) {
    for (int landed = 0; landed <= 2; ++landed) {
      SCOPED_TRACE(std::string(c.what) + ", writes landed: " + std::to_string(landed));
      // The stored key contains the part's name, so a fresh name for each run keeps an earlier
      // run's purchase from being read as this one's.
      const std::string part = "Part" + std::to_string(run++);
      Record().moneyFinance = 5000;
      // Puts the 5000 on the disk first, so a purchase that fails outright has a known state to
      // fall back to.
      manager->SaveData();
      c.make(*this, part);
      harness.Step();
      auto* panel = FindObjectOfType<VariantShopPanel>();
      panel->upButton->Click();
      // Set after the preview step, so the count of allowed writes starts with the purchase
      // itself.
      store.FailWritesAfterForTest(landed);
      panel->confirmButton->Click();
      store.FailWritesAfterForTest(-1);
      store.AbandonForTest();  // killed: what reached the disk is all the next start has
      manager->LoadData();
      const bool charged = Record().moneyFinance == 3000;
      // The default 0 stands for not bought, since the single step up previews index 1.
      const bool bought = PlayerPrefs::GetInt(c.keyPrefix + part, 0) == 1;
      EXPECT_EQ(charged, bought);
      // With no write landed the record reads 5000 and the key is absent. A single write is
      // already enough for both 3000 and index 1, so the charge and the variant must travel in the
      // same write.
      EXPECT_EQ(charged, landed > 0);
      Destroy(&panel->gameObject());
      // The part and its panel are removed, and a frame run, so the next search by type finds the
      // new panel.
      Destroy(GameObject::Find(part));
      harness.Step();
    }
  }
}

// Steps of a paid light store themselves, but until bought neither the timed flush nor a save
// made by another part of the game takes them to the disk.
TEST_F(StepVariantTest, AnUnboughtLightStepNeverReachesTheDiskAndABoughtOneDoes) {
  PreferencesStore& store = *PlayerPrefs::Bound();
  AddKind<BackLightScript>("Rear", 4);
  auto* panel = AddPanel<BackLightManager>();
  harness.Step();
  panel->upButton->Click();
  EXPECT_EQ(PlayerPrefs::GetInt("currentLightsBlackRear", -1), 1);
  harness.StepSeconds(3);
  manager->SaveData();
  store.AbandonForTest();  // a crash while previewing
  EXPECT_FALSE(PlayerPrefs::HasKey("currentLightsBlackRear"));

  // Abandoning the store leaves the lights themselves at index 1, so the next step up previews 2,
  // which is bought, and the one after it previews 3. Four variants leave room for that last step.
  Record().moneyFinance = 5000;
  panel->upButton->Click();
  panel->confirmButton->Click();
  panel->upButton->Click();  // a new preview after the purchase
  harness.StepSeconds(3);
  store.AbandonForTest();
  EXPECT_EQ(PlayerPrefs::GetInt("currentLightsBlackRear", -1), 2) << "what was bought, not the later preview";
}

TEST_F(StepVariantTest, APlateHolderPanelOnlySteps) {
  auto* holder = AddKind<SetActiveNomer>("Holder", 3);
  auto* panel = AddPanel<NomerManager>(false);
  harness.Step();
  panel->upButton->Click();
  // There is no purchase to undo here, so removing the panel must leave both the part and the
  // store at 1.
  Destroy(&panel->gameObject());
  harness.Step();
  EXPECT_EQ(holder->currentOb, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("ActiveNomerHolder", -1), 1);  // every step is final
}

}  // namespace
}  // namespace cc::test
