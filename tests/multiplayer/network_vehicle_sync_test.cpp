// A car in an online room against a real room server on the loopback address: the game's own car
// announces its look to a player who joins late, and a copy of another player's car takes that
// player's look, wheels and plate and follows its driving state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "cars/selected_car_spawner.h"
#include "garage/custom_wheel_scaler.h"
#include "multiplayer/car_kit_loadout.h"
#include "multiplayer/driving_state.h"
#include "multiplayer/online_room_joiner.h"
#include "multiplayer/online_spawn_slots.h"
#include "plates/regional_plate_controller.h"
#include "plates/step_variant.h"
#include "plates/uzb_bukva.h"
#include "multiplayer/migaem.h"
#include "multiplayer/network_vehicle_sync.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/vehicle/vehicle_kit.h"
#include "multiplayer/police_equipment.h"
#include "multiplayer/online_session.h"
#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/loopback_clients.h"
#include "platform/net/network.h"
#include "platform/render/text_mesh.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/vehicle_customization.h"
#include "plates/plate_loadout.h"
#include "plates/uzb_digit.h"
#include "scenes/common/game_cars.h"

namespace cc {
namespace {

// The server, this game and the other player's client all run in the test's own loop and advance
// only when Round is called, so the test decides how far each one gets.
class OnlineCar : public ::testing::Test {
 protected:
  // Declared first and therefore destroyed last, after the game and the client that talk to it.
  net::RoomServer server;
  EngineHarness h;
  net::Client other;  // another player's game speaking the wire directly

  void SetUp() override {
    std::string error;
    // Port 0 lets the system choose a free port, which is read back for the settings below, so
    // parallel runs do not collide.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, 16, error)) << error;
    RegisterGameCars();
    // Ties the kind's name to the function that builds the car, so a car announced by another
    // player can be built here too.
    Network::RegisterPrefab(kNetworkCarKind, BuildNetworkCar);
    NetworkSettings settings;
    settings.port = server.port();
    settings.nickname = "Азиз";
    settings.room = "sync";
    ASSERT_TRUE(Network::Connect(settings));
    ASSERT_TRUE(Until([] { return Network::IsConnectedAndReady(); }));
  }
  // Leaves the room while the server and the engine still exist; members are destroyed after this.
  void TearDown() override { Network::Disconnect(); }

  // One turn for everyone: the server passes messages on, the other player receives, then this
  // game steps 0.02 s. As the other player is polled before this game steps, it has had its chance
  // to read a message by the time this game reacts to it.
  void Round() {
    server.Service(1);
    other.Poll();
    h.Step(0.02);
  }
  // Tries at most 3000 rounds, 60 s of game time, so a condition that never comes true fails the
  // test instead of hanging it. A round runs before the first check.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      Round();
      if (done()) return true;
    }
    return false;
  }
  // Waits twice: for the connection, since a join request needs one, then for the room to accept
  // the player. The room name must match the one in SetUp or the two would not meet.
  bool JoinOther(const char* nickname) {
    std::string error;
    if (!other.connection.Connect("127.0.0.1", server.port(), error)) return false;
    if (!Until([&] { return other.connection.connected(); })) return false;
    other.Send(net::JoinRoom{net::kProtocolVersion, nickname, "sync", 8});
    return Until([&] { return other.ready; });
  }
  // Finds a car by its owner, our own included. It returns the first match, so it relies on each
  // player having one car, and gives null while that car is not built yet.
  NetworkVehicleSync* CopyOf(std::uint32_t owner) {
    for (NetworkObject* object : FindObjectsOfType<NetworkObject>())
      if (object->ownerId == owner) return object->GetComponent<NetworkVehicleSync>();
    return nullptr;
  }
};

