/*
 * Keeps the player's choice of online room in one run-wide record and builds the car that
 * represents a player in a room. Begin copies the settings into the record and marks it active,
 * and Active and settings read it back. End lowers the flag and disconnects, but leaves the
 * address and room texts in place for the menu to show again.
 */
#include "multiplayer/online_session.h"

#include <algorithm>

#include "multiplayer/network_loadout_loader.h"
#include "multiplayer/network_vehicle_sync.h"
#include "platform/core/run_static.h"
#include "platform/core/settings.h"
#include "platform/net/network_object.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

struct Session {
  bool active = false;
  NetworkSettings settings;
  std::string addressText;  // empty: nothing typed yet this run
  std::string roomText = net::kDefaultRoom;
};

RunStatic<Session> session;

}  // namespace

void OnlineSession::Begin(const NetworkSettings& settings, const std::string& addressText) {
  session->active = true;
  session->settings = settings;
  // With no typed text the address is rebuilt from the settings: host "a" and port 5000 give
  // "a:5000".
  session->addressText = addressText.empty() ? settings.host + ":" + std::to_string(settings.port) : addressText;
  session->roomText = settings.room;
}

const std::string& OnlineSession::RememberedAddress() {
  // Filled on first use and kept in the record, because the function returns a reference and a
  // temporary string would be gone by then.
  if (session->addressText.empty()) session->addressText = DefaultServers();
  return session->addressText;
}

std::string OnlineSession::DefaultServers() {
  return Settings::Text(kServersSetting, std::string(net::kDefaultAddress) + ":" + std::to_string(net::kDefaultPort));
}
const std::string& OnlineSession::RememberedRoom() { return session->roomText; }

bool OnlineSession::Active() { return session->active; }
const NetworkSettings& OnlineSession::settings() { return session->settings; }

void OnlineSession::End() {
  session->active = false;
  Network::Disconnect();
}

GameObject* BuildNetworkCar(Vector3 position, Quaternion rotation, const NetValues& data) {
  VehicleKit& kit = VehicleKit::Get();
  if (kit.carCount() == 0) return nullptr;
  // Another player's game may know more cars than this one: those show as the first car.
  std::int32_t index = NetValueOr<std::int32_t>(data, 1, 0);
  // An index of 7 with five cars, or a negative one, becomes 0. Car 0 exists because an empty kit
  // has already returned above.
  if (index < 0 || index >= kit.carCount()) index = 0;
  const GameObject* model = kit.cars()[static_cast<std::size_t>(index)].model();
  if (model == nullptr) return nullptr;
  CarController* car = VehicleKit::Spawn(*model, position, rotation, false, false, true);
  if (car == nullptr) return nullptr;
  GameObject& object = car->gameObject();
  object.AddComponent<NetworkObject>();
  object.AddComponent<NetworkVehicleSync>();
  object.AddComponent<NetworkLoadoutLoader>();
  return &object;
}

}  // namespace cc
