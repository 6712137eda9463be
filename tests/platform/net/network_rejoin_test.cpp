// The game on a list of real room servers on the loopback address: the first join passes over
// a server that does not answer, and when the room's server is lost (silently, as a killed
// process, or closing the connection) the game joins the room again through the next server,
// makes its own car there anew with its look, and shows each other player's car once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/network.h"
#include "platform/net/network_object.h"
#include "platform/testing/engine_harness.h"
#include "loopback_clients.h"

namespace cc {
namespace {

using net::Clock;

// The look a test car announces, kept for later joiners; said again whenever its room is new.
class Look : public Component, public NetworkRejoinReceiver {
 public:
  int rejoins = 0;
  void OnNetworkRejoined(NetworkObject& object) override {
    ++rejoins;
    object.RPC("Look", net::RpcTarget::AllBuffered, {std::string("red")});
  }
};

GameObject* BuildCar(Vector3 position, Quaternion rotation, const NetValues&) {
  GameObject* car = GameObject::Create("NetCar");
  car->transform().setPosition(position);
  car->transform().setRotation(rotation);
  car->AddComponent<Look>();
  car->AddComponent<NetworkObject>();
  return car;
}

// Runs frames, and lets `waiter` wait a moment on its socket each round, until `done` or the
// deadline (real time; the loss of a server is noticed on the wall clock).
bool FramesUntil(EngineHarness& h, net::Client& waiter, const std::function<bool()>& done, double seconds = 20) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    waiter.Poll(1);
    h.Step(0.005);
    if (done()) return true;
  }
  return done();
}

std::size_t Copies() { return FindObjectsOfType<NetworkObject>().size(); }

NetworkSettings TwoServers(std::uint16_t first, std::uint16_t second) {
  NetworkSettings settings;
  settings.servers = {{"127.0.0.1", first}, {"127.0.0.1", second}};
  settings.nickname = "Азиз";
  settings.room = "rejoin";
  settings.lostAfterSeconds = 0.5f;
  settings.rejoinSeconds = 1e6f;  // frames run fast here; the deadline has its own test
  return settings;
}

enum class Loss { Silent, Closed };

TEST(NetworkRejoin, ALostServerIsLeftForTheNextOneWithTheGamesOwnCarAndLook) {
  for (Loss loss : {Loss::Silent, Loss::Closed}) {
    SCOPED_TRACE(loss == Loss::Silent ? "the server stops answering" : "the server closes the connection");
    auto first = std::make_unique<net::ServerOnThread>();
    net::ServerOnThread second;
    EngineHarness h;
    Network::RegisterPrefab("Car", BuildCar);
    ASSERT_TRUE(Network::Connect(TwoServers(first->port(), second.port())));
    net::Client other;
    ASSERT_TRUE(FramesUntil(h, other, [] { return Network::IsConnectedAndReady(); }));
    EXPECT_EQ(Network::CurrentServer(), "127.0.0.1:" + std::to_string(first->port()));

    Network::Instantiate("Car", {3, 0, 4}, Quaternion::Identity(), {std::string(), std::int32_t{7}});
    NetworkObject* mine = nullptr;
    ASSERT_TRUE(FramesUntil(h, other, [&] { return (mine = FindObjectOfType<NetworkObject>()) != nullptr; }));
    Ref<NetworkObject> kept = mine;
    mine->transform().setPosition({30, 0, 40});  // driven on since it was made

    ASSERT_TRUE(net::ConnectAndJoin(other, first->port(), "rejoin", "Other"));
    ASSERT_NE(net::CreateCar(other), 0u);
    ASSERT_TRUE(FramesUntil(h, other, [] { return Copies() == 2; }));

    if (loss == Loss::Silent) {
      first->stop = true;  // a killed process: no goodbye, just silence
      first->thread.join();
    } else {
      std::lock_guard lock(first->mutex);
      first->server.Stop();
    }
    ASSERT_TRUE(FramesUntil(h, other, [] { return Network::state() == NetworkState::Reconnecting; }));
    EXPECT_EQ(Copies(), 1u) << "the other player's copy goes with the lost room";
    EXPECT_EQ(FindObjectOfType<NetworkObject>(), kept.get()) << "the player's own car stays on the map";

    ASSERT_TRUE(FramesUntil(h, other, [] { return Network::IsConnectedAndReady() && Network::Rejoins() == 1; }));
    EXPECT_EQ(Network::CurrentServer(), "127.0.0.1:" + std::to_string(second.port()));
    ASSERT_TRUE(FramesUntil(h, other, [&] { return kept && Network::Find(kept->viewId) == kept.get(); }))
        << "the same car, known to the new room";
    EXPECT_TRUE(kept->IsMine());
    EXPECT_EQ(kept->GetComponent<Look>()->rejoins, 1);

    // The other player comes back through the same server: one copy of its car, not two.
    net::Client back;
    ASSERT_TRUE(net::ConnectAndJoin(back, second.port(), "rejoin", "Other"));
    ASSERT_EQ(back.Got<net::ObjectCreated>().size(), 1u) << "the room there holds the game's car";
    const net::ObjectCreated remade = back.Got<net::ObjectCreated>()[0];
    EXPECT_EQ(remade.prefab, "Car");
    EXPECT_FLOAT_EQ(remade.position[0], 30);
    EXPECT_FLOAT_EQ(remade.position[2], 40);
    ASSERT_EQ(remade.data.size(), 2u);
    EXPECT_EQ(NetValueOr<std::int32_t>(remade.data, 1, 0), 7) << "made from the same creation values";
    ASSERT_EQ(back.Got<net::RpcDelivered>().size(), 1u) << "the look is kept for players who join later";
    EXPECT_EQ(back.Got<net::RpcDelivered>()[0].method, "Look");
    ASSERT_NE(net::CreateCar(back), 0u);
    ASSERT_TRUE(FramesUntil(h, back, [] { return Copies() == 2; }));
    for (int i = 0; i < 20; ++i) {
      back.Poll(1);
      h.Step(0.005);
    }
    EXPECT_EQ(Copies(), 2u);
    Network::Disconnect();
  }
}

