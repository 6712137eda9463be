// A real room server on the loopback address with real connections: two players in a room, the
// second joining late, and the game's own side driven frame by frame through the engine.
#include <gtest/gtest.h>

#include <functional>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/network.h"
#include "platform/net/network_object.h"
#include "platform/net/network_stream.h"
#include "platform/testing/engine_harness.h"
#include "loopback_clients.h"

namespace cc {
namespace {

// Services the server and polls until the condition holds (at most a few thousand rounds; the
// loopback answers within microseconds).
bool Until(net::RoomServer& server, const std::function<void()>& poll, const std::function<bool()>& done) {
  // Server, game and bare players take turns on this one thread. The waiting helpers in
  // loopback_clients.h do not fit here, since nothing would service the server while they wait.
  for (int round = 0; round < 4000; ++round) {
    server.Service(1);
    poll();
    if (done()) return true;
  }
  return false;
}

// A bare second player speaking the wire directly.
using RawPlayer = net::Client;

// The state a test car streams: one number.
class Odometer : public Component, public NetworkObserver, public NetworkRpcReceiver {
 public:
  float metres = 0;
  std::vector<std::string> calls;
  // One method serves both directions: the owner's copy writes, the other players' copies read.
  void OnNetworkSerialize(NetworkStream& stream) override {
    if (stream.IsWriting()) {
      stream.SendNext(metres);
    } else {
      const float received = stream.ReceiveFloat();
      // A payload too short to hold the number leaves the last good value in place.
      if (stream.ok()) metres = received;
    }
  }
  void OnNetworkRpc(std::string_view method, const NetValues&, std::uint32_t) override { calls.emplace_back(method); }
};

// Called for the player's own car and for other players' cars alike, so both ends have the same
// observed component.
GameObject* BuildCar(Vector3 position, Quaternion rotation, const NetValues&) {
  GameObject* car = GameObject::Create("NetCar");
  car->transform().setPosition(position);
  car->transform().setRotation(rotation);
  auto* odometer = car->AddComponent<Odometer>();
  auto* object = car->AddComponent<NetworkObject>();
  // Without this entry the odometer's state would not be part of the object's stream.
  object->observedComponents.emplace_back(odometer);
  return car;
}

TEST(NetworkLoopback, TheGameJoinsCreatesCallsAndStreamsAndALatePlayerSeesEverything) {
  net::RoomServer server;
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, 16, error)) << error;

  EngineHarness h;
  Network::RegisterPrefab("Car", BuildCar);
  NetworkSettings settings;
  settings.port = server.port();
  settings.nickname = "Азиз";
  settings.room = "test";
  // An interval of 1/1000 s is shorter than the 0.02 s step below, so a state is due on each
  // frame.
  settings.sendRate = 1000;  // every frame
  ASSERT_TRUE(Network::Connect(settings));
  auto frame = [&] { h.Step(0.02); };
  ASSERT_TRUE(Until(server, frame, [] { return Network::IsConnectedAndReady(); }));

  Network::Instantiate("Car", {1, 0, 2}, Quaternion::Identity());
  NetworkObject* mine = nullptr;
  // The object is looked up over several rounds instead of being expected right after Instantiate.
  // It is the only one in the scene, so a search by type finds it.
  ASSERT_TRUE(Until(server, frame, [&] {
    mine = FindObjectOfType<NetworkObject>();
    return mine != nullptr;
  }));
  EXPECT_TRUE(mine->IsMine());
  mine->RPC("RPC_ApplyCustomization", net::RpcTarget::AllBuffered, {std::string("{}")});
  // Waiting for the call to come back also proves the server has it before the late player joins,
  // which the check on kept calls relies on.
  ASSERT_TRUE(Until(server, frame, [&] { return mine->GetComponent<Odometer>()->calls.size() == 1; }))
      << "the owner's call comes back to itself";
  mine->GetComponent<Odometer>()->metres = 42;

  RawPlayer late;
  ASSERT_TRUE(late.connection.Connect("127.0.0.1", server.port(), error)) << error;
  ASSERT_TRUE(Until(server, [&] { late.Poll(); frame(); }, [&] { return late.connection.connected(); }));
  late.Send(net::JoinRoom{net::kProtocolVersion, "Late", "test", 8});
  // Waits for a streamed state, not just for Ready, because the value is read from it below.
  ASSERT_TRUE(Until(server, [&] { late.Poll(); frame(); }, [&] { return !late.Got<net::StreamDelivered>().empty(); }));
  ASSERT_EQ(late.Got<net::ObjectCreated>().size(), 1u);
  ASSERT_EQ(late.Got<net::RpcDelivered>().size(), 1u);
  EXPECT_EQ(late.Got<net::RpcDelivered>()[0].method, "RPC_ApplyCustomization");
  // Takes the newest state received.
  NetworkStream state(late.Got<net::StreamDelivered>().back().payload);
  EXPECT_FLOAT_EQ(state.ReceiveFloat(), 42);
  EXPECT_EQ(Network::NickName(late.Got<net::Welcome>()[0].playerId), "Late");

