/*
 * Keeps a directory in Redis, shared by several server processes, of the servers that exist and of
 * which server holds each room. Every public operation but the settings check and the expiry
 * setter becomes one or more Redis commands over a single connection, which is opened again when
 * it has broken. Entries expire on their own, so a server stays listed only while it keeps
 * announcing itself, and keeps a room only while it keeps renewing it. Changes that depend on who
 * holds a room run as Lua scripts, which Redis executes without letting another client's command
 * in between.
 */
#include "platform/net/room_directory.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>

namespace cc::net {
namespace {

constexpr int kDefaultRedisPort = 6379;
constexpr std::chrono::milliseconds kCommandTimeout{500};
constexpr std::size_t kScanBatch = 200;

// Claims the room unless someone holds it; answers the holder afterwards.
constexpr const char* kClaimScript = R"(
if redis.call('EXISTS', KEYS[1]) == 0 then
  redis.call('HSET', KEYS[1], 'holder', ARGV[1], 'players', '0')
  redis.call('PEXPIRE', KEYS[1], ARGV[2])
  return ARGV[1]
end
return redis.call('HGET', KEYS[1], 'holder'))";

// An expired room has no holder field, so the comparison fails and the room is not brought back.
// The server must claim it again, as another may have taken it meanwhile.
constexpr const char* kRenewScript = R"(
if redis.call('HGET', KEYS[1], 'holder') == ARGV[1] then
  redis.call('HSET', KEYS[1], 'players', ARGV[3])
  redis.call('PEXPIRE', KEYS[1], ARGV[2])
  return 1
end
return 0)";

// The holder is compared first so that a server whose entry ran out cannot delete the claim
// another server has made since.
constexpr const char* kReleaseScript = R"(
if redis.call('HGET', KEYS[1], 'holder') == ARGV[1] then
  redis.call('DEL', KEYS[1])
  return 1
end
return 0)";

// Fields and expiry are set in one script, so a server that dies between the two steps cannot
// leave an entry that never expires.
constexpr const char* kAnnounceScript = R"(
redis.call('HSET', KEYS[1], 'address', ARGV[1], 'capacity', ARGV[2], 'load', ARGV[3])
redis.call('PEXPIRE', KEYS[1], ARGV[4])
return 1)";

struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// A count kept in the directory: text from another process, read with bounds.
int Count(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12" gives 12, while "12x", "-3", an empty text and a number
  // too big for int all give 0.
  return error == std::errc() && end == text.data() + text.size() && value >= 0 ? value : 0;
}

// A nil, an integer or a null reply becomes an empty string, which callers read as "no value".
std::string Text(const redisReply* reply) {
  return reply != nullptr && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
             ? std::string(reply->str, reply->len)
             : std::string();
}

