#pragma once
// The ground the map's navigation mesh is made from, worked out from the city's layout without
// building the city: its road pieces and the parked cars standing on them, as the built map's
// walkables give it. Made ahead of the map (while its loading screen waits), it lets the mesh be
// prepared on a worker; the map's own build takes that mesh when the two agree.

#include "city/city_layout.h"
#include "platform/navigation/navmesh.h"

namespace cc {

NavMeshGeometry CityWalkableGeometry(const CityLayout& layout);

}  // namespace cc
