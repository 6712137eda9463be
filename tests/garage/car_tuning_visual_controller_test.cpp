/*
 * Checks how a car model answers questions about its tuning slots and how it shows and stores the
 * chosen variants. Each test puts slots on a car by hand. The first harness step then makes the
 * car read its fitted parts, so slots and stored entries that should count at start must be in
 * place before it. Previews only switch variant objects on and off, while AddOwnedPart and
 * SaveInstalledPart write to the record held by the manager. Tests that make no manager run
 * without a record.
 */
#include "garage/car_tuning_visual_controller.h"

#include <gtest/gtest.h>

#include "garage_fixture.h"

namespace cc::test {
namespace {

using CarTuningCatalogueTest = GarageFixture;

// One lookup by slot and index with the name expected for it.
struct NameCase {
  const char* slotId;
  std::int32_t index;
  const char* name;
};

// A name of spaces counts as no name. Index 0 then reads as the stock word, and another index
// reads as the slot's display name plus the number, or the slot id when there is no display name.
// A slot the car lacks leaves only the number, so "missing" at 3 gives "3".
TEST_F(CarTuningCatalogueTest, VariantNamesFallBackToStockAndSlotName) {
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "no_info", 3, std::nullopt, 0, "Бампер");
  AddSlot(*car, "blank_stock", 3, std::vector<Info>{{"  ", 0}, {"Спорт", 900}});
  AddSlot(*car, "named_stock", 2, std::vector<Info>{{"Заводской", 700}});
  const NameCase cases[] = {
      {"no_info", 0, "Сток"},          {"no_info", 2, "Бампер 2"},        {"blank_stock", 0, "Сток"},
      {"blank_stock", 1, "Спорт"},     {"blank_stock", 2, "blank_stock 2"}, {"named_stock", 0, "Заводской"},
      {"named_stock", -1, "named_stock -1"}, {"missing", 3, "3"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(car->GetVariantDisplayName(c.slotId, c.index), c.name) << c.slotId << " " << c.index;
  EXPECT_EQ(car->GetSlotDisplayName("no_info"), "Бампер");
  EXPECT_EQ(car->GetSlotDisplayName("blank_stock"), "blank_stock");
  EXPECT_EQ(car->GetSlotDisplayName("missing"), "missing");
}

// The fallback is the price the caller offers for a variant that has no info entry.
struct PriceCase {
  const char* slotId;
  std::int32_t index;
  std::int32_t fallback;
  std::int32_t price;
};

// The index is looked at first: 0 and below are free even for an unknown slot. Above that the info
// price applies, then the fallback, and both are raised to at least 0, so a fallback of -1 gives
// 0.
TEST_F(CarTuningCatalogueTest, PricesAreNeverNegativeAndStockIsFree) {
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "priced", 4, std::vector<Info>{{"Сток", 700}, {"A", 1200}, {"B", -5}});
  AddSlot(*car, "no_info", 3);
  const PriceCase cases[] = {
      {"priced", 0, 2000, 0},    // stock costs nothing whatever the info says
      {"priced", -1, 2000, 0},   {"priced", 1, 2000, 1200}, {"priced", 2, 2000, 0},  // -5 reads as 0
      {"priced", 3, 2000, 2000}, // beyond the info: fallback
      {"no_info", 2, 1500, 1500}, {"no_info", 2, -1, 0},   {"missing", 1, 800, 800},
      {"missing", 0, 800, 0},
  };
  for (const PriceCase& c : cases)
    EXPECT_EQ(car->GetVariantPrice(c.slotId, c.index, c.fallback), c.price) << c.slotId << " " << c.index;
  // An info entry made without a price costs 2000, so leaving the price out does not make a
  // variant free.
  EXPECT_EQ(Info{}.price, 2000);
}

TEST_F(CarTuningCatalogueTest, PreviewAndStepClampToTheVariantsAndShowExactlyOne) {
  MakeManager();
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "spoiler", 3);
  harness.Step();
  const Slot& slot = *car->GetSlot("spoiler");
  EXPECT_EQ(Shown(slot), std::vector<int>{0});

  // Three variants allow indexes 0 to 2, so 9 becomes 2. The clamped index is what gets kept: one
  // step back from here shows 1, not 8.
  car->Preview("spoiler", 9);
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 2);
  EXPECT_EQ(Shown(slot), std::vector<int>{2});
  car->Step("spoiler", +1);
  EXPECT_EQ(Shown(slot), std::vector<int>{2});
  car->Step("spoiler", -1);
  EXPECT_EQ(Shown(slot), std::vector<int>{1});
  // The lower end clamps as well; neither end wraps round to the other.
  car->Preview("spoiler", -1);
  EXPECT_EQ(Shown(slot), std::vector<int>{0});
  car->Step("spoiler", -1);
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 0);

  // Nothing stored by previews.
  EXPECT_TRUE(Record().installedTuningParts->empty());
  car->Preview("missing", 1);
  EXPECT_EQ(car->GetCurrentIndex("missing"), 0);
  EXPECT_EQ(car->GetVariantsCount("missing"), 0);
}

