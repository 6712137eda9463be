#include "multiplayer/migaem.h"

#include "platform/audio/audio_source.h"

namespace cc {

void PlaySirenSound(std::int32_t number, const Ref<AudioSource>& mig1, const Ref<AudioSource>& mig2,
                    const Ref<AudioSource>& mig3, const Ref<AudioSource>& mig4) {
  const Ref<AudioSource>* sources[] = {&mig1, &mig2, &mig3, &mig4};
  if (number < 1 || number > 4) return;
  if (AudioSource* source = sources[number - 1]->get()) source->Play();
}

void Migaem::PlaySiren(std::int32_t number) {
  NetworkObject* object = GetComponent<NetworkObject>();
  if (object == nullptr || !object->IsMine()) return;  // another player's car plays nothing
  object->RPC(kRpcPlaySiren, net::RpcTarget::All, {number});
}

void Migaem::RPC_PlaySiren(std::int32_t number) { PlaySirenSound(number, mig1, mig2, mig3, mig4); }

void Migaem::OnNetworkRpc(std::string_view method, const NetValues& args, std::uint32_t /*senderId*/) {
  if (method != kRpcPlaySiren) return;
  // Only a whole number plays: anything else is not a siren call of ours.
  if (args.size() == 1 && std::holds_alternative<std::int32_t>(args[0])) RPC_PlaySiren(std::get<std::int32_t>(args[0]));
}

}  // namespace cc
