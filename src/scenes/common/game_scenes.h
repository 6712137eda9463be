#pragma once
// Registers every scene of the game with the engine.

namespace cc {

class Engine;

void RegisterGameScenes(Engine& engine);

}  // namespace cc
