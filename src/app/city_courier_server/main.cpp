// city-courier-server: serves the online rooms of City Courier. Listens on the loopback address
// unless told another; players join rooms by name.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/net_transport.h"

namespace {

// Nothing resets the flag, so a single signal ends the run.
std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

constexpr const char* kUsage =
    "Usage: city-courier-server [--address ADDRESS] [--port PORT] [--max-players N]\n"
    "Serves City Courier's online rooms.\n"
    "  --address ADDRESS   address to listen on (default 127.0.0.1, this machine only)\n"
    "  --port PORT         UDP port (default 7788)\n"
    "  --max-players N     players connected at once, 1 to 4095 (default 256)\n";

// Accepts plain decimal digits only, with no sign, space or suffix. The six-character cap keeps
// value at 999999 or below, so the multiplication cannot overflow long. Leading zeros count
// towards the cap: "007788" gives 7788, "0007788" is refused. out is written only on success, so a
// default held there survives a bad value.
bool ParseNumber(std::string_view text, long low, long high, long& out) {
  if (text.empty() || text.size() > 6) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string address = cc::net::kDefaultAddress;
  long port = cc::net::kDefaultPort;
  long maxPlayers = 256;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A known option in last place has no value to take, so it ends with the same message and exit
    // code 2 as an unknown one.
    const bool takesValue = argument == "--address" || argument == "--port" || argument == "--max-players";
    if (!takesValue || i + 1 >= argc) {
      std::fprintf(stderr, "city-courier-server: unknown or incomplete option '%s'\n%s", argv[i], kUsage);
      return 2;
    }
    // The increment consumes the value, so argv[i] in the messages below is the value and no
    // longer the option name.
    const std::string_view value = argv[++i];
    if (argument == "--address") {
      address = value;
    } else if (argument == "--port" && !ParseNumber(value, 1, 65535, port)) {
      std::fprintf(stderr, "city-courier-server: --port takes 1 to 65535, not '%s'\n", argv[i]);
      return 2;
    } else if (argument == "--max-players" && !ParseNumber(value, 1, 4095, maxPlayers)) {
      std::fprintf(stderr, "city-courier-server: --max-players takes 1 to 4095, not '%s'\n", argv[i]);
      return 2;
    }
  }

  cc::net::RoomServer server;
  std::string error;
  if (!server.Start(address, static_cast<std::uint16_t>(port), static_cast<std::size_t>(maxPlayers), error,
                    [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); })) {
    std::fprintf(stderr, "city-courier-server: %s\n", error.c_str());
    return 1;
  }
  // Installed only after Start has succeeded; until then Ctrl+C ends the process by the default
  // action.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("city-courier-server: rooms open on %s:%u\n", address.c_str(), static_cast<unsigned>(server.port()));
  // Output to a pipe or file is normally fully buffered, so without the flush this line could stay
  // unseen while the loop runs.
  std::fflush(stdout);
  while (!g_stop) server.Service(50);
  // Reached once the Service call in progress returns, so closing happens here and not inside the
  // signal handler.
  server.Stop();
  std::printf("city-courier-server: closed\n");
  return 0;
}
