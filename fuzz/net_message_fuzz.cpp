// Messages from the room server or from players: whatever arrives either fails to decode or gives
// a message that encodes and decodes back to the same bytes; the room logic takes any bytes from
// a joined player without failing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/net/net_message.h"
#include "platform/net/network_stream.h"
#include "platform/net/room_server_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto decoded = cc::net::Decode(bytes);
  if (decoded.ok()) {
    const std::vector<std::uint8_t> encoded = cc::net::Encode(decoded.value());
    const auto again = cc::net::Decode(encoded);
    if (!again.ok() || cc::net::Encode(again.value()) != encoded) std::abort();
  }

  cc::net::RoomServerCore server;
  server.Connected(1);
  server.Connected(2);
  server.Received(1, cc::net::Encode(cc::net::JoinRoom{cc::net::kProtocolVersion, "a", "room", 4}));
  server.Received(2, cc::net::Encode(cc::net::JoinRoom{cc::net::kProtocolVersion, "b", "room", 4}));
  server.Received(1, cc::net::Encode(cc::net::CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}}));
  server.Received(2, bytes);
  server.Received(1, bytes);
  server.Disconnected(1);
  (void)server.TakeOutgoing();

  cc::NetworkStream stream(std::vector<std::uint8_t>(data, data + size));
  while (stream.ok() && !stream.AtEnd()) {
    (void)stream.ReceiveInt();
    (void)stream.ReceiveFloat();
    (void)stream.ReceiveBool();
  }
  return 0;
}