TEST(NetworkRejoin, TheFirstJoinPassesOverAServerThatDoesNotAnswerAndFailsWhenNoneDoes) {
  std::uint16_t silentPort = 0;
  {
    net::RoomServer probe;  // a port that was free a moment ago, with nobody behind it now
    std::string error;
    ASSERT_TRUE(probe.Start("127.0.0.1", 0, 1, error)) << error;
    silentPort = probe.port();
  }
  net::ServerOnThread live;
  EngineHarness h;
  net::Client waiter;
  ASSERT_TRUE(Network::Connect(TwoServers(silentPort, live.port())));
  ASSERT_TRUE(FramesUntil(h, waiter, [] { return Network::IsConnectedAndReady(); }));
  EXPECT_EQ(Network::CurrentServer(), "127.0.0.1:" + std::to_string(live.port()));
  const std::string passedOver = "127.0.0.1:" + std::to_string(silentPort);
  EXPECT_TRUE(std::any_of(h.Logs().begin(), h.Logs().end(), [&](const LogEntry& entry) {
    return entry.level == LogLevel::Warning && entry.text.find(passedOver) != std::string::npos;
  })) << "the server passed over is named in the log";
  Network::Disconnect();

  ASSERT_TRUE(Network::Connect(TwoServers(silentPort, silentPort)));
  ASSERT_TRUE(FramesUntil(h, waiter, [] { return Network::state() == NetworkState::Failed; }));
  EXPECT_EQ(Network::lastFailure(), NetworkFailure::CannotConnect);
}

TEST(NetworkRejoin, ARoomNotFoundAgainInTimeEndsInALossAndThePlayersCarStays) {
  auto only = std::make_unique<net::ServerOnThread>();
  EngineHarness h;
  Network::RegisterPrefab("Car", BuildCar);
  NetworkSettings settings = TwoServers(only->port(), only->port());
  settings.rejoinSeconds = 2;
  ASSERT_TRUE(Network::Connect(settings));
  net::Client waiter;
  ASSERT_TRUE(FramesUntil(h, waiter, [] { return Network::IsConnectedAndReady(); }));
  Network::Instantiate("Car", {0, 0, 0}, Quaternion::Identity());
  ASSERT_TRUE(FramesUntil(h, waiter, [] { return Copies() == 1; }));
  only.reset();  // closes every connection; nothing answers on that port again
  ASSERT_TRUE(FramesUntil(h, waiter, [] { return Network::state() == NetworkState::Failed; }));
  EXPECT_EQ(Network::lastFailure(), NetworkFailure::Lost);
  EXPECT_EQ(Copies(), 1u) << "the player keeps driving the car, offline";
}

}  // namespace
}  // namespace cc
