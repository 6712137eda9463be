// The menu's online panel through the window's own clicks: a typed list of servers with a bad
// entry is refused with a message and kept as typed; the open rooms of the first server that
// answers are listed with their players, and a click on one joins that room.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "multiplayer/online_session.h"
#include "platform/net/network.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "platform/net/loopback_clients.h"
#include "scenes/common/screen_steps.h"

namespace cc {
namespace {

// Drives the menu's online panel against room servers on the local machine. The fixture brings
// each test to the open panel; a test then types an address list, presses a button and steps the
// harness until the status text changes. Network replies arrive in real time, so the waits are
// bounded by the clock and not by a number of frames. Results are read from the texts on screen
// and from the OnlineSession state.
InputField* FieldNamed(const char* name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<InputField>() : nullptr;
}

// A missing object or text gives an empty string, so a comparison with a translated message fails
// in the test instead of crashing it.
std::string TextOf(const char* name) {
  GameObject* object = GameObject::Find(name);
  const Text* text = object != nullptr ? object->GetComponentInChildren<Text>(true) : nullptr;
  return text != nullptr ? text->text : std::string();
}

class OnlinePanel : public ::testing::Test {
 protected:
  EngineHarness h;
  void SetUp() override {
    RegisterGameScenes(h.engine());
    RegisterGameCars();
    // The load relies on the registrations above. An ASSERT that fails in SetUp also keeps the
    // test body from running.
    ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
    h.StepFrames(3);
    test::ReachMenu(h);
    test::Press(h, "OnlineButton");
  }
};

TEST_F(OnlinePanel, ABadServerEntryIsRefusedWithItsReasonAndTheTypedListStays) {
  InputField* address = FieldNamed("ServerAddress");
  ASSERT_NE(address, nullptr);
  // The first entry is well formed and the second has a port above 65535, so one bad entry is
  // enough to refuse the whole list.
  const std::string typed = "127.0.0.1:7788, rooms.example:99999";
  address->setText(typed);
  test::Press(h, "JoinOnline");
  h.StepFrames(3);
  EXPECT_EQ(TextOf("OnlineMenuStatus"), Translate("online.servers.badPort", {"rooms.example:99999"}));
  EXPECT_EQ(address->text(), typed) << "nothing typed is lost";
  EXPECT_FALSE(OnlineSession::Active());
  EXPECT_EQ(h.engine().activeSceneName(), scene_names::kMainMenu);
}

// Starting on port 0 lets the system choose a free port. The number is read before probe is
// destroyed at the end of the function, which closes the port again.
std::uint16_t PortWithNobodyBehindIt() {
  net::RoomServer probe;  // free a moment ago, closed now
  std::string error;
  EXPECT_TRUE(probe.Start("127.0.0.1", 0, 1, error)) << error;
  return probe.port();
}

TEST_F(OnlinePanel, WhenNoServerAnswersThePlayerIsToldSoAndNoRoomIsShown) {
  FieldNamed("ServerAddress")->setText("127.0.0.1:" + std::to_string(PortWithNobodyBehindIt()));
  test::Press(h, "RefreshRooms");
  net::Client waiter;
  const auto until = net::Clock::now() + std::chrono::seconds(20);
  // The loop ends as soon as the status is no longer "asking"; the 20 seconds only keep a stuck
  // request from hanging the test.
  while (net::Clock::now() < until && TextOf("OnlineRoomsStatus") == Translate("online.rooms.asking")) {
    waiter.Poll(1);
    h.Step();
  }
  EXPECT_EQ(TextOf("OnlineRoomsStatus"), Translate("online.rooms.unreachable"));
  EXPECT_EQ(test::DrawnControl(CollectUiDrawItems(Screen::height()), "OnlineRoom1"), nullptr) << "no row shows";
}

TEST_F(OnlinePanel, TheFirstAnsweringServersRoomsAreListedAndAClickJoinsOne) {
  net::ServerOnThread server;
  // Two players in Alpha and one in Beta give the rooms different counts, so a row with the wrong
  // number is noticed.
  net::Client a1, a2, b1;
  ASSERT_TRUE(net::ConnectAndJoin(a1, server.port(), "Alpha", "a1"));
  ASSERT_TRUE(net::ConnectAndJoin(a2, server.port(), "Alpha", "a2"));
  ASSERT_TRUE(net::ConnectAndJoin(b1, server.port(), "Beta", "b1"));
  const std::uint16_t silent = PortWithNobodyBehindIt();
  InputField* address = FieldNamed("ServerAddress");
  ASSERT_NE(address, nullptr);
  // The silent address comes first, so rooms can appear only if the panel goes on to the second
  // entry.
  address->setText("127.0.0.1:" + std::to_string(silent) + ", 127.0.0.1:" + std::to_string(server.port()));
  test::Press(h, "RefreshRooms");
  EXPECT_EQ(TextOf("OnlineRoomsStatus"), Translate("online.rooms.asking"));

  const auto until = net::Clock::now() + std::chrono::seconds(20);
  while (net::Clock::now() < until && TextOf("OnlineRoomsStatus") != Translate("online.rooms.title")) {
    a1.Poll(1);  // the players stay in their rooms meanwhile
    a2.Poll();
    b1.Poll();
    h.Step();
  }
  ASSERT_EQ(TextOf("OnlineRoomsStatus"), Translate("online.rooms.title"));
  std::vector<std::string> rows;
  for (const char* row : {"OnlineRoom1", "OnlineRoom2", "OnlineRoom3"})
    if (GameObject* object = GameObject::Find(row); object != nullptr && object->activeInHierarchy())
      rows.push_back(TextOf(row));
  ASSERT_EQ(rows.size(), 2u) << "a row for each open room, the others hidden";
  const std::string alpha = Translate("online.rooms.entry", {"Alpha", "2", std::to_string(server.server.core().limits().roomSize)});
  // The order of the rooms is not assumed: Alpha's row is looked up by its full text.
  const auto found = std::find(rows.begin(), rows.end(), alpha);
  ASSERT_NE(found, rows.end()) << rows[0] << " | " << rows[1];
  // Rows are numbered from 1: Alpha at index 0 is OnlineRoom1, at index 1 OnlineRoom2.
  const std::string row = "OnlineRoom" + std::to_string(found - rows.begin() + 1);

  test::Press(h, row);
  EXPECT_TRUE(OnlineSession::Active());
  EXPECT_EQ(OnlineSession::settings().room, "Alpha");
  EXPECT_EQ(OnlineSession::settings().servers.size(), 2u) << "the join goes through the typed list";
  EXPECT_EQ(FieldNamed("RoomName")->text(), "Alpha");
}

}  // namespace
}  // namespace cc
