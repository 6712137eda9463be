/*
 * Turns a Message into bytes and back. Encode writes a one-byte tag and walks the kind's Fields
 * list with a Writer; Decode looks the tag up, creates that kind and walks the same list with a
 * Reader. Numbers go low byte first, texts and payloads follow a two-byte length, lists and values
 * a one-byte count. The Reader keeps its first error and gives zeros or empty results from then
 * on, so the field lists need no checks and Decode tests for failure at the end. CleanPlayerText
 * works apart from this and filters UTF-8 text from players.
 */
#include "platform/net/net_message.h"

#include <array>
#include <cmath>
#include <concepts>
#include <cstring>
#include <type_traits>
#include <utility>

namespace cc::net {
namespace {

// These numbers go on the wire, so changing one breaks peers that still use the old one.
enum class ValueTag : std::uint8_t { Bool = 0, Int = 1, Float = 2, Text = 3 };

// Each message's fields, in their order on the wire, listed once: the writer and the reader both
// walk this list, so the two sides cannot drift apart. `Is<M, T>` takes a message and a const
// one alike.
template <class M, class T>
concept Is = std::same_as<std::remove_const_t<M>, T>;

// The constraint picks the overload. M is const when Encode writes and mutable when Decode fills
// the message in. The order of the lines is the wire format: moving one changes both directions
// here, but not a peer built before.
template <class F, Is<JoinRoom> M>
void Fields(F& f, M& m) {
  f.U8(m.version);
  f.Text(m.nickname, kMaxJoinTextBytes, "the nickname");
  f.Text(m.room, kMaxJoinTextBytes, "the room name");
  f.U8(m.maxPlayers);
}
template <class F, Is<CreateObject> M>
void Fields(F& f, M& m) {
  f.U32(m.requestId);
  f.Text(m.prefab, kMaxNameBytes, "the object's kind");
  // Written without a count, since the array's size is part of its type on both sides.
  f.Floats(m.position, "the position");
  f.Floats(m.rotation, "the rotation");
  f.Values(m.data, "the creation data");
}
template <class F, Is<DestroyObject> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
}
template <class F, Is<CallRpc> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
  f.Target(m.target);
  f.Text(m.method, kMaxNameBytes, "the call's name");
  f.Values(m.args, "the call's arguments");
}
template <class F, Is<SendStream> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
  f.U32(m.sequence);
  f.Bytes(m.payload, kMaxStreamBytes, "the state");
}
template <class F, Is<Welcome> M>
void Fields(F& f, M& m) {
  f.U32(m.playerId);
  f.Text(m.room, kMaxRoomBytes, "the room name");
}
template <class F, Is<Refused> M>
void Fields(F& f, M& m) {
  f.Text(m.reason, kMaxReasonBytes, "the reason");
}
template <class F, Is<PlayerJoined> M>
void Fields(F& f, M& m) {
  f.U32(m.playerId);
  f.Text(m.nickname, kMaxNicknameBytes, "the nickname");
}
template <class F, Is<PlayerLeft> M>
void Fields(F& f, M& m) {
  f.U32(m.playerId);
}
template <class F, Is<ObjectCreated> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
  f.U32(m.ownerId);
  f.U32(m.requestId);
  f.Text(m.prefab, kMaxNameBytes, "the object's kind");
  f.Floats(m.position, "the position");
  f.Floats(m.rotation, "the rotation");
  f.Values(m.data, "the creation data");
}
template <class F, Is<ObjectDestroyed> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
}
template <class F, Is<RpcDelivered> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
  f.U32(m.senderId);
  f.Text(m.method, kMaxNameBytes, "the call's name");
  f.Values(m.args, "the call's arguments");
}
template <class F, Is<StreamDelivered> M>
void Fields(F& f, M& m) {
  f.U32(m.objectId);
  f.U32(m.senderId);
  f.U32(m.sequence);
  f.Bytes(m.payload, kMaxStreamBytes, "the state");
}
// Without fields the message is its tag byte alone, and anything after it makes Decode fail.
template <class F, Is<Ready> M>
void Fields(F&, M&) {}
template <class F, Is<Acknowledge> M>
void Fields(F& f, M& m) {
  f.U32(m.bytes);
}
template <class F, Is<Denied> M>
void Fields(F& f, M& m) {
  f.Kind(m.kind);
  f.U32(m.subject);
  f.Text(m.reason, kMaxReasonBytes, "the reason");
}
template <class F, Is<ShuttingDown> M>
void Fields(F& f, M& m) {
  f.U16(m.seconds);
}
template <class F, Is<Redirect> M>
void Fields(F& f, M& m) {
  f.Text(m.room, kMaxRoomBytes, "the room name");
  f.Text(m.host, kMaxHostBytes, "the server's address");
  f.U16(m.port);
}
template <class F, Is<ListRooms> M>
void Fields(F&, M&) {}
template <class F, Is<RoomListEntry> M>
void Fields(F& f, M& m) {
  f.Text(m.room, kMaxRoomBytes, "the room name");
  f.U16(m.players);
  f.U16(m.capacity);
}
template <class F, Is<RoomList> M>
void Fields(F& f, M& m) {
  f.List(m.rooms, kMaxListedRooms, "the room list");
}

