#include "platform/net/room_directory_agent.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/room_directory.h"

namespace cc::net {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kRetry = 100ms;           // a join waiting for a claim to run out looks again
constexpr auto kReconnect = 1s;          // an unreachable directory is tried again
constexpr auto kServersFresh = 250ms;    // the server list is read again after this
constexpr auto kRoomsFresh = 1s;         // room lists older than this are read again
constexpr double kSnapshotSeconds = 0.1;  // how often the rooms' figures are handed over
constexpr auto kOwnFiguresLag = 300ms;    // a join placed here shows in them within this

struct Address {
  std::string host;
  std::uint16_t port = 0;
};

// "host:port" from a server's entry: text another process wrote, read with bounds.
std::optional<Address> ParseAddress(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon > kMaxHostBytes) return std::nullopt;
  unsigned port = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, port);
  if (error != std::errc() || end != last || port == 0 || port > 65535) return std::nullopt;
  return Address{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

}  // namespace

struct RoomDirectoryAgent::Impl {
  DirectoryAgentSettings settings;
  LogSink log;

  // Shared with the relay loop, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  bool news = false;
  std::vector<PlacementRequest> requests;
  std::vector<PeerId> listRequests;
  std::vector<std::string> closed;
  std::vector<RoomListEntry> open;  // the rooms open here, as last handed over
  int load = 0;
  bool draining = false;
  std::vector<std::pair<PeerId, Placement>> placed;
  std::vector<std::pair<PeerId, std::vector<RoomListEntry>>> lists;
  struct Move {
    std::string room;
    Address to;
  };
  std::vector<Move> moves;
  double nextSnapshot = 0;

  // The directory thread's own.
  std::unique_ptr<RoomDirectory> directory;
  bool reachable = true;  // as last seen: a change is logged once
  bool withdrawn = false;
  Clock::time_point nextConnect{};
  Clock::time_point nextRenew{};
  Clock::time_point serversAt{};
  std::vector<DirectoryServer> servers;
  Clock::time_point roomsAt{};
  std::vector<DirectoryRoom> rooms;
  struct Waiting {
    PlacementRequest request;
    Clock::time_point deadline;
  };
  std::vector<Waiting> waiting;
  std::set<std::string> held;  // rooms this server holds or is about to open
  struct Sent {
    std::string serverId;
    Clock::time_point at;
  };
  // Players placed on a server and not yet in its figures: until its announcement counts them, or
  // for this server until the rooms' next figures do.
  std::vector<Sent> sent;
  std::thread thread;

  void Log(const std::string& line) const {
    if (log) log(line);
  }

  void Unreachable(const std::string& error) {
    if (reachable) Log("Room directory unreachable: " + error + "; the rooms open here go on, retrying");
    reachable = false;
    serversAt = {};
    nextConnect = Clock::now() + kReconnect;
  }
  void Reachable() {
    if (!reachable) Log("Room directory reachable again");
    reachable = true;
  }

  bool Connected() {
    if (directory) return true;
    if (Clock::now() < nextConnect) return false;
    std::string error;
    directory = RoomDirectory::Connect(settings.endpoint, settings.keyPrefix, settings.claimTtl, error);
    if (!directory) {
      Unreachable(error);
      return false;
    }
    // Renewed every third of the claims' life: the entry outlives one late renewal, and a killed
    // server is off the list a third before its rooms come free.
    directory->SetServerTtl(settings.claimTtl * 2 / 3);
    return true;
  }

  DirectoryServer Self(int ownLoad) const {
    return {settings.serverId, settings.publicHost + ":" + std::to_string(settings.publicPort), settings.capacity,
            ownLoad};
  }

  // Announces this server and renews the claims of its rooms; rooms whose claim went to another
  // server are moved there.
  void Renew(const std::vector<RoomListEntry>& openRooms, int ownLoad, bool leaving) {
    std::string error;
    if (leaving) {
      if (!withdrawn && directory->Withdraw(settings.serverId, error)) withdrawn = true;
    } else if (!directory->Announce(Self(ownLoad), error)) {
      Unreachable(error);
      return;
    }
    Reachable();
    for (const RoomListEntry& room : openRooms) {
      if (directory->Renew(room.room, settings.serverId, room.players, error)) continue;
      std::string holder;
      if (!directory->Holder(room.room, holder, error)) {
        Unreachable(error);
        return;
      }
      if (holder.empty()) {  // ran out while the directory was away: ours again unless taken
        if (!directory->Claim(room.room, settings.serverId, holder, error)) {
          Unreachable(error);
          return;
        }
        if (holder == settings.serverId) {
          Log("Room claimed again: \"" + room.room + "\"");
          continue;
        }
      }
      if (holder == settings.serverId) continue;
      const DirectoryServer* at = Live(holder);
      const auto address = at != nullptr ? ParseAddress(at->address) : std::nullopt;
      if (!address) continue;  // look again next time
      Log("Room \"" + room.room + "\" is held by " + holder + ": its players are sent there");
      held.erase(room.room);
      std::lock_guard lock(mutex);
      moves.push_back({room.room, *address});
    }
  }

