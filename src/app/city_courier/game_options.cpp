/*
 * Turns the command line into a GameOptions value or an error text, and works out the folders the
 * game uses when none are named. ParseGameOptions walks the arguments once, checks each value as
 * it meets it and stops at the first mistake. Rules that involve several options, and the default
 * data folder, wait until the whole line is read. ContentBesideProgram stands apart: the caller
 * asks it for a folder when --content-dir was not given. Nothing is kept between calls, so results
 * depend on the arguments, the environment and the disk.
 */
#include "game_options.h"

#include <cstdlib>
#include <exception>
#include <string_view>

namespace cc {
namespace {

// Digits only, so a sign, a space or an empty text gives none. Five digits reach at most 99999,
// which keeps std::stoi from throwing.
std::optional<int> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(text);
}

}  // namespace

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  // For "1024x600" the x is at index 4, so the width is read from "1024" and the height from
  // "600". A second x stays in the height's text and fails the digit check there.
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = WholeNumber(text.substr(0, x));
  const auto height = WholeNumber(text.substr(x + 1));
  // Both numbers are tested for presence before they are dereferenced. The bounds are inclusive:
  // 320x200 and 16384x16384 pass, 319x200 does not.
  if (!width || !height || *width < 320 || *height < 200 || *width > 16384 || *height > 16384) return std::nullopt;
  return std::pair{*width, *height};
}

std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error) {
  GameOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--autoplay") {
      options.autoplay = true;
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--data-dir" || argument == "--set" || argument == "--screenshot" || argument == "--frames" ||
               argument == "--scene" || argument == "--window" || argument == "--content-dir" ||
               argument == "--quality") {
      // Keeps argv[++i] inside the arguments. The next argument is taken as the value whatever it
      // looks like, so "--data-dir --headless" names a folder called "--headless".
      if (i + 1 >= argc) {
        error = std::string(argument) + " needs a value";
        return std::nullopt;
      }
      const std::string value = argv[++i];
      if (argument == "--data-dir") {
        options.dataDirectory = value;
      } else if (argument == "--content-dir") {
        std::error_code missing;
        // The error_code overload answers false for a path that cannot be examined, where the
        // other one would throw.
        if (!std::filesystem::is_regular_file(std::filesystem::path(value) / "settings.json", missing)) {
          error = "--content-dir: '" + value + "' holds no settings.json of the game";
          return std::nullopt;
        }
        options.contentDirectory = value;
      } else if (argument == "--window") {
        auto size = ParseWindowSize(value);
        if (!size) {
          error = "--window takes WIDTHxHEIGHT from 320x200 to 16384x16384, not '" + value + "'";
          return std::nullopt;
        }
        options.window = size;
      } else if (argument == "--scene") {
        options.scene = value;
      } else if (argument == "--quality") {
        // One digit is all that is taken, so "10" is refused. Whether the level exists is not
        // checked here.
        if (value.size() != 1 || value[0] < '0' || value[0] > '9') {
          error = "--quality takes a level number (0 is the lowest), not '" + value + "'";
          return std::nullopt;
        }
        options.quality = value[0] - '0';
      } else if (argument == "--screenshot") {
        // An empty path is how the rest of the program recognises that no screenshot was asked
        // for, so an empty name cannot be let through.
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
        // std::stoi stops at the first character that is no digit: "30abc" gives 30 with used at 2
        // of 5 characters and is refused. Where it throws, frames is still 0 and fails the range
        // check.
        if (used != value.size() || frames < 1 || frames > 100000) {
          error = "--frames takes a whole number from 1 to 100000, not '" + value + "'";
          return std::nullopt;
        }
        options.frames = frames;
        // Tells an explicit --frames 30 from the default of 30; a headless run is limited only
        // when the option was given.
        options.framesGiven = true;
      } else {
        // Splits at the first equals sign, so "a=b=c" sets a to "b=c". The value may be empty, the
        // name may not, and repeated names are all kept in the order given.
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
  // Checked after the loop so that the order of the options does not matter.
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
         "  --content-dir DIR  read the game's data (strings, cars, settings) from DIR\n"
         "                     (default: beside the program, share/city-courier)\n"
         "  --set NAME=VALUE   override a setting of the installation\n"
         "  --screenshot FILE  draw --frames frames (default 30) in the window, save\n"
         "                     the last one as a PNG picture and exit\n"
         "  --frames N         how many frames --screenshot draws first; with --headless,\n"
         "                     run N frames of 1/60 s as fast as they go, then exit\n"
         "  --scene NAME       start in the scene NAME instead of the boot scene\n"
         "  --window WxH       open the window at W x H pixels (default: as last left,\n"
         "                     or fitting the display)\n"
         "  --fullscreen       start in full screen (F11 or Alt+Enter switch while playing)\n"
         "  --quality N        start at graphics quality level N (0 Low, 1 Medium,\n"
         "                     2 High, the default)\n"
         "  --help             show this text\n";
}

std::filesystem::path ContentBesideProgram(const std::filesystem::path& program) {
  const std::filesystem::path folder = program.parent_path();
  // The installed layout is tried first. Both files must be present for a candidate to count, and
  // the ".." is then resolved, so a program in /usr/bin yields /usr/share/city-courier.
  for (const std::filesystem::path& candidate : {folder / ".." / "share" / "city-courier", folder / "data"}) {
    std::error_code missing;
    if (std::filesystem::is_regular_file(candidate / "settings.json", missing) &&
        std::filesystem::is_regular_file(candidate / "cars.json", missing))
      return std::filesystem::weakly_canonical(candidate, missing);
  }
  return {};
}

std::filesystem::path DefaultDataDirectory() {
  // A variable that is set but empty counts as unset; otherwise the result would be a path
  // relative to the current folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "city-courier";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "city-courier";
  return std::filesystem::current_path() / "city-courier-data";
}

}  // namespace cc