// The prefix becomes part of the SCAN pattern, where characters such as '*', '?' and '[' would
// match other programs' keys.
bool PrefixIsPlain(const std::string& prefix) {
  return !prefix.empty() && prefix.size() <= 64 && std::all_of(prefix.begin(), prefix.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

}  // namespace

// The one hiredis context is used without a lock, so calls on the same directory must not overlap
// across threads.
struct RoomDirectory::Impl {
  std::string host;
  int port = kDefaultRedisPort;
  std::string prefix;
  std::chrono::milliseconds ttl{};
  std::chrono::milliseconds serverTtl{};
  redisContext* context = nullptr;

  ~Impl() {
    if (context != nullptr) redisFree(context);
  }

  bool Open(std::string& error) {
    // hiredis cannot go on using a context once its err is set, so a broken one is freed and
    // replaced. A failed attempt leaves err set or the pointer null, and the next call tries
    // again.
    if (context != nullptr && context->err == 0) return true;
    if (context != nullptr) redisFree(context);
    // The whole timeout goes into the microseconds field, 500 ms becoming 500000, so
    // kCommandTimeout has to stay below one second.
    const timeval timeout{0, static_cast<suseconds_t>(kCommandTimeout.count() * 1000)};
    context = redisConnectWithTimeout(host.c_str(), port, timeout);
    if (context == nullptr || context->err != 0) {
      error = "room directory at " + host + ":" + std::to_string(port) + ": " +
              (context != nullptr ? context->errstr : "out of memory");
      return false;
    }
    // The connect timeout does not cover later traffic; without this a silent Redis would block
    // the caller in a command.
    redisSetTimeout(context, timeout);
    return true;
  }

  // One command, its arguments kept apart. Null with the reason in `error`.
  Reply Command(const std::vector<std::string>& arguments, std::string& error) {
    if (!Open(error)) return nullptr;
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    // The pointers refer to the strings in `arguments`, which must stay unchanged until the
    // command returns. With explicit lengths, spaces or line breaks in a room name stay inside one
    // argument.
    for (const std::string& a : arguments) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    Reply reply(static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
    // A timeout also ends here and sets err, so the next command opens a new connection and cannot
    // mistake a late answer for its own. The failed command is not repeated.
    if (!reply) {
      error = "room directory: " + std::string(context->err != 0 ? context->errstr : "no answer");
      return nullptr;
    }
    if (reply->type == REDIS_REPLY_ERROR) {
      error = "room directory: " + std::string(reply->str, reply->len);
      return nullptr;
    }
    return reply;
  }

  Reply Script(const char* script, const std::string& key, std::vector<std::string> arguments, std::string& error) {
    // The "1" tells Redis that one key follows: `key` is KEYS[1] in the script, and the arguments
    // after it are ARGV[1] onwards.
    std::vector<std::string> command = {"EVAL", script, "1", key};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Command(command, error);
  }

  std::string ServerKey(const std::string& id) const { return prefix + ":server:" + id; }
  std::string RoomKey(const std::string& room) const { return prefix + ":room:" + room; }
  std::string Ttl() const { return std::to_string(ttl.count()); }

  // Every key under `kind`, by SCAN (never KEYS, which stalls the shared Redis).
  bool Keys(const std::string& kind, std::vector<std::string>& keys, std::string& error) {
    std::string cursor = "0";
    do {
      Reply reply = Command({"SCAN", cursor, "MATCH", prefix + ":" + kind + ":*", "COUNT", std::to_string(kScanBatch)}, error);
      if (!reply) return false;
      if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 || reply->element[1]->type != REDIS_REPLY_ARRAY) {
        error = "room directory: an unexpected answer to SCAN";
        return false;
      }
      cursor = Text(reply->element[0]);
      // A batch may be empty before the scan is over, so only the cursor coming back as "0" ends
      // the loop.
      for (std::size_t i = 0; i < reply->element[1]->elements; ++i) keys.push_back(Text(reply->element[1]->element[i]));
    } while (cursor != "0" && !cursor.empty());
    return true;
  }

  // The named fields of a hash; false when it is gone.
  bool Fields(const std::string& key, const std::vector<std::string>& names, std::vector<std::string>& values,
              std::string& error) {
    std::vector<std::string> command = {"HMGET", key};
    command.insert(command.end(), names.begin(), names.end());
    Reply reply = Command(command, error);
    // HMGET answers a missing key with a nil for each name, so the hash counts as gone only when
    // every field is nil. A single missing field becomes an empty string.
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != names.size()) return false;
    values.clear();
    bool any = false;
    for (std::size_t i = 0; i < reply->elements; ++i) {
      any = any || reply->element[i]->type != REDIS_REPLY_NIL;
      values.push_back(Text(reply->element[i]));
    }
    return any;
  }
};