  bool RefreshServers() {
    if (Clock::now() - serversAt < kServersFresh) return true;
    std::string error;
    if (!directory->Servers(servers, error)) {
      Unreachable(error);
      return false;
    }
    serversAt = Clock::now();
    return true;
  }

  const DirectoryServer* Live(const std::string& id) const {
    for (const DirectoryServer& s : servers)
      if (s.id == id) return &s;
    return nullptr;
  }

  // Where a new room goes: among the servers with the most free places (within one room's worth
  // of the best), the one the room's name picks, so that servers deciding the same room at once
  // pick the same one and a burst of new rooms spreads instead of piling onto one server.
  // Figures are this server's latest, the others' last announcements, each with the players
  // placed on it since.
  DirectoryServer Freest(const std::string& room, int ownLoad, bool full) {
    const auto now = Clock::now();
    std::erase_if(sent, [&](const Sent& s) {
      return now - s.at > (s.serverId == settings.serverId ? kOwnFiguresLag : settings.claimTtl / 3 + kServersFresh);
    });
    std::vector<DirectoryServer> candidates = {Self(full ? settings.capacity : ownLoad)};
    for (const DirectoryServer& s : servers)
      if (s.id != settings.serverId && ParseAddress(s.address)) candidates.push_back(s);
    int best = std::numeric_limits<int>::min();
    for (DirectoryServer& c : candidates) {
      for (const Sent& s : sent) c.load += s.serverId == c.id ? 1 : 0;
      best = std::max(best, c.capacity - c.load);
    }
    std::erase_if(candidates, [&](const DirectoryServer& c) { return c.capacity - c.load < best - std::max(settings.roomSize, 1); });
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a: the same in every build of the server
    for (const char c : room) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return candidates[hash % candidates.size()];
  }

  enum class Outcome { Decided, Wait, Unreachable };

  Outcome Decide(const std::string& room, int ownLoad, bool full, Placement& out) {
    std::string holder, error;
    if (!directory->Holder(room, holder, error)) {
      Unreachable(error);
      return Outcome::Unreachable;
    }
    if (holder.empty()) {
      const DirectoryServer target = Freest(room, ownLoad, full);
      if (target.id == settings.serverId && full) {
        out = {Placement::Kind::Refuse, {}, 0, "no more rooms can be opened on this server"};
        return Outcome::Decided;
      }
      if (!directory->Claim(room, target.id, holder, error)) {
        Unreachable(error);
        return Outcome::Unreachable;
      }
    }
    if (holder == settings.serverId) {
      // Held for this server (perhaps claimed for it by another): confirmed and renewed at once.
      if (!directory->Renew(room, settings.serverId, 0, error)) return Outcome::Wait;
      held.insert(room);
      sent.push_back({settings.serverId, Clock::now()});
      out = {Placement::Kind::Here, {}, 0, {}};
      return Outcome::Decided;
    }
    const DirectoryServer* at = Live(holder);
    const auto address = at != nullptr ? ParseAddress(at->address) : std::nullopt;
    if (!address) return Outcome::Wait;  // its server is gone: the claim runs out soon
    sent.push_back({holder, Clock::now()});
    out = {Placement::Kind::Elsewhere, address->host, address->port, {}};
    return Outcome::Decided;
  }

  void Place(int ownLoad, bool full) {
    if (waiting.empty()) return;
    const auto now = Clock::now();
    bool ok = reachable && RefreshServers();
    std::vector<std::pair<PeerId, Placement>> answers;
    std::erase_if(waiting, [&](const Waiting& w) {
      Placement placement;
      if (ok) {
        const Outcome outcome = Decide(w.request.room, ownLoad, full, placement);
        if (outcome == Outcome::Decided) {
          answers.emplace_back(w.request.peer, std::move(placement));
          return true;
        }
        ok = outcome != Outcome::Unreachable;
      }
      if (now < w.deadline) return false;
      answers.emplace_back(w.request.peer, Placement{Placement::Kind::Refuse, {}, 0,
                                                     ok ? "the room's server is not answering; try again"
                                                        : "the room directory is not answering; try again"});
      return true;
    });
    std::lock_guard lock(mutex);
    for (auto& answer : answers) placed.push_back(std::move(answer));
  }

  void AnswerLists(const std::vector<PeerId>& askers, const std::vector<RoomListEntry>& openRooms) {
    if (askers.empty()) return;
    std::vector<RoomListEntry> entries = openRooms;  // this server's own, exact
    std::string error;
    if (reachable && directory && Clock::now() - roomsAt >= kRoomsFresh) {
      if (directory->Rooms(rooms, error)) {
        roomsAt = Clock::now();
      } else {
        Unreachable(error);
      }
    }
    if (reachable && RefreshServers()) {
      const auto roomSize = static_cast<std::uint16_t>(settings.roomSize);
      for (const DirectoryRoom& room : rooms) {
        if (room.serverId == settings.serverId || Live(room.serverId) == nullptr) continue;
        entries.push_back({room.name.substr(0, kMaxRoomBytes), static_cast<std::uint16_t>(std::min(room.players, 65535)),
                           roomSize});
      }
    }
    std::lock_guard lock(mutex);
    for (PeerId asker : askers) lists.emplace_back(asker, entries);
  }

