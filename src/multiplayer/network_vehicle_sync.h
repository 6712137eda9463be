#pragma once
// A car's network side in an online room: the owner announces the car's look once (kept for
// players who join later) and streams its driving state; every other player's copy takes the
// look, drives with the received inputs and glides toward the received position, and shows the
// owner's nickname above the car. When the game joins the room again after losing its server, the
// owner announces the look again there.

#include <cstdint>
#include <string>
#include <string_view>

#include "multiplayer/driving_state.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/net/network_object.h"
#include "platform/net/network_stream.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

class CustomizationApplier;
class Rigidbody;
class TextMesh;

class NetworkVehicleSync : public Component,
                           public NetworkObserver,
                           public NetworkRpcReceiver,
                           public NetworkRejoinReceiver {
 public:
  static constexpr const char* kRpcApplyCustomization = "RPC_ApplyCustomization";
  // The body kit, lights and plate holder, a call of their own (kept for later joiners too), so
  // games that know only the six values of the look still take it.
  static constexpr const char* kRpcApplyCarParts = "RPC_ApplyCarParts";
  // Received wheel factors outside these are not a car of ours; the copy keeps its wheels.
  static constexpr float kMinWheelFactor = 0.05f;
  static constexpr float kMaxWheelFactor = 4.0f;
  // A received state farther from the world's middle, or faster, than any car of ours can be is
  // refused (logged); the copy keeps the last good one.
  static constexpr float kMaxWorldCoordinate = 20000;  // metres
  static constexpr float kMaxSpeed = 150;              // metres a second, well past any car's top speed

  bool isMine = false;
  Ref<CarController> carController;
  Ref<Rigidbody> rigid;
  Ref<CustomizationApplier> customizationApplier;
  DrivingState received;  // the owner's last good state (this car's own until one comes)
  float updateTime = 0;   // when it came
  Ref<TextMesh> nicknameText;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void RPC_ApplyCustomization(const std::string& customJson, const std::string& plateJson, float fRad, float fWid,
                              float rRad, float rWid);
  // The body kit, lights and plate holder the owner's car shows (a CarKitLoadout text).
  void ApplyKit(const std::string& kitJson);
  void OnNetworkSerialize(NetworkStream& stream) override;
  void OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t senderId) override;
  // The owner's car is in a room again through another server: its look is announced there.
  void OnNetworkRejoined(NetworkObject& object) override { Announce(object); }
  void GetValues();

 private:
  void Announce(NetworkObject& object);
  void FollowTheStream(float step);
  void FaceTheCamera();
  void ApplyPlateAndKit();

  // A copy made this frame loads its plate and parts from this device when it starts, after the
  // owner's look may already have come: the look is put on again once they have started.
  std::string plateJson_;
  std::string kitJson_;
  int reapplyFrames_ = 0;
};

}  // namespace cc
