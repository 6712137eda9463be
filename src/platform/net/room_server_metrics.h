#pragma once
// The room server's figures as Prometheus text (exposition format 0.0.4): players, rooms,
// objects, kept bytes, relayed and dropped messages by reason, refusals by limit, throttling.

#include <string>

#include "platform/net/room_server_core.h"

namespace cc::net {

std::string PrometheusText(const RoomServerStats& stats);
// One line for the log: the same figures, short.
std::string StatisticsLine(const RoomServerStats& stats);

}  // namespace cc::net