  void Run() {
    const auto renewEvery = settings.claimTtl / 3;
    while (true) {
      std::vector<PlacementRequest> newRequests;
      std::vector<PeerId> askers;
      std::vector<std::string> closedRooms;
      std::vector<RoomListEntry> openRooms;
      int ownLoad = 0;
      bool leaving = false;
      {
        std::unique_lock lock(mutex);
        auto until = nextRenew;
        if (!waiting.empty()) until = std::min(until, Clock::now() + kRetry);
        wake.wait_until(lock, until, [this] { return stop || news; });
        if (stop) break;
        news = false;
        newRequests = std::move(requests);
        askers = std::move(listRequests);
        closedRooms = std::move(closed);
        openRooms = open;
        ownLoad = load;
        leaving = draining;
      }
      const auto now = Clock::now();
      for (PlacementRequest& r : newRequests) waiting.push_back({std::move(r), now + settings.claimTtl + 2s});
      const bool full = openRooms.size() >= settings.roomLimit;
      if (!Connected()) {
        nextRenew = nextConnect;
        Place(ownLoad, full);  // only refuses what waited too long
        AnswerLists(askers, openRooms);
        continue;
      }
      std::string error;
      for (const std::string& room : closedRooms) {
        held.erase(room);
        if (!directory->Release(room, settings.serverId, error) && error.find("not held") == std::string::npos)
          Unreachable(error);
      }
      if (now >= nextRenew) {
        nextRenew = now + renewEvery;
        Renew(openRooms, ownLoad, leaving);
        if (!reachable) nextRenew = nextConnect;
      }
      Place(ownLoad, full);
      AnswerLists(askers, openRooms);
    }
    // Leaving: the rooms this server holds are free for others at once, not after the expiry.
    if (!directory || !reachable) return;
    std::string error;
    {
      std::lock_guard lock(mutex);
      for (const RoomListEntry& room : open) held.insert(room.room);
    }
    for (const std::string& room : held)
      if (!directory->Release(room, settings.serverId, error) && error.find("not held") == std::string::npos) return;
    if (!withdrawn) (void)directory->Withdraw(settings.serverId, error);
  }
};

RoomDirectoryAgent::RoomDirectoryAgent(DirectoryAgentSettings settings, LogSink log) : impl_(std::make_unique<Impl>()) {
  impl_->settings = std::move(settings);
  impl_->log = std::move(log);
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

RoomDirectoryAgent::~RoomDirectoryAgent() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
  }
  impl_->wake.notify_one();
  impl_->thread.join();
}

bool RoomDirectoryAgent::Pump(RoomServerCore& core, double now) {
  Impl& a = *impl_;
  std::vector<PlacementRequest> requests = core.TakePlacementRequests();
  std::vector<PeerId> askers = core.TakeRoomListRequests();
  std::vector<std::string> closed = core.TakeClosedRooms();
  const bool snapshot = now >= a.nextSnapshot || !requests.empty() || !closed.empty() || !askers.empty();
  std::vector<RoomListEntry> open;
  RoomServerStats stats;
  if (snapshot) {
    a.nextSnapshot = now + kSnapshotSeconds;
    open = core.OpenRooms();
    stats = core.Stats();
  }
  std::vector<std::pair<PeerId, Placement>> placed;
  std::vector<std::pair<PeerId, std::vector<RoomListEntry>>> lists;
  std::vector<Impl::Move> moves;
  bool tell = false;
  {
    std::lock_guard lock(a.mutex);
    if (snapshot) {
      a.open = std::move(open);
      a.load = static_cast<int>(stats.joinedPlayers);  // not the joins waiting for this very answer
      a.draining = stats.draining;
    }
    tell = !requests.empty() || !askers.empty() || !closed.empty();
    for (PlacementRequest& r : requests) a.requests.push_back(std::move(r));
    a.listRequests.insert(a.listRequests.end(), askers.begin(), askers.end());
    for (std::string& room : closed) a.closed.push_back(std::move(room));
    a.news = a.news || tell;
    placed = std::move(a.placed);
    lists = std::move(a.lists);
    moves = std::move(a.moves);
  }
  if (tell) a.wake.notify_one();
  for (const auto& [peer, placement] : placed) core.Place(peer, placement, now);
  for (auto& [peer, rooms] : lists) core.AnswerRoomList(peer, std::move(rooms));
  for (const Impl::Move& move : moves) core.MoveRoom(move.room, move.to.host, move.to.port, now);
  return !placed.empty() || !lists.empty() || !moves.empty();
}

}  // namespace cc::net
