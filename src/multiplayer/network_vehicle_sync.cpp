/*
 * Carries one car between its owner and the copies other players see. Start has the owner send its
 * look through Announce, and OnNetworkRpc checks the shape of each call before the look is put on.
 * The driving state goes through OnNetworkSerialize: the owner writes it, a copy reads it into
 * `received`, and FixedUpdate moves and drives the copy from there. `received` and `updateTime`
 * must always change together, because the position is projected from both. Plate and kit texts
 * that were read well are kept, so Update can put them on again for two frames.
 */
#include "multiplayer/network_vehicle_sync.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "garage/custom_wheel_scaler.h"
#include "multiplayer/car_kit_loadout.h"
#include "platform/core/run_static.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/vehicle/vehicle_customization.h"
#include "plates/plate_loadout.h"
#include "plates/regional_plate_controller.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"

namespace cc {

namespace {

// Metres between the copy and the last received position: nearer than this the copy glides, at 15
// or more it jumps.
constexpr float kSnapDistance = 15;
// Share of the gap closed per second, before the clamp: a physics step of 0.02 s closes 5 * 0.02 =
// 0.1 of it.
constexpr float kGlideRate = 5;
constexpr float kLabelFadeStart = 40;
constexpr float kLabelFadeEnd = 120;
constexpr double kSerializeLogSeconds = 5;

// Holds the real time before which a line stays silent. It starts at 0, so the first call gets
// through.
struct LogGate {
  double nextAt = 0;
};
RunStatic<LogGate> serializeLogGate;
RunStatic<LogGate> outOfRangeLogGate;

// Both bounds are allowed. The finite test comes first, so neither NaN nor infinity can reach a
// wheel's scale.
bool SaneWheelFactor(float factor) {
  return std::isfinite(factor) && factor >= NetworkVehicleSync::kMinWheelFactor &&
         factor <= NetworkVehicleSync::kMaxWheelFactor;
}

}  // namespace

// The references are fetched here because Start's GetValues already reads the pose, speed and
// controls through them.
void NetworkVehicleSync::Awake() {
  carController = GetComponent<CarController>();
  rigid = GetComponent<Rigidbody>();
}

void NetworkVehicleSync::Start() {
  customizationApplier = GetComponent<CustomizationApplier>();

  GameObject* label = GameObject::Create("NicknameLabel");
  label->transform().SetParent(&transform(), false);
  label->transform().setLocalPosition({0, 2, 0});
  label->transform().setLocalScale({0.25f, 0.25f, 0.25f});
  auto* text = label->AddComponent<TextMesh>();
  text->anchor = TextAnchor::MiddleCenter;
  text->fontSize = 15;
  nicknameText = text;

  NetworkObject* object = GetComponent<NetworkObject>();
  if (object != nullptr) {
    // The component may already be on the observed list, and a second entry would list it twice
    // for the same stream.
    const bool observed = std::any_of(object->observedComponents.begin(), object->observedComponents.end(),
                                      [this](const Ref<Component>& c) { return c.get() == this; });
    if (!observed) object->observedComponents.emplace_back(this);
    object->delivery = NetworkDelivery::Unreliable;
    if (object->IsMine()) Announce(*object);
  }
  // Seeds `received` with the car's own pose and controls. Without it a copy would be pulled
  // toward a default position before the first packet came.
  GetValues();
  if (object != nullptr) gameObject().setName(gameObject().name() + std::to_string(object->viewId));
}

// Sends one radius and width for the front wheels and one for the rear. Where several wheels share
// an axle, the last one visited sets the pair, and an axle without a scaler sends 1.
void NetworkVehicleSync::Announce(NetworkObject& object) {
  float frontRadius = 1, frontWidth = 1, rearRadius = 1, rearWidth = 1;
  for (const CustomWheelScaler* wheel : gameObject().GetComponentsInChildren<CustomWheelScaler>(true)) {
    (wheel->isFrontWheel ? frontRadius : rearRadius) = wheel->radiusScale;
    (wheel->isFrontWheel ? frontWidth : rearWidth) = wheel->wheelWidthScale;
  }
  const std::string customJson = customizationApplier ? customizationApplier->loadout.ToJsonText() : std::string();
  std::string plateJson;
  const auto* digits = gameObject().GetComponentInChildren<UzbDigit>(true);
  const auto* letters = gameObject().GetComponentInChildren<UZBBukva>(true);
  const auto* region = gameObject().GetComponentInChildren<RegionalPlateController>(true);
  // The plate is captured only when digits, letters and region are all found. Otherwise the text
  // stays empty and the receiver leaves its plate alone.
  if (digits != nullptr && letters != nullptr && region != nullptr)
    plateJson = PlateLoadout::Capture(*digits, *letters, *region).ToJsonText();
  object.RPC(kRpcApplyCustomization, net::RpcTarget::AllBuffered,
             {customJson, plateJson, frontRadius, frontWidth, rearRadius, rearWidth});
  object.RPC(kRpcApplyCarParts, net::RpcTarget::AllBuffered, {CarKitLoadout::Capture(gameObject()).ToJsonText()});
}

void NetworkVehicleSync::OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t /*senderId*/) {
  if (method == kRpcApplyCarParts) {
    // The type is tested before std::get, which throws when the value holds another type.
    if (args.size() == 1 && std::holds_alternative<std::string>(args[0])) {
      ApplyKit(std::get<std::string>(args[0]));
    } else {
      Log::Warning("RPC_ApplyCarParts: arguments of another shape are ignored");
    }
    return;
  }
  if (method != kRpcApplyCustomization) return;
  // The six values must match in count, order and type. A wheel size sent as a whole number is
  // refused too, since only float is accepted.
  const bool shaped = args.size() == 6 && std::holds_alternative<std::string>(args[0]) &&
                      std::holds_alternative<std::string>(args[1]) && std::holds_alternative<float>(args[2]) &&
                      std::holds_alternative<float>(args[3]) && std::holds_alternative<float>(args[4]) &&
                      std::holds_alternative<float>(args[5]);
  if (!shaped) {
    Log::Warning("RPC_ApplyCustomization: arguments of another shape are ignored");
    return;
  }
  RPC_ApplyCustomization(std::get<std::string>(args[0]), std::get<std::string>(args[1]), std::get<float>(args[2]),
                         std::get<float>(args[3]), std::get<float>(args[4]), std::get<float>(args[5]));
}

