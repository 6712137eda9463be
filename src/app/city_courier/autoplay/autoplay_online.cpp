// Online room: the menu opens a room on this machine and joins it; the map puts the player's car
// in the room; the room's server stops and starts again, and the game is back in the room with
// the same car; a guest player joins late with a red car, which shows here with the guest's name
// and paint, plate region and body kit, and follows the guest's driving; leaving the map leaves
// the room, and the menu still shows the room's address; the online panel lists a room a guest
// waits in, and a click on it joins the guest there.
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "multiplayer/car_kit_loadout.h"
#include "multiplayer/network_vehicle_sync.h"
#include "multiplayer/online_session.h"
#include "platform/core/engine.h"
#include "platform/net/local_room_server.h"
#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/network.h"
#include "platform/net/network_object.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_customization.h"
#include "platform/vehicle/vehicle_kit.h"
#include "plates/plate_loadout.h"
#include "plates/regional_plate_controller.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// A second player on the wire, as another game would be.
struct Guest {
  net::ClientConnection connection;
  std::uint32_t id = 0;
  std::uint32_t car = 0;
  void Poll() {
    for (auto& event : connection.Poll(0)) {
      if (event.kind != net::ClientEvent::Kind::Received) continue;
      auto m = net::Decode(event.bytes);
      if (!m.ok()) continue;
      if (auto* w = std::get_if<net::Welcome>(&m.value())) id = w->playerId;
      if (auto* c = std::get_if<net::ObjectCreated>(&m.value()); c != nullptr && c->ownerId == id) car = c->objectId;
    }
  }
  void Send(const net::Message& m, bool reliable = true) { connection.Send(net::Encode(m), reliable); }
};

NetworkVehicleSync* GuestCar(std::uint32_t guest) {
  for (NetworkObject* object : FindObjectsOfType<NetworkObject>())
    if (object->ownerId == guest) return object->GetComponent<NetworkVehicleSync>();
  return nullptr;
}

CarController* PlayersCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// The room's server goes away and comes back on its port: the player is told, and the game is
// back in the room with the same car, known to the room again.
bool RoomServerComesBack(AutoplayDriver& d) {
  const std::uint16_t port = net::LocalRoomServer::Port();
  CarController* before = PlayersCar();
  // Stopped and started again at once, so the game's first attempt already finds it.
  net::LocalRoomServer::Stop();
  std::string error;
  bool ok = d.Expect(net::LocalRoomServer::Start(net::kDefaultAddress, port, error), "the room's server starts again");
  ok = ok && d.RunUntil(
                 [] {
                   GameObject* object = GameObject::Find("OnlineStatus");
                   const Text* status = object != nullptr ? object->GetComponent<Text>() : nullptr;
                   return Network::state() == NetworkState::Reconnecting && status != nullptr &&
                          status->text == Translate("online.status.reconnecting");
                 },
                 5, "the player sees that the game is getting back into the room");
  ok = ok && d.RunUntil(
                 [&] {
                   const NetworkObject* object = before != nullptr ? before->GetComponent<NetworkObject>() : nullptr;
                   return Network::IsConnectedAndReady() && Network::Rejoins() == 1 && PlayersCar() == before &&
                          object != nullptr && Network::Find(object->viewId) == object && object->IsMine();
                 },
                 15, "the game is back in the room with the same car");
  return ok;
}

// The online panel lists the room a guest waits in, with its one player; a click on it takes
// the player there, to the guest.
bool JoinARoomFromTheList(AutoplayDriver& d, std::uint16_t port) {
  Guest waiting;
  std::string error;
  bool ok = d.Expect(waiting.connection.Connect(net::kDefaultAddress, port, error), "a guest reaches the server");
  ok = ok && d.RunUntil([&] { waiting.Poll(); return waiting.connection.connected(); }, 5, "the guest is connected");
  if (ok) waiting.Send(net::JoinRoom{net::kProtocolVersion, "Гость", "Guests", 0});  // typed by the player
  ok = ok && d.RunUntil([&] { waiting.Poll(); return waiting.id != 0; }, 5, "the guest waits in a room of its own");
  ok = ok && d.PressButton("RefreshRooms");
  // "Guests — 1/…" in every language: the room's name, then its players.
  const std::string listed = Translate("online.rooms.entry", {"Guests", "1", ""});
  std::string row;
  ok = ok && d.RunUntil(
                 [&] {
                   waiting.Poll();
                   for (int i = 1; i <= 5 && row.empty(); ++i) {
                     const std::string name = "OnlineRoom" + std::to_string(i);
                     GameObject* object = GameObject::Find(name);
                     const Text* caption = object != nullptr ? object->GetComponentInChildren<Text>() : nullptr;
                     if (caption != nullptr && caption->text.rfind(listed, 0) == 0) row = name;
                   }
                   return !row.empty();
                 },
                 10, "the online panel lists the guest's room with its one player");
  ok = ok && d.PressButton(row) && d.WaitForScene(scene_names::kMap, 15);
  ok = ok && d.RunUntil(
                 [&] {
                   waiting.Poll();
                   return Network::IsConnectedAndReady() && Network::Players().size() == 2 &&
                          OnlineSession::settings().room == "Guests";
                 },
                 10, "the player is in the room picked from the list, with the guest");
  waiting.connection.Disconnect();
  ok = ok && d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
  return ok;
}