RoomDirectory::RoomDirectory(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting the Impl needs its complete type.
RoomDirectory::~RoomDirectory() = default;

namespace {

// "host:port" (the port 6379 when left out); false with the reason when it is not one.
bool SplitEndpoint(const std::string& endpoint, std::string& host, int& port, std::string& error) {
  // With no colon, the whole text is the host. "cache:6380" gives "cache" and 6380, while "cache:"
  // and "cache:6380x" are refused.
  const auto colon = endpoint.rfind(':');
  host = endpoint.substr(0, colon);
  port = kDefaultRedisPort;
  if (colon != std::string::npos) {
    const std::string digits = endpoint.substr(colon + 1);
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (failed != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) {
      error = "room directory: '" + endpoint + "' is not host:port";
      return false;
    }
  }
  if (host.empty()) {
    error = "room directory: '" + endpoint + "' names no host";
    return false;
  }
  return true;
}

}  // namespace

// Checks the text and numbers alone, without contacting Redis; the parsed host and port are
// dropped.
bool RoomDirectory::CheckSettings(const std::string& endpoint, const std::string& keyPrefix,
                                  std::chrono::milliseconds ttl, std::string& error) {
  std::string host;
  int port = 0;
  if (!SplitEndpoint(endpoint, host, port, error)) return false;
  if (!PrefixIsPlain(keyPrefix)) {
    error = "room directory: the key prefix takes letters, digits, '_', '-' and '.' only";
    return false;
  }
  if (ttl.count() < 100) {
    error = "room directory: entries must live at least 100 ms";
    return false;
  }
  return true;
}

std::unique_ptr<RoomDirectory> RoomDirectory::Connect(const std::string& endpoint, std::string keyPrefix,
                                                      std::chrono::milliseconds ttl, std::string& error) {
  if (!CheckSettings(endpoint, keyPrefix, ttl, error)) return nullptr;
  // The endpoint has already passed the check above, so splitting it again only fills in host and
  // port.
  auto impl = std::make_unique<Impl>();
  (void)SplitEndpoint(endpoint, impl->host, impl->port, error);
  impl->prefix = std::move(keyPrefix);
  impl->ttl = ttl;
  impl->serverTtl = ttl;
  // Connecting at once makes an unreachable Redis show up here and not at the first command.
  if (!impl->Open(error)) return nullptr;
  return std::unique_ptr<RoomDirectory>(new RoomDirectory(std::move(impl)));
}

// Takes effect for an entry at its next Announce. The floor matters because PEXPIRE with zero or a
// negative time deletes the key.
void RoomDirectory::SetServerTtl(std::chrono::milliseconds ttl) { impl_->serverTtl = std::max(ttl, std::chrono::milliseconds(100)); }

// Each call replaces all three fields and restarts the expiry, so it has to be repeated within the
// server ttl.
bool RoomDirectory::Announce(const DirectoryServer& server, std::string& error) {
  return impl_->Script(kAnnounceScript, impl_->ServerKey(server.id),
                       {server.address, std::to_string(server.capacity), std::to_string(server.load),
                        std::to_string(impl_->serverTtl.count())},
                       error) != nullptr;
}

// Succeeds for an entry that is already gone, too, since DEL then answers 0 and not an error.
// Rooms the server holds keep their own entries until released or expired.
bool RoomDirectory::Withdraw(const std::string& serverId, std::string& error) {
  return impl_->Command({"DEL", impl_->ServerKey(serverId)}, error) != nullptr;
}

bool RoomDirectory::Servers(std::vector<DirectoryServer>& servers, std::string& error) {
  servers.clear();
  std::vector<std::string> keys, values;
  if (!impl_->Keys("server", keys, error)) return false;
  // The key of an empty id is the part to cut off: with the prefix "game" it is "game:server:", 12
  // characters, so "game:server:a1" yields "a1".
  const std::size_t prefixLength = impl_->ServerKey("").size();
  for (const std::string& key : keys) {
    if (!impl_->Fields(key, {"address", "capacity", "load"}, values, error)) continue;  // expired meanwhile
    servers.push_back({key.substr(prefixLength), values[0], Count(values[1]), Count(values[2])});
  }
  // SCAN returns keys in no useful order.
  std::sort(servers.begin(), servers.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return true;
}

// An empty result means either a failed read or a directory without servers.
std::optional<DirectoryServer> RoomDirectory::MostFreeServer(std::string& error) {
  std::vector<DirectoryServer> servers;
  if (!Servers(servers, error) || servers.empty()) return std::nullopt;
  // Compares free places, not percentages: 20 with load 5 (15 free) beats 100 with load 90 (10
  // free). Of equals the first wins, which is the lowest id after the sort. A full server can
  // still be returned when none has places left.
  return *std::max_element(servers.begin(), servers.end(), [](const auto& a, const auto& b) {
    return a.capacity - a.load < b.capacity - b.load;
  });
}

// True means the holder is known, not that this server got the room: the caller must compare
// `holder` with its own id. Claiming a room already held, even by the same server, does not extend
// its expiry.
bool RoomDirectory::Claim(const std::string& room, const std::string& serverId, std::string& holder, std::string& error) {
  Reply reply = impl_->Script(kClaimScript, impl_->RoomKey(room), {serverId, impl_->Ttl()}, error);
  if (!reply) return false;
  holder = Text(reply.get());
  if (holder.empty()) {
    error = "room directory: the entry of room '" + room + "' names no holder";
    return false;
  }
  return true;
}

// False covers both a failed command and a room lost to expiry or another holder; only the text in
// `error` tells them apart.
bool RoomDirectory::Renew(const std::string& room, const std::string& serverId, int players, std::string& error) {
  Reply reply = impl_->Script(kRenewScript, impl_->RoomKey(room), {serverId, impl_->Ttl(), std::to_string(std::max(players, 0))},
                              error);
  if (!reply) return false;
  if (reply->type == REDIS_REPLY_INTEGER && reply->integer == 1) return true;
  error = "room directory: room '" + room + "' is not held by " + serverId;
  return false;
}

// Releasing a room that has already expired also gives false, as nobody holds it any more.
bool RoomDirectory::Release(const std::string& room, const std::string& serverId, std::string& error) {
  Reply reply = impl_->Script(kReleaseScript, impl_->RoomKey(room), {serverId}, error);
  if (!reply) return false;
  if (reply->type == REDIS_REPLY_INTEGER && reply->integer == 1) return true;
  error = "room directory: room '" + room + "' is not held by " + serverId;
  return false;
}

// A room nobody holds is a success with an empty `holder`; false means the question itself failed.
bool RoomDirectory::Holder(const std::string& room, std::string& holder, std::string& error) {
  Reply reply = impl_->Command({"HGET", impl_->RoomKey(room), "holder"}, error);
  if (!reply) return false;
  holder = Text(reply.get());
  return true;
}

bool RoomDirectory::Rooms(std::vector<DirectoryRoom>& rooms, std::string& error) {
  rooms.clear();
  std::vector<std::string> keys, values;
  if (!impl_->Keys("room", keys, error)) return false;
  const std::size_t prefixLength = impl_->RoomKey("").size();
  for (const std::string& key : keys) {
    // Rooms that expired since the scan, or whose entry names no holder, are left out of the list.
    if (!impl_->Fields(key, {"holder", "players"}, values, error) || values[0].empty()) continue;
    rooms.push_back({key.substr(prefixLength), values[0], Count(values[1])});
  }
  std::sort(rooms.begin(), rooms.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return true;
}

}  // namespace cc::net
