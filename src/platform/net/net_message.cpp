#include "platform/net/net_message.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace cc::net {
namespace {

enum class Tag : std::uint8_t {
  JoinRoom = 1, CreateObject, DestroyObject, CallRpc, SendStream,
  Acknowledge,
  Welcome = 32, Refused, PlayerJoined, PlayerLeft, ObjectCreated, ObjectDestroyed, RpcDelivered, StreamDelivered, Ready,
  Denied, ShuttingDown
};

enum class ValueTag : std::uint8_t { Bool = 0, Int = 1, Float = 2, Text = 3 };

class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
  }
  void F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Text(const std::string& s, std::size_t limit) {
    const std::size_t n = std::min(s.size(), limit);
    U16(static_cast<std::uint16_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Bytes(const std::vector<std::uint8_t>& b, std::size_t limit) {
    const std::size_t n = std::min(b.size(), limit);
    U16(static_cast<std::uint16_t>(n));
    bytes_.insert(bytes_.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Values(const NetValues& values) {
    const std::size_t n = std::min(values.size(), kMaxValues);
    U8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
      std::visit(
          [this](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
              U8(static_cast<std::uint8_t>(ValueTag::Bool));
              U8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
              U8(static_cast<std::uint8_t>(ValueTag::Int));
              U32(static_cast<std::uint32_t>(v));
            } else if constexpr (std::is_same_v<V, float>) {
              U8(static_cast<std::uint8_t>(ValueTag::Float));
              F32(v);
            } else {
              U8(static_cast<std::uint8_t>(ValueTag::Text));
              Text(v, kMaxTextValueBytes);
            }
          },
          values[i]);
    }
  }
  void Floats(const float* v, int count) {
    for (int i = 0; i < count; ++i) F32(v[i]);
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads in order; the first read past the end or over a limit marks the whole message bad.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return bytes_[at_++];
  }
  std::uint16_t U16() {
    const std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (static_cast<std::uint16_t>(U8()) << 8));
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8) v |= static_cast<std::uint32_t>(U8()) << shift;
    return v;
  }
  float F32(const char* what) {
    const std::uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) {
      Fail(std::string(what) + " is not a finite number");
      return 0;
    }
    return v;
  }
  std::string Text(std::size_t limit, const char* what) {
    const std::size_t n = U16();
    if (n > limit) {
      Fail(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
      return {};
    }
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return s;
  }
  std::vector<std::uint8_t> Bytes(std::size_t limit, const char* what) {
    const std::size_t n = U16();
    if (n > limit) {
      Fail(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
      return {};
    }
    if (!Need(n)) return {};
    std::vector<std::uint8_t> b(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return b;
  }
  NetValues Values(const char* what) {
    NetValues values;
    const std::size_t n = U8();
    if (n > kMaxValues) {
      Fail(std::string(what) + " holds more than " + std::to_string(kMaxValues) + " values");
      return values;
    }
    for (std::size_t i = 0; i < n && ok(); ++i) {
      switch (static_cast<ValueTag>(U8())) {
        case ValueTag::Bool: {
          const std::uint8_t b = U8();
          if (b > 1) Fail(std::string(what) + " has a flag that is neither 0 nor 1");
          values.emplace_back(b == 1);
          break;
        }
        case ValueTag::Int: values.emplace_back(static_cast<std::int32_t>(U32())); break;
        case ValueTag::Float: values.emplace_back(F32(what)); break;
        case ValueTag::Text: values.emplace_back(Text(kMaxTextValueBytes, what)); break;
        default: Fail(std::string(what) + " has a value of an unknown kind");
      }
    }
    return values;
  }
  void Floats(float* v, int count, const char* what) {
    for (int i = 0; i < count; ++i) v[i] = F32(what);
  }

 private:
  bool Need(std::size_t n) {
    if (!ok()) return false;
    if (bytes_.size() - at_ < n) {
      Fail("the message ends too early");
      return false;
    }
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::string error_;
};

void Write(Writer& w, const JoinRoom& m) {
  w.U8(m.version);
  w.Text(m.nickname, kMaxJoinTextBytes);
  w.Text(m.room, kMaxJoinTextBytes);
  w.U8(m.maxPlayers);
}
void Write(Writer& w, const CreateObject& m) {
  w.U32(m.requestId);
  w.Text(m.prefab, kMaxNameBytes);
  w.Floats(m.position, 3);
  w.Floats(m.rotation, 4);
  w.Values(m.data);
}
void Write(Writer& w, const DestroyObject& m) { w.U32(m.objectId); }
void Write(Writer& w, const CallRpc& m) {
  w.U32(m.objectId);
  w.U8(static_cast<std::uint8_t>(m.target));
  w.Text(m.method, kMaxNameBytes);
  w.Values(m.args);
}
void Write(Writer& w, const SendStream& m) {
  w.U32(m.objectId);
  w.U32(m.sequence);
  w.Bytes(m.payload, kMaxStreamBytes);
}
void Write(Writer& w, const Welcome& m) {
  w.U32(m.playerId);
  w.Text(m.room, kMaxRoomBytes);
}
void Write(Writer& w, const Refused& m) { w.Text(m.reason, kMaxReasonBytes); }
void Write(Writer& w, const PlayerJoined& m) {
  w.U32(m.playerId);
  w.Text(m.nickname, kMaxNicknameBytes);
}
void Write(Writer& w, const PlayerLeft& m) { w.U32(m.playerId); }
void Write(Writer& w, const ObjectCreated& m) {
  w.U32(m.objectId);
  w.U32(m.ownerId);
  w.U32(m.requestId);
  w.Text(m.prefab, kMaxNameBytes);
  w.Floats(m.position, 3);
  w.Floats(m.rotation, 4);
  w.Values(m.data);
}
void Write(Writer& w, const ObjectDestroyed& m) { w.U32(m.objectId); }
void Write(Writer& w, const RpcDelivered& m) {
  w.U32(m.objectId);
  w.U32(m.senderId);
  w.Text(m.method, kMaxNameBytes);
  w.Values(m.args);
}
void Write(Writer& w, const StreamDelivered& m) {
  w.U32(m.objectId);
  w.U32(m.senderId);
  w.U32(m.sequence);
  w.Bytes(m.payload, kMaxStreamBytes);
}
void Write(Writer&, const Ready&) {}
void Write(Writer& w, const Acknowledge& m) { w.U32(m.bytes); }
void Write(Writer& w, const Denied& m) {
  w.U8(static_cast<std::uint8_t>(m.kind));
  w.U32(m.subject);
  w.Text(m.reason, kMaxReasonBytes);
}
void Write(Writer& w, const ShuttingDown& m) { w.U16(m.seconds); }

template <class M>
constexpr Tag TagOf() {
  if constexpr (std::is_same_v<M, JoinRoom>) return Tag::JoinRoom;
  if constexpr (std::is_same_v<M, CreateObject>) return Tag::CreateObject;
  if constexpr (std::is_same_v<M, DestroyObject>) return Tag::DestroyObject;
  if constexpr (std::is_same_v<M, CallRpc>) return Tag::CallRpc;
  if constexpr (std::is_same_v<M, SendStream>) return Tag::SendStream;
  if constexpr (std::is_same_v<M, Welcome>) return Tag::Welcome;
  if constexpr (std::is_same_v<M, Refused>) return Tag::Refused;
  if constexpr (std::is_same_v<M, PlayerJoined>) return Tag::PlayerJoined;
  if constexpr (std::is_same_v<M, PlayerLeft>) return Tag::PlayerLeft;
  if constexpr (std::is_same_v<M, ObjectCreated>) return Tag::ObjectCreated;
  if constexpr (std::is_same_v<M, ObjectDestroyed>) return Tag::ObjectDestroyed;
  if constexpr (std::is_same_v<M, RpcDelivered>) return Tag::RpcDelivered;
  if constexpr (std::is_same_v<M, StreamDelivered>) return Tag::StreamDelivered;
  if constexpr (std::is_same_v<M, Acknowledge>) return Tag::Acknowledge;
  if constexpr (std::is_same_v<M, Denied>) return Tag::Denied;
  if constexpr (std::is_same_v<M, ShuttingDown>) return Tag::ShuttingDown;
  return Tag::Ready;
}

Message ReadBody(Reader& r, Tag tag) {
  switch (tag) {
    case Tag::JoinRoom: {
      JoinRoom m;
      m.version = r.U8();
      m.nickname = r.Text(kMaxJoinTextBytes, "the nickname");
      m.room = r.Text(kMaxJoinTextBytes, "the room name");
      m.maxPlayers = r.U8();
      return m;
    }
    case Tag::CreateObject: {
      CreateObject m;
      m.requestId = r.U32();
      m.prefab = r.Text(kMaxNameBytes, "the object's kind");
      r.Floats(m.position, 3, "the position");
      r.Floats(m.rotation, 4, "the rotation");
      m.data = r.Values("the creation data");
      return m;
    }
    case Tag::DestroyObject: return DestroyObject{r.U32()};
    case Tag::CallRpc: {
      CallRpc m;
      m.objectId = r.U32();
      const std::uint8_t target = r.U8();
      if (target > static_cast<std::uint8_t>(RpcTarget::AllBuffered)) r.Fail("the call's target is unknown");
      m.target = static_cast<RpcTarget>(target);
      m.method = r.Text(kMaxNameBytes, "the call's name");
      m.args = r.Values("the call's arguments");
      return m;
    }
    case Tag::SendStream: {
      SendStream m;
      m.objectId = r.U32();
      m.sequence = r.U32();
      m.payload = r.Bytes(kMaxStreamBytes, "the state");
      return m;
    }
    case Tag::Welcome: {
      Welcome m;
      m.playerId = r.U32();
      m.room = r.Text(kMaxRoomBytes, "the room name");
      return m;
    }
    case Tag::Refused: return Refused{r.Text(kMaxReasonBytes, "the reason")};
    case Tag::PlayerJoined: {
      PlayerJoined m;
      m.playerId = r.U32();
      m.nickname = r.Text(kMaxNicknameBytes, "the nickname");
      return m;
    }
    case Tag::PlayerLeft: return PlayerLeft{r.U32()};
    case Tag::ObjectCreated: {
      ObjectCreated m;
      m.objectId = r.U32();
      m.ownerId = r.U32();
      m.requestId = r.U32();
      m.prefab = r.Text(kMaxNameBytes, "the object's kind");
      r.Floats(m.position, 3, "the position");
      r.Floats(m.rotation, 4, "the rotation");
      m.data = r.Values("the creation data");
      return m;
    }
    case Tag::ObjectDestroyed: return ObjectDestroyed{r.U32()};
    case Tag::RpcDelivered: {
      RpcDelivered m;
      m.objectId = r.U32();
      m.senderId = r.U32();
      m.method = r.Text(kMaxNameBytes, "the call's name");
      m.args = r.Values("the call's arguments");
      return m;
    }
    case Tag::StreamDelivered: {
      StreamDelivered m;
      m.objectId = r.U32();
      m.senderId = r.U32();
      m.sequence = r.U32();
      m.payload = r.Bytes(kMaxStreamBytes, "the state");
      return m;
    }
    case Tag::Ready: return Ready{};
    case Tag::Acknowledge: return Acknowledge{r.U32()};
    case Tag::Denied: {
      Denied m;
      const std::uint8_t kind = r.U8();
      if (kind > static_cast<std::uint8_t>(DeniedKind::Throttled)) r.Fail("the refusal's kind is unknown");
      m.kind = static_cast<DeniedKind>(kind);
      m.subject = r.U32();
      m.reason = r.Text(kMaxReasonBytes, "the reason");
      return m;
    }
    case Tag::ShuttingDown: return ShuttingDown{r.U16()};
  }
  r.Fail("unknown message kind");
  return Ready{};
}

bool KnownTag(std::uint8_t tag) {
  return (tag >= static_cast<std::uint8_t>(Tag::JoinRoom) && tag <= static_cast<std::uint8_t>(Tag::Acknowledge)) ||
         (tag >= static_cast<std::uint8_t>(Tag::Welcome) && tag <= static_cast<std::uint8_t>(Tag::ShuttingDown));
}

// Characters that change the direction of the text around them or take no room: in a name they
// only hide or disguise what others read.
bool Invisible(std::string_view c) {
  auto cp = [&c]() -> std::uint32_t {
    const auto b = [&c](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c[k])); };
    if (c.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (c.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return 0;
  }();
  return cp == 0x061C || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::vector<std::uint8_t> Encode(const Message& message) {
  Writer w;
  std::visit(
      [&w](const auto& m) {
        w.U8(static_cast<std::uint8_t>(TagOf<std::decay_t<decltype(m)>>()));
        Write(w, m);
      },
      message);
  return w.Take();
}

Result<Message> Decode(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  const std::uint8_t tag = r.U8();
  if (!r.ok()) return Result<Message>::Fail("an empty message");
  if (!KnownTag(tag)) return Result<Message>::Fail("unknown message kind " + std::to_string(tag));
  Message message = ReadBody(r, static_cast<Tag>(tag));
  if (r.ok() && !r.AtEnd()) r.Fail("bytes left over after the message");
  if (!r.ok()) return Result<Message>::Fail(r.error());
  return Result<Message>::Ok(std::move(message));
}

std::string CleanPlayerText(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      ++i;  // a broken byte is dropped
      continue;
    }
    const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (!control && !c1 && !Invisible(text.substr(i, length))) {
      if (out.size() + length > maxBytes) break;
      out.append(text.substr(i, length));
    }
    i += length;
  }
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace cc::net
