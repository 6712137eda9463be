// The map's online room on two real room servers: when the room's server is lost the player
// sees a short notice, the game joins the room again through the other server, and the
// player's own car (the same one, still driven) is announced there with its whole loadout.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "cars/selected_car_spawner.h"
#include "multiplayer/car_kit_loadout.h"
#include "multiplayer/network_vehicle_sync.h"
#include "multiplayer/online_room_joiner.h"
#include "multiplayer/online_session.h"
#include "platform/net/network.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_customization.h"
#include "platform/vehicle/vehicle_kit.h"
#include "plates/plate_loadout.h"
#include "scenes/common/game_cars.h"
#include "platform/net/loopback_clients.h"

namespace cc {
namespace {

// Runs a game and two room servers in one process, and drives the game frame by frame until each
// network state is reached. The car spawned at the start is held by reference through the loss of
// the first server, so the checks can tell that same car from a fresh one. A late joiner on the
// second server then shows what that room hands to a newcomer.
TEST(OnlineRejoin, TheMapsCarIsBackInTheRoomThroughTheOtherServerWithItsWholeLoadout) {
  // Held by pointer so that it can be destroyed halfway through the test, while the second server
  // lives to the end of the scope.
  auto first = std::make_unique<net::ServerOnThread>();
  net::ServerOnThread second;
  EngineHarness h;
  RegisterGameCars();
  NetworkSettings settings;
  settings.servers = {{"127.0.0.1", first->port()}, {"127.0.0.1", second.port()}};
  settings.nickname = "Азиз";
  settings.room = "City";
  settings.lostAfterSeconds = 0.5f;
  settings.rejoinSeconds = 1e6f;  // frames run fast here
  OnlineSession::Begin(settings);

  GameObject* spawn = GameObject::Create("SpawnPoint");
  spawn->transform().setPosition({0, 0.5f, 0});
  auto* placer = GameObject::Create("SelectedCarSpawner")->AddComponent<SelectedCarSpawner>();
  placer->spawnPosition = spawn;
  auto* joiner = GameObject::Create("OnlineRoom")->AddComponent<OnlineRoomJoiner>();
  joiner->spawner = placer;
  Text* status = GameObject::Create("OnlineStatus")->AddComponent<Text>();
  joiner->status = status;

  net::Client waiter;  // a player of the room elsewhere, waiting on its socket between frames
  // The limit is 30 s of real time, while each pass moves the game on by 0.01 s. The condition is
  // tested after the step, so at least one frame runs per call, and a timeout returns false for
  // the caller's assertion to report.
  const auto frames = [&](const std::function<bool()>& done) {
    const auto until = net::Clock::now() + std::chrono::seconds(30);
    while (net::Clock::now() < until) {
      waiter.Poll(1);
      h.Step(0.01);
      if (done()) return true;
    }
    return false;
  };
  NetworkVehicleSync* mine = nullptr;
  ASSERT_TRUE(frames([&] {
    VehicleRegistry* registry = VehicleRegistry::Instance();
    CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
    mine = car != nullptr ? car->GetComponent<NetworkVehicleSync>() : nullptr;
    return Network::IsConnectedAndReady() && mine != nullptr && mine->isMine;
  }));
  // Unlike the raw pointer, this can be tested later for whether the car still exists.
  Ref<NetworkVehicleSync> kept = mine;
  auto* applier = mine->GetComponent<CustomizationApplier>();
  ASSERT_NE(applier, nullptr);
  // Changed only after the first join, so a rejoin that repeated the earlier announcement would
  // fail the loadout comparison below.
  applier->loadout.paint = {0.9f, 0.2f, 0.1f, 1};  // what the player's car wears by now

  first.reset();  // the room's server closes
  ASSERT_TRUE(frames([] { return Network::state() == NetworkState::Reconnecting; }));
  h.Step(0.01);
  EXPECT_EQ(status->text, Translate("online.status.reconnecting")) << "the player is told why the room is gone";
  ASSERT_TRUE(frames([] { return Network::IsConnectedAndReady(); }));
  EXPECT_EQ(Network::CurrentServer(), "127.0.0.1:" + std::to_string(second.port()));
  // Being connected is not enough: the car's object must also be found under its view id, which is
  // read afresh on each pass.
  ASSERT_TRUE(frames([&] {
    const NetworkObject* object = kept ? kept->GetComponent<NetworkObject>() : nullptr;
    return object != nullptr && Network::Find(object->viewId) == object;
  })) << "the car is made again in the room there";
  EXPECT_EQ(status->text, Translate("online.status.rejoined", {"City", "1"})) << "and that it is back";
  // 300 steps of 0.02 s make 6 s of game time, enough for the rejoin notice to give way to the
  // ordinary status.
  h.StepFrames(300, 0.02);  // some seconds on
  EXPECT_EQ(status->text, Translate("online.status.ready", {"City", "1"}));

  net::Client late;
  ASSERT_TRUE(net::ConnectAndJoin(late, second.port(), "City", "Late"));
  // Waits for two calls or more; the exact count is checked below, so an extra call already
  // received fails there.
  ASSERT_TRUE(net::WaitFor({&late}, [&] { return late.Got<net::RpcDelivered>().size() >= 2; }, 5));
  ASSERT_TRUE(kept) << "the player's car is the one it was";
  EXPECT_EQ(VehicleRegistry::Instance()->activePlayerVehicle.get(), kept->GetComponent<CarController>());
  ASSERT_EQ(late.Got<net::ObjectCreated>().size(), 1u);
  const auto calls = late.Got<net::RpcDelivered>();
  ASSERT_EQ(calls.size(), 2u) << "announced once in the new room";
  EXPECT_EQ(calls[0].method, "RPC_ApplyCustomization");
  ASSERT_EQ(calls[0].args.size(), 6u);
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]), applier->loadout.ToJsonText());
  EXPECT_TRUE(PlateLoadout::FromJsonText(std::get<std::string>(calls[0].args[1])).ok());
  EXPECT_EQ(calls[1].method, "RPC_ApplyCarParts");
  EXPECT_EQ(std::get<std::string>(calls[1].args.at(0)), CarKitLoadout::Capture(kept->gameObject()).ToJsonText());
  // Leaves while the second server is still running, before the locals are destroyed.
  Network::Disconnect();
}

}  // namespace
}  // namespace cc
