// Joins that a server answers with "the room lives on that server": the game follows to the
// named server and room, and two servers that send players to each other cannot keep it going
// round: after a few hops it stops with a clear failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/net_transport.h"
#include "platform/net/network.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

// A room server whose joins for rooms not open here wait for the test's word on where they go.
struct PlacedServer {
  net::RoomServer server;
  std::function<net::Placement(const std::string& room)> place;
  int placements = 0;
  PlacedServer() {
    std::string error;
    EXPECT_TRUE(server.Start("127.0.0.1", 0, 16, error)) << error;
    server.core().PlaceRoomsThroughDirectory();
  }
  void Round() {
    server.Service(1);
    for (const net::PlacementRequest& request : server.core().TakePlacementRequests()) {
      ++placements;
      server.core().Place(request.peer, place(request.room));
    }
    server.Flush();
  }
  std::uint16_t port() const { return server.port(); }
};

net::Placement Elsewhere(const PlacedServer& to) {
  net::Placement placement;
  placement.kind = net::Placement::Kind::Elsewhere;
  placement.host = "127.0.0.1";
  placement.port = to.port();
  return placement;
}

bool Until(EngineHarness& h, PlacedServer& a, PlacedServer& b, const std::function<bool()>& done) {
  for (int round = 0; round < 6000; ++round) {
    a.Round();
    b.Round();
    h.Step(0.005);
    if (done()) return true;
  }
  return false;
}

NetworkSettings Through(const PlacedServer& server) {
  NetworkSettings settings;
  settings.servers = {{"127.0.0.1", server.port()}};
  settings.nickname = "Азиз";
  settings.room = "City";
  return settings;
}

TEST(NetworkRedirect, TheGameFollowsTheServerToTheRoomWhereItLives) {
  PlacedServer front, holder;
  front.place = [&](const std::string&) { return Elsewhere(holder); };
  holder.place = [](const std::string&) { return net::Placement{}; };  // opens it here
  EngineHarness h;
  ASSERT_TRUE(Network::Connect(Through(front)));
  ASSERT_TRUE(Until(h, front, holder, [] { return Network::IsConnectedAndReady(); }));
  EXPECT_EQ(Network::CurrentServer(), "127.0.0.1:" + std::to_string(holder.port()));
  EXPECT_EQ(front.placements, 1);
  EXPECT_EQ(holder.placements, 1);
  ASSERT_EQ(holder.server.core().OpenRooms().size(), 1u);
  EXPECT_EQ(holder.server.core().OpenRooms()[0].room, "City");
  EXPECT_TRUE(front.server.core().OpenRooms().empty());
  Network::Disconnect();
}

TEST(NetworkRedirect, ServersSendingThePlayerToEachOtherStopAfterTheHopCap) {
  PlacedServer a, b;
  a.place = [&](const std::string&) { return Elsewhere(b); };
  b.place = [&](const std::string&) { return Elsewhere(a); };
  EngineHarness h;
  ASSERT_TRUE(Network::Connect(Through(a)));
  ASSERT_TRUE(Until(h, a, b, [] { return Network::state() == NetworkState::Failed; }));
  EXPECT_EQ(Network::lastFailure(), NetworkFailure::TooManyRedirects);
  EXPECT_EQ(a.placements + b.placements, kMaxRedirects + 1) << "each hop asked once, then no more";
  for (int i = 0; i < 200; ++i) {
    a.Round();
    b.Round();
    h.Step(0.005);
  }
  EXPECT_EQ(a.placements + b.placements, kMaxRedirects + 1) << "and the game does not start again by itself";
}


TEST(NetworkRedirect, ARoomLostOnTheServerARedirectLedToIsSoughtAtTheOthersFirst) {
  PlacedServer front;
  auto holder = std::make_unique<PlacedServer>();
  front.place = [&](const std::string&) { return Elsewhere(*holder); };
  holder->place = [](const std::string&) { return net::Placement{}; };
  EngineHarness h;
  NetworkSettings settings;
  settings.servers = {{"127.0.0.1", front.port()}, {"127.0.0.1", holder->port()}};
  settings.room = "City";
  settings.lostAfterSeconds = 0.5f;
  settings.rejoinSeconds = 1e6f;  // frames run fast here
  ASSERT_TRUE(Network::Connect(settings));
  ASSERT_TRUE(Until(h, front, *holder, [] { return Network::IsConnectedAndReady(); }));
  const std::string lost = "127.0.0.1:" + std::to_string(holder->port());
  ASSERT_EQ(Network::CurrentServer(), lost);

  // The holder closes; the front door now opens the room itself (its claim ran out).
  holder->server.Stop();
  front.place = [](const std::string&) { return net::Placement{}; };
  h.ClearLogs();
  ASSERT_TRUE(Until(h, front, front, [] { return Network::IsConnectedAndReady() && Network::Rejoins() == 1; }));
  EXPECT_EQ(Network::CurrentServer(), "127.0.0.1:" + std::to_string(front.port()));
  EXPECT_FALSE(std::any_of(h.Logs().begin(), h.Logs().end(), [&](const LogEntry& entry) {
    return entry.text.find(lost) != std::string::npos && entry.text.find("недоступен") != std::string::npos;
  })) << "the server the room was lost with is not waited on first";
  Network::Disconnect();
}

}  // namespace
}  // namespace cc
