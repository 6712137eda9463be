#pragma once
// The room servers a game may use, as a player or an installation writes them
// ("host:port, host, host:port"), and the addresses they stand for: a host name that resolves
// to several addresses counts as several servers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cc::net {

struct ServerAddress {
  std::string host;  // a name or a dotted IPv4 address
  std::uint16_t port = 0;
  bool operator==(const ServerAddress&) const = default;
  std::string ToText() const { return host + ":" + std::to_string(port); }
};

// What a list holds at most: a typed field cannot make the game try thousands of servers.
inline constexpr std::size_t kMaxServerListBytes = 1024;
inline constexpr std::size_t kMaxServerEntries = 16;
inline constexpr std::size_t kMaxResolvedServers = 32;
inline constexpr std::size_t kMaxHostNameBytes = 253;

enum class ServerListError { None, TooLong, TooMany, BadHost, BadPort };

struct ServerList {
  std::vector<ServerAddress> servers;  // in the order written, each once
  ServerListError error = ServerListError::None;
  std::string badEntry;  // the entry that was refused, as written (cut to a readable length)
  bool ok() const { return error == ServerListError::None; }
};

// Entries are separated by commas; spaces around them and empty entries are ignored; an entry
// without a port takes `defaultPort`. Nothing is taken from a list with a bad entry, so the
// caller keeps what it had. An empty list reads as the one server `defaultHost`.
ServerList ParseServerList(std::string_view text, std::string_view defaultHost, std::uint16_t defaultPort);
bool IsServerHost(std::string_view host);

// Every IPv4 address of every server, in the list's order (a name's addresses in the order the
// resolver gives them), each once, at most kMaxResolvedServers. Names that resolve to nothing
// are left out and named in `unresolved`.
std::vector<ServerAddress> ResolveServers(const std::vector<ServerAddress>& servers, std::vector<std::string>& unresolved);

}  // namespace cc::net
