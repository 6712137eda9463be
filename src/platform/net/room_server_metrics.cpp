/*
 * Turns one RoomServerStats snapshot into text in two ways and changes nothing in it.
 * PrometheusText appends metric families to a Page in a fixed order and takes the finished string
 * out at the end, while StatisticsLine builds one log line straight from the same fields. A family
 * with a single figure goes through Gauge or Counter; a family split by a label writes its head
 * once and then a sample for each label value. Drops and refusals are broken down in the first
 * text and summed in the second.
 */
#include "platform/net/room_server_metrics.h"

#include <cstdint>

namespace cc::net {
namespace {

// Text gathers in text_ in the order of the calls, so a family's Head must come directly before
// its samples: the format wants the lines of one family together.
class Page {
 public:
  void Gauge(const char* name, const char* help, double value) { One(name, help, "gauge", value); }
  void Counter(const char* name, const char* help, double value) { One(name, help, "counter", value); }
  void Head(const char* name, const char* help, const char* type) {
    text_ += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  }
  // Labels come in ready formatted and are not escaped here, so a caller must pass values free of
  // quotes, backslashes and line breaks. With kind="call" the line starts name{kind="call"}; with
  // no labels the braces are left out.
  void Sample(const char* name, const std::string& labels, double value) {
    text_ += name;
    if (!labels.empty()) text_ += "{" + labels + "}";
    text_ += " " + Number(value) + "\n";
  }
  // Moves the text out instead of copying it, so this has to be the last call on a page.
  std::string Take() { return std::move(text_); }

 private:
  static std::string Number(double value) {
    // Counts print without a decimal point: 12.0 survives the trip through the integer and prints
    // as 12, while 0.5 becomes 0, no longer matches and prints as 0.500000.
    const auto whole = static_cast<std::int64_t>(value);
    return static_cast<double>(whole) == value ? std::to_string(whole) : std::to_string(value);
  }
  void One(const char* name, const char* help, const char* type, double value) {
    Head(name, help, type);
    Sample(name, {}, value);
  }
  std::string text_;
};

}  // namespace

std::string PrometheusText(const RoomServerStats& s) {
  Page p;
  p.Gauge("city_courier_players", "Connections, joined or not.", static_cast<double>(s.players));
  p.Gauge("city_courier_joined_players", "Players in a room.", static_cast<double>(s.joinedPlayers));
  p.Gauge("city_courier_joining_players", "Players still being sent their room's state.",
          static_cast<double>(s.joiningPlayers));
  p.Gauge("city_courier_rooms", "Open rooms.", static_cast<double>(s.rooms));
  p.Gauge("city_courier_objects", "Networked objects in all rooms.", static_cast<double>(s.objects));
  p.Gauge("city_courier_kept_calls", "Calls kept for later joiners.", static_cast<double>(s.bufferedCalls));
  p.Gauge("city_courier_kept_bytes", "Bytes of creation data and kept calls held for later joiners.",
          static_cast<double>(s.keptBytes));
  p.Gauge("city_courier_throttled_clients", "Clients over their message or byte rate now.",
          static_cast<double>(s.throttledClients));
  p.Gauge("city_courier_draining", "1 while the server is shutting down.", s.draining ? 1 : 0);
  p.Counter("city_courier_joins_total", "Joins into a room.", static_cast<double>(s.joins));
  p.Counter("city_courier_leaves_total", "Players that left a room.", static_cast<double>(s.leaves));
  p.Counter("city_courier_redirects_total", "Players sent to the server that holds their room.",
            static_cast<double>(s.redirects));
  p.Gauge("city_courier_placing_players", "Joins waiting for the room directory's word.",
          static_cast<double>(s.placingPlayers));
  // One head serves both samples. Calling Counter for each kind would repeat the HELP and TYPE
  // lines, which may stand only once for a name.
  p.Head("city_courier_relayed_total", "Messages relayed, by kind.", "counter");
  p.Sample("city_courier_relayed_total", "kind=\"call\"", static_cast<double>(s.relayedCalls));
  p.Sample("city_courier_relayed_total", "kind=\"state\"", static_cast<double>(s.relayedStreamPackets));
  p.Counter("city_courier_delivered_total", "Messages handed to receivers, one per receiver.",
            static_cast<double>(s.deliveredMessages));
  p.Head("city_courier_dropped_total", "Messages dropped, by reason.", "counter");
  p.Sample("city_courier_dropped_total", "reason=\"not_owner\"", static_cast<double>(s.droppedNotOwner));
  p.Sample("city_courier_dropped_total", "reason=\"stale\"", static_cast<double>(s.droppedStale));
  p.Sample("city_courier_dropped_total", "reason=\"undecodable\"", static_cast<double>(s.droppedUndecodable));
  p.Sample("city_courier_dropped_total", "reason=\"out_of_place\"", static_cast<double>(s.droppedOutOfPlace));
  p.Sample("city_courier_dropped_total", "reason=\"throttled\"", static_cast<double>(s.droppedThrottled));
  p.Sample("city_courier_dropped_total", "reason=\"joining\"", static_cast<double>(s.droppedWhileJoining));
  p.Head("city_courier_refused_total", "Connections, joins and requests refused, by limit.", "counter");
  // The position in s.refused is the numeric value of the Refusal it counts, so the array and the
  // enum must keep the same order. A limit that was never hit is still written, with 0.
  for (std::size_t i = 0; i < s.refused.size(); ++i)
    p.Sample("city_courier_refused_total", "limit=\"" + std::string(RefusalName(static_cast<Refusal>(i))) + "\"",
             static_cast<double>(s.refused[i]));
  p.Counter("city_courier_log_lines_held_back_total", "Log lines over the log's rate.",
            static_cast<double>(s.logLinesHeldBack));
  return p.Take();
}

std::string StatisticsLine(const RoomServerStats& s) {
  std::uint64_t refused = 0;
  for (std::uint64_t r : s.refused) refused += r;
  // These are the same six reasons PrometheusText lists one by one, so a new reason has to be
  // added in both places. The throttled ones are printed again as a part of this sum: 2 stale and
  // 3 throttled read as "dropped 5 (3 over rate)".
  const std::uint64_t dropped = s.droppedNotOwner + s.droppedStale + s.droppedUndecodable + s.droppedOutOfPlace +
                                s.droppedThrottled + s.droppedWhileJoining;
  return "Statistics: " + std::to_string(s.joinedPlayers) + " players in " + std::to_string(s.rooms) + " rooms (" +
         std::to_string(s.players) + " connections), " + std::to_string(s.objects) + " objects, " +
         std::to_string(s.keptBytes) + " kept bytes; relayed " + std::to_string(s.relayedCalls) + " calls and " +
         std::to_string(s.relayedStreamPackets) + " states, dropped " + std::to_string(dropped) + " (" +
         std::to_string(s.droppedThrottled) + " over rate), refused " + std::to_string(refused) + ", " +
         std::to_string(s.throttledClients) + " clients throttled now";
}

}  // namespace cc::net