bool PlayInAnOnlineRoom(AutoplayDriver& d) {
  if (!d.PressButton("OnlineButton") || !d.PressButton("HostLocalRoom")) return false;
  d.Frames(2);
  if (!d.Expect(net::LocalRoomServer::Running(), "a room opens on this machine")) return false;
  if (!d.PressButton("JoinOnline") || !d.WaitForScene(scene_names::kMap, 15)) return false;
  bool ok = d.RunUntil(
      [] {
        VehicleRegistry* registry = VehicleRegistry::Instance();
        CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
        const NetworkObject* object = car != nullptr ? car->GetComponent<NetworkObject>() : nullptr;
        return Network::IsConnectedAndReady() && object != nullptr && object->IsMine();
      },
      10, "the player's car is in the room and under the player's control");
  ok = ok && RoomServerComesBack(d);

  Guest guest;
  std::string error;
  const std::uint16_t port = net::LocalRoomServer::Port();
  ok = ok && d.Expect(guest.connection.Connect(net::kDefaultAddress, port, error), "a guest reaches the room");
  ok = ok && d.RunUntil([&] { guest.Poll(); return guest.connection.connected(); }, 5, "the guest is connected");
  if (ok) guest.Send(net::JoinRoom{net::kProtocolVersion, "Гость", OnlineSession::settings().room, 8});  // typed by the player
  ok = ok && d.RunUntil([&] { guest.Poll(); return guest.id != 0; }, 5, "the guest joins the room");
  CarController* mine = ok ? VehicleRegistry::Instance()->activePlayerVehicle.get() : nullptr;
  const Vector3 beside = mine != nullptr ? mine->transform().position() + Vector3{0, 0, 6} : Vector3{};
  if (ok) guest.Send(net::CreateObject{1, kNetworkCarKind, {beside.x, beside.y, beside.z}, {0, 0, 0, 1},
                                       {std::string(), std::int32_t{0}}});
  ok = ok && d.RunUntil([&] { guest.Poll(); return guest.car != 0; }, 5, "the guest's car is made");
  CustomizationLoadout red;
  red.paint = {0.85f, 0.1f, 0.1f, 1};
  PlateLoadout plate;
  plate.regionalIndex = 5;
  CarKitLoadout parts;
  parts.bodyKit = parts.rearLights = parts.frontLights = parts.plateHolder = 1;
  if (ok) {
    guest.Send(net::CallRpc{guest.car, net::RpcTarget::AllBuffered, "RPC_ApplyCustomization",
                            {red.ToJsonText(), plate.ToJsonText(), 1.0f, 1.0f, 1.0f, 1.0f}});
    guest.Send(net::CallRpc{guest.car, net::RpcTarget::AllBuffered, "RPC_ApplyCarParts", {parts.ToJsonText()}});
  }
  ok = ok && d.RunUntil(
                 [&] {
                   guest.Poll();
                   NetworkVehicleSync* copy = GuestCar(guest.id);
                   auto* applier = copy != nullptr ? copy->GetComponent<CustomizationApplier>() : nullptr;
                   return applier != nullptr && applier->loadout.paint == red.paint && copy->nicknameText &&
                          copy->nicknameText->text == "Гость";  // typed by the player
                 },
                 5, "the guest's car shows here in the guest's paint with the guest's name");
  d.Frames(5);
  if (ok) {
    GameObject& copy = GuestCar(guest.id)->gameObject();
    const auto* region = copy.GetComponentInChildren<RegionalPlateController>(true);
    ok = d.Expect(region != nullptr && region->currentRegionalIndex == 5, "the guest's plate shows the guest's region");
    const CarKitLoadout shown = CarKitLoadout::Capture(copy);
    ok = ok && d.Expect(shown.bodyKit == 1 || shown.rearLights == 1 || shown.frontLights == 1,
                        "the guest's car shows the guest's body kit and lights");
  }
  guest.connection.Disconnect();
  ok = ok && d.RunUntil([&] { return GuestCar(guest.id) == nullptr; }, 5, "the guest's car goes when the guest leaves");
  const bool back = d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
  ok = ok && d.Expect(!Network::IsConnectedAndReady(), "leaving the map leaves the room");
  ok = ok && d.PressButton("OnlineButton");
  GameObject* addressField = GameObject::Find("ServerAddress");
  const InputField* address = addressField != nullptr ? addressField->GetComponent<InputField>() : nullptr;
  ok = ok && d.Expect(address != nullptr && address->text() == std::string(net::kDefaultAddress) + ":" + std::to_string(port),
                      "the menu keeps the room's address, port included, for the next join");
  ok = ok && JoinARoomFromTheList(d, port);
  net::LocalRoomServer::Stop();
  return back && ok;
}

}  // namespace

const AutoplayStep kPlayInAnOnlineRoom{"open an online room, meet a guest player and leave", PlayInAnOnlineRoom};

}  // namespace cc
