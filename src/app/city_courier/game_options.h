#pragma once
// The command line of the game.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cc {

struct GameOptions {
  bool headless = false;
  bool autoplay = false;
  bool help = false;
  std::filesystem::path dataDirectory;
  std::filesystem::path screenshot;  // --screenshot: draw `frames` frames, save the picture, exit
  int frames = 30;
  std::string scene;  // --scene: start in this scene instead of the boot scene
  int quality = -1;   // --quality: the graphics quality level to start at; -1 keeps the default
  std::vector<std::pair<std::string, std::string>> settings;  // --set name=value
};

// Reads the arguments; on a mistake answers nothing and fills `error`.
std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error);
std::string GameOptionsHelp();
std::filesystem::path DefaultDataDirectory();

}  // namespace cc
