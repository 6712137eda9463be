/*
 * Walks a resolved server list, one connection at a time, until a server sends a room list that
 * decodes or the list runs out. Ask starts with the first server, and Poll must then be called
 * repeatedly, as it alone takes in events and checks the answer deadline. TryNext moves on after a
 * lost connection or a late answer and sets NoAnswer at the end.
 */
#include "platform/net/room_list_query.h"

#include <algorithm>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace cc::net {

void RoomListQuery::Ask(const std::vector<ServerAddress>& servers, float lostAfterSeconds, float answerSeconds) {
  Cancel();
  std::vector<std::string> unresolved;
  servers_ = ResolveServers(servers, unresolved);
  for (const std::string& name : unresolved) Log::Warning("Сеть: сервер '" + name + "' не найден");
  lostAfterSeconds_ = std::max(lostAfterSeconds, 0.1f);
  answerSeconds_ = answerSeconds;
  next_ = 0;
  rooms_.clear();
  state_ = State::Asking;
  TryNext();
}

void RoomListQuery::TryNext() {
  connection_.Disconnect(false);
  // Minus one means not connected yet: the answer deadline counts from the connection, not from
  // the attempt.
  answerBy_ = -1;
  while (next_ < servers_.size()) {
    at_ = servers_[next_++];
    std::string error;
    // Seconds become milliseconds (1.5 gives 1500). An attempt that cannot even start is logged
    // and the next server tried at once.
    if (connection_.Connect(at_.host, at_.port, error, static_cast<std::uint32_t>(lostAfterSeconds_ * 1000))) return;
    Log::Warning("Сеть: список комнат: " + error);
  }
  state_ = State::NoAnswer;
}

RoomListQuery::State RoomListQuery::Poll() {
  if (state_ != State::Asking) return state_;
  for (ClientEvent& event : connection_.Poll(0)) {
    switch (event.kind) {
      case ClientEvent::Kind::Connected:
        connection_.Send(Encode(ListRooms{}), true);
        answerBy_ = Time::realtimeSinceStartupAsDouble() + answerSeconds_;
        break;
      case ClientEvent::Kind::Disconnected:
        TryNext();
        // The rest of this batch came from the connection just dropped, so the loop must not go
        // on.
        return state_;
      case ClientEvent::Kind::Received: {
        Result<Message> message = Decode(event.bytes);
        const auto* list = message.ok() ? std::get_if<RoomList>(&message.value()) : nullptr;
        if (list == nullptr) break;  // anything else a server may say first is not the answer
        rooms_ = list->rooms;
        if (rooms_.size() > kMaxListedRooms) rooms_.resize(kMaxListedRooms);
        connection_.Disconnect(false);
        state_ = State::Answered;
        return state_;
      }
    }
  }
  // A server that takes the connection but never answers (an older one) is passed over too.
  if (answerBy_ >= 0 && Time::realtimeSinceStartupAsDouble() > answerBy_) {
    Log::Warning("Сеть: сервер " + at_.ToText() + " не ответил списком комнат");
    TryNext();
  }
  return state_;
}

void RoomListQuery::Cancel() {
  connection_.Disconnect(false);
  state_ = State::Idle;
  answerBy_ = -1;
}

}  // namespace cc::net
