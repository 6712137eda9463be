/*
 * Turns the fixed English reasons of the server and the network layer into lines in the player's
 * language. Each public function has its own table and passes it to Match, then sets the line it
 * gets back into a surrounding translated sentence. Entries are tried in table order and the first
 * that fits wins; a text that fits none gets the fallback line.
 */
#include "multiplayer/server_refusal_text.h"

#include <vector>

#include "platform/ui/localization.h"

namespace cc {
namespace {

// A fixed text with at most one varying part between `before` and `after` (a number, an address).
struct KnownText {
  // The views point at string literals, which last for the whole run, so the static tables may
  // keep them.
  std::string_view before;
  std::string_view after;
  const char* key;
  bool takesPart;  // the varying part goes into the line
};

std::string Match(std::string_view text, const std::vector<KnownText>& known, const char* fallbackKey) {
  for (const KnownText& k : known) {
    if (!k.takesPart) {
      // A fixed text must be equal to the last character, so rewording it at the sender sends it
      // to the fallback line.
      if (text == k.before) return Translate(k.key);
      continue;
    }
    // The length must exceed both ends together, so the varying part is never empty and the ends
    // cannot overlap. "no join within 10 s" has 19 characters, 17 of them fixed, which leaves
    // "10".
    if (text.size() <= k.before.size() + k.after.size() || !text.starts_with(k.before) || !text.ends_with(k.after)) continue;
    const std::string_view part = text.substr(k.before.size(), text.size() - k.before.size() - k.after.size());
    return Translate(k.key, {std::string(part)});
  }
  return Translate(fallbackKey);
}

}  // namespace

std::string ServerRefusalText(std::string_view reason) {
  static const std::vector<KnownText> known = {
      {"the server is shutting down", "", "online.refusal.shuttingDown", false},
      {"more than ", " connections from one address", "online.refusal.connectionsPerAddress", true},
      {"this game speaks another version of the room protocol", "", "online.refusal.version", false},
      {"no more rooms can be opened on this server", "", "online.refusal.rooms", false},
      {"the room is full", "", "online.refusal.roomFull", false},
      {"this game does not take in what its room sends", "", "online.refusal.slowReceiver", false},
      {"no join within ", " s", "online.refusal.joinTimeout", true},
      {"the room's state was not taken in within ", " s", "online.refusal.joinStalled", true},
      {"the room changed faster than this game took it in", "", "online.refusal.joinStalledChanges", false},
  };
  return Translate("online.error.refused", {Match(reason, known, "online.refusal.other")});
}

std::string ConnectFailureText(std::string_view error) {
  // Two entries share the same beginning and are told apart by their endings alone.
  static const std::vector<KnownText> known = {
      {"the network library could not start", "", "online.connect.library", false},
      {"the server '", "' is not known", "online.connect.unknownHost", true},
      {"no network connection can be opened", "", "online.connect.noConnection", false},
      {"the server '", "' cannot be reached", "online.connect.unreachable", true},
  };
  return Translate("online.error.connect", {Match(error, known, "online.connect.other")});
}

}  // namespace cc
