// The engine systems of a run: installed once, in the frame loop's order, before the first frame;
// one made during a frame joins the passes safely.
#include "platform/systems/game_systems.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/ui_sounds.h"
#include "platform/input/input.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/net/network.h"
#include "platform/physics/physics.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/low_memory_notification.h"
#include "platform/storage/preferences_system.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization_system.h"
#include "platform/ui/ui_action_queue.h"
#include "platform/ui/ui_overlay_router.h"
#include "platform/vehicle/vehicle_input_binding.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

std::vector<const std::type_info*> Order(const Engine& engine) {
  std::vector<const std::type_info*> types;
  for (const EngineSystem* system : engine.systems()) types.push_back(&typeid(*system));
  return types;
}

TEST(GameSystems, AreInstalledBeforeTheFirstFrameInTheLoopsOrder) {
  EngineHarness h;
  const std::vector<const std::type_info*> expected{
      &typeid(PreferencesSystem), &typeid(LocalizationSystem), &typeid(InputSystem), &typeid(VehicleKit),
      &typeid(VehicleInputBinding), &typeid(NetworkSystem), &typeid(UiActionQueue), &typeid(UiOverlayRouter), &typeid(PhysicsWorld),
      &typeid(NavMeshSystem), &typeid(AudioBackend), &typeid(UiSounds), &typeid(AnalyticsSdkSystem), &typeid(AdsSdkSystem),
      &typeid(LowMemoryMonitor)};
  EXPECT_EQ(Order(h.engine()), expected);
  EXPECT_TRUE(h.engine().systemsInstalled());
  // Asking for an installed one afterwards neither adds nor moves anything.
  h.engine().System<AudioBackend>();
  h.Step();
  EXPECT_EQ(Order(h.engine()), expected);
  EXPECT_EQ(h.Logs().size(), 0u);
}

TEST(GameSystems, TheCoreAloneMakesNoSystemAndPreferencesWaitForTheirInstall) {
  Engine bare(EngineHarness::DefaultOptions());
  EXPECT_TRUE(bare.systems().empty()) << "the core does not construct storage or any other system";
  EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
  InstallGameSystems(bare);
  EXPECT_NE(PlayerPrefs::Bound(), nullptr);
}

// Made on first use during the frame: records which passes it joined.
struct LateSystem : EngineSystem {
  std::vector<std::string> calls;
  void OnFrameStart() override { calls.push_back("start"); }
  void OnFrameEnd() override { calls.push_back("end"); }
};

TEST(GameSystems, ASystemFirstUsedFromAUiActionDuringTheFrameIsSafeAndRunsAfterTheInstalledOnes) {
  // The queue sits before the physics world, navigation and audio: growing the list while its
  // pass runs must not touch freed memory (the sanitizer build would stop here).
  EngineHarness h;
  const std::size_t installed = h.engine().systems().size();
  h.engine().System<UiActionQueue>().Post([] { Engine::Current()->System<LateSystem>(); });
  h.Step();
  ASSERT_EQ(h.engine().systems().size(), installed + 1);
  auto* late = h.engine().FindSystem<LateSystem>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(h.engine().systems().back(), late);
  EXPECT_EQ(late->calls, (std::vector<std::string>{"start", "end"})) << "it joined the passes of its own frame";
  EXPECT_EQ(h.CountLog("Engine system LateSystem was made after start-up; it runs after the installed ones"), 1);
  h.Step();
  EXPECT_EQ(late->calls.size(), 4u);
}

TEST(GameSystems, AUiActionThatThrowsIsLoggedAndTheNextActionsAndSystemsStillRun) {
  EngineHarness h;
  int later = 0;
  auto& queue = h.engine().System<UiActionQueue>();
  queue.Post([] { throw std::runtime_error("listener failed"); });
  queue.Post([&] { ++later; });
  h.Step();
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Exception in a UI action: listener failed"));
}

}  // namespace
}  // namespace cc
