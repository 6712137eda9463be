#pragma once
// Siren sounds played on this device only.

#include <cstdint>

#include "platform/core/component.h"

namespace cc {

class AudioSource;

class Migimigi : public Component {
 public:
  Ref<AudioSource> mig1, mig2, mig3, mig4;
  void PlaySiren(std::int32_t number);
};

}  // namespace cc
