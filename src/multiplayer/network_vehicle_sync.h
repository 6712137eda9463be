#pragma once
// A car's network side in an online room: the owner announces the car's look once (kept for
// players who join later) and streams its driving state; every other player's copy takes the
// look, drives with the received inputs and glides toward the received position, and shows the
// owner's nickname above the car.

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

class NetworkVehicleSync : public Component, public NetworkObserver, public NetworkRpcReceiver {
 public:
  static constexpr const char* kRpcApplyCustomization = "RPC_ApplyCustomization";
  // Received wheel factors outside these are not a car of ours; the copy keeps its wheels.
  static constexpr float kMinWheelFactor = 0.05f;
  static constexpr float kMaxWheelFactor = 4.0f;

  bool isMine = false;
  Ref<CarController> carController;
  Ref<Rigidbody> rigid;
  Ref<CustomizationApplier> customizationApplier;
  DrivingState received;  // the owner's last good state (this car's own until one comes)
  float updateTime = 0;   // when it came
  Ref<TextMesh> nicknameText;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void RPC_ApplyCustomization(const std::string& customJson, const std::string& plateJson, float fRad, float fWid,
                              float rRad, float rWid);
  void OnNetworkSerialize(NetworkStream& stream) override;
  void OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t senderId) override;
  void GetValues();

 private:
  void Announce(NetworkObject& object);
  void FollowTheStream(float step);
  void FaceTheCamera();
};

}  // namespace cc
