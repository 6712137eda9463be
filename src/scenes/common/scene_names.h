#pragma once
// The names the game's scenes are registered under.

namespace cc::scene_names {

inline constexpr const char* kBoot = "Boot";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kGarage = "Garage";
inline constexpr const char* kMap = "Map";
inline constexpr const char* kShowroom = "Showroom";

}  // namespace cc::scene_names
