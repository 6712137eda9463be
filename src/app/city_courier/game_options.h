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
  std::filesystem::path contentDirectory;  // --content-dir: the game's data (strings, cars, settings)
  std::filesystem::path screenshot;  // --screenshot: draw `frames` frames, save the picture, exit
  int frames = 30;
  bool framesGiven = false;  // with --headless: run `frames` frames and exit
  bool fullscreen = false;                 // --fullscreen
  std::optional<std::pair<int, int>> window;  // --window WxH
  std::string scene;  // --scene: start in this scene instead of the boot scene
  int quality = -1;   // --quality: the graphics quality level to start at; -1 keeps the default
  std::vector<std::pair<std::string, std::string>> settings;  // --set name=value
};

// Reads the arguments; on a mistake answers nothing and fills `error`.
std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error);
std::string GameOptionsHelp();
// "1024x600" as a window size; none for anything else.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);
std::filesystem::path DefaultDataDirectory();
// The game's data beside the program: <program folder>/../share/city-courier as installed, or
// <program folder>/data; empty when neither holds the game's settings (a build tree: the
// engine then uses the source tree's data).
std::filesystem::path ContentBesideProgram(const std::filesystem::path& program);

}  // namespace cc
