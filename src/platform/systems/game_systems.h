#pragma once
// The engine systems of a game run, installed once before the first frame in the order the
// frame loop calls them. The game and the test harness install the same list.

namespace cc {

class Engine;

// Installs, in this order: preferences store, localisation, input, vehicle kit, vehicle input
// binding, network, UI action queue, UI overlay router, physics world, navigation mesh, audio, analytics SDK, ad SDK,
// low-memory monitor.
void InstallGameSystems(Engine& engine);

}  // namespace cc