void NetworkVehicleSync::ApplyKit(const std::string& kitJson) {
  if (kitJson.empty()) return;
  auto kit = CarKitLoadout::FromJsonText(kitJson);
  if (!kit) {
    Log::Warning("RPC_ApplyCarParts: the car's parts do not read (" + kit.error() + "); the car keeps its own");
    return;
  }
  // Kept only after the text has been read, so a broken kit never replaces the last good one. The
  // counter gives the next two Updates a turn at putting it on again.
  kitJson_ = kitJson;
  reapplyFrames_ = 2;
  kit.value().ApplyTo(gameObject());
}

void NetworkVehicleSync::Update() {
  if (reapplyFrames_ <= 0) return;
  // Counts 2, 1, 0: the look is put on in two Updates, then this costs nothing until another plate
  // or kit arrives.
  --reapplyFrames_;
  ApplyPlateAndKit();
}

// Reads the kept texts afresh on each call and finds the plate parts again, so parts added since
// the call arrived are included. An empty text skips its half.
void NetworkVehicleSync::ApplyPlateAndKit() {
  if (!plateJson_.empty())
    if (auto plate = PlateLoadout::FromJsonText(plateJson_))
      plate.value().ApplyTo(gameObject().GetComponentInChildren<UzbDigit>(true),
                            gameObject().GetComponentInChildren<UZBBukva>(true),
                            gameObject().GetComponentInChildren<RegionalPlateController>(true));
  if (!kitJson_.empty())
    if (auto kit = CarKitLoadout::FromJsonText(kitJson_)) kit.value().ApplyTo(gameObject());
}

void NetworkVehicleSync::RPC_ApplyCustomization(const std::string& customJson, const std::string& plateJson, float fRad,
                                                float fWid, float rRad, float rWid) {
  // The call can arrive before Start has filled this reference, so it is looked up here when still
  // empty.
  if (!customizationApplier) customizationApplier = GetComponent<CustomizationApplier>();
  if (CustomizationApplier* applier = customizationApplier.get()) {
    applier->autoLoadLoadout = false;  // the copy shows its owner's look, not this device's
    if (!customJson.empty()) {
      auto loadout = CustomizationLoadout::FromJsonText(customJson);
      if (loadout) {
        applier->loadout = loadout.value();
        applier->InitializeManagers();
      } else {
        Log::Warning("RPC_ApplyCustomization: the car's look does not read (" + loadout.error() + "); the car keeps its own");
      }
    }
  }

  // The four factors are taken together or not at all: a rear width of 5 leaves the front wheels
  // unchanged as well.
  if (SaneWheelFactor(fRad) && SaneWheelFactor(fWid) && SaneWheelFactor(rRad) && SaneWheelFactor(rWid)) {
    for (CustomWheelScaler* wheel : gameObject().GetComponentsInChildren<CustomWheelScaler>(true))
      wheel->isFrontWheel ? wheel->ApplyNetworkedScale(fRad, fWid) : wheel->ApplyNetworkedScale(rRad, rWid);
  } else {
    Log::Warning("RPC_ApplyCustomization: wheel sizes out of range are ignored; the car keeps its wheels");
  }

  // A call without a plate ends here, leaving any plate text kept earlier and the reapply counter
  // as they were.
  if (plateJson.empty() || plateJson == "{}") return;
  auto plate = PlateLoadout::FromJsonText(plateJson);
  if (!plate) {
    Log::Warning("RPC_ApplyCustomization: the plate does not read (" + plate.error() + "); the car keeps its plate");
    return;
  }
  plate.value().ApplyTo(gameObject().GetComponentInChildren<UzbDigit>(true),
                        gameObject().GetComponentInChildren<UZBBukva>(true),
                        gameObject().GetComponentInChildren<RegionalPlateController>(true));
  plateJson_ = plateJson;
  reapplyFrames_ = 2;
}

