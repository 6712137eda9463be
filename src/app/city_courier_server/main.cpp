// city-courier-server: serves the online rooms of City Courier. Listens on the loopback address
// unless told another; players join rooms by name. Every total a client can make it hold or send
// has a limit (see --help); SIGTERM drains the rooms before it exits. With --directory, many of
// these processes share one game through a room directory in Redis: any of them takes a join and
// sends the player to the process that holds (or should open) the room.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/net/agones_sdk.h"
#include "platform/net/metrics_http_server.h"
#include "platform/net/net_transport.h"
#include "platform/net/room_directory.h"
#include "platform/net/room_directory_agent.h"
#include "platform/net/room_server_metrics.h"

namespace {

// Signals received so far. The main loop starts draining at one and leaves at two.
std::atomic<int> g_signals{0};

// Only counts, because little else is allowed inside a signal handler; the logging and network
// work follow in the main loop.
void OnSignal(int) { g_signals.fetch_add(1); }

// Every log line starts with the UTC time, to the second.
void LogLine(const std::string& line) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The stamp takes 20 characters and its terminating zero, well within the 32 bytes.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
  std::fflush(stderr);
}

// Numbers are held as doubles, whatever type they end up as, so that one kind of member pointer
// serves the whole option table. main converts them after the range check.
struct Settings {
  std::string address = cc::net::kDefaultAddress;
  std::string metricsAddress = "127.0.0.1";
  std::string directory;        // Redis host:port; empty: this server works alone
  std::string directoryPrefix = "city-courier";
  std::string publicAddress;    // host[:port] players reach this server at; default: --address and --port
  double claimTtlMs = 3000;
  double port = cc::net::kDefaultPort;
  double maxPlayers = 256;
  double metricsPort = 0;
  double drainSeconds = 10;
  double statsSeconds = 60;
  cc::net::RoomServerLimits limits;
  // Given on the command line (-1: the limit's default).
  double roomSize = -1, rooms = -1, perAddress = -1, objects = -1, callsPerObject = -1, callsPerRoom = -1,
         keptBytes = -1, joinWindow = -1, packetBytes = -1;
};

// One numeric option: its name, where it goes, its range and what --help says of it.
struct NumberOption {
  const char* name;
  // Null for an option whose value goes straight into Settings::limits; Field then finds the place
  // by the option's name.
  double Settings::* field;
  double low, high;
  const char* help;
};

// Parsing and --help both read this table, so a new row appears in both. Ranges are inclusive and
// also protect the later casts: a port of at most 65535 fits its 16 bits. An upper bound may have
// nine digits at most, since ParseNumber refuses longer texts.
const NumberOption kNumbers[] = {
    {"--port", &Settings::port, 0, 65535, "UDP port; 0: any free one, printed at start (default 7788)"},
    {"--max-players", &Settings::maxPlayers, 1, 4095, "connections at once, joined or not (default 256)"},
    {"--room-size", &Settings::roomSize, 1, 64, "players in one room (default 16)"},
    {"--rooms", &Settings::rooms, 1, 4095, "rooms open at once (default 128)"},
    {"--connections-per-address", &Settings::perAddress, 1, 4095, "connections from one address at once (default 8)"},
    {"--join-timeout", nullptr, 1, 600,
     "seconds a connection has to join, and a joiner to take in each part of its room's state (default 10)"},
    {"--objects-per-player", &Settings::objects, 1, 256, "networked objects per player (default 4)"},
    {"--kept-calls-per-object", &Settings::callsPerObject, 0, 1024, "calls kept for later joiners, per object (default 8)"},
    {"--kept-calls-per-room", &Settings::callsPerRoom, 0, 65536, "calls kept for later joiners, per room (default 256)"},
    {"--kept-bytes-per-room", &Settings::keptBytes, 1024, 67108864,
     "bytes of creation data and kept calls per room (default 524288)"},
    {"--join-window-bytes", &Settings::joinWindow, 65684, 67108864,
     "bytes of a room's state sent to a joiner ahead of its acknowledgements (default 262144)"},
    {"--messages-per-second", nullptr, 1, 100000, "messages a client may send a second (default 60)"},
    {"--message-burst", nullptr, 1, 100000, "messages a client may send at once (default 120)"},
    {"--bytes-per-second", nullptr, 1024, 67108864, "bytes a client may send a second (default 49152)"},
    {"--byte-burst", nullptr, 65684, 67108864, "bytes a client may send at once (default 262144)"},
    {"--packet-bytes", &Settings::packetBytes, 1024, 65684,
     "largest packet taken in (default 65684, the largest message)"},
    {"--drain-seconds", &Settings::drainSeconds, 0, 3600,
     "on SIGTERM, how long the rooms stay open for their players to leave (default 10)"},
    {"--stats-seconds", &Settings::statsSeconds, 1, 86400, "seconds between statistics lines in the log (default 60)"},
    {"--metrics-port", &Settings::metricsPort, 0, 65535,
     "TCP port for /metrics (Prometheus text) and /health over HTTP; 0: none (default 0)"},
    {"--claim-ttl-ms", &Settings::claimTtlMs, 300, 60000,
     "with --directory: how long this server's entry and room claims live unless renewed (a third of it\n"
     "                                    between renewals); a killed server's rooms move after it (default 3000)"},
};

