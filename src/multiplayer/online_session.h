#pragma once
// The online room the player chose on the menu: the map joins it when it opens and leaves it
// when it closes. Lives for the run, so it crosses the scene change.

#include "platform/net/network.h"

namespace cc {

class OnlineSession {
 public:
  static constexpr const char* kServersSetting = "online.servers";

  // `addressText`: the server address as the player typed it ("host" or "host:port"), shown
  // again when the menu comes back, with the room, for the rest of the run.
  static void Begin(const NetworkSettings& settings, const std::string& addressText = {});
  // The address field's text: what the player typed this run, else the installation's servers.
  static const std::string& RememberedAddress();
  // The installation's servers ("online.servers", a list like the field's), else this machine.
  static std::string DefaultServers();
  static const std::string& RememberedRoom();
  static bool Active();
  static const NetworkSettings& settings();
  static void End();
};

// The networked car kind every player's game builds: the kit's car at the index given as the
// second creation value (the first is reserved for a handed-over look), with its network side.
inline constexpr const char* kNetworkCarKind = "Car";
GameObject* BuildNetworkCar(Vector3 position, Quaternion rotation, const NetValues& data);

}  // namespace cc