  // The late player cannot drive or call on the game's car.
  const std::uint32_t carId = mine->viewId;
  // The high sequence number keeps this state from passing as merely an old one, so ownership is
  // what must stop it.
  late.Send(net::SendStream{carId, 999999, {0, 0, 0, 0}});
  late.Send(net::CallRpc{carId, net::RpcTarget::All, "RPC_PlaySiren", {}});
  // The expected outcome is that nothing changes, which leaves no condition to wait for, so a
  // fixed number of rounds gives the messages time to arrive.
  for (int i = 0; i < 50; ++i) {
    server.Service(1);
    late.Poll();
    frame();
  }
  EXPECT_EQ(mine->GetComponent<Odometer>()->calls.size(), 1u);
  // One drop for the stream and one for the call.
  EXPECT_GE(server.core().Stats().droppedNotOwner, 2u);

  // The late player's own object appears in the game, and goes when that player leaves.
  late.Send(net::CreateObject{1, "Car", {5, 0, 5}, {0, 0, 0, 1}, {}});
  ASSERT_TRUE(Until(server, [&] { late.Poll(); frame(); }, [] { return FindObjectsOfType<NetworkObject>().size() == 2; }));
  late.connection.Disconnect();
  // Back to the game's own car alone.
  ASSERT_TRUE(Until(server, frame, [] { return FindObjectsOfType<NetworkObject>().size() == 1; }));
  Network::Disconnect();
}

TEST(NetworkLoopback, ARemotePlayersCopiesAreCappedAndAWrappedSequenceKeepsFlowing) {
  net::RoomServer server;
  net::RoomServerLimits limits;
  // The server must accept all ten, so that the cap seen below is the game's own.
  limits.objectsPerPlayer = 10;  // a server that lets a player make more than a game shows
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, 16, error, {}, limits)) << error;
  EngineHarness h;
  Network::RegisterPrefab("Car", BuildCar);
  NetworkSettings settings;
  settings.port = server.port();
  settings.room = "cap";
  ASSERT_TRUE(Network::Connect(settings));
  auto frame = [&] { h.Step(0.02); };
  ASSERT_TRUE(Until(server, frame, [] { return Network::IsConnectedAndReady(); }));

  RawPlayer flood;
  ASSERT_TRUE(flood.connection.Connect("127.0.0.1", server.port(), error)) << error;
  ASSERT_TRUE(Until(server, [&] { flood.Poll(); frame(); }, [&] { return flood.connection.connected(); }));
  flood.Send(net::JoinRoom{net::kProtocolVersion, "flood", "cap", 0});
  ASSERT_TRUE(Until(server, [&] { flood.Poll(); frame(); }, [&] { return !flood.Got<net::Ready>().empty(); }));
  for (std::uint32_t i = 0; i < 10; ++i) flood.Send(net::CreateObject{i, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}});
  // Shows that the server made all ten objects, though the game may not have handled them all yet;
  // the extra rounds below let it catch up.
  ASSERT_TRUE(Until(server, [&] { flood.Poll(); frame(); }, [&] { return flood.Got<net::ObjectCreated>().size() == 10; }));
  for (int i = 0; i < 10; ++i) {
    server.Service(1);
    frame();
  }
  // The game made no car of its own here, so the 4 are all copies of the other player's and the
  // remaining 6 were not shown.
  EXPECT_EQ(FindObjectsOfType<NetworkObject>().size(), 4u) << "a flood of objects cannot fill the game";

  // States numbered past the top of the range go on being applied.
  const std::uint32_t car = flood.Got<net::ObjectCreated>()[0].objectId;
  // The first object created is among those the game kept; one past the cap would have no copy to
  // find.
  NetworkObject* copy = Network::Find(car);
  ASSERT_NE(copy, nullptr);
  float metres = 1;
  // The numbers run 4294967294, 4294967295, 0, 1. A plain "greater than" would reject 0 as old,
  // while the difference modulo 2^32, 0 - 4294967295 = 1, shows it is one step ahead.
  for (std::uint32_t sequence : {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 1u}) {
    NetworkStream state;
    state.SendNext(metres);
    // Sent unreliably, so the order rests on the sequence number.
    flood.Send(net::SendStream{car, sequence, state.bytes()}, false);
    ASSERT_TRUE(Until(server, [&] { flood.Poll(); frame(); },
                      [&] { return copy->GetComponent<Odometer>()->metres == metres; }))
        << "sequence " << sequence;
    // Each state carries a new value, 1 to 4, so a wait cannot be satisfied by the state before
    // it.
    metres += 1;
  }
  Network::Disconnect();
}

// The failure has to show at once: no frame is stepped between Connect and the checks of the state
// and the error text.
TEST(NetworkLoopback, NoServerMeansAClearFailureNotAHang) {
  EngineHarness h;
  NetworkSettings settings;
  settings.host = "";
  EXPECT_FALSE(Network::Connect(settings));
  EXPECT_EQ(Network::state(), NetworkState::Failed);
  EXPECT_FALSE(Network::lastError().empty());
}

}  // namespace
}  // namespace cc
