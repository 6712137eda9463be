#pragma once
// Registers every scene of the game with the engine, and the game's meshes with the renderer.

namespace cc {

class Engine;

void RegisterGameScenes(Engine& engine);

}  // namespace cc
