/*
 * Keeps the copies of a networked car in step with its owner by two routes. The look
 * (customisation, wheel sizes, plate) goes out once from Start as a buffered remote call; the
 * driving state goes through OnNetworkSerialize, which writes it from the controller or stores it
 * in this component's fields. On a copy, FixedUpdate glides the car towards the stored pose and
 * puts the stored inputs into the controller. The fields are thus the only link between packets
 * and physics steps, and GetValues fills them in Start before the first packet is needed.
 */
#include "multiplayer/network_vehicle_sync.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "garage/custom_wheel_scaler.h"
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

constexpr float kSnapDistance = 15;
constexpr float kGlideRate = 5;
constexpr float kLabelFadeStart = 40;
constexpr float kLabelFadeEnd = 120;

// NaN and infinity are refused, while both limits themselves are accepted.
bool SaneWheelFactor(float factor) {
  return std::isfinite(factor) && factor >= NetworkVehicleSync::kMinWheelFactor &&
         factor <= NetworkVehicleSync::kMaxWheelFactor;
}

}  // namespace

// Both are looked up before Start, because GetValues reads the pose, velocity and inputs through
// them there.
void NetworkVehicleSync::Awake() {
  carController = GetComponent<CarController>();
  rigid = GetComponent<Rigidbody>();
}

void NetworkVehicleSync::Start() {
  customizationApplier = GetComponent<CustomizationApplier>();

  GameObject* label = GameObject::Create("NicknameLabel");
  // As a child of the car the label moves with it, 2 units above its origin in local space.
  label->transform().SetParent(&transform(), false);
  label->transform().setLocalPosition({0, 2, 0});
  label->transform().setLocalScale({0.25f, 0.25f, 0.25f});
  auto* text = label->AddComponent<TextMesh>();
  text->anchor = TextAnchor::MiddleCenter;
  text->fontSize = 15;
  nicknameText = text;

  NetworkObject* object = GetComponent<NetworkObject>();
  if (object != nullptr) {
    // The component enters itself in the observed list unless the scene has already put it there,
    // so it is not listed twice.
    const bool observed = std::any_of(object->observedComponents.begin(), object->observedComponents.end(),
                                      [this](const Ref<Component>& c) { return c.get() == this; });
    if (!observed) object->observedComponents.emplace_back(this);
    object->delivery = NetworkDelivery::Unreliable;
    // Only the owner announces; a copy waits for the owner's call to learn its look.
    if (object->IsMine()) Announce(*object);
  }
  // Until a packet arrives, FollowTheStream steers a copy towards these fields, so they begin as
  // the car's present pose and inputs.
  GetValues();
  // A car named "Car" with view id 7 becomes "Car7", which tells apart several cars of one kind.
  if (object != nullptr) gameObject().setName(gameObject().name() + std::to_string(object->viewId));
}

// Sends one radius and one width per axle: when the wheels of an axle differ, the last one visited
// decides, and an axle without wheel scalers sends 1. The order of the six arguments is the one
// OnNetworkRpc checks and unpacks, so both must change together.
void NetworkVehicleSync::Announce(NetworkObject& object) {
  float frontRadius = 1, frontWidth = 1, rearRadius = 1, rearWidth = 1;
  for (const CustomWheelScaler* wheel : gameObject().GetComponentsInChildren<CustomWheelScaler>(true)) {
    (wheel->isFrontWheel ? frontRadius : rearRadius) = wheel->radiusScale;
    (wheel->isFrontWheel ? frontWidth : rearWidth) = wheel->wheelWidthScale;
  }
  // Without an applier the text is empty, which the receiver takes as "keep the present
  // customisation".
  const std::string customJson = customizationApplier ? customizationApplier->loadout.ToJsonText() : std::string();
  std::string plateJson;
  const auto* digits = gameObject().GetComponentInChildren<UzbDigit>(true);
  const auto* letters = gameObject().GetComponentInChildren<UZBBukva>(true);
  const auto* region = gameObject().GetComponentInChildren<RegionalPlateController>(true);
  // A plate is captured only when digits, letters and region are all present; otherwise the text
  // stays empty and the receiver leaves its plate alone.
  if (digits != nullptr && letters != nullptr && region != nullptr)
    plateJson = PlateLoadout::Capture(*digits, *letters, *region).ToJsonText();
  // The call is buffered so that players who join later receive the look as well, since Start does
  // not send it again.
  object.RPC(kRpcApplyCustomization, net::RpcTarget::AllBuffered,
             {customJson, plateJson, frontRadius, frontWidth, rearRadius, rearWidth});
}

