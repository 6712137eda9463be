// A plate's loadout: read from a car, carried as JSON, put back into another car in memory.
#include "plates/plate_loadout.h"

#include <gtest/gtest.h>

#include "plate_fixture.h"

namespace cc::test {
namespace {

using Values = std::vector<std::int32_t>;

// Checks the path of a plate from one car to another: Capture reads the three controllers,
// ToJsonText and FromJsonText carry the result as text, and ApplyTo puts it into the controllers
// of the receiving car. Parsing returns a result that must be checked before its value is used.
// Applying changes what the receiver shows but leaves the preferences alone, and lists that are
// too short change the cells they reach.
class PlateLoadoutTest : public PlateFixture {};

TEST_F(PlateLoadoutTest, CapturedPlateTravelsAsJsonAndShowsOnAnotherCarWithoutStoring) {
  TestPlate owner = MakePlate("Owner");
  TestPlate copy = MakePlate("Copy");
  harness.Step();
  owner.digits->IncrementDigit(0);
  owner.digits->DecrementDigit(2);
  owner.digits->ChangePosUR();
  owner.letters->IncrementDigit(1);
  owner.letters->ChangePosUR();
  // The index is set directly, since a region step would store itself and be subject to the pause
  // between steps. Index 3 stands for code 20, as the copy shows below.
  owner.region->currentRegionalIndex = 3;
  owner.region->UpdateRegionalDisplay();

  const PlateLoadout sent = PlateLoadout::Capture(*owner.digits, *owner.letters, *owner.region);
  const std::string text = sent.ToJsonText();
  // Position 0 means the text begins with this, which fixes the field order too. Floats must be
  // written in their short form, -2.43, without the extra digits of a widened value.
  EXPECT_EQ(text.find("{\"digits\":[1,0,9],\"letters\":[0,1,0],\"regionalIndex\":3,\"digitPosX\":[-2.43,-1.34,-0.22],"), 0u)
      << text;
  EXPECT_NE(text.find("\"letterPosX\":1.4,\"letterPosY\":-0.01,\"letterPosZ\":-0.04}"), std::string::npos) << text;

  auto received = PlateLoadout::FromJsonText(text);
  ASSERT_TRUE(received.ok()) << received.error();
  received.value().ApplyTo(copy.digits, copy.letters, copy.region);
  EXPECT_EQ(copy.digits->GetDigits(), (Values{1, 0, 9}));
  EXPECT_EQ(copy.digits->GetPositions(), owner.digits->GetPositions());
  EXPECT_EQ(copy.letters->GetDigits(), (Values{0, 1, 0}));
  EXPECT_EQ(copy.letters->GetLetterPos(), (Vector3{1.4f, -0.01f, -0.04f}));
  EXPECT_EQ(copy.region->ShownCode(), 20);
  EXPECT_EQ(Shown(copy.region->digitRenderers[0]), "d2");
  EXPECT_FALSE(PlayerPrefs::HasKey("Digit_0_Copy_Digits"));
  EXPECT_FALSE(PlayerPrefs::HasKey("RegionalIndex_Copy_Region"));
}

// A position needs x, y and z, so the shortest of the three lists decides: lengths 3, 1 and 2
// place one cell, at (10, 20, 30). Two digits sent to four cells leave 3 and 4 in the last two.
TEST_F(PlateLoadoutTest, ShortUnequalOrOutOfRangeLoadoutsApplyWhatFits) {
  TestPlate car = MakePlate("Car", 4);
  harness.Step();
  car.digits->Restore({1, 2, 3, 4}, {});
  const auto placed = car.digits->GetPositions();

  PlateLoadout loadout;
  loadout.digits = Values{7, 8};
  loadout.digitPosX = {10, 11, 12};
  loadout.digitPosY = {20};
  loadout.digitPosZ = {30, 31};
  // An index outside the list falls back to 0 here, unlike a stored index, which is clamped to the
  // nearest end.
  loadout.regionalIndex = 19;  // one past the 19 codes
  loadout.ApplyTo(car.digits, car.letters, car.region);
  EXPECT_EQ(car.digits->GetDigits(), (Values{7, 8, 3, 4}));
  EXPECT_EQ(car.digits->GetPositions()[0], (Vector3{10, 20, 30}));
  EXPECT_EQ(car.digits->GetPositions()[1], placed[1]);
  EXPECT_EQ(car.region->currentRegionalIndex, 0);
  EXPECT_EQ(car.region->ShownCode(), 1);
  EXPECT_EQ(car.letters->GetLetterPos(), (Vector3{4, 0, 0}));  // no letters sent: not applied

  // Without controllers nothing happens.
  loadout.ApplyTo(nullptr, nullptr, nullptr);
}

// Empty text, a top-level array and broken JSON give an error. Inside a valid object a field of
// the wrong kind is left unset as a whole, so 2.5 costs the letters their 1 as well, while the
// other fields are still read.
TEST_F(PlateLoadoutTest, ReceivedTextThatIsNoLoadoutIsRefusedOrKeepsDefaults) {
  EXPECT_FALSE(PlateLoadout::FromJsonText("").ok());
  EXPECT_FALSE(PlateLoadout::FromJsonText("[1,2]").ok());
  EXPECT_FALSE(PlateLoadout::FromJsonText("{\"digits\":[1,").ok());

  auto odd = PlateLoadout::FromJsonText(R"({"digits":"123","letters":[1,2.5],"regionalIndex":4,"digitPosX":[1]})");
  ASSERT_TRUE(odd.ok());
  EXPECT_FALSE(odd.value().digits.has_value());
  EXPECT_FALSE(odd.value().letters.has_value());
  EXPECT_EQ(odd.value().regionalIndex, 4);
  EXPECT_EQ(odd.value().digitPosX, (std::vector<float>{1}));

  auto empty = PlateLoadout::FromJsonText("{}");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().digits.has_value());
}

}  // namespace
}  // namespace cc::test
