#pragma once
// A networked object of an online room: exactly one owner (the player whose game created it),
// a numeric id the same on every player's game, its creation data, the components whose state
// it streams, and remote calls by name to every player of the room.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/net_message.h"
#include "platform/net/net_value.h"

namespace cc {

class NetworkObject;

// A component that answers remote calls made on its object.
class NetworkRpcReceiver {
 public:
  virtual ~NetworkRpcReceiver() = default;
  virtual void OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t senderId) = 0;
};

// A component of an owned object told when the object is in a room again after the game lost
// its server and joined the room anew (through the same server or another): the room there has
// never heard of the object, so what it announced when it was made must be said again.
class NetworkRejoinReceiver {
 public:
  virtual ~NetworkRejoinReceiver() = default;
  virtual void OnNetworkRejoined(NetworkObject& object) = 0;
};

enum class NetworkDelivery { Reliable, Unreliable };

class NetworkObject : public Component {
 public:
  std::uint32_t viewId = 0;   // 0: not (yet) known to a room
  std::uint32_t ownerId = 0;  // 0: nobody (the owner has left)
  std::string prefab;         // the kind it was made as, so the owner can make it again elsewhere
  NetValues instantiationData;
  std::vector<Ref<Component>> observedComponents;  // each a NetworkObserver
  NetworkDelivery delivery = NetworkDelivery::Unreliable;
  bool ownershipFixed = true;  // ownership is never handed to another player

  bool IsMine() const;
  bool HasOwner() const { return ownerId != 0; }
  std::string OwnerNickName() const;
  // Sends the call to every player of the room, this one included (the call comes back through
  // the server, so everyone runs it in the same order). Only the owner's calls are sent.
  void RPC(std::string method, net::RpcTarget target, NetValues args);

  // Sequence of the last state applied here; older ones arriving later are dropped.
  std::uint32_t lastAppliedSequence = 0;
  bool receivedState = false;
  std::uint32_t lastSentSequence = 0;
};

}  // namespace cc
