#include "game_options.h"

#include <cstdlib>
#include <exception>
#include <string_view>

namespace cc {

std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error) {
  GameOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--autoplay") {
      options.autoplay = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--data-dir" || argument == "--set" || argument == "--screenshot" || argument == "--frames" ||
               argument == "--scene" || argument == "--quality") {
      if (i + 1 >= argc) {
        error = std::string(argument) + " needs a value";
        return std::nullopt;
      }
      const std::string value = argv[++i];
      if (argument == "--data-dir") {
        options.dataDirectory = value;
      } else if (argument == "--scene") {
        options.scene = value;
      } else if (argument == "--quality") {
        if (value.size() != 1 || value[0] < '0' || value[0] > '9') {
          error = "--quality takes a level number (0 is the lowest), not '" + value + "'";
          return std::nullopt;
        }
        options.quality = value[0] - '0';
      } else if (argument == "--screenshot") {
        if (value.empty()) {
          error = "--screenshot needs a file name";
          return std::nullopt;
        }
        options.screenshot = value;
      } else if (argument == "--frames") {
        std::size_t used = 0;
        int frames = 0;
        try {
          frames = std::stoi(value, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != value.size() || frames < 1 || frames > 100000) {
          error = "--frames takes a whole number from 1 to 100000, not '" + value + "'";
          return std::nullopt;
        }
        options.frames = frames;
      } else {
        const auto equals = value.find('=');
        if (equals == std::string::npos || equals == 0) {
          error = "--set takes name=value, not '" + value + "'";
          return std::nullopt;
        }
        options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
      }
    } else {
      error = "unknown option '" + std::string(argument) + "' (try --help)";
      return std::nullopt;
    }
  }
  if (!options.screenshot.empty() && (options.headless || options.autoplay)) {
    error = "--screenshot draws into a window; it does not go with --headless or --autoplay";
    return std::nullopt;
  }
  if (options.dataDirectory.empty()) options.dataDirectory = DefaultDataDirectory();
  return options;
}

std::string GameOptionsHelp() {
  return "Usage: city-courier [options]\n"
         "\n"
         "  --headless         run without a window\n"
         "  --autoplay         play a scripted session through the scenes and exit;\n"
         "                     the exit status is non-zero when a step fails\n"
         "  --data-dir DIR     keep preferences and the event log in DIR\n"
         "                     (default: $XDG_DATA_HOME/city-courier)\n"
         "  --set NAME=VALUE   override a setting of the installation\n"
         "  --screenshot FILE  draw --frames frames (default 30) in the window, save\n"
         "                     the last one as a PNG picture and exit\n"
         "  --frames N         how many frames --screenshot draws first\n"
         "  --scene NAME       start in the scene NAME instead of the boot scene\n"
         "  --quality N        start at graphics quality level N (0 Low, 1 Medium,\n"
         "                     2 High, the default)\n"
         "  --help             show this text\n";
}

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "city-courier";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "city-courier";
  return std::filesystem::current_path() / "city-courier-data";
}

}  // namespace cc
