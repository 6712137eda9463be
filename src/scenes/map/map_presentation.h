#pragma once
// What makes the map worth looking at and cheap to run: street furniture, turning billboards
// at crossings, distance culling of the city's pieces, and the free cameras with their switch.

namespace cc {

class GameObject;
struct CityLayout;

// `hud` is the map's canvas; `carCamera` the chase camera the free cameras take over from.
void AddMapPresentation(GameObject& hud, GameObject& carCamera, const CityLayout& city);

}  // namespace cc
