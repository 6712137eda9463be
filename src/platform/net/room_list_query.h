#pragma once
// Asks room servers which rooms are open and how full they are: the servers of a list in turn,
// the first that answers gives the list. Never blocks; polled once a frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/server_list.h"

namespace cc::net {

class RoomListQuery {
 public:
  enum class State { Idle, Asking, Answered, NoAnswer };

  // Starts asking (a question still open is dropped). A server silent for `lostAfterSeconds`,
  // or that has not answered `answerSeconds` (real time) after it was reached, is passed over.
  void Ask(const std::vector<ServerAddress>& servers, float lostAfterSeconds = 1.5f, float answerSeconds = 3);
  // Takes what arrived.
  State Poll();
  State state() const { return state_; }
  // The answering server's rooms, in its order, at most kMaxListedRooms.
  const std::vector<RoomListEntry>& rooms() const { return rooms_; }
  const ServerAddress& answeredBy() const { return at_; }
  void Cancel();

 private:
  void TryNext();

  ClientConnection connection_;
  State state_ = State::Idle;
  std::vector<ServerAddress> servers_;
  std::size_t next_ = 0;
  ServerAddress at_;
  std::vector<RoomListEntry> rooms_;
  float lostAfterSeconds_ = 1.5f;
  float answerSeconds_ = 3;
  double answerBy_ = -1;  // set once the server is reached
};

}  // namespace cc::net
