/*
 * Reads the look once in Start, from the first creation item, and passes its parts to the applier
 * that Awake looked up and to the digit controller.
 */
#include "multiplayer/network_loadout_loader.h"

#include <string>

#include "multiplayer/vehicle_full_save_data.h"
#include "platform/core/log.h"
#include "platform/net/network_object.h"
#include "platform/vehicle/vehicle_customization.h"
#include "plates/uzb_digit.h"

namespace cc {

void NetworkLoadoutLoader::Awake() { customization = GetComponent<CustomizationApplier>(); }

void NetworkLoadoutLoader::Start() {
  const NetworkObject* object = GetComponent<NetworkObject>();
  if (object == nullptr || object->instantiationData.empty()) return;
  // A first item that is not a string, or is an empty one, leaves the car as it is without a
  // warning.
  const std::string* text = std::get_if<std::string>(&object->instantiationData.front());
  if (text == nullptr || text->empty()) return;
  auto data = VehicleFullSaveData::FromJsonText(*text);
  if (!data) {
    Log::Warning("NetworkLoadoutLoader: the car's look does not read (" + data.error() + ")");
    return;
  }
  if (CustomizationApplier* applier = customization.get()) {
    // The customisation is a second JSON text nested in the first; when it does not read, the
    // plate digits below are still restored.
    auto loadout = CustomizationLoadout::FromJsonText(data.value().loadoutJson);
    if (loadout) {
      applier->loadout = loadout.value();
      applier->InitializeManagers();
    } else {
      Log::Warning("NetworkLoadoutLoader: the customisation does not read (" + loadout.error() + ")");
    }
  }
  if (auto* digits = GetComponent<UzbDigit>()) digits->Restore(data.value().plateDigits, digits->GetPositions());
}

}  // namespace cc