// The first byte of each kind, by its place in the Message variant. Game-to-server kinds count
// from 1, server-to-game kinds from 32.
constexpr std::array<std::uint8_t, std::variant_size_v<Message>> kTags = {1,  2,  3,  4,  5, 32, 33, 34, 35, 36,
                                                                          37, 38, 39, 40, 6, 41, 42, 43, 7,  44};

// Appends to a byte buffer and reports no errors: what is over a limit is shortened, and the count
// written is that of what remains.
class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    // 0x12345678 goes out as 78 56 34 12, whatever the byte order of the machine.
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
  }
  void F32(float v) {
    std::uint32_t bits;
    // Copies the bits unchanged, so 1.0 becomes 0x3F800000. NaN and infinity are written too, but
    // the Reader refuses them.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  // Longer texts and payloads are cut to their limit: the reader would refuse them whole.
  void Text(const std::string& s, std::size_t limit, const char* /*what*/ = nullptr) {
    const std::size_t n = std::min(s.size(), limit);
    // The length has two bytes, so a limit passed here must not exceed 65535.
    U16(static_cast<std::uint16_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Bytes(const std::vector<std::uint8_t>& b, std::size_t limit, const char* /*what*/) {
    const std::size_t n = std::min(b.size(), limit);
    U16(static_cast<std::uint16_t>(n));
    bytes_.insert(bytes_.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Longer lists are cut to their limit, as texts are.
  template <class T>
  void List(const std::vector<T>& items, std::size_t limit, const char* /*what*/) {
    const std::size_t n = std::min(items.size(), limit);
    U8(static_cast<std::uint8_t>(n));
    // Entries go through their own Fields overload and carry no tag, so a room's name, players and
    // capacity simply follow one another.
    for (std::size_t i = 0; i < n; ++i) Fields(*this, items[i]);
  }
  void Target(RpcTarget target) { U8(static_cast<std::uint8_t>(target)); }
  void Kind(DeniedKind kind) { U8(static_cast<std::uint8_t>(kind)); }
  template <std::size_t N>
  void Floats(const float (&v)[N], const char* /*what*/) {
    for (const float x : v) F32(x);
  }
  void Values(const NetValues& values, const char* /*what*/) {
    // The count and the loop share this number; a count taken from the full list would make the
    // reader expect values that are not there.
    const std::size_t n = std::min(values.size(), kMaxValues);
    U8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
      std::visit(
          [this](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The tag follows from the type the variant holds; what is not a bool, an int or a
            // float is taken as text in the last branch.
            if constexpr (std::is_same_v<V, bool>) {
              U8(static_cast<std::uint8_t>(ValueTag::Bool));
              U8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
              U8(static_cast<std::uint8_t>(ValueTag::Int));
              // The cast keeps the bit pattern: -1 is sent as four FF bytes and becomes -1 again
              // in the Reader.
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
  // Moves the buffer out, so this is the Writer's last call.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads in order; the first read past the end or over a limit marks the whole message bad.
class Reader {
 public:
  // Holds a view and not a copy, so the bytes must outlive the Reader.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  void Fail(std::string why) {
    // The first error is kept because later ones may only follow from it. An empty text would not
    // count as an error, since ok() tests for emptiness.
    if (error_.empty()) error_ = std::move(why);
  }

  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return bytes_[at_++];
  }
  std::uint16_t U16() {
    // Read in a statement of its own: within one expression the order of the two U8 calls would
    // not be fixed, and the bytes could swap.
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
    // After an earlier failure the bits are 0, a finite number, so this adds no second error.
    if (!std::isfinite(v)) {
      Fail(std::string(what) + " is not a finite number");
      return 0;
    }
    return v;
  }
  std::string Text(std::size_t limit, const char* what) {
    const std::size_t n = U16();
    // The limit is tested before the remaining bytes, so an overlong text is reported as such even
    // when the message is also cut off.
    if (n > limit) {
      Fail(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
      return {};
    }
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return s;
  }

  // The field list's side of the reader: each call fills one field.
  void U8(std::uint8_t& v) { v = U8(); }
  // These overloads share their names and arguments with the Writer's methods, which lets one
  // Fields list compile against both classes.
  void U16(std::uint16_t& v) { v = U16(); }
  void U32(std::uint32_t& v) { v = U32(); }
  void Text(std::string& s, std::size_t limit, const char* what) { s = Text(limit, what); }
  void Bytes(std::vector<std::uint8_t>& b, std::size_t limit, const char* what) {
    const std::size_t n = U16();
    if (n > limit) {
      Fail(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
      return;
    }
    // On failure the vector is left as it was; Decode then returns an error and not the message.
    if (!Need(n)) return;
    b.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
  }
  template <class T>
  void List(std::vector<T>& items, std::size_t limit, const char* what) {
    items.clear();
    const std::size_t n = U8();
    if (n > limit) {
      Fail(std::string(what) + " holds more than " + std::to_string(limit) + " entries");
      return;
    }
    // Stops at the first failed entry, so a large count in a short message does not fill the list
    // with empty entries.
    for (std::size_t i = 0; i < n && ok(); ++i) Fields(*this, items.emplace_back());
  }
  void Target(RpcTarget& target) {
    const std::uint8_t read = U8();
    // AllBuffered has to be the highest target: one added after it is refused until this test
    // names it. The cast below still runs after a failure, but the value does not leave Decode.
    if (read > static_cast<std::uint8_t>(RpcTarget::AllBuffered)) Fail("the call's target is unknown");
    target = static_cast<RpcTarget>(read);
  }
  void Kind(DeniedKind& kind) {
    const std::uint8_t read = U8();
    // Works as in Target, with Throttled as the highest kind.
    if (read > static_cast<std::uint8_t>(DeniedKind::Throttled)) Fail("the refusal's kind is unknown");
    kind = static_cast<DeniedKind>(read);
  }
  template <std::size_t N>
  void Floats(float (&v)[N], const char* what) {
    for (float& x : v) x = F32(what);
  }
  void Values(NetValues& values, const char* what) {
    values.clear();
    const std::size_t n = U8();
    if (n > kMaxValues) {
      Fail(std::string(what) + " holds more than " + std::to_string(kMaxValues) + " values");
      return;
    }
    for (std::size_t i = 0; i < n && ok(); ++i) {
      // A failed read returns 0, which is the tag for Bool, so a false is added before the loop
      // ends; the error already set makes Decode discard it.
      switch (static_cast<ValueTag>(U8())) {
        case ValueTag::Bool: {
          const std::uint8_t b = U8();
          // Accepting just 0 and 1 leaves one encoding for each flag.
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
  }

 private:
  bool Need(std::size_t n) {
    if (!ok()) return false;
    // at_ does not pass the end, so the subtraction cannot wrap, while at_ + n might for a large
    // n. With 10 bytes and at_ at 7, asking for 4 fails because 3 are left.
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

// The kind of the variant's place `index`, read from its field list.
template <std::size_t... I>
Message ReadKind(Reader& r, std::size_t index, std::index_sequence<I...>) {
  Message message;
  ((index == I ? (message.emplace<I>(), Fields(r, std::get<I>(message)), 0) : 0), ...);
  return message;
}

// Characters that change the direction of the text around them or take no room: in a name they
// only hide or disguise what others read.
bool Invisible(std::string_view c) {
  // Decodes the code point of one character that the caller has already checked. Two and three
  // bytes are enough, as the listed characters lie between U+061C and U+FEFF; other lengths give
  // 0, which is not listed. E2 80 8B gives 0x2000 + 0 + 0x0B, U+200B, the zero-width space.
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
  // The variant's index selects the tag, so a kind added or moved in Message needs the same change
  // in kTags.
  w.U8(kTags[message.index()]);
  std::visit([&w](const auto& m) { Fields(w, m); }, message);
  return w.Take();
}

Result<Message> Decode(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  const std::uint8_t tag = r.U8();
  if (!r.ok()) return Result<Message>::Fail("an empty message");
  std::size_t index = 0;
  while (index < kTags.size() && kTags[index] != tag) ++index;
  // Tested before ReadKind, which for an index out of range would return a default message without
  // an error.
  if (index == kTags.size()) return Result<Message>::Fail("unknown message kind " + std::to_string(tag));
  Message message = ReadKind(r, index, std::make_index_sequence<std::variant_size_v<Message>>{});
  // Leftover bytes mean the two sides disagree about the fields, even if each field could be read.
  if (r.ok() && !r.AtEnd()) r.Fail("bytes left over after the message");
  if (!r.ok()) return Result<Message>::Fail(r.error());
  return Result<Message>::Ok(std::move(message));
}

// Keeps whole, visible UTF-8 characters up to maxBytes and trims spaces at both ends. The result
// can be empty, so callers have to allow for that.
std::string CleanPlayerText(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: C3 means 2, E2 means 3, F0 means 4. A
    // continuation byte such as 80 matches none and gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The bounds test comes first, because the loop below reads up to length bytes from i.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      // Moves on by one byte and not by the claimed length, so in C3 41 the C3 goes and the "A"
      // stays.
      ++i;  // a broken byte is dropped
      continue;
    }
    const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
    // C2 80 to C2 9F are U+0080 to U+009F, the second block of control characters, which the
    // one-byte test misses.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (!control && !c1 && !Invisible(text.substr(i, length))) {
      // A character that does not fit whole ends the text, so none is cut in half and no shorter
      // one behind it slips in.
      if (out.size() + length > maxBytes) break;
      out.append(text.substr(i, length));
    }
    i += length;
  }
  // Trimming comes after the limit, so leading spaces use up room: "  abcd" with a limit of 4
  // gives "ab".
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace cc::net
