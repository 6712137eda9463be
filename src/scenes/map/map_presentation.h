#pragma once
// What makes the map worth looking at and cheap to run: street furniture, turning billboards
// at crossings, distance culling of the city's pieces, and the free cameras with their switch.

namespace cc {

class GameObject;
struct CityLayout;

// `hud` is the map's canvas; `carCamera` the chase camera the free cameras take over from;
// `cityBlocks` the city's blocks, whose pavements and buildings are culled by distance.
void AddMapPresentation(GameObject& hud, GameObject& carCamera, const CityLayout& city, GameObject& cityBlocks);

}  // namespace cc