void NetworkVehicleSync::OnNetworkSerialize(NetworkStream& stream) {
  // Ten times a second for every car online: the line goes out once every few seconds for the
  // whole game (the engine keeps its log lines), not at every call.
  if (const double now = Time::realtimeSinceStartupAsDouble(); now >= serializeLogGate->nextAt) {
    serializeLogGate->nextAt = now + kSerializeLogSeconds;
    Log::Info("SERIALIZE CALLED");
  }
  CarController* car = carController.get();
  if (car == nullptr) return;
  if (stream.IsWriting()) {
    DrivingState state;
    // TakeControls leaves the pose alone, so position, rotation and velocity are filled in
    // separately before writing.
    state.TakeControls(*car);
    state.position = transform().position();
    state.rotation = transform().rotation();
    const Rigidbody* body = rigid.get();
    state.velocity = body != nullptr ? body->velocity() : Vector3{};
    state.Write(stream);
    return;
  }
  // A short or foreign packet leaves the last good state, and so does one no car can be in.
  DrivingState next = received;
  if (!DrivingState::Read(stream, next)) {
    Log::Warning("SERIALIZE: a car state of another shape is ignored");
    return;
  }
  const Vector3 p = next.position;
  const float limit = kMaxWorldCoordinate;
  // Each axis is held to the limit by itself, and a value exactly on the limit passes. The test
  // runs before `received` is touched, so a refused state changes neither the pose nor its time.
  if (std::fabs(p.x) > limit || std::fabs(p.y) > limit || std::fabs(p.z) > limit || next.velocity.Magnitude() > kMaxSpeed) {
    if (const double now = Time::realtimeSinceStartupAsDouble(); now >= outOfRangeLogGate->nextAt) {
      outOfRangeLogGate->nextAt = now + kSerializeLogSeconds;
      Log::Warning("SERIALIZE: a car state outside the world or faster than any car is ignored");
    }
    return;
  }
  received = next;
  // Stamped only for an accepted state; FollowTheStream measures from here how far the car has
  // travelled since.
  updateTime = Time::time();
}

void NetworkVehicleSync::FixedUpdate() {
  CarController* car = carController.get();
  NetworkObject* object = GetComponent<NetworkObject>();
  if (!Network::IsConnectedAndReady() || car == nullptr || object == nullptr) return;
  isMine = object->IsMine();
  // Control is handed over only once ownership is settled. Until then both flags keep their
  // values, though `isMine` is already refreshed.
  if (object->ownershipFixed) {
    car->canControl = isMine;
    car->externalController = !isMine;
  }
  if (isMine) {
    if (TextMesh* label = nicknameText.get()) label->text.clear();
    return;
  }
  FollowTheStream(Time::fixedDeltaTime());
  // Runs every physics step, not just when a packet comes, so the last received controls hold
  // between packets.
  received.DriveCar(*car);
  if (TextMesh* label = nicknameText.get()) label->text = object->HasOwner() ? object->OwnerNickName() : std::string();
  FaceTheCamera();
}

void NetworkVehicleSync::FollowTheStream(float step) {
  Transform& self = transform();
  // Guesses where the owner is now: at 20 m/s, 0.1 s after the packet, the target lies 2 m past
  // the received position.
  const Vector3 projected = received.position + received.velocity * (Time::time() - updateTime);
  // The gap is measured to the received position, not the projected one, so a long silence at
  // speed does not by itself cause a jump.
  if (Vector3::Distance(self.position(), received.position) < kSnapDistance) {
    // The clamp keeps a step longer than 0.2 s from carrying the car beyond its target.
    const float fraction = std::clamp(kGlideRate * step, 0.0f, 1.0f);
    self.setPosition(Vector3::Lerp(self.position(), projected, fraction));
    self.setRotation(Quaternion::Lerp(self.rotation(), received.rotation, fraction));
  } else {
    self.setPosition(received.position);
    self.setRotation(received.rotation);
  }
}

void NetworkVehicleSync::FaceTheCamera() {
  TextMesh* label = nicknameText.get();
  const Camera* camera = Camera::main();
  if (label == nullptr || camera == nullptr) return;
  Transform& at = label->transform();
  // Names of far cars fade out, so a busy room does not fill the screen with labels.
  const float distance = Vector3::Distance(at.position(), camera->transform().position());
  // Full up to 40 m and gone from 120 m on; at 80 m the alpha is (120 - 80) / 80 = 0.5.
  label->color.a = std::clamp((kLabelFadeEnd - distance) / (kLabelFadeEnd - kLabelFadeStart), 0.0f, 1.0f);
  at.LookAt(camera->transform().position());
  at.setRotation(at.rotation() * Quaternion::AngleAxis(180, Vector3::Up()));  // text faces the camera unmirrored
}

void NetworkVehicleSync::GetValues() {
  received.position = transform().position();
  received.rotation = transform().rotation();
  // Without a body or a controller, the matching part of `received` keeps what it had.
  if (const Rigidbody* body = rigid.get()) received.velocity = body->velocity();
  if (const CarController* car = carController.get()) received.TakeControls(*car);
  updateTime = Time::time();
}

}  // namespace cc
