// A car's look handed over in its creation data: read and applied, or ignored when absent.
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/network_loadout_loader.h"
#include "multiplayer/vehicle_full_save_data.h"
#include "platform/net/network_object.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/vehicle_customization.h"

namespace cc {
namespace {

// Builds cars whose network object carries different creation data, runs one frame, and compares
// the look each car ends up with. CarWith switches off the applier's own loading, so a changed
// look can only come from the creation data, and it sets that data before adding the loader, so
// the loader finds it whenever it first reads. The second test checks the text form that carries
// the look, without any car.
CustomizationApplier* CarWith(const NetValues& data) {
  GameObject* car = GameObject::Create("NetCar");
  auto* applier = car->AddComponent<CustomizationApplier>();
  applier->autoLoadLoadout = false;
  car->AddComponent<NetworkObject>()->instantiationData = data;
  car->AddComponent<NetworkLoadoutLoader>();
  return applier;
}

TEST(NetworkLoadoutLoader, AppliesTheHandedOverLookAndIgnoresWhatIsMissingOrBroken) {
  EngineHarness h;
  CustomizationLoadout look;
  look.paint = {0.2f, 0.4f, 0.9f, 1};
  look.smoothness = 0.3f;
  const VehicleFullSaveData handed{look.ToJsonText(), {1, 2, 3}};
  CustomizationApplier* given = CarWith({handed.ToJsonText()});
  CustomizationApplier* none = CarWith({});
  CustomizationApplier* empty = CarWith({std::string()});
  CustomizationApplier* broken = CarWith({std::string("{\"loadoutJson\": 5")});
  CustomizationApplier* number = CarWith({std::int32_t{4}});
  h.Step();
  EXPECT_EQ(given->loadout.paint, look.paint);
  EXPECT_FLOAT_EQ(given->loadout.smoothness, 0.3f);
  for (CustomizationApplier* untouched : {none, empty, broken, number})
    EXPECT_EQ(untouched->loadout.paint, CustomizationLoadout::kUnsetPaint);
  int said = 0;
  // rfind with position 0 matches only at the start of a line, and each match adds 1. Absent,
  // empty and non-text data must stay silent, so the cut-off JSON alone accounts for the total.
  for (const std::string& line : h.LogTexts()) said += line.rfind("NetworkLoadoutLoader: the car's look does not read (", 0) == 0;
  EXPECT_EQ(said, 1) << "broken text is said, once";
}

TEST(VehicleFullSaveData, ReadsBackAndRefusesForeignText) {
  const VehicleFullSaveData data{"{\"paint\":{}}", {0, 9, -1}};
  auto back = VehicleFullSaveData::FromJsonText(data.ToJsonText());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value().loadoutJson, data.loadoutJson);
  EXPECT_EQ(back.value().plateDigits, data.plateDigits);
  // Offset 2 is right behind the opening brace and quote, so loadoutJson has to be the first
  // member written.
  EXPECT_EQ(data.ToJsonText().find("loadoutJson"), 2u) << "members in their order";
  EXPECT_FALSE(VehicleFullSaveData::FromJsonText("[1]").ok());
  EXPECT_FALSE(VehicleFullSaveData::FromJsonText("{\"plateDigits\":[1.5]}").ok());
  // 99999999999 does not fit in 32 bits and must be refused, not wrapped to another number.
  EXPECT_FALSE(VehicleFullSaveData::FromJsonText("{\"plateDigits\":[99999999999]}").ok());
  EXPECT_TRUE(VehicleFullSaveData::FromJsonText("{}").ok());
}

}  // namespace
}  // namespace cc
