#pragma once
// The tags the road components tell bodies apart by.

namespace cc::courier_tags {

inline constexpr const char* kTraffic = "Traffic";
inline constexpr const char* kObstacle = "Obstacle";
inline constexpr const char* kPlayer = "PlayerN";

}  // namespace cc::courier_tags
