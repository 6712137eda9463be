// Hostile clients of our own against a real room server on the loopback address: oversized
// packets, floods of objects, kept calls, creation data and joiners that never take their
// room's state in, connections that never join, and a flood in one room while another room
// plays. Every wait is on the sockets, with a deadline.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "loopback_clients.h"

namespace cc::net {
namespace {

// A state that carries when it was sent, so the receiver can tell how late it is.
std::vector<std::uint8_t> Stamped() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  std::vector<std::uint8_t> bytes(sizeof ns);
  std::memcpy(bytes.data(), &ns, sizeof ns);
  return bytes;
}

double AgeMs(const std::vector<std::uint8_t>& stamped) {
  long long ns = 0;
  if (stamped.size() != sizeof ns) return 1e9;
  std::memcpy(&ns, stamped.data(), sizeof ns);
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  return static_cast<double>(now - ns) * 1e-6;
}

struct HonestPair {
  Client owner, viewer;
  std::uint32_t car = 0;
  bool Start(std::uint16_t port, const std::string& room) {
    if (!ConnectAndJoin(owner, port, room, "owner") || !ConnectAndJoin(viewer, port, room, "viewer")) return false;
    car = CreateCar(owner);
    return car != 0;
  }
  // One state from the owner; true once the viewer has it.
  bool StateArrives(std::uint32_t sequence) {
    owner.Send(SendStream{car, sequence, {7}}, false);
    return WaitFor({&owner, &viewer}, [&] {
      const auto states = viewer.Got<StreamDelivered>();
      return std::any_of(states.begin(), states.end(), [&](const StreamDelivered& s) { return s.sequence == sequence; });
    }, 5);
  }
};

// Our own ENet peer, without the game's packet limit.
struct RawPeer {
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetPeer* peer = nullptr;
  std::vector<std::vector<std::uint8_t>> received;
  bool Connect(std::uint16_t port) {
    ENetAddress at;
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = port;
    peer = enet_host_connect(host, &at, 2, 0);
    ENetEvent event;
    for (int i = 0; i < 500; ++i)
      if (enet_host_service(host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) return true;
    return false;
  }
  void Send(const std::vector<std::uint8_t>& bytes) {
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
  }
  void Poll() {
    ENetEvent event;
    while (enet_host_service(host, &event, 1) > 0) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
      enet_packet_destroy(event.packet);
    }
  }
  ~RawPeer() { enet_host_destroy(host); }
};

TEST(RoomServerHostile, APacketOverTheLargestMessageNeverReachesTheRooms) {
  ServerOnThread s;
  HonestPair honest;
  ASSERT_TRUE(honest.Start(s.port(), "r"));
  RawPeer raw;  // third connection from the loopback address, within the default
  ASSERT_TRUE(raw.Connect(s.port()));
  raw.Send(Encode(JoinRoom{kProtocolVersion, "raw", "r", 0}));

  // The largest legal message goes through; one byte more is not taken in at all.
  const std::string bigText(kMaxTextValueBytes, 'x');
  CreateObject largest{1, std::string(kMaxNameBytes, 'p'), {}, {0, 0, 0, 1}, NetValues(kMaxValues, NetValue{bigText})};
  std::vector<std::uint8_t> bytes = Encode(largest);
  ASSERT_EQ(bytes.size(), kMaxMessageBytes);
  raw.Send(bytes);
  bytes.push_back(0);
  raw.Send(bytes);
  const auto until = Clock::now() + std::chrono::seconds(10);
  auto created = [&] {
    return std::count_if(raw.received.begin(), raw.received.end(), [](const std::vector<std::uint8_t>& b) {
      auto m = Decode(b);
      return m.ok() && std::holds_alternative<ObjectCreated>(m.value());
    });
  };
  while (Clock::now() < until && created() == 0) {
    raw.Poll();
    honest.viewer.Poll();
  }
  EXPECT_EQ(created(), 1);
  // The oversized one is not read: no "does not decode" for it, however long we listen.
  WaitFor({&honest.viewer, &honest.owner}, [&] { raw.Poll(); return false; }, 0.5);
  EXPECT_EQ(s.Stats().droppedUndecodable, 0u);
  EXPECT_EQ(created(), 1);
  EXPECT_TRUE(honest.StateArrives(1));
}

TEST(RoomServerHostile, FloodsOfObjectsKeptCallsCreationDataAndSilentJoinersStayWithinTheirBound) {
  RoomServerLimits limits;
  limits.messagesPerSecond = limits.messageBurst = 100000;  // the caps, not the rates, are under test here
  limits.connectionsPerAddress = 64;
  limits.bytesPerSecond = limits.byteBurst = 1 << 26;
  ServerOnThread s(limits);
  HonestPair honest;
  ASSERT_TRUE(honest.Start(s.port(), "r"));
  Client hostile;
  ASSERT_TRUE(ConnectAndJoin(hostile, s.port(), "r", "hostile"));

  const std::string bigText(kMaxTextValueBytes, 'x');
  const NetValues biggest(kMaxValues, NetValue{bigText});
  constexpr int kCreations = 200, kCalls = 3000, kBigCalls = 100;
  for (int i = 0; i < kCreations; ++i)
    hostile.Send(CreateObject{static_cast<std::uint32_t>(i), "Car", {}, {0, 0, 0, 1}, biggest});
  std::uint32_t car = 0;
  ASSERT_TRUE(WaitFor({&hostile, &honest.owner, &honest.viewer}, [&] {
    std::size_t own = 0;
    for (const ObjectCreated& created : hostile.Got<ObjectCreated>()) {
      if (created.ownerId != hostile.id) continue;
      if (car == 0) car = created.objectId;
      ++own;
    }
    return own + hostile.Got<Denied>().size() == kCreations;
  }, 60));
  ASSERT_NE(car, 0u);
  for (int i = 0; i < kCalls; ++i) hostile.Send(CallRpc{car, RpcTarget::AllBuffered, "RPC_X", {std::int32_t{i}}});
  for (int i = 0; i < kBigCalls; ++i) hostile.Send(CallRpc{car, RpcTarget::AllBuffered, "RPC_X", biggest});
  ASSERT_TRUE(WaitFor({&hostile, &honest.owner, &honest.viewer}, [&] {
    return hostile.Got<Denied>().size() + hostile.Got<RpcDelivered>().size() == kCreations - limits.objectsPerPlayer + kCalls + kBigCalls;
  }, 60)) << hostile.Got<Denied>().size() << " refused, " << hostile.Got<RpcDelivered>().size() << " relayed";

  // Four joiners that never acknowledge what they are sent of the room.
  std::vector<std::unique_ptr<Client>> silent;
  for (int i = 0; i < 4; ++i) {
    silent.push_back(std::make_unique<Client>());
    silent.back()->acknowledges = false;
    std::string error;
    ASSERT_TRUE(silent.back()->connection.Connect("127.0.0.1", s.port(), error));
    ASSERT_TRUE(WaitFor({silent.back().get()}, [&] { return silent.back()->connection.connected(); }));
    silent.back()->Send(JoinRoom{kProtocolVersion, "silent", "r", 0});
  }
  ASSERT_TRUE(WaitFor({silent[0].get(), silent[1].get(), silent[2].get(), silent[3].get()},
                      [&] { return s.Stats().joiningPlayers == 4; }));

  // The bound: what the room keeps, plus at most one join window in flight per silent joiner
  // (and the live traffic of the room, small here).
  const RoomServerStats stats = s.Stats();
  EXPECT_EQ(stats.objects, 1 + limits.objectsPerPlayer);
  EXPECT_LE(stats.keptBytes, limits.keptBytesPerRoom);
  EXPECT_LE(stats.bufferedCalls, limits.keptCallsPerRoom);
  const std::size_t bound = 4 * (limits.joinWindowBytes + kMaxMessageBytes) + 64 * 1024;
  EXPECT_LE(s.QueuedBytes(), bound) << "held for the silent joiners";
  for (auto& c : silent) EXPECT_FALSE(c->ready);
  EXPECT_TRUE(honest.StateArrives(1));
}

TEST(RoomServerHostile, ConnectionsThatNeverJoinAreDroppedAfterTheJoinTimeout) {
  RoomServerLimits limits;
  limits.joinTimeoutSeconds = 1;
  ServerOnThread s(limits);
  Client silent;
  std::string error;
  ASSERT_TRUE(silent.connection.Connect("127.0.0.1", s.port(), error));
  const auto start = Clock::now();
  ASSERT_TRUE(WaitFor({&silent}, [&] { return silent.disconnected; }, 10));
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 0.9);
  ASSERT_EQ(silent.Got<Refused>().size(), 1u) << "told why before the connection closes";
  EXPECT_EQ(silent.Got<Refused>()[0].reason, "no join within 1 s");
  // The server counts the connection gone once its own side has closed it, which may come just
  // after the client hears the close.
  EXPECT_TRUE(WaitFor({&silent}, [&] { return s.Stats().players == 0; }, 5)) << s.Stats().players << " left";
}

