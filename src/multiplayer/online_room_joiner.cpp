/*
 * Brings the player into the chosen room and swaps the offline car for a networked one. Start
 * registers how a networked car is built and connects if needed. Update then works in two steps,
 * each guarded by its own flag: ask the network for our car, then find it among the scene's
 * objects and make it the player's. Either step may find nothing yet and is simply tried again on
 * the next frame, while the status text is refreshed throughout.
 */
#include "multiplayer/online_room_joiner.h"

#include <string>
#include <vector>

#include "cars/selected_car_spawner.h"
#include "multiplayer/network_vehicle_sync.h"
#include "multiplayer/online_session.h"
#include "multiplayer/server_refusal_text.h"
#include "multiplayer/online_spawn_slots.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/net/network_object.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/ui/localization.h"

namespace cc {
namespace {

constexpr double kRejoinedNoticeSeconds = 4;

// Why the room is out of reach, in the player's language, the server's and the transport's
// reasons too.
std::string FailureText() {
  switch (Network::lastFailure()) {
    case NetworkFailure::Refused: return ServerRefusalText(Network::lastError());
    case NetworkFailure::Lost: return Translate("online.error.lost");
    case NetworkFailure::TooManyRedirects: return Translate("online.error.redirects", {std::to_string(kMaxRedirects)});
    case NetworkFailure::CannotConnect:
    case NetworkFailure::None: break;
  }
  // Reached for a failed connection and when no failure is recorded; the cases above have texts of
  // their own.
  return ConnectFailureText(Network::lastError());
}

}  // namespace

void OnlineRoomJoiner::Start() {
  // Registered before connecting, so the car kind is known by the time the room asks for cars to
  // be built.
  Network::RegisterPrefab(kNetworkCarKind, BuildNetworkCar);
  // A connection already under way or ready is kept; only an offline or failed one is started
  // again.
  if (Network::state() == NetworkState::Offline || Network::state() == NetworkState::Failed)
    (void)Network::Connect(OnlineSession::settings());
  ShowStatus();
}

void OnlineRoomJoiner::Update() {
  if (Network::IsConnectedAndReady()) {
    if (!carRequested_) PutOurCarInTheRoom();
    if (carRequested_ && !carTakenOver_) TakeOverOurNetworkedCar();
  }
  ShowStatus();
}

void OnlineRoomJoiner::PutOurCarInTheRoom() {
  SelectedCarSpawner* placer = spawner.get();
  CarController* offline = placer != nullptr ? placer->spawnedCar.get() : nullptr;
  // Returning with `carRequested_` still false makes the next Update try again.
  if (offline == nullptr) return;  // the map places the chosen car first
  const std::int32_t index = SelectedCarSpawner::ChosenCarIndex(placer->selectedIndex);
  // The room's cars are all here once it is ready: ours goes where none of them stands.
  std::vector<Vector3> others;
  for (NetworkObject* object : FindObjectsOfType<NetworkObject>())
    if (!object->IsMine()) others.push_back(object->transform().position());
  const SpawnSlot slot = FreeSpawnSlot(offline->transform().position(), offline->transform().rotation(),
                                       Network::LocalPlayerId(), others);
  Network::Instantiate(kNetworkCarKind, slot.position, slot.rotation, {std::string(), index});
  // Set as soon as the request is made, since the car may not be there yet and a second request
  // would put another car in the room.
  carRequested_ = true;
}

void OnlineRoomJoiner::TakeOverOurNetworkedCar() {
  for (NetworkObject* object : FindObjectsOfType<NetworkObject>()) {
    // Being ours is not enough: the object must also carry the vehicle sync, as other networked
    // objects could belong to this player.
    if (!object->IsMine() || object->GetComponent<NetworkVehicleSync>() == nullptr) continue;
    auto* car = object->GetComponent<CarController>();
    if (car == nullptr) continue;
    // The room's car is the one the player drives from now on; the offline one goes.
    if (SelectedCarSpawner* placer = spawner.get()) {
      // The offline car is destroyed before `spawnedCar` is pointed at the new one, because that
      // reference is the way to reach it here.
      if (CarController* offline = placer->spawnedCar.get()) Destroy(&offline->gameObject());
      placer->spawnedCar = car;
    }
    VehicleRegistry::GetOrCreate().RegisterPlayer(*car, true, true);
    carTakenOver_ = true;
    return;
  }
}

void OnlineRoomJoiner::ShowStatus() {
  Text* text = status.get();
  if (text == nullptr) return;
  switch (Network::state()) {
    case NetworkState::Offline: text->text = Translate("online.status.offline"); break;
    case NetworkState::Connecting:
    case NetworkState::Joining: text->text = Translate("online.status.connecting"); break;
    case NetworkState::Reconnecting: text->text = Translate("online.status.reconnecting"); break;
    case NetworkState::Ready:
      // A changed count means the room was found again. If that is first seen at 100 s, the
      // rejoined text shows until 104 s and then gives way to the ready text.
      if (Network::Rejoins() != rejoinsSeen_) {
        rejoinsSeen_ = Network::Rejoins();
        rejoinedNoticeUntil_ = Time::realtimeSinceStartupAsDouble() + kRejoinedNoticeSeconds;
      }
      text->text = Translate(Time::realtimeSinceStartupAsDouble() < rejoinedNoticeUntil_ ? "online.status.rejoined"
                                                                                         : "online.status.ready",
                             {OnlineSession::settings().room, std::to_string(Network::Players().size())});
      break;
    case NetworkState::Failed: text->text = Translate("online.status.failed", {FailureText()}); break;
  }
}

void OnlineRoomJoiner::OnDestroy() { OnlineSession::End(); }

}  // namespace cc