// The options that take a text, each into its field of the settings.
struct TextOption {
  const char* name;
  std::string Settings::* field;
};
// These values are stored as given, without a check at this point. Unlike the numeric options,
// their help is written out by hand in PrintUsage, so a new row needs a line there too.
const TextOption kTexts[] = {{"--address", &Settings::address},
                             {"--metrics-address", &Settings::metricsAddress},
                             {"--directory", &Settings::directory},
                             {"--directory-prefix", &Settings::directoryPrefix},
                             {"--public-address", &Settings::publicAddress}};

// Points into s, so the result is valid only as long as s is. The last return stands for
// --byte-burst without testing the name: another option with a null field needs its own branch
// here, or its value would land in byteBurst.
double* Field(Settings& s, const NumberOption& option) {
  if (option.field != nullptr) return &(s.*option.field);
  const std::string_view name = option.name;
  if (name == "--join-timeout") return &s.limits.joinTimeoutSeconds;
  if (name == "--messages-per-second") return &s.limits.messagesPerSecond;
  if (name == "--message-burst") return &s.limits.messageBurst;
  if (name == "--bytes-per-second") return &s.limits.bytesPerSecond;
  return &s.limits.byteBurst;
}

void PrintUsage(std::FILE* to) {
  std::fputs(
      "Usage: city-courier-server [OPTION VALUE]...\n"
      "Serves City Courier's online rooms.\n"
      "  --address ADDRESS                 address to listen on (default 127.0.0.1, this machine only)\n"
      "  --metrics-address ADDRESS         IPv4 address for the metrics page (default 127.0.0.1)\n"
      "  --directory HOST:PORT             Redis of the room directory shared by every server of the game; joins\n"
      "                                    for a room another server holds are redirected there, new rooms go to\n"
      "                                    the server with the most free places (default none: this server alone)\n"
      "  --directory-prefix NAME           the game's keys in that Redis (default city-courier)\n"
      "  --public-address HOST[:PORT]      where players reach this server, as announced in the directory\n"
      "                                    (default --address and the port it listens on)\n",
      to);
  // Two spaces, a name padded to 32 and two more put the help text at column 36, level with the
  // text options above.
  for (const NumberOption& option : kNumbers) std::fprintf(to, "  %-32s  %s\n", (std::string(option.name) + " N").c_str(), option.help);
  std::fputs("A refusal is answered to the client and logged; on SIGTERM (or Ctrl-C) the server takes no more joins,\n"
             "tells every player and exits once its rooms are empty or --drain-seconds have passed; a second signal\n"
             "closes it at once.\n",
             to);
}