TEST_F(OnlineCar, OurCarAnnouncesItsLookOnceAndALatePlayerGetsIt) {
  Network::Instantiate(kNetworkCarKind, {0, 0.5f, 0}, Quaternion::Identity(), {std::string(), std::int32_t{0}});
  NetworkVehicleSync* mine = nullptr;
  // The car can exist before its name label does, so the wait covers both. The pointer is assigned
  // inside the condition and stays valid for the rest of the test.
  ASSERT_TRUE(Until([&] { return (mine = CopyOf(Network::LocalPlayerId())) != nullptr && mine->nicknameText; }));
  auto* applier = mine->GetComponent<CustomizationApplier>();
  ASSERT_NE(applier, nullptr);
  // Taken before the other player joins, to compare with what that player is sent later.
  const std::string expectedLook = applier->loadout.ToJsonText();

  // Joins after our car is up, so whatever it receives about the look must have been kept by the
  // room.
  ASSERT_TRUE(JoinOther("Late"));
  const auto calls = other.Got<net::RpcDelivered>();
  ASSERT_EQ(calls.size(), 2u) << "the look and the parts are announced once and kept for later joiners";
  const net::RpcDelivered& call = calls[0];
  EXPECT_EQ(call.method, "RPC_ApplyCustomization");
  EXPECT_EQ(calls[1].method, "RPC_ApplyCarParts");
  ASSERT_EQ(call.args.size(), 6u);
  EXPECT_EQ(std::get<std::string>(call.args[0]), expectedLook);
  const std::string plateJson = std::get<std::string>(call.args[1]);
  EXPECT_TRUE(PlateLoadout::FromJsonText(plateJson).ok()) << "the car's plate goes with it: " << plateJson;
  // Arguments 2 to 5 are the wheel factors; 1 means unchanged, as this car was not altered.
  for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(std::get<float>(call.args[static_cast<std::size_t>(i)]), 1);

  EXPECT_TRUE(Until([&] { return !other.Got<net::StreamDelivered>().empty(); })) << "our car streams its state";
  EXPECT_TRUE(mine->isMine);
  EXPECT_EQ(mine->nicknameText->text, "") << "no name above our own car";
  // The object's name carries the id used on the wire, which lets a log line be matched to its
  // car.
  EXPECT_NE(mine->gameObject().name().find(std::to_string(call.objectId)), std::string::npos);
}

