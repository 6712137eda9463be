/*
 * Swaps the browsing and driving panels around the showroom's own select and deselect steps.
 */
#include "cars/showroom_choice.h"

#include "cars/car_showroom.h"

namespace cc {

void ShowroomChoice::Choose() {
  CarShowroom* shop = showroom.get();
  if (shop == nullptr) return;
  shop->SelectVehicle();
  // SelectVehicle returns nothing and refuses a car not owned, so ownership is asked again to
  // decide the panel.
  ShowChosen(shop->ShownCarOwned());
}

void ShowroomChoice::ChooseAnother() {
  CarShowroom* shop = showroom.get();
  if (shop == nullptr) return;
  shop->DeSelectVehicle();
  // Runs after the deselect, which drops the player registration; this call registers the shown
  // car again.
  shop->SpawnVehicle();
  ShowChosen(false);
}

void ShowroomChoice::ShowChosen(bool chosen) {
  if (GameObject* browse = browsePanel.get()) browse->SetActive(!chosen);
  if (GameObject* drive = drivePanel.get()) drive->SetActive(chosen);
}

}  // namespace cc
