// The showroom: stepping through the cars, buying the shown one, choosing it for the map, the
// select-button watch and putting a chosen car back on its stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/car_showroom.h"
#include "cars_fixture.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_cameras.h"

namespace cc::test {
namespace {

// Builds a showroom with its camera, stand, buttons and price text, and keeps pointers to them for
// the checks.
class CarShowroomTest : public CarsFixture {
 protected:
  // The default money is enough for the purchases that do not set their own amount; tests about
  // the price limit pass an exact one.
  CarShowroom* MakeShowroom(std::int64_t money = 10'000'000) {
    MakeManager(money);
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<CarCamera>();
    orbit = camera->AddComponent<CarSelectionOrbit>();
    // Switched off here, so finding it on later proves that the showroom did it.
    orbit->setEnabled(false);
    GameObject* stand = GameObject::Create("Stand");
    stand->transform().setPosition({0, 0.3f, 0});
    showroom = GameObject::Create("Showroom")->AddComponent<CarShowroom>();
    showroom->spawnPosition = stand;
    select = GameObject::Create("Select")->AddComponent<Button>();
    buy = GameObject::Create("Buy");
    noPanel = GameObject::Create("NoPanel");
    // Hidden from the start, so a visible panel can only come from a refused purchase.
    noPanel->SetActive(false);
    price = GameObject::Create("Price")->AddComponent<Text>();
    showroom->SelectButton = select;
    showroom->BuyButton = buy;
    showroom->NoPanel = noPanel;
    showroom->currentCarPrice = price;
    // The step comes after all the wiring, so the showroom starts with its references already set.
    harness.Step(kStep);
    return showroom;
  }

  // Counts the cars that exist and are active; places not yet filled count as nothing.
  int ShownCount() const {
    int shown = 0;
    for (const Ref<CarController>& car : showroom->_spawnedVehicles) shown += car && car->gameObject().activeSelf();
    return shown;
  }

