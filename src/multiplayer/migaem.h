#pragma once
// Siren sounds of a networked car: the owner's sound buttons play the chosen sound on every
// player's copy of the car, through the remote call "RPC_PlaySiren".

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/net/network_object.h"

namespace cc {

class AudioSource;

class Migaem : public Component, public NetworkRpcReceiver {
 public:
  static constexpr const char* kRpcPlaySiren = "RPC_PlaySiren";

  Ref<AudioSource> mig1, mig2, mig3, mig4;

  // Bound to the sound buttons; only the car's owner sends.
  void PlaySiren(std::int32_t number);
  // Run on every player's copy of the car.
  void RPC_PlaySiren(std::int32_t number);

  void OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t senderId) override;
};

// Plays siren sound 1 to 4 of the four sources; any other number plays nothing.
void PlaySirenSound(std::int32_t number, const Ref<AudioSource>& mig1, const Ref<AudioSource>& mig2,
                    const Ref<AudioSource>& mig3, const Ref<AudioSource>& mig4);

}  // namespace cc
