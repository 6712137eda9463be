/*
 * Packs state into a plain byte vector and unpacks it again, with the same layout whatever the
 * machine's byte order. No type tags are written, so the reader must ask for the same types in the
 * same order as the writer. Reads share one position and one failure flag: once a read fails, the
 * flag stays down and later reads give zeros, so a caller can read everything and check once at
 * the end.
 */
#include "platform/net/network_stream.h"

#include <cmath>
#include <cstring>

namespace cc {

bool NetworkStream::Need(std::size_t count) {
  if (ok_ && bytes_.size() - at_ >= count) return true;
  ok_ = false;
  return false;
}

void NetworkStream::SendNext(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Zig-zag, seven bits a byte: gears, directions and indicator states take one byte.
void NetworkStream::SendNext(std::int32_t value) {
  // The sign moves to the lowest bit so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2,
  // 3. One byte thus holds -64 to 63, while 64 becomes 128 and takes two.
  std::uint32_t zigzag = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
  while (zigzag >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(zigzag | 0x80));
    zigzag >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(zigzag));
}

void NetworkStream::SendNext(bool value) { bytes_.push_back(value ? 1 : 0); }

void NetworkStream::SendNext(Vector3 value) {
  SendNext(value.x);
  SendNext(value.y);
  SendNext(value.z);
}
void NetworkStream::SendNext(Quaternion value) {
  SendNext(value.x);
  SendNext(value.y);
  SendNext(value.z);
  SendNext(value.w);
}

float NetworkStream::ReceiveFloat() {
  if (!Need(4)) return 0;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
  at_ += 4;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) {
    ok_ = false;  // a car is never at infinity: the packet is not one of ours
    return 0;
  }
  return value;
}

std::int32_t NetworkStream::ReceiveInt() {
  std::uint32_t zigzag = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (!Need(1)) return 0;
    const std::uint8_t byte = bytes_[at_++];
    zigzag |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    // Undoes the zig-zag: 5 gives 2 with every bit flipped, which is -3.
    if ((byte & 0x80) == 0) return static_cast<std::int32_t>((zigzag >> 1) ^ (~(zigzag & 1) + 1));
  }
  ok_ = false;  // longer than any 32-bit number
  return 0;
}

bool NetworkStream::ReceiveBool() {
  if (!Need(1)) return false;
  const std::uint8_t byte = bytes_[at_++];
  if (byte > 1) ok_ = false;
  return byte == 1;
}

Vector3 NetworkStream::ReceiveVector3() {
  const float x = ReceiveFloat();
  const float y = ReceiveFloat();
  return {x, y, ReceiveFloat()};
}
Quaternion NetworkStream::ReceiveQuaternion() {
  const float x = ReceiveFloat();
  const float y = ReceiveFloat();
  const float z = ReceiveFloat();
  return {x, y, z, ReceiveFloat()};
}

}  // namespace cc
