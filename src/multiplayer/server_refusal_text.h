#pragma once
// The room server and the network layer answer in fixed English texts; the player reads them in
// the chosen language. Known texts become table lines (with their numbers kept), anything else a
// general refusal line, so a new server's reason never shows untranslated.

#include <string>
#include <string_view>

namespace cc {

// Why the server closed the door, in the player's language.
std::string ServerRefusalText(std::string_view reason);
// Why no connection could be opened, in the player's language.
std::string ConnectFailureText(std::string_view error);

}  // namespace cc