TEST_F(CarTuningCatalogueTest, SlotsWithEmptyOrAbsentVariantsAreLeftAlone) {
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "bumper", 3);
  // The slot loses its reference to the middle variant but keeps its length of three, so index 1
  // stays valid and the later preview is not clamped away from it.
  car->GetSlot("bumper")->variants->at(1) = nullptr;
  Slot noVariants;
  noVariants.slotId = "roof";
  car->slots.push_back(noVariants);
  car->slots.push_back(std::nullopt);  // an empty list element
  Slot emptyVariants;
  emptyVariants.slotId = "skirt";
  // An empty list, unlike the roof slot, whose list is absent altogether. Shown reads the list
  // without checking for it, so the roof slot can only be tested through the controller's own
  // getters.
  emptyVariants.variants.emplace();
  car->slots.push_back(emptyVariants);
  harness.Step();

  car->Preview("bumper", 1);
  const Slot& bumper = *car->GetSlot("bumper");
  EXPECT_EQ(bumper.currentIndex, 1);
  EXPECT_TRUE(Shown(bumper).empty());  // the empty element shows nothing, the others are hidden

  car->Preview("roof", 2);
  car->Step("skirt", 1);
  EXPECT_EQ(car->GetCurrentIndex("roof"), 0);
  EXPECT_EQ(car->GetCurrentIndex("skirt"), 0);
  EXPECT_EQ(car->GetVariantsCount("roof"), 0);
  EXPECT_TRUE(car->HasSlot("skirt"));
  // Bumper, roof and skirt are counted; the empty list element adds nothing.
  EXPECT_EQ(car->CreateSnapshot().size(), 3u);
}

TEST_F(CarTuningCatalogueTest, StartShowsTheFittedVariantClampedButKeepsTheStoredEntry) {
  MakeManager();
  // Both entries must be stored before the step that starts the car. Index 7 shows as 2 on a slot
  // with three variants, and the second entry belongs to another car id, so it must not affect
  // this car's bumper.
  Record().installedTuningParts->emplace_back("Sedan", "spoiler", 7);
  Record().installedTuningParts->emplace_back("Other", "bumper", 1);
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "spoiler", 3);
  AddSlot(*car, "bumper", 4, std::nullopt, 3);  // no entry for this car: its default
  harness.Step();

  EXPECT_EQ(Shown(*car->GetSlot("spoiler")), std::vector<int>{2});
  EXPECT_EQ(Shown(*car->GetSlot("bumper")), std::vector<int>{3});
  EXPECT_EQ(Record().installedTuningParts->at(0).variantIndex, 7);
}

TEST_F(CarTuningCatalogueTest, WithoutARecordSlotsShowTheirDefaults) {
  MakeManager();
  // The manager loaded its record during MakeManager, so dropping it here leaves a live manager
  // without data when the car starts.
  Manager::Instance()->myData.reset();
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "spoiler", 3, std::nullopt, 1);
  harness.Step();
  EXPECT_EQ(Shown(*car->GetSlot("spoiler")), std::vector<int>{1});
}

// A part id is the car id, slot id and index joined by underscores, and underscores inside a slot
// id are kept as they are. No step runs here, so asking for the id is enough to replace the blank
// car id with the object name.
TEST_F(CarTuningCatalogueTest, PartIdsUseTheObjectNameWhenTheCarIdIsBlank) {
  auto* pickup = MakeCar("Pickup", " ");
  auto* sedan = MakeCar("Whatever", "Sedan");
  EXPECT_EQ(pickup->GetPartId("front_lights", 2), "Pickup_front_lights_2");
  EXPECT_EQ(pickup->carId, "Pickup");
  EXPECT_EQ(sedan->GetPartId("front_lights", 2), "Sedan_front_lights_2");
  EXPECT_EQ(sedan->GetPartId("rear_lights_x", 10), "Sedan_rear_lights_x_10");
}

TEST_F(CarTuningCatalogueTest, StockCountsAsOwnedEvenWithoutARecord) {
  auto* car = MakeCar("Car", "Sedan");
  AddSlot(*car, "spoiler", 3);
  harness.Step();
  EXPECT_TRUE(car->IsOwned("spoiler", 0));
  EXPECT_TRUE(car->IsOwned("spoiler", -1));
  EXPECT_FALSE(car->IsOwned("spoiler", 1));
  // With no record to write to, both calls must return quietly and leave nothing behind that would
  // make the part owned.
  car->AddOwnedPart("spoiler", 1);
  car->SaveInstalledPart("spoiler", 1);
  EXPECT_FALSE(car->IsOwned("spoiler", 1));
}