// Takes plain digits only: no sign, point or space. With nine digits at most the sum stays exact
// in a double; "7788" builds up as 7, 77, 778, 7788. On failure out keeps its old value.
bool ParseNumber(std::string_view text, double low, double high, double& out) {
  if (text.empty() || text.size() > 9) return false;
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

// Where players reach this server: --public-address (its port defaults to the listening one), or
// the listening address itself unless that is every address.
bool PublicAddress(const Settings& s, std::uint16_t listening, std::string& host, std::uint16_t& port, std::string& error) {
  std::string text = s.publicAddress.empty() ? s.address : s.publicAddress;
  port = listening;
  // The last colon separates the port: HOST:9000 gives the host HOST and the port 9000. Without a
  // colon the listening port set above stays.
  const auto colon = text.rfind(':');
  if (colon != std::string::npos) {
    double given = 0;
    // The range starts at 1 here, unlike --port, because port 0 asks for any free port and is
    // nowhere a player could connect.
    if (!ParseNumber(std::string_view(text).substr(colon + 1), 1, 65535, given)) {
      error = "--public-address takes HOST or HOST:PORT, not '" + text + "'";
      return false;
    }
    port = static_cast<std::uint16_t>(given);
    text.resize(colon);
  }
  if (text.empty() || text.size() > cc::net::kMaxHostBytes || text == "0.0.0.0") {
    error = s.publicAddress.empty() ? "with --directory on every address, --public-address must say where players reach it"
                                    : "--public-address names no host players can reach";
    return false;
  }
  host = std::move(text);
  return true;
}

// Tells this run of the server from an earlier one at the same address, whose claims may linger.
std::string RandomTag() {
  std::random_device random;
  // Two random numbers of eight hexadecimal digits each, and the terminating zero: 17 bytes.
  char tag[17];
  std::snprintf(tag, sizeof tag, "%08x%08x", random(), random());
  return tag;
}

// The steady clock does not jump when the system time is set, so the intervals measured with it in
// the main loop stay true.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    // Apart from help, every option is a pair, so a lone last argument is refused before its name
    // is even looked up; hence the message covers both cases.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "city-courier-server: unknown or incomplete option '%s'\n", argv[i]);
      PrintUsage(stderr);
      return 2;
    }
    // From here on i stands at the value: the messages below find the option's name at argv[i - 1]
    // and the value at argv[i].
    const std::string_view value = argv[++i];
    bool text = false;
    for (const TextOption& o : kTexts)
      if (argument == o.name) {
        s.*o.field = value;
        text = true;
      }
    if (text) continue;
    const NumberOption* option = nullptr;
    for (const NumberOption& o : kNumbers)
      if (argument == o.name) option = &o;
    if (option == nullptr) {
      std::fprintf(stderr, "city-courier-server: unknown option '%s'\n", argv[i - 1]);
      PrintUsage(stderr);
      return 2;
    }
    if (!ParseNumber(value, option->low, option->high, *Field(s, *option))) {
      std::fprintf(stderr, "city-courier-server: %s takes %.0f to %.0f, not '%s'\n", option->name, option->low,
                   option->high, argv[i]);
      return 2;
    }
  }
  // Copies a limit only if it was given. The -1 of an absent option leaves the default in place,
  // while a 0, which the kept-call options allow, is taken over. The cast goes to the type of the
  // limit itself, so one lambda serves them all.
  auto set = [](double given, auto& limit) {
    if (given >= 0) limit = static_cast<std::remove_reference_t<decltype(limit)>>(given);
  };
  set(s.roomSize, s.limits.roomSize);
  set(s.rooms, s.limits.rooms);
  set(s.perAddress, s.limits.connectionsPerAddress);
  set(s.objects, s.limits.objectsPerPlayer);
  set(s.callsPerObject, s.limits.keptCallsPerObject);
  set(s.callsPerRoom, s.limits.keptCallsPerRoom);
  set(s.keptBytes, s.limits.keptBytesPerRoom);
  set(s.joinWindow, s.limits.joinWindowBytes);
  set(s.packetBytes, s.limits.packetBytes);

  cc::net::RoomServer server;
  std::string error;
  // Started before the directory is set up, because with --port 0 the real port is known only
  // afterwards and the public address needs it. A failure to start exits with 1, an unusable
  // setting with 2.
  if (!server.Start(s.address, static_cast<std::uint16_t>(s.port), static_cast<std::size_t>(s.maxPlayers), error,
                    LogLine, s.limits)) {
    std::fprintf(stderr, "city-courier-server: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<cc::net::RoomDirectoryAgent> directory;
  if (!s.directory.empty()) {
    cc::net::DirectoryAgentSettings d;
    if (!PublicAddress(s, server.port(), d.publicHost, d.publicPort, error)) {
      std::fprintf(stderr, "city-courier-server: %s\n", error.c_str());
      return 2;
    }
    d.endpoint = s.directory;
    d.keyPrefix = s.directoryPrefix;
    // Host and port say where the server is, and the tag after the slash which run of it, so a
    // restart at the same address gets a new identity.
    d.serverId = d.publicHost + ":" + std::to_string(d.publicPort) + "/" + RandomTag();
    d.capacity = static_cast<int>(s.maxPlayers);
    d.roomLimit = s.limits.rooms;
    d.roomSize = s.limits.roomSize;
    d.claimTtl = std::chrono::milliseconds(static_cast<long>(s.claimTtlMs));
    // The settings are checked before the agent exists, so a mistake ends the program with a
    // message and no agent has to be undone.
    if (!cc::net::RoomDirectory::CheckSettings(d.endpoint, d.keyPrefix, d.claimTtl, error)) {
      std::fprintf(stderr, "city-courier-server: %s\n", error.c_str());
      return 2;
    }
    server.core().PlaceRoomsThroughDirectory();
    // Logged before the next line moves d away; its strings must not be relied on after that.
    LogLine("Room directory at " + d.endpoint + ": this server is " + d.serverId);
    directory = std::make_unique<cc::net::RoomDirectoryAgent>(std::move(d), LogLine);
  }
  cc::net::MetricsHttpServer metrics;
  if (s.metricsPort > 0) {
    // The page refers to the server instead of copying it, which holds because server is declared
    // before metrics and so is destroyed after it. The statistics are taken anew for each request.
    auto page = [&server](const std::string& path) -> cc::net::MetricsHttpServer::Page {
      const cc::net::RoomServerStats stats = server.core().Stats();
      if (path == "/metrics") return {200, cc::net::PrometheusText(stats)};
      // While draining, the health page answers 503, so whoever polls it can tell a closing server
      // from an open one.
      if (path == "/health") return stats.draining ? cc::net::MetricsHttpServer::Page{503, "draining\n"}
                                                   : cc::net::MetricsHttpServer::Page{200, "ok\n"};
      return {404, "not found\n"};
    };
    if (!metrics.Start(s.metricsAddress, static_cast<std::uint16_t>(s.metricsPort), page, error)) {
      std::fprintf(stderr, "city-courier-server: %s\n", error.c_str());
      return 1;
    }
  }
  // Until these lines a signal has its default effect and ends the process at once; from here on
  // it is counted and the loop decides.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  LogLine("Rooms open on " + s.address + ":" + std::to_string(server.port()) +
          (s.metricsPort > 0 ? "; metrics on http://" + s.metricsAddress + ":" + std::to_string(metrics.port()) + "/metrics"
                             : std::string()));
  // Standard output is usually buffered in full when it goes to a pipe or a file. Without the
  // flush, a script waiting for this line or for the port in it might not see it while the server
  // runs.
  std::printf("city-courier-server: rooms open on %s:%u\n", s.address.c_str(), static_cast<unsigned>(server.port()));
  std::fflush(stdout);

  // Under Agones (it sets the port), the sidecar hears that the rooms are open, that the server
  // lives and how many players it holds, and that it shuts down once drained.
  std::unique_ptr<cc::net::AgonesSdk> agones;
  if (const auto sidecar = cc::net::AgonesSdk::PortFromEnvironment()) {
    agones = std::make_unique<cc::net::AgonesSdk>(*sidecar, LogLine);
    agones->SetPlayerCapacity(static_cast<int>(s.maxPlayers));
    agones->Ready();
  }
  constexpr double kHealthSeconds = 2;
  // Due at once, so the first pass of the loop already reports health; the statistics line below
  // waits for a full interval first.
  double nextHealth = SteadySeconds();

  double nextStats = SteadySeconds() + s.statsSeconds;
  bool draining = false;
  while (true) {
    server.Service(draining ? 5 : 20);
    const double now = SteadySeconds();
    // The agent works on the server's core from this loop, between two calls of Service. Its
    // answer decides whether Flush runs in the same pass.
    if (directory && directory->Pump(server.core(), now)) server.Flush();
    metrics.Poll(now);
    if (agones && now >= nextHealth) {
      // Counted from now and not from the missed due time, so a slow pass delays the next report
      // instead of causing several in a row. The statistics below do the same.
      nextHealth = now + kHealthSeconds;
      agones->Health();
      agones->ReportPlayerCount(static_cast<int>(server.core().Stats().joinedPlayers));
    }
    if (now >= nextStats) {
      nextStats = now + s.statsSeconds;
      LogLine(cc::net::StatisticsLine(server.core().Stats()));
    }
    // Read once, so both tests below judge the same count even if another signal arrives between
    // them.
    const int signals = g_signals.load();
    // The draining flag makes BeginDrain run once, although the count stays above zero on every
    // later pass.
    if (signals > 0 && !draining) {
      draining = true;
      server.BeginDrain(s.drainSeconds);
    }
    // If two signals came before this check, the drain is begun and the loop left in the same
    // pass.
    if (signals > 1) break;
    if (draining && server.Drained()) break;
  }
  // Taken before Stop, so the last line in the log still describes the server as the loop left it.
  LogLine(cc::net::StatisticsLine(server.core().Stats()));
  if (agones) {
    // The count is set to zero before the shutdown is announced, so the last number reported is
    // not that of players already gone.
    agones->ReportPlayerCount(0);
    agones->Shutdown();
  }
  // The server stops before the directory entry is dropped, so its rooms are given up only once it
  // no longer serves them.
  server.Stop();
  directory.reset();  // frees this server's rooms in the directory at once
  metrics.Stop();
  LogLine("Closed");
  std::printf("city-courier-server: closed\n");
  return 0;
}
