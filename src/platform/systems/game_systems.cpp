#include "platform/systems/game_systems.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/ui_sounds.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/net/network.h"
#include "platform/physics/physics.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/low_memory_notification.h"
#include "platform/storage/preferences_system.h"
#include "platform/ui/localization_system.h"
#include "platform/ui/ui_action_queue.h"
#include "platform/ui/ui_overlay_router.h"
#include "platform/vehicle/vehicle_input_binding.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void InstallGameSystems(Engine& engine) {
  engine.InstallSystems<
      // First made, last gone: every other system may read or write preferences, at shutdown too.
      PreferencesSystem, LocalizationSystem,
      // Frame start: input is latched before anything reads it, the car's driving inputs are
      // taken from it, what arrived from the room is applied, then the player's UI actions
      // reach their widgets; Esc goes to the overlay on top before any component hears it.
      InputSystem, VehicleKit, VehicleInputBinding, NetworkSystem, UiActionQueue, UiOverlayRouter,
      // Fixed steps: the physics world after the components' FixedUpdate. Scene loads: the
      // navigation mesh is built from the new scene's roads.
      PhysicsWorld, NavMeshSystem,
      // Frame end: the master volume, finished UI clicks, the analytics upload schedule, the ad
      // SDK's finished work, then the low-memory watch.
      AudioBackend, UiSounds, AnalyticsSdkSystem, AdsSdkSystem, LowMemoryMonitor>();
}

}  // namespace cc
