/*
 * Reads a written list of servers into host and port pairs, then turns those into IPv4 addresses
 * to try. ParseServerList cuts the text at commas and checks each entry with ReadPort and
 * IsServerHost; the first bad entry ends the work through Refuse, whose result holds an error and
 * no servers. ResolveServers takes the parsed servers and asks the system resolver for each name
 * in turn, which can block. Both steps drop duplicates by host and port together, so one host on
 * two ports stays as two servers.
 */
#include "platform/net/server_list.h"

#include <netdb.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace cc::net {
namespace {

constexpr std::size_t kShownEntryBytes = 40;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool ReadPort(std::string_view text, std::uint16_t& port) {
  // Five digits at most keep the sum below 100000, so it cannot overflow before the range check.
  // Leading zeros pass ("00080" is 80), and port is left untouched on failure.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

ServerList Refuse(ServerListError error, std::string_view entry) {
  ServerList list;
  list.error = error;
  // Only printable ASCII of the entry is shown back, so the message stays one readable line.
  for (char c : entry.substr(0, kShownEntryBytes))
    list.badEntry += (c >= 0x20 && c < 0x7f) ? c : '?';
  return list;
}

}  // namespace

bool IsServerHost(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostNameBytes) return false;
  // Names and dotted addresses: letters, digits, hyphens and dots, no label empty or starting
  // or ending with a hyphen.
  std::size_t label = 0;
  // Runs one step past the end so that the last label is closed by the same test as those before a
  // dot.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    const bool end = i == host.size() || host[i] == '.';
    if (end) {
      // The empty label is tested first, which keeps host[i - 1] from being read at i = 0. For
      // "a-b.c" the dot is at i = 3 with label = 3, so host[2] and host[0] are the label's two
      // ends.
      if (label == 0 || label > 63 || host[i - 1] == '-' || host[i - label] == '-') return false;
      label = 0;
      continue;
    }
    const char c = host[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    ++label;
  }
  return true;
}

ServerList ParseServerList(std::string_view text, std::string_view defaultHost, std::uint16_t defaultPort) {
  if (text.size() > kMaxServerListBytes) return Refuse(ServerListError::TooLong, Trim(text));
  ServerList list;
  std::size_t entries = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = Trim(text.substr(0, comma));
    if (!entry.empty()) {
      // Counted before duplicates are dropped, so seventeen copies of one name are too many, while
      // blank entries cost nothing.
      if (++entries > kMaxServerEntries) return Refuse(ServerListError::TooMany, entry);
      ServerAddress address{std::string(entry), defaultPort};
      const std::size_t colon = entry.find(':');
      if (colon != std::string_view::npos) {
        address.host = std::string(entry.substr(0, colon));
        // The text is cut at the first colon, so "a:1:2" and "a:" are both refused for their port,
        // and ":80" has a good port but fails as a host.
        if (!ReadPort(entry.substr(colon + 1), address.port)) return Refuse(ServerListError::BadPort, entry);
      }
      if (!IsServerHost(address.host)) return Refuse(ServerListError::BadHost, entry);
      if (std::find(list.servers.begin(), list.servers.end(), address) == list.servers.end())
        list.servers.push_back(std::move(address));
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (list.servers.empty()) list.servers.push_back({std::string(defaultHost), defaultPort});
  return list;
}

std::vector<ServerAddress> ResolveServers(const std::vector<ServerAddress>& servers, std::vector<std::string>& unresolved) {
  std::vector<ServerAddress> resolved;
  for (const ServerAddress& server : servers) {
    // Servers after this point are not looked up, and they are not named in unresolved either.
    if (resolved.size() >= kMaxResolvedServers) break;
    addrinfo hints{};
    hints.ai_family = AF_INET;  // the transport speaks IPv4
    // Naming one socket type keeps the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(server.host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
      unresolved.push_back(server.host);
      continue;
    }
    for (const addrinfo* at = found; at != nullptr && resolved.size() < kMaxResolvedServers; at = at->ai_next) {
      if (at->ai_family != AF_INET || at->ai_addr == nullptr) continue;
      char text[INET_ADDRSTRLEN] = {};
      const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(at->ai_addr);
      if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) == nullptr) continue;
      ServerAddress address{text, server.port};
      if (std::find(resolved.begin(), resolved.end(), address) == resolved.end()) resolved.push_back(std::move(address));
    }
    freeaddrinfo(found);
  }
  return resolved;
}

}  // namespace cc::net
