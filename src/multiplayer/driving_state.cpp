/*
 * Copies driving values between a car and this record, and sends the record through a network
 * stream. Controls pairs each member here with one of the car's for both directions of copying,
 * and Fields gives Write and Read the same order, which matters because the values are sent
 * without names.
 */
#include "multiplayer/driving_state.h"

#include <type_traits>

#include "platform/net/network_stream.h"

namespace cc {

void DrivingState::TakeControls(const CarController& car) {
  Controls([&](auto mine, auto theirs) {
    using Mine = std::remove_reference_t<decltype(this->*mine)>;
    this->*mine = static_cast<Mine>(car.*theirs);
  });
}

void DrivingState::DriveCar(CarController& car) const {
  Controls([&](auto mine, auto theirs) {
    using Theirs = std::remove_reference_t<decltype(car.*theirs)>;
    car.*theirs = static_cast<Theirs>(this->*mine);
  });
}

void DrivingState::Write(NetworkStream& stream) const {
  Fields(*this, [&](const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    // Enums travel as 32-bit integers, matching the ReceiveInt in Read.
    if constexpr (std::is_enum_v<Field>)
      stream.SendNext(static_cast<std::int32_t>(field));
    else
      stream.SendNext(field);
  });
}

bool DrivingState::Read(NetworkStream& stream, DrivingState& out) {
  // Values go into a local record first, so out keeps its old contents when the message is
  // rejected.
  DrivingState read;
  bool known = true;
  Fields(read, [&](auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, float>) {
      field = stream.ReceiveFloat();
    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
      field = stream.ReceiveInt();
    } else if constexpr (std::is_same_v<Field, bool>) {
      field = stream.ReceiveBool();
    } else if constexpr (std::is_same_v<Field, Vector3>) {
      field = stream.ReceiveVector3();
    } else if constexpr (std::is_same_v<Field, Quaternion>) {
      field = stream.ReceiveQuaternion();
    } else {
      static_assert(std::is_same_v<Field, IndicatorsOn>);
      const std::int32_t value = stream.ReceiveInt();
      // The number is checked before the cast; one outside Off to All is replaced by Off and makes
      // the whole read fail.
      const bool inRange = value >= 0 && value <= static_cast<std::int32_t>(IndicatorsOn::All);
      known = known && inRange;
      field = inRange ? static_cast<IndicatorsOn>(value) : IndicatorsOn::Off;
    }
  });
  // Values left over at the end also reject the message, not just missing ones.
  if (!stream.ok() || !stream.AtEnd() || !known) return false;
  read.rotation = read.rotation.Normalized();
  out = read;
  return true;
}

}  // namespace cc