TEST_F(OnlineCar, ACopyTakesItsOwnersLookWheelsAndPlateAndFollowsItsState) {
  ASSERT_TRUE(JoinOther("Dilnoza"));
  other.Send(net::CreateObject{1, kNetworkCarKind, {0, 0.5f, 0}, {0, 0, 0, 1}, {std::string(), std::int32_t{0}}});
  NetworkVehicleSync* copy = nullptr;
  ASSERT_TRUE(Until([&] { return (copy = CopyOf(other.id)) != nullptr && copy->nicknameText; }));
  const std::uint32_t carId = copy->GetComponent<NetworkObject>()->viewId;

  CustomizationLoadout look;
  look.paint = {0.9f, 0.1f, 0.1f, 1};
  look.smoothness = 0.7f;
  PlateLoadout plate;
  plate.digits = std::vector<std::int32_t>{7, 0, 7};
  plate.letters = std::vector<std::int32_t>{1, 2, 3};
  plate.regionalIndex = 3;
  // After the look and the plate come front radius 1.1, front width 1.5, rear radius 0.9 and rear
  // width 1.0. All four differ, so a swapped pair shows in the wheel checks below.
  other.Send(net::CallRpc{carId, net::RpcTarget::AllBuffered, "RPC_ApplyCustomization",
                          {look.ToJsonText(), plate.ToJsonText(), 1.1f, 1.5f, 0.9f, 1.0f}});
  auto* applier = copy->GetComponent<CustomizationApplier>();
  // The exact comparison holds only if 0.7 survives being written to text and read back unchanged.
  ASSERT_TRUE(Until([&] { return applier->loadout.smoothness == 0.7f; }));
  EXPECT_FALSE(applier->autoLoadLoadout) << "the copy never takes this device's own look";
  EXPECT_EQ(applier->loadout.paint, look.paint);
  int front = 0, rear = 0;
  for (CustomWheelScaler* wheel : copy->gameObject().GetComponentsInChildren<CustomWheelScaler>(true)) {
    if (wheel->isFrontWheel) {
      ++front;
      EXPECT_FLOAT_EQ(wheel->radiusScale, 1.1f);
      EXPECT_FLOAT_EQ(wheel->wheelWidthScale, 1.5f);
    } else {
      ++rear;
      EXPECT_FLOAT_EQ(wheel->radiusScale, 0.9f);
      EXPECT_FLOAT_EQ(wheel->wheelWidthScale, 1.0f);
    }
  }
  // Without these counts the loop above would pass on a car with no wheel scalers at all.
  EXPECT_GT(front, 0);
  EXPECT_GT(rear, 0);
  // Checked only if the car's plate has digits of this kind.
  if (auto* digits = copy->gameObject().GetComponentInChildren<UzbDigit>(true)) {
    EXPECT_EQ(digits->GetDigits(), (std::vector<std::int32_t>{7, 0, 7}));
  }

  // Hostile or empty looks are refused and the copy keeps what it has.
  other.Send(net::CallRpc{carId, net::RpcTarget::All, "RPC_ApplyCustomization",
                          {std::string("{\"paint\":"), std::string("{}"), 50.0f, 1.0f, 1.0f, 1.0f}});
  // One integer where six arguments are expected: the call must be turned down by count and type
  // before any argument is used.
  other.Send(net::CallRpc{carId, net::RpcTarget::All, "RPC_ApplyCustomization", {std::int32_t{1}}});
  // A refusal gives nothing to wait for, so a fixed 40 rounds, 0.8 s, give the calls time to
  // arrive and do harm if they could.
  for (int i = 0; i < 40; ++i) Round();
  EXPECT_EQ(applier->loadout.paint, look.paint);
  for (CustomWheelScaler* wheel : copy->gameObject().GetComponentsInChildren<CustomWheelScaler>(true))
    EXPECT_LT(wheel->radiusScale, 2) << "a wheel factor of 50 is refused";

  // The driving state: a glide at 10 units, a jump at 20, stale packets dropped.
  auto state = [&](Vector3 at, float throttle, std::uint32_t sequence) {
    DrivingState drive;
    drive.throttle = throttle;
    drive.steer = 0.25f;
    drive.gear = 2;
    drive.engineRunning = true;
    drive.lowBeam = true;
    drive.indicators = IndicatorsOn::Right;
    drive.position = at;
    NetworkStream s;
    drive.Write(s);
    other.Send(net::SendStream{carId, sequence, s.bytes()}, false);
  };
  const Vector3 start = copy->transform().position();
  state(start + Vector3{10, 0, 0}, 1, 1);
  // Waits for the packet itself, so that the glide is measured from its arrival and not from its
  // sending.
  ASSERT_TRUE(Until([&] { return copy->received.throttle == 1; }));
  const float before = copy->transform().position().x;
  // Three rounds are 0.06 s: the copy must have moved more than 0.5 units in that time yet still
  // be at least half a unit short of the 10 it has to cover.
  for (int i = 0; i < 3; ++i) Round();
  const float after = copy->transform().position().x;
  EXPECT_GT(after, before + 0.5f) << "the copy glides toward the owner's car";
  EXPECT_LT(after, start.x + 9.5f) << "but does not jump there";
  auto* car = copy->GetComponent<CarController>();
  EXPECT_FLOAT_EQ(car->throttleInput, 1);
  EXPECT_TRUE(car->externalController);
  EXPECT_FALSE(car->canControl) << "nobody here drives another player's car";
  EXPECT_EQ(car->indicatorsOn, IndicatorsOn::Right);
  EXPECT_EQ(copy->nicknameText->text, "Dilnoza");

  // Measured from where the copy is now, not from the start, so the gap is a full 20 units and too
  // large to glide. Sequence 3 leaves 2 free for the late packet below.
  state(copy->transform().position() + Vector3{0, 0, 20}, 0.5f, 3);
  ASSERT_TRUE(Until([&] { return copy->received.throttle == 0.5f; }));
  for (int i = 0; i < 2; ++i) Round();
  // Two rounds are too few for a glide at the pace seen above, so being within 1 unit means the
  // copy was placed there.
  EXPECT_NEAR(copy->transform().position().z, copy->received.position.z, 1.0f) << "20 units away: put there at once";
  // Sequence 2 arrives after 3 was applied. Were it accepted, the throttle would become 0.25 and
  // the car would be pulled back to its start.
  state(start, 0.25f, 2);  // older than the last applied
  for (int i = 0; i < 30; ++i) Round();
  EXPECT_FLOAT_EQ(copy->received.throttle, 0.5f);

  // No car is ever that far out or that fast: refused, said so, the last good state kept.
  Log::ClearCaptured();
  // Sequence 4 is newer than the last, so the packet cannot be dropped as stale; the position is
  // the one reason to refuse it.
  state({1e30f, 0, 0}, 0.75f, 4);
  for (int i = 0; i < 30; ++i) Round();
  EXPECT_FLOAT_EQ(copy->received.throttle, 0.5f);
  bool said = false;
  for (const LogEntry& line : Log::Captured())
    said = said || line.text.find("outside the world or faster than any car") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(OnlineCar, TwoGamesInOneRoomGetDistinctSpawnPointsAndEachOthersFullLoadout) {
  // The other game joined first and put its car on the slot of its own number, with its plate
  // (region 7) and parts as its joiner does.
  ASSERT_TRUE(JoinOther("Dilnoza"));
  GameObject* spawn = GameObject::Create("SpawnPoint");
  spawn->transform().setPosition({0, 0.5f, 0});
  // Chosen with the other player's number and no taken places, just as that player's own game
  // would have chosen on entering an empty room.
  const SpawnSlot theirs = FreeSpawnSlot(spawn->transform().position(), Quaternion::Identity(), other.id, {});
  const float p[3] = {theirs.position.x, theirs.position.y, theirs.position.z};
  other.Send(net::CreateObject{1, kNetworkCarKind, {p[0], p[1], p[2]}, {0, 0, 0, 1}, {std::string(), std::int32_t{0}}});
  NetworkVehicleSync* copy = nullptr;
  ASSERT_TRUE(Until([&] { return (copy = CopyOf(other.id)) != nullptr && copy->nicknameText; }));
  PlateLoadout plate;
  plate.digits = std::vector<std::int32_t>{1, 2, 3};
  plate.letters = std::vector<std::int32_t>{4, 5, 6};
  plate.regionalIndex = 7;
  // All four parts get index 1, so that what the copy shows can be told from whatever this game
  // would load for itself.
  CarKitLoadout parts;
  parts.bodyKit = 1;
  parts.rearLights = 1;
  parts.frontLights = 1;
  parts.plateHolder = 1;
  const std::uint32_t theirId = copy->GetComponent<NetworkObject>()->viewId;
  other.Send(net::CallRpc{theirId, net::RpcTarget::AllBuffered, "RPC_ApplyCustomization",
                          {CustomizationLoadout{}.ToJsonText(), plate.ToJsonText(), 1.0f, 1.0f, 1.0f, 1.0f}});
  // Sent after the look, the same order in which our own car announces itself.
  other.Send(net::CallRpc{theirId, net::RpcTarget::AllBuffered, "RPC_ApplyCarParts", {parts.ToJsonText()}});

  // This game's joiner places our car; the map's offline car stands on the spawn point.
  auto* placer = GameObject::Create("SelectedCarSpawner")->AddComponent<SelectedCarSpawner>();
  // The same point the other player's slot was worked out from, so both cars compete for the same
  // set of places.
  placer->spawnPosition = spawn;
  auto* joiner = GameObject::Create("OnlineRoom")->AddComponent<OnlineRoomJoiner>();
  joiner->spawner = placer;
  NetworkVehicleSync* mine = nullptr;
  ASSERT_TRUE(Until([&] { return (mine = CopyOf(Network::LocalPlayerId())) != nullptr && mine->nicknameText; }));
  EXPECT_GE(Vector3::Distance(mine->transform().position(), copy->transform().position()), kSpawnClearance)
      << "our car does not spawn inside theirs";

  // Their whole loadout on our copy, after its plate and parts have started and loaded ours.
  for (int i = 0; i < 5; ++i) Round();
  GameObject& theirCar = copy->gameObject();
  const auto* region = theirCar.GetComponentInChildren<RegionalPlateController>(true);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->currentRegionalIndex, 7) << "their region, not 01";
  EXPECT_EQ(theirCar.GetComponentInChildren<UzbDigit>(true)->GetDigits(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(theirCar.GetComponentInChildren<UZBBukva>(true)->GetDigits(), (std::vector<std::int32_t>{4, 5, 6}));
  // Reads the indexes back from the car as it now stands, not from the message that was received.
  const CarKitLoadout shown = CarKitLoadout::Capture(theirCar);
  // An index may be -1 as well as the 1 that was sent. Four times -1 would pass this loop, so the
  // next check asks for at least one real 1.
  for (std::int32_t index : {shown.bodyKit, shown.rearLights, shown.frontLights, shown.plateHolder})
    EXPECT_TRUE(index == -1 || index == 1) << shown.ToJsonText();
  EXPECT_TRUE(shown.bodyKit == 1 || shown.rearLights == 1 || shown.frontLights == 1) << "the car has some parts";

  // And theirs hears ours whole: the look with the plate and its region, then the parts.
  std::vector<net::RpcDelivered> ours;
  // The list is rebuilt on every try because the client returns all calls received so far.
  // Filtering by sender leaves out the other player's own calls, so 2 means our look and our
  // parts.
  ASSERT_TRUE(Until([&] {
    ours.clear();
    for (const auto& call : other.Got<net::RpcDelivered>())
      if (call.senderId == Network::LocalPlayerId()) ours.push_back(call);
    return ours.size() == 2;
  }));
  ASSERT_EQ(ours[0].args.size(), 6u);
  auto ourPlate = PlateLoadout::FromJsonText(std::get<std::string>(ours[0].args[1]));
  ASSERT_TRUE(ourPlate.ok());
  // What was sent must match the region our car shows here, so both players see the same plate.
  EXPECT_EQ(ourPlate.value().regionalIndex,
            mine->gameObject().GetComponentInChildren<RegionalPlateController>(true)->currentRegionalIndex);
  EXPECT_EQ(ours[1].method, "RPC_ApplyCarParts");
  EXPECT_TRUE(CarKitLoadout::FromJsonText(std::get<std::string>(ours[1].args.at(0))).ok());
}

TEST(OnlineSpawnSlots, PlayersStartFromTheirOwnSlotAndSkipTakenOnes) {
  const Vector3 spawn{0, 0, 0};
  const SpawnSlot a = FreeSpawnSlot(spawn, Quaternion::Identity(), 1, {});
  const SpawnSlot b = FreeSpawnSlot(spawn, Quaternion::Identity(), 2, {});
  EXPECT_GE(Vector3::Distance(a.position, b.position), kSpawnClearance) << "joining at once, still apart";
  // Player 1 again, but with slot a taken: the search moves on from the player's own slot to a
  // free one.
  const SpawnSlot c = FreeSpawnSlot(spawn, Quaternion::Identity(), 1, {a.position});
  EXPECT_GE(Vector3::Distance(a.position, c.position), kSpawnClearance) << "a taken slot is skipped";
  std::vector<Vector3> full;
  for (const SpawnSlot& slot : OnlineSpawnSlots(spawn, Quaternion::Identity())) full.push_back(slot.position);
  // Compares every pair of slots once, so any two players on different slots are clear of each
  // other.
  for (std::size_t i = 0; i < full.size(); ++i)
    for (std::size_t j = i + 1; j < full.size(); ++j) EXPECT_GE(Vector3::Distance(full[i], full[j]), kSpawnClearance);
  // Every slot is taken, so no clearance can be promised; the player still gets a usable position
  // instead of a failure.
  const SpawnSlot last = FreeSpawnSlot(spawn, Quaternion::Identity(), 5, full);
  EXPECT_TRUE(std::isfinite(last.position.x)) << "a full room still gives a place";
}

// Gives the position in the kit's car list, which is what the spawn data carries to choose the
// model. Entries without a model are skipped, and -1 means there is no police car.
int PoliceCarIndex() {
  const auto& cars = VehicleKit::Get().cars();
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (const GameObject* model = cars[i].model(); model != nullptr && IsPoliceCar(*model)) return static_cast<int>(i);
  return -1;
}

// Adds up the plays of all audio sources on the car object itself, so one siren heard once makes
// the sum 1.
int SirenPlays(const GameObject& car) {
  int plays = 0;
  for (AudioSource* source : car.GetComponents<AudioSource>()) plays += source->playCount();
  return plays;
}

TEST_F(OnlineCar, SirensSoundForEveryoneOnlyFromTheCarsOwner) {
  const int police = PoliceCarIndex();
  ASSERT_GE(police, 0);
  ASSERT_TRUE(JoinOther("Dilnoza"));
  Network::Instantiate(kNetworkCarKind, {0, 0.5f, 0}, Quaternion::Identity(), {std::string(), std::int32_t{police}});
  other.Send(net::CreateObject{1, kNetworkCarKind, {8, 0.5f, 0}, {0, 0, 0, 1}, {std::string(), std::int32_t{police}}});
  NetworkVehicleSync* mine = nullptr;
  NetworkVehicleSync* theirs = nullptr;
  // Both are looked up anew each round, because the two cars appear at different times.
  ASSERT_TRUE(Until([&] {
    mine = CopyOf(Network::LocalPlayerId());
    theirs = CopyOf(other.id);
    return mine != nullptr && theirs != nullptr;
  }));

  // Our siren: sent through the room, heard here when it comes back, and by the other player.
  mine->GetComponent<Migaem>()->PlaySiren(2);
  // Exactly 1: the siren sounds when the call comes back from the room and not a second time at
  // the press itself.
  ASSERT_TRUE(Until([&] { return SirenPlays(mine->gameObject()) == 1; }));
  bool otherHeard = false;
  // The siren's number must travel with the call, or the other player would hear a different one.
  for (const auto& call : other.Got<net::RpcDelivered>())
    otherHeard = otherHeard || (call.method == "RPC_PlaySiren" && std::get<std::int32_t>(call.args[0]) == 2);
  EXPECT_TRUE(otherHeard);

  // Pressing the siren on another player's car does nothing anywhere.
  theirs->GetComponent<Migaem>()->PlaySiren(1);
  // Nothing should happen, so there is no condition to wait for; 30 rounds, 0.6 s, would be enough
  // for a call to go out and come back.
  for (int i = 0; i < 30; ++i) Round();
  EXPECT_EQ(SirenPlays(theirs->gameObject()), 0);

  // The owner's siren plays on our copy of their car.
  const std::uint32_t theirId = theirs->GetComponent<NetworkObject>()->viewId;
  other.Send(net::CallRpc{theirId, net::RpcTarget::All, "RPC_PlaySiren", {std::int32_t{3}}});
  // The count goes from 0 to 1 through the owner's call, so the silence above came from who
  // pressed it and not from a copy that cannot sound.
  EXPECT_TRUE(Until([&] { return SirenPlays(theirs->gameObject()) == 1; }));
}

}  // namespace
}  // namespace cc