  CarShowroom* showroom = nullptr;
  CarSelectionOrbit* orbit = nullptr;
  Button* select = nullptr;
  GameObject* buy = nullptr;
  GameObject* noPanel = nullptr;
  Text* price = nullptr;
};

// Cars are made lazily: the list has a place for each of the five, but only the selected one is
// filled at the start.
TEST_F(CarShowroomTest, StartPlacesTheSelectedCarOnlyAndEachOtherCarWhenFirstShownWithTheOrbitOn) {
  MakeShowroom();
  ASSERT_EQ(showroom->_spawnedVehicles.size(), 5u);
  EXPECT_TRUE(showroom->_spawnedVehicles[0]);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(showroom->_spawnedVehicles[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(ShownCount(), 1);
  EXPECT_EQ(PlayerCar(), showroom->_spawnedVehicles[0].get());
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(showroom->selectionCamera.get(), orbit->GetComponent<CarCamera>()) << "the kit's player camera is taken";

  std::vector<CarController*> firstCopies;
  // The first round creates the missing cars and records them, the second checks that showing them
  // again makes no new copies.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 5; ++i) {
      showroom->SpawnExactVehicle(i);
      CarController* car = showroom->_spawnedVehicles[static_cast<std::size_t>(i)].get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->gameObject().name(), ModelName(i) + "(Clone)");
      EXPECT_FALSE(car->canControl);
      EXPECT_FALSE(car->engineRunning);
      EXPECT_EQ(ShownCount(), 1);
      if (round == 0) firstCopies.push_back(car);
      else EXPECT_EQ(car, firstCopies[static_cast<std::size_t>(i)]) << "a car shown again is the same copy";
    }
}

// With five cars the indexes run from 0 to 4, so a step forward from 4 gives 0 and a step back
// from 0 gives 4. The two middle cases check ordinary steps.
TEST_F(CarShowroomTest, SteppingWrapsAtBothEnds) {
  MakeShowroom();
  struct Case {
    int from;
    bool forward;
    int to;
  };
  for (const Case& c : {Case{4, true, 0}, Case{0, false, 4}, Case{2, true, 3}, Case{2, false, 1}}) {
    showroom->SpawnExactVehicle(c.from);
    c.forward ? showroom->NextVehicle() : showroom->PreviousVehicle();
    EXPECT_EQ(showroom->selectedIndex, c.to) << c.from << (c.forward ? " forward" : " back");
    EXPECT_EQ(ShownCount(), 1);
    EXPECT_EQ(PlayerCar(), showroom->_spawnedVehicles[static_cast<std::size_t>(c.to)].get());
  }
}

TEST_F(CarShowroomTest, AnOwnedCarShowsSelectAndAnUnownedOneTheBuyControlAndItsGroupedPrice) {
  MakeShowroom();
  EXPECT_TRUE(select->gameObject().activeSelf());
  EXPECT_FALSE(buy->activeSelf());
  harness.ClearLogs();
  // Car 3 is not owned in the starting record, so the controls must swap.
  showroom->SpawnExactVehicle(3);
  EXPECT_FALSE(select->gameObject().activeSelf());
  EXPECT_TRUE(buy->activeSelf());
  EXPECT_EQ(price->text, "3,000,000");
  EXPECT_TRUE(harness.HasLog("pokupay, rabotaet"));
}

// The limit is inclusive: 2,000,000 buys a car priced at 2,000,000 and leaves 0.
TEST_F(CarShowroomTest, MoneyEqualToThePriceBuysTheCarAndStoresItAtOnce) {
  MakeShowroom(2'000'000);
  showroom->SpawnExactVehicle(2);
  // Removed first, so finding the key afterwards proves that the purchase itself saved the record.
  PlayerPrefs::DeleteKey(Manager::encryptedKey);
  showroom->BuyVehicle();
  const Datas& record = *manager->myData;
  EXPECT_EQ(record.moneyFinance, 0);
  EXPECT_TRUE((*record.availableCars)[2]);
  EXPECT_FALSE(buy->activeSelf());
  EXPECT_TRUE(select->gameObject().activeSelf());
  ASSERT_TRUE(PlayerPrefs::HasKey(Manager::encryptedKey)) << "the purchase is saved";
  // Reads the record back from storage. The checks after it go through the manager again, because
  // loading may replace the record referred to above.
  manager->LoadData();
  EXPECT_TRUE((*manager->myData->availableCars)[2]);
  EXPECT_EQ(manager->myData->moneyFinance, 0);

  harness.ClearLogs();
  // Enough money for a second purchase, so the refusal can only come from the car being owned
  // already.
  manager->myData->moneyFinance = 5'000'000;
  showroom->BuyVehicle();
  EXPECT_EQ(manager->myData->moneyFinance, 5'000'000) << "a car already owned is not charged again";
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "CarShowroom: машина 2 уже куплена, повторная покупка отменена"));
}

TEST_F(CarShowroomTest, OneShortShowsTheNoPanelAndChangesNothing) {
  // One unit below the price of car 2, the closest amount that must be refused.
  MakeShowroom(1'999'999);
  showroom->SpawnExactVehicle(2);
  PlayerPrefs::DeleteKey(Manager::encryptedKey);
  showroom->BuyVehicle();
  EXPECT_TRUE(noPanel->activeSelf());
  EXPECT_FALSE(select->gameObject().activeSelf());
  EXPECT_TRUE(buy->activeSelf());
  EXPECT_EQ(manager->myData->moneyFinance, 1'999'999);
  EXPECT_FALSE((*manager->myData->availableCars)[2]);
  EXPECT_FALSE(PlayerPrefs::HasKey(Manager::encryptedKey)) << "nothing is saved";
}

