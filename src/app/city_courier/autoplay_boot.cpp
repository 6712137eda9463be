// Boot: the game comes up in the main menu.
#include "autoplay.h"
#include "platform/core/engine.h"
#include "scenes/scene_names.h"

namespace cc {
namespace {

bool BootReachesMainMenu(AutoplayDriver& driver) {
  return driver.WaitForScene(scene_names::kMainMenu, 10.0);
}

const AutoplayRegistrar kBoot(0, "boot reaches the main menu", BootReachesMainMenu);

}  // namespace
}  // namespace cc