void NetworkVehicleSync::OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t /*senderId*/) {
  if (method != kRpcApplyCustomization) return;
  // The count and every type are checked before unpacking, because std::get throws when the value
  // holds another type.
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

// Customisation, wheels and plate are handled one after another and independently: a customisation
// that does not read still lets the wheel sizes and the plate through. The plate comes last
// because its checks leave the method early.
void NetworkVehicleSync::RPC_ApplyCustomization(const std::string& customJson, const std::string& plateJson, float fRad,
                                                float fWid, float rRad, float rWid) {
  // The call may come before Start has looked the applier up, so it is fetched here when still
  // unset.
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

  // The four factors pass or fail as a group: a single bad one, say a rear width of NaN, leaves
  // the front wheels unchanged too.
  if (SaneWheelFactor(fRad) && SaneWheelFactor(fWid) && SaneWheelFactor(rRad) && SaneWheelFactor(rWid)) {
    for (CustomWheelScaler* wheel : gameObject().GetComponentsInChildren<CustomWheelScaler>(true))
      wheel->isFrontWheel ? wheel->ApplyNetworkedScale(fRad, fWid) : wheel->ApplyNetworkedScale(rRad, rWid);
  } else {
    Log::Warning("RPC_ApplyCustomization: wheel sizes out of range are ignored; the car keeps its wheels");
  }

  if (plateJson.empty() || plateJson == "{}") return;
  auto plate = PlateLoadout::FromJsonText(plateJson);
  if (!plate) {
    Log::Warning("RPC_ApplyCustomization: the plate does not read (" + plate.error() + "); the car keeps its plate");
    return;
  }
  plate.value().ApplyTo(gameObject().GetComponentInChildren<UzbDigit>(true),
                        gameObject().GetComponentInChildren<UZBBukva>(true),
                        gameObject().GetComponentInChildren<RegionalPlateController>(true));
}

// The writing and the reading half must list the same 18 values in the same order and types, as
// the values carry no names. A new field therefore needs a line in both halves, one in the copying
// block below them, and one each in FixedUpdate and GetValues.
void NetworkVehicleSync::OnNetworkSerialize(NetworkStream& stream) {
  Log::Info("SERIALIZE CALLED");
  CarController* car = carController.get();
  if (car == nullptr) return;
  if (stream.IsWriting()) {
    stream.SendNext(car->throttleInput);
    stream.SendNext(car->brakeInput);
    stream.SendNext(car->steerInput);
    stream.SendNext(car->handbrakeInput);
    stream.SendNext(car->boostInput);
    stream.SendNext(car->clutchInput);
    // Gear, direction and indicators are cast to a 32-bit integer to match the ReceiveInt calls of
    // the reading half.
    stream.SendNext(static_cast<std::int32_t>(car->currentGear));
    stream.SendNext(static_cast<std::int32_t>(car->direction));
    stream.SendNext(car->changingGear);
    stream.SendNext(car->semiAutomaticGear);
    stream.SendNext(car->fuelInput);
    stream.SendNext(car->engineRunning);
    stream.SendNext(car->lowBeamHeadLightsOn);
    stream.SendNext(car->highBeamHeadLightsOn);
    stream.SendNext(static_cast<std::int32_t>(car->indicatorsOn));
    stream.SendNext(transform().position());
    stream.SendNext(transform().rotation());
    const Rigidbody* body = rigid.get();
    // A car without a rigid body sends zero velocity, so its copies aim at the received position
    // with no projection ahead.
    stream.SendNext(body != nullptr ? body->velocity() : Vector3{});
    return;
  }
  // A copy reads into scratch first: a short or foreign packet leaves the last good state.
  NetworkVehicleSync next = *this;
  next.gasInput = stream.ReceiveFloat();
  next.brakeInput = stream.ReceiveFloat();
  next.steerInput = stream.ReceiveFloat();
  next.handbrakeInput = stream.ReceiveFloat();
  next.boostInput = stream.ReceiveFloat();
  next.clutchInput = stream.ReceiveFloat();
  next.gear = stream.ReceiveInt();
  next.direction = stream.ReceiveInt();
  next.changingGear = stream.ReceiveBool();
  next.semiAutomaticGear = stream.ReceiveBool();
  next.fuelInput = stream.ReceiveFloat();
  next.engineRunning = stream.ReceiveBool();
  next.lowBeamHeadLightsOn = stream.ReceiveBool();
  next.highBeamHeadLightsOn = stream.ReceiveBool();
  // Held as a plain number until the range check below has passed; only then is it cast to the
  // enumeration.
  const std::int32_t indicators = stream.ReceiveInt();
  next.correctPlayerPos = stream.ReceiveVector3();
  next.correctPlayerRot = stream.ReceiveQuaternion();
  next.currentVelocity = stream.ReceiveVector3();
  const bool indicatorKnown = indicators >= 0 && indicators <= static_cast<std::int32_t>(IndicatorsOn::All);
  // AtEnd also turns down a packet that is too long, which would otherwise read without an error.
  if (!stream.ok() || !stream.AtEnd() || !indicatorKnown) {
    Log::Warning("SERIALIZE: a car state of another shape is ignored");
    return;
  }
  gasInput = next.gasInput;
  brakeInput = next.brakeInput;
  steerInput = next.steerInput;
  handbrakeInput = next.handbrakeInput;
  boostInput = next.boostInput;
  clutchInput = next.clutchInput;
  gear = next.gear;
  direction = next.direction;
  changingGear = next.changingGear;
  semiAutomaticGear = next.semiAutomaticGear;
  fuelInput = next.fuelInput;
  engineRunning = next.engineRunning;
  lowBeamHeadLightsOn = next.lowBeamHeadLightsOn;
  highBeamHeadLightsOn = next.highBeamHeadLightsOn;
  indicatorsOn = static_cast<IndicatorsOn>(indicators);
  correctPlayerPos = next.correctPlayerPos;
  // Normalised because a received quaternion need not have unit length, which a rotation requires.
  correctPlayerRot = next.correctPlayerRot.Normalized();
  currentVelocity = next.currentVelocity;
  // This is the local arrival time, not the sender's; FollowTheStream measures from it how far to
  // project the car ahead.
  updateTime = Time::time();
}

// Runs the copy side of the exchange; on the owner's device it only sets the control flags and
// clears the label. The received inputs are written again on every physics step, so the local
// controller keeps working with the owner's last known state between packets.
void NetworkVehicleSync::FixedUpdate() {
  CarController* car = carController.get();
  NetworkObject* object = GetComponent<NetworkObject>();
  if (!Network::IsConnectedAndReady() || car == nullptr || object == nullptr) return;
  isMine = object->IsMine();
  // While ownership is not fixed, the two control flags stay as they were, but the rest of the
  // step still runs.
  if (object->ownershipFixed) {
    car->canControl = isMine;
    car->externalController = !isMine;
  }
  if (isMine) {
    if (TextMesh* label = nicknameText.get()) label->text.clear();
    return;
  }
  FollowTheStream(Time::fixedDeltaTime());
  car->throttleInput = gasInput;
  car->brakeInput = brakeInput;
  car->steerInput = steerInput;
  car->handbrakeInput = handbrakeInput;
  car->boostInput = boostInput;
  car->clutchInput = clutchInput;
  car->currentGear = gear;
  car->direction = direction;
  car->changingGear = changingGear;
  car->semiAutomaticGear = semiAutomaticGear;
  car->fuelInput = fuelInput;
  car->engineRunning = engineRunning;
  car->lowBeamHeadLightsOn = lowBeamHeadLightsOn;
  car->highBeamHeadLightsOn = highBeamHeadLightsOn;
  car->indicatorsOn = indicatorsOn;
  // Set on each step, so a change of owner or nickname shows without a separate event; a car
  // without an owner gets an empty label.
  if (TextMesh* label = nicknameText.get()) label->text = object->HasOwner() ? object->OwnerNickName() : std::string();
  FaceTheCamera();
}

// Moves a copy towards where the owner's car should be by now. At a velocity of 20 and 0.1 seconds
// after the packet, the target lies 2 units beyond the received position.
void NetworkVehicleSync::FollowTheStream(float step) {
  Transform& self = transform();
  const Vector3 projected = correctPlayerPos + currentVelocity * (Time::time() - updateTime);
  // The gap is measured to the received position, not the projected one. From 15 units on, the car
  // jumps to the received pose instead of gliding across the map.
  if (Vector3::Distance(self.position(), correctPlayerPos) < kSnapDistance) {
    // A step of 0.02 seconds gives 5 * 0.02 = 0.1, a tenth of the remaining gap; the clamp keeps
    // steps above 0.2 seconds from overshooting the target.
    const float fraction = std::clamp(kGlideRate * step, 0.0f, 1.0f);
    self.setPosition(Vector3::Lerp(self.position(), projected, fraction));
    self.setRotation(Quaternion::Lerp(self.rotation(), correctPlayerRot, fraction));
  } else {
    self.setPosition(correctPlayerPos);
    self.setRotation(correctPlayerRot);
  }
}

void NetworkVehicleSync::FaceTheCamera() {
  TextMesh* label = nicknameText.get();
  const Camera* camera = Camera::main();
  if (label == nullptr || camera == nullptr) return;
  Transform& at = label->transform();
  // Names of far cars fade out, so a busy room does not fill the screen with labels.
  const float distance = Vector3::Distance(at.position(), camera->transform().position());
  // Gives 1 up to a distance of 40, (120 - 80) / 80 = 0.5 at 80, and 0 from 120 on.
  label->color.a = std::clamp((kLabelFadeEnd - distance) / (kLabelFadeEnd - kLabelFadeStart), 0.0f, 1.0f);
  at.LookAt(camera->transform().position());
  at.setRotation(at.rotation() * Quaternion::AngleAxis(180, Vector3::Up()));  // text faces the camera unmirrored
}

// Takes the stream fields from the car itself, the reverse of what FixedUpdate does on a copy.
// Without a body or a controller, the fields that depend on it keep their values.
void NetworkVehicleSync::GetValues() {
  correctPlayerPos = transform().position();
  correctPlayerRot = transform().rotation();
  if (const Rigidbody* body = rigid.get()) currentVelocity = body->velocity();
  if (const CarController* car = carController.get()) {
    gasInput = car->throttleInput;
    brakeInput = car->brakeInput;
    steerInput = car->steerInput;
    handbrakeInput = car->handbrakeInput;
    boostInput = car->boostInput;
    clutchInput = car->clutchInput;
    gear = car->currentGear;
    direction = car->direction;
    changingGear = car->changingGear;
    semiAutomaticGear = car->semiAutomaticGear;
    fuelInput = car->fuelInput;
    engineRunning = car->engineRunning;
    lowBeamHeadLightsOn = car->lowBeamHeadLightsOn;
    highBeamHeadLightsOn = car->highBeamHeadLightsOn;
    indicatorsOn = car->indicatorsOn;
  }
  // Stamped together with the pose, so the projection in FollowTheStream starts from zero elapsed
  // time.
  updateTime = Time::time();
}

}  // namespace cc