TEST(RoomServerHostile, AFloodInOneRoomLeavesAnotherRoomsDeliveryWhole) {
  RoomServerLimits limits;
  limits.connectionsPerAddress = 64;  // every client here comes from the loopback address
  ServerOnThread s(limits, 64);
  Client flooder, floodViewer;
  ASSERT_TRUE(ConnectAndJoin(flooder, s.port(), "flooded", "flooder"));
  ASSERT_TRUE(ConnectAndJoin(floodViewer, s.port(), "flooded", "viewer"));
  const std::uint32_t floodCar = CreateCar(flooder);
  ASSERT_NE(floodCar, 0u);
  floodViewer.onMessage = [](const Message&) {};
  flooder.onMessage = [](const Message&) {};

  constexpr int kOwners = 8;
  std::vector<std::unique_ptr<Client>> owners;
  std::vector<std::uint32_t> cars;
  Client viewer;
  ASSERT_TRUE(ConnectAndJoin(viewer, s.port(), "quiet", "viewer"));
  for (int i = 0; i < kOwners; ++i) {
    owners.push_back(std::make_unique<Client>());
    ASSERT_TRUE(ConnectAndJoin(*owners.back(), s.port(), "quiet", "owner" + std::to_string(i)));
    cars.push_back(CreateCar(*owners.back()));
    ASSERT_NE(cars.back(), 0u);
    owners.back()->onMessage = [](const Message&) {};
  }
  std::vector<double> ages;
  viewer.onMessage = [&](const Message& m) {
    if (const auto* state = std::get_if<StreamDelivered>(&m)) ages.push_back(AgeMs(state->payload));
  };

  std::atomic<bool> flooding{std::getenv("CC_NO_FLOOD") == nullptr};
  std::thread flood([&] {
    std::uint32_t sequence = 0;
    while (flooding) {
      for (int i = 0; i < 64; ++i) flooder.Send(SendStream{floodCar, ++sequence, std::vector<std::uint8_t>(400, 1)}, false);
      flooder.Send(CallRpc{floodCar, RpcTarget::All, "RPC_PlaySiren", {std::int32_t{1}}});
      // 64 states a millisecond at most: a thousand times what a client may send, about what
      // one fast uplink carries.
      flooder.Poll(1);
      floodViewer.Poll();
    }
  });

  // Eight cars at 20 states a second for 4 s, sends staggered over each 50 ms.
  constexpr int kRounds = 80;
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kOwners; ++i) {
      const auto at = start + std::chrono::microseconds(50000 * round + 6000 * i);
      while (Clock::now() < at) {
        viewer.Poll(1);  // wakes as soon as a state comes
        for (auto& o : owners) o->Poll(0);
      }
      owners[static_cast<std::size_t>(i)]->Send(SendStream{cars[static_cast<std::size_t>(i)],
                                                           static_cast<std::uint32_t>(round + 1), Stamped()},
                                                false);
    }
  }
  WaitFor({&viewer}, [&] { return ages.size() >= kOwners * kRounds; }, 2);
  flooding = false;
  flood.join();

  const RoomServerStats stats = s.Stats();
  EXPECT_GT(stats.droppedThrottled, 1000u) << "the flood was throttled";
  const double delivered = static_cast<double>(ages.size()) / (kOwners * kRounds);
  EXPECT_GE(delivered, 0.999) << ages.size() << " of " << kOwners * kRounds;
  ASSERT_FALSE(ages.empty());
  std::sort(ages.begin(), ages.end());
  const double p99 = ages[ages.size() * 99 / 100];
  std::fprintf(stderr, "quiet room: %zu of %d states, median %.2f ms, p99 %.2f ms; %llu flood messages throttled\n",
               ages.size(), kOwners * kRounds, ages[ages.size() / 2], p99,
               static_cast<unsigned long long>(stats.droppedThrottled));
  // How late the quiet room's states come beside the flood depends on the machine's load, so
  // the lateness is printed for whoever reads the log, never asserted: what must hold is that
  // every state arrived and the flood was throttled.
}

}  // namespace
}  // namespace cc::net