TEST_F(CarTuningCatalogueTest, OwnedPartsAreKeptOnceAndStockIsNeverAdded) {
  MakeManager();
  auto* car = MakeSedan();
  harness.Step();
  car->AddOwnedPart("front_lights", 2);
  car->AddOwnedPart("front_lights", 2);
  car->AddOwnedPart("front_lights", 0);
  car->AddOwnedPart("spoiler", 1);
  // Repeating variant 2 leaves one id, stock leaves none, and the ids stay in the order they were
  // added.
  EXPECT_EQ(*Record().ownedTuningParts, (std::vector<std::string>{"Sedan_front_lights_2", "Sedan_spoiler_1"}));
  EXPECT_TRUE(car->IsOwned("front_lights", 2));
  EXPECT_FALSE(car->IsOwned("front_lights", 3));
}

TEST_F(CarTuningCatalogueTest, TwoCarsWithTheSameSlotsKeepSeparateEntries) {
  MakeManager();
  auto* sedan = MakeSedan();
  auto* pickup = MakeCar("Pickup");
  AddSlot(*pickup, "front_lights", 4);
  harness.Step();

  sedan->AddOwnedPart("front_lights", 1);
  sedan->SaveInstalledPart("front_lights", 1);
  pickup->SaveInstalledPart("front_lights", 3);
  // A second save for the same car and slot overwrites its entry in place, so the sedan still
  // comes before the pickup saved in between.
  sedan->SaveInstalledPart("front_lights", 2);
  EXPECT_TRUE(sedan->IsOwned("front_lights", 1));
  EXPECT_FALSE(pickup->IsOwned("front_lights", 1));
  EXPECT_EQ(*Record().installedTuningParts,
            (std::vector<TuningInstalledPart>{{"Sedan", "front_lights", 2}, {"Pickup", "front_lights", 3}}));
}

TEST_F(CarTuningCatalogueTest, FittingOnARecordOfAnEarlierVersionCreatesBothLists) {
  MakeManager();
  auto* car = MakeSedan();
  harness.Step();
  // Absent lists are not the same as empty ones: the controller has to create them before it can
  // add an entry.
  Record().ownedTuningParts.reset();
  Record().installedTuningParts.reset();

  car->Preview("spoiler", 2);
  // Without an index the variant on show is stored, here the previewed 2.
  car->SaveInstalledPart("spoiler");
  ASSERT_TRUE(Record().ownedTuningParts.has_value());
  EXPECT_TRUE(Record().ownedTuningParts->empty());
  ASSERT_TRUE(Record().installedTuningParts.has_value());
  EXPECT_EQ(*Record().installedTuningParts, (std::vector<TuningInstalledPart>{{"Sedan", "spoiler", 2}}));

  // Back to stock is recorded too; a slot the car lacks only through the two-argument form.
  car->SaveInstalledPart("spoiler", 0);
  car->SaveInstalledPart("missing");
  car->SaveInstalledPart("roof_box", 1);
  EXPECT_EQ(*Record().installedTuningParts,
            (std::vector<TuningInstalledPart>{{"Sedan", "spoiler", 0}, {"Sedan", "roof_box", 1}}));
}

TEST_F(CarTuningCatalogueTest, SnapshotsPutSlotsBack) {
  MakeManager();
  auto* car = MakeSedan();
  Slot unnamed;
  unnamed.variants.emplace();
  car->slots.push_back(unnamed);  // a blank slot id is not recorded
  harness.Step();
  car->Preview("front_lights", 2);
  const auto snapshot = car->CreateSnapshot();
  // A snapshot maps slot ids to current indexes, including slots still at stock.
  EXPECT_EQ(snapshot, (CarTuningVisualController::Snapshot{{"front_lights", 2}, {"spoiler", 0}}));

  car->Preview("front_lights", 3);
  car->Preview("spoiler", 1);
  auto withGone = snapshot;
  // An id the car does not have must be skipped on restore without disturbing the other slots.
  withGone["gone"] = 1;
  car->RestoreSnapshot(withGone);
  EXPECT_EQ(car->CreateSnapshot(), snapshot);
  // Restoring from no snapshot changes nothing, so the lights stay at 2 instead of going back to
  // stock.
  car->RestoreSnapshot(std::nullopt);
  EXPECT_EQ(Shown(*car->GetSlot("front_lights")), std::vector<int>{2});
}

}  // namespace
}  // namespace cc::test
