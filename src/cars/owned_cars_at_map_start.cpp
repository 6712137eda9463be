/*
 * Asks the live manager for a fresh ownership copy at start.
 */
#include "cars/owned_cars_at_map_start.h"

#include "progress/manager.h"

namespace cc {

void OwnedCarsAtMapStart::Start() {
  if (Manager* manager = Manager::Instance()) manager->SaveCarInfo();
}

}  // namespace cc
