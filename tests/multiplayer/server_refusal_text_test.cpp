// The reasons a real room server gives reach the player in the chosen language, numbers kept;
// a reason the game does not know still reads as a refusal in that language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/rooms_fixture.h"
#include "multiplayer/server_refusal_text.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"

namespace cc {
namespace {

bool HasLatinLetter(const std::string& text) {
  for (const char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

// What the server says to the joins it turns away, and to the game it drops.
std::vector<std::string> ReasonsTheServerGives() {
  std::vector<std::string> reasons;
  net::RoomServerLimits limits;
  limits.roomSize = 1;
  limits.connectionsPerAddress = 1;
  limits.joinTimeoutSeconds = 10;
  net::Rooms r(limits);
  r.Join(1, "a");
  r.Join(2, "b");                                         // the room is full
  r.server.Connected(3, "10.0.0.1", r.now);               // a second connection from a's address
  r.server.Connected(4, "10.0.0.4", r.now);
  r.Send(4, net::JoinRoom{99, "d", "Город", 8});          // another version of the protocol
  r.server.Connected(5, "10.0.0.5", r.now);
  r.Advance(11);                                          // no join in time
  r.server.BeginDrain(5, r.now);
  r.server.Connected(6, "10.0.0.6", r.now);               // a connection while shutting down
  r.Pump();
  for (net::PeerId peer : {1, 2, 3, 4, 5, 6})
    for (const net::Refused& refused : r.Got<net::Refused>(peer)) reasons.push_back(refused.reason);
  return reasons;
}

TEST(ServerRefusalText, EveryReasonTheServerGivesIsReadInTheChosenLanguage) {
  EngineHarness h;
  const std::vector<std::string> reasons = ReasonsTheServerGives();
  ASSERT_GE(reasons.size(), 5u);
  for (const std::string& reason : reasons) {
    SCOPED_TRACE(reason);
    ASSERT_TRUE(Localization::SetSelectedLocale("en"));
    EXPECT_EQ(ServerRefusalText(reason), "the server refused: " + reason) << "numbers and all, as the server said";
    ASSERT_TRUE(Localization::SetSelectedLocale("ru"));
    const std::string ru = ServerRefusalText(reason);
    EXPECT_FALSE(HasLatinLetter(ru)) << ru;
    EXPECT_NE(ru, ServerRefusalText("something new")) << "a known reason says more than a refusal";
    ASSERT_TRUE(Localization::SetSelectedLocale("uz"));
    EXPECT_NE(ServerRefusalText(reason), ServerRefusalText("something new"));
  }
  ASSERT_TRUE(Localization::SetSelectedLocale("ru"));
  EXPECT_EQ(ServerRefusalText("no join within 10 s"), "сервер отказал: вход в комнату не завершился за 10 с");
  EXPECT_EQ(ServerRefusalText("a reason from a newer server"), "сервер отказал: вход в комнату не разрешён");
  EXPECT_EQ(ServerRefusalText(""), "сервер отказал: вход в комнату не разрешён");
  EXPECT_EQ(ServerRefusalText("more than  connections from one address"), ServerRefusalText("x"))
      << "a number missing from the text is not a known text";
}

TEST(ServerRefusalText, ConnectionErrorsAreReadInTheChosenLanguageWithTheServersName) {
  EngineHarness h;
  ASSERT_TRUE(Localization::SetSelectedLocale("ru"));
  EXPECT_EQ(ConnectFailureText("the server 'rooms.example' is not known"),
            "не удалось подключиться: сервер «rooms.example» не найден");
  EXPECT_EQ(ConnectFailureText("the server '10.1.2.3' cannot be reached"),
            "не удалось подключиться: сервер «10.1.2.3» недоступен");
  EXPECT_EQ(ConnectFailureText("the network library could not start"),
            "не удалось подключиться: сетевая библиотека не запустилась");
  EXPECT_EQ(ConnectFailureText("socket: errno 97"), "не удалось подключиться: ошибка сети");
  ASSERT_TRUE(Localization::SetSelectedLocale("en"));
  EXPECT_EQ(ConnectFailureText("the server 'rooms.example' is not known"),
            "could not connect: the server 'rooms.example' is not known");
}

}  // namespace
}  // namespace cc