// Choosing is tried twice on the same car, before and after buying it, so ownership is the only
// difference.
TEST_F(CarShowroomTest, ChoosingStoresAnOwnedCarAndRefusesAnUnownedOne) {
  MakeShowroom(100'000'000);
  showroom->SpawnExactVehicle(4);
  showroom->SelectVehicle();
  // A refused choice leaves no stored key, and the orbit keeps running as before.
  EXPECT_FALSE(PlayerPrefs::HasKey(CarShowroom::kSelectedCarKey));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "CarShowroom: машина 4 не куплена и не может быть выбрана"));
  EXPECT_TRUE(orbit->enabled());

  showroom->BuyVehicle();
  showroom->SelectVehicle();
  // The fallback of -1 is no valid index, so a missing key cannot pass for a stored car.
  EXPECT_EQ(PlayerPrefs::GetInt(CarShowroom::kSelectedCarKey, -1), 4);
  EXPECT_FALSE(orbit->enabled()) << "the orbit rests while the car is chosen";
}

TEST_F(CarShowroomTest, PuttingTheChosenCarBackStopsItOnItsStandAndOrbitsAgain) {
  MakeShowroom();
  showroom->SelectVehicle();
  // Fetched before the car is put back, because the registry has no player car afterwards.
  CarController* car = PlayerCar();
  ASSERT_NE(car, nullptr);
  car->StartEngine();
  car->SetCanControl(true);
  // Moved, turned and set in motion with its engine on, so each check below has something that
  // must have been undone. No step runs in between, so only putting the car back can change it.
  car->rigidbody()->Teleport({5, 1, 5}, Quaternion::Euler(0, 90, 0));
  car->rigidbody()->setVelocity({3, 0, 0});
  showroom->DeSelectVehicle();
  EXPECT_EQ(PlayerCar(), nullptr) << "the car left the registry's player place";
  EXPECT_FALSE(car->engineRunning);
  EXPECT_FALSE(car->canControl);
  // The stand's position from the fixture, within a millimetre-sized tolerance for rounding.
  EXPECT_LT((car->transform().position() - Vector3{0, 0.3f, 0}).Magnitude(), 1e-3f);
  EXPECT_LT(car->rigidbody()->velocity().Magnitude(), 1e-3f);
  EXPECT_TRUE(orbit->enabled());
}

// The button is made unusable by hand, and the watch has to turn it on again without any call from
// the test.
TEST_F(CarShowroomTest, TheWatchMakesSelectUsableForTheFirstCarAfterASecond) {
  MakeShowroom();
  select->setInteractable(false);
  harness.StepSeconds(0.9, kStep);
  EXPECT_FALSE(select->interactable()) << "the watch waits a frame and a second first";
  // Brings the wait to about 1.3 seconds, past the full second and the extra frame.
  harness.StepSeconds(0.4, kStep);
  EXPECT_TRUE(select->interactable());

  showroom->SpawnExactVehicle(1);
  select->setInteractable(false);
  harness.StepSeconds(1, kStep);
  EXPECT_FALSE(select->interactable()) << "only the first car is made usable";
}

// A record with fewer entries than there are cars must be read without going past its end.
TEST_F(CarShowroomTest, ARecordShorterThanTheCarListAnswersNotOwnedAndNotForSale) {
  MakeShowroom();
  // Ownership covers cars 0 and 1 and prices only car 0, so car 3 lies outside both lists.
  manager->myData->availableCars = std::vector<bool>{true, false};
  manager->myData->priceList = std::vector<std::int64_t>{0};
  harness.ClearLogs();
  showroom->SpawnExactVehicle(3);
  EXPECT_TRUE(buy->activeSelf());
  EXPECT_EQ(price->text, "—");
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "CarShowroom: у машины 3 нет записи о покупке, она считается не купленной"));
  // Copied as a plain number, so the comparison after the refused purchase is against the earlier
  // amount.
  const std::int64_t money = manager->myData->moneyFinance;
  showroom->BuyVehicle();
  EXPECT_EQ(manager->myData->moneyFinance, money);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "CarShowroom: машина 3 не продаётся: нет цены или записи о покупке"));
  showroom->SelectVehicle();
  EXPECT_FALSE(PlayerPrefs::HasKey(CarShowroom::kSelectedCarKey));

  // The valid indexes end at 4.
  showroom->SpawnExactVehicle(9);
  EXPECT_EQ(showroom->selectedIndex, 0) << "an index outside the list shows the first car";
}

}  // namespace
}  // namespace cc::test
