#pragma once
// One networked object's state as it goes out and comes in: values written in order by the
// owner and read back in the same order by every copy. Compact, as it goes many times a second:
// floats take four bytes, whole numbers one for small values, flags one. A read past the end
// (or a float that is not finite) gives the type's zero and marks the stream bad, so a short or
// foreign packet can be ignored whole.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace cc {

class NetworkStream {
 public:
  NetworkStream() = default;  // for writing
  explicit NetworkStream(std::vector<std::uint8_t> received) : bytes_(std::move(received)), writing_(false) {}

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }
  bool ok() const { return ok_; }

  void SendNext(float value);
  void SendNext(std::int32_t value);
  void SendNext(bool value);
  void SendNext(Vector3 value);
  void SendNext(Quaternion value);

  float ReceiveFloat();
  std::int32_t ReceiveInt();
  bool ReceiveBool();
  Vector3 ReceiveVector3();
  Quaternion ReceiveQuaternion();
  bool AtEnd() const { return at_ == bytes_.size(); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  bool Need(std::size_t count);

  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool writing_ = true;
  bool ok_ = true;
};

// A component whose state is part of its networked object's stream.
class NetworkObserver {
 public:
  virtual ~NetworkObserver() = default;
  virtual void OnNetworkSerialize(NetworkStream& stream) = 0;
};

}  // namespace cc
