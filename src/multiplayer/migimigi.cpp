/*
 * Plays the chosen sound directly through PlaySirenSound, without a remote call.
 */
#include "multiplayer/migimigi.h"

#include "multiplayer/migaem.h"

namespace cc {

void Migimigi::PlaySiren(std::int32_t number) { PlaySirenSound(number, mig1, mig2, mig3, mig4); }

}  // namespace cc
